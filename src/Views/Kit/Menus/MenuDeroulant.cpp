// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Menus/MenuDeroulant.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Menus/MenuDeChoix.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>

namespace {

// The chevron is drawn like a symbol of a 9-point bold font on a 13-point body.
QFont policeDuChevron(const QFont& corps)
{
    // A font sized in pixels reports a negative point size, so the ratio is then applied to its
    // pixels: 13 gives 9. The floor of 1 is there because Qt refuses a pixel size of 0.
    QFont f = corps;
    if (corps.pointSizeF() > 0)
        f.setPointSizeF(corps.pointSizeF() * 9.0 / 13.0);
    else
        f.setPixelSize(qMax(1, qRound(corps.pixelSize() * 9.0 / 13.0)));
    f.setBold(true);
    return f;
}

} // namespace

EtiquetteDeMenu::EtiquetteDeMenu(bool pleineLargeur, QWidget* parent) : QWidget(parent), pleineLargeur(pleineLargeur) {}

void EtiquetteDeMenu::setTexte(const QString& texte)
{
    texte_ = texte;
    updateGeometry();
    update();
}

int EtiquetteDeMenu::coteDuChevron() const
{
    // A symbol side of 11 gives 8.8, rounded to 9; a side of 8 gives 6, raised to the minimum of
    // 7.
    return qMax(largeurMinimaleDuChevron, qRound(coteDeSymbole(policeDuChevron(font())) * 0.8));
}

int EtiquetteDeMenu::hauteurDuChevron() const
{
    // Both chevrons, each half as high as wide, with a gap of the same between them.
    return qMax(hauteurMinimaleDuChevron, qRound(coteDuChevron() * 1.5));
}

QSize EtiquetteDeMenu::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(texte_) + espacement + coteDuChevron(), qMax(fm.height(), hauteurDuChevron())};
}

QSize EtiquetteDeMenu::minimumSizeHint() const
{
    // The text is left out of the minimum, so a layout may squeeze the label down to its chevron
    // while texteMontre shortens the text.
    return {espacement + coteDuChevron(), sizeHint().height()};
}

QString EtiquetteDeMenu::texteMontre() const
{
    const QFontMetrics fm(font());
    const int place = qMax(0, width() - espacement - coteDuChevron());
    return fm.horizontalAdvance(texte_) <= place ? texte_ : fm.elidedText(texte_, Qt::ElideRight, place);
}

void EtiquetteDeMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(opaciteInactive);
    const QFontMetrics fm(font());
    const int chevron = coteDuChevron();
    const int place = qMax(0, width() - espacement - chevron);
    const QString montre = texteMontre();
    p.setPen(Palette::textePrincipal(palette()));
    p.drawText(QRect(0, 0, place, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, montre);
    // At 100 points wide with a 9-point chevron and a 50-point text, the chevron starts at 91 in
    // full width, otherwise at 50 + 6 = 56. The qMin keeps it from passing the right edge.
    const int x
        = pleineLargeur ? width() - chevron : qMin(fm.horizontalAdvance(montre) + espacement, width() - chevron);
    const int hauteur = hauteurDuChevron();
    peindreChevrons(p, QRectF(x, (height() - hauteur) / 2.0, chevron, hauteur),
        Palette::couleur(CouleurDePalette::accent, this), 1.5);
}

MenuDeroulant::MenuDeroulant(
    const QVariant& selection, const QList<ChoixDeMenu>& choix, bool pleineLargeur, QWidget* parent)
    : ChromeDeMenu(parent), choix_(choix), etiquette_(new EtiquetteDeMenu(pleineLargeur))
{
    // The label is created without a parent; setContenu puts it in the frame's layout, which gives
    // it one.
    setContenu(etiquette_);
    setSizePolicy(pleineLargeur ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &ChromeDeMenu::activee, this, &MenuDeroulant::ouvrir);
    setSelection(selection);
}

// Setting the selection from code emits nothing; only choisir does. A value that matches no choice
// is still kept, with an empty label, and when several choices share the value the first gives the
// label.
void MenuDeroulant::setSelection(const QVariant& selection)
{
    selection_ = selection;
    QString texte;
    for (const ChoixDeMenu& c : std::as_const(choix_))
        if (c.valeur == selection_) {
            texte = c.libelle;
            break;
        }
    etiquette_->setTexte(texte);
    setAccessibleName(texte);
}

// The menu is rebuilt at each opening, so its ticks always come from selection_. This matters
// because picking the checked item toggles its tick off while choisir changes nothing. A pointer
// to the earlier menu is no longer valid after this call.
QMenu* MenuDeroulant::construireMenu()
{
    delete menu;
    menu = new MenuDeChoix(this);
    for (qsizetype i = 0; i < choix_.size(); ++i) {
        QAction* action = menu->addAction(choix_[i].libelle);
        action->setCheckable(true);
        action->setChecked(choix_[i].valeur == selection_);
        // Capturing the index is enough, as choix_ is not modified after construction.
        connect(action, &QAction::triggered, this, [this, i] { choisir(i); });
    }
    return menu;
}

void MenuDeroulant::ouvrir()
{
    QMenu* ouvert = construireMenu();
    // popup returns at once; the pick arrives later through the action's triggered signal.
    ouvert->popup(mapToGlobal(QPoint(0, height())));
    // On the checked item, as the desktop's drop-downs open: Down goes to the next choice, Return
    // keeps this one.
    for (QAction* action : ouvert->actions())
        if (action->isChecked()) {
            ouvert->setActiveAction(action);
            break;
        }
}

void MenuDeroulant::choisir(qsizetype index)
{
    if (index < 0 || index >= choix_.size() || choix_[index].valeur == selection_)
        return;
    // The selection and label are updated before the signal, so a receiver that calls selection()
    // already reads the new value.
    setSelection(choix_[index].valeur);
    Q_EMIT selectionModifiee(selection_);
}
