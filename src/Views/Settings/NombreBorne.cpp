// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/NombreBorne.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Champs/StyleDeChamp.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace SaisieBornee {

// Walks whole code points, so a character stored as two UTF-16 units counts once. "1a2345" gives
// "1234": the letter is skipped and the loop stops at the fourth number. A sign is dropped too, so
// "-12" becomes "12".
QString nettoyer(const QString& texte)
{
    QString garde;
    int nombre = 0;
    for (const uint point : texte.toUcs4()) {
        if (nombre == 4)
            break;
        // Wider than what lire accepts: "½" stays in the field, but lire refuses it, so it is
        // shown as wrong rather than vanishing.
        if (QChar::isNumber(point)) {
            garde.append(QChar::fromUcs4(point));
            ++nombre;
        }
    }
    return garde;
}

std::optional<qint64> lire(const QString& texte)
{
    QStringView chiffres(texte);
    // The sign is skipped only for the digit check; the conversion below reads the whole text,
    // sign included. A sign alone leaves nothing and gives none.
    if (chiffres.startsWith(u'+') || chiffres.startsWith(u'-'))
        chiffres = chiffres.mid(1);
    if (chiffres.isEmpty())
        return std::nullopt;
    // Checked by hand because toLongLong would ignore spaces around the number.
    for (const QChar c : chiffres)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool lu = false;
    const qint64 n = QStringView(texte).toLongLong(&lu, 10);
    // Digits alone do not ensure success: a number beyond 64 bits leaves `lu` false and gives
    // none.
    return lu ? std::optional(n) : std::nullopt;
}

bool invalide(const QString& texte, Plage plage)
{
    if (texte.isEmpty())
        return false;
    const auto n = lire(texte);
    return !n || !plage.contient(*n);
}

std::optional<qint64> aStocker(const QString& texte, Plage plage, qint64 valeur)
{
    const auto n = lire(texte);
    // With a range of 10 to 40 and 20 stored, typing "15" passes through "1", which is refused,
    // then stores 15; "20" stores nothing.
    if (!n || !plage.contient(*n) || *n == valeur)
        return std::nullopt;
    return n;
}

QString invite(Plage plage)
{
    return QString::number(plage.min) + u'\u2013' + QString::number(plage.max);
}

} // namespace SaisieBornee

NombreBorne::NombreBorne(const QString& titre, Liaison<qint64> valeur, Plage plage, QWidget* parent)
    : QWidget(parent), valeur(std::move(valeur)), plage(plage), champ_(new QLineEdit),
      indice_(nouveauLibelle(
          formaterTraduit(QStringLiteral("Entre %d et %d"), {plage.min, plage.max}), StyleDeTexte::caption))
{
    champ_->setPlaceholderText(SaisieBornee::invite(plage));
    champ_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    StyleDeChamp::appliquer(champ_, 6);
    champ_->setFixedWidth(64);
    champ_->installEventFilter(this);
    indice_->setVisible(false);

    // The title centred on the field's line, the hint under the field.
    auto* grille = new QGridLayout(this);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(2);
    grille->addWidget(nouveauLibelle(titre, StyleDeTexte::body), 0, 0, Qt::AlignLeading | Qt::AlignVCenter);
    grille->setColumnStretch(0, 1);
    grille->addWidget(champ_, 0, 1, Qt::AlignTrailing);
    grille->addWidget(indice_, 1, 0, 1, 2, Qt::AlignTrailing);

    connect(champ_, &QLineEdit::textChanged, this, &NombreBorne::surChangement);
    connect(champ_, &QLineEdit::returnPressed, this, &NombreBorne::montrerLaValeur);
    suivreLApparence(this, [this] { colorer(); });
}

bool NombreBorne::saisieInvalide() const
{
    return SaisieBornee::invalide(champ_->text(), plage);
}

void NombreBorne::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    // A spontaneous show comes from the window system, such as a restored window, and must not
    // wipe an entry being typed.
    if (!evenement->spontaneous())
        montrerLaValeur();
}

bool NombreBorne::eventFilter(QObject* objet, QEvent* evenement)
{
    // Only looks at the event and passes it on, so the field still handles its own loss of focus.
    if (objet == champ_ && evenement->type() == QEvent::FocusOut)
        montrerLaValeur();
    return QWidget::eventFilter(objet, evenement);
}

void NombreBorne::surChangement(const QString& texte)
{
    const QString garde = SaisieBornee::nettoyer(texte);
    // setText calls this method again before it returns, and that inner call stores and colours.
    // Cleaned text comes out of nettoyer unchanged, so it goes no deeper.
    if (garde != texte) {
        // The change comes back with the cleaned text.
        champ_->setText(garde);
        return;
    }
    if (const auto nouvelle = SaisieBornee::aStocker(texte, plage, valeur.lire()))
        valeur.ecrire(*nouvelle);
    colorer();
}

void NombreBorne::montrerLaValeur()
{
    // Goes through surChangement when the text differs, yet a value equal to the stored one is not
    // written again. An unchanged text emits no signal, hence the direct call to colorer.
    champ_->setText(QString::number(valeur.lire()));
    colorer();
}

void NombreBorne::colorer()
{
    // The system's orange, in its nearest shade that reads on the field and on the card.
    const bool faux = saisieInvalide();
    const QColor orange = Palette::couleur(CouleurSysteme::orange);
    // The field and the hint lie on different backgrounds, so each gets its own readable shade of
    // the same orange.
    colorerLeTexte(champ_,
        faux ? Palette::lisibleSur(
            orange, Palette::couleur(CouleurDePalette::fondDeControle, this), Palette::contrasteDuTexte)
             : Palette::textePrincipal(palette()));
    colorerLeTexte(indice_,
        Palette::lisibleSur(orange, Palette::couleur(CouleurDePalette::fond, this), Palette::contrasteDuTexte));
    indice_->setVisible(faux);
}
