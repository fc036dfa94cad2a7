// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Champs/ChampDeRecherche.h"

#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Menus/MenuDeChoix.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {

QPointer<ChampDeRecherche>& dernier()
{
    static QPointer<ChampDeRecherche> champ;
    return champ;
}

} // namespace

ChampDeRecherche::ChampDeRecherche(
    const QString& invite, TailleDeControle taille, std::optional<PorteeDeRecherche> portee, QWidget* parent)
    : QLineEdit(parent), portee_(portee)
{
    // Large controls take the larger text; the other sizes keep the control's own font.
    if (taille == TailleDeControle::grande)
        setFont(police(StyleDeTexte::title3));
    setPlaceholderText(invite);
    setAccessibleName(invite);
    setClearButtonEnabled(true);
    connect(this, &QLineEdit::textEdited, this, &ChampDeRecherche::texteModifie);
    dernier() = this;

    loupe_ = addAction(QIcon(), QLineEdit::LeadingPosition);
    // The magnifier in the secondary text colour of the appearance, legible on the field.
    suivreLApparence(this, [this] {
        loupe_->setIcon(Symboles::icone(QStringLiteral("magnifyingglass"),
            Palette::lisibleSur(
                Palette::texteSecondaire(palette()), palette().color(QPalette::Base), Palette::contrasteDesSymboles)));
    });
    if (portee) {
        menu = new MenuDeChoix(this);
        menu->setTitle(QString());
        for (std::size_t i = 0; i < Vocabulaire<PorteeDeRecherche>::cas.size(); ++i) {
            QAction* action = menu->addAction(libelle(Vocabulaire<PorteeDeRecherche>::cas[i]));
            action->setCheckable(true);
            action->setData(int(i));
            connect(action, &QAction::triggered, this, [this, i] { choisirPortee(int(i)); });
        }
        connect(menu, &QMenu::aboutToShow, this, &ChampDeRecherche::validerLeMenu);
        connect(loupe_, &QAction::triggered, this, [this] { menu->popup(mapToGlobal(QPoint(0, height()))); });
    }
}

ChampDeRecherche* ChampDeRecherche::dernierChampDeRecherche()
{
    return dernier().data();
}

void ChampDeRecherche::initStyleOption(QStyleOptionFrame* option) const
{
    QLineEdit::initStyleOption(option);
    option->state &= ~QStyle::State_HasFocus;
}

void ChampDeRecherche::paintEvent(QPaintEvent* evenement)
{
    QLineEdit::paintEvent(evenement);
    // The field's frame in the controls' border colour, over the style's own (too faint on a dark
    // window).
    QPainter p(this);
    peindreFormeArrondie(p, rect(), 3, Qt::transparent, Palette::bordureDeControle(this));
}

void ChampDeRecherche::setTexte(const QString& texte)
{
    if (text() != texte)
        setText(texte);
}

void ChampDeRecherche::setInvite(const QString& invite)
{
    if (placeholderText() == invite)
        return;
    setPlaceholderText(invite);
    setAccessibleName(invite);
}

void ChampDeRecherche::setPortee(std::optional<PorteeDeRecherche> portee)
{
    portee_ = portee;
}

void ChampDeRecherche::choisirPortee(int index)
{
    const auto& cas = Vocabulaire<PorteeDeRecherche>::cas;
    if (!portee_ || index < 0 || std::size_t(index) >= cas.size())
        return;
    portee_ = cas[std::size_t(index)];
    Q_EMIT porteeModifiee(*portee_);
}

void ChampDeRecherche::validerLeMenu()
{
    const auto& cas = Vocabulaire<PorteeDeRecherche>::cas;
    for (QAction* action : menu->actions()) {
        const int index = action->data().toInt();
        if (index < 0 || std::size_t(index) >= cas.size())
            continue;
        action->setText(libelle(cas[std::size_t(index)]));
        action->setChecked(portee_ && *portee_ == cas[std::size_t(index)]);
        action->setEnabled(true);
    }
}
