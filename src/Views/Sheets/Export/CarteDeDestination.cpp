// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/CarteDeDestination.h"

#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Lays out and paints a card of symbol, title and detail stacked from top to bottom.
// heightForWidth and paintEvent use the same margins, fonts and hauteurDuTexte, so the height
// given to layouts matches what is drawn; a change to the stacking must be made in both. The
// colours and outline follow the checked state, which a click does not alter by itself: the owner
// sets it through setChoisie.
constexpr int margeVerticale = 12;
constexpr int margeHorizontale = 8;
constexpr int espacement = 5;

QFont policeDuTitre()
{
    return police(StyleDeTexte::callout, QFont::DemiBold);
}
QFont policeDuDetail()
{
    return police(StyleDeTexte::caption);
}

// Measures with the same alignment and wrap flags as the drawing, so lines break at the same
// places. The height of 10000 merely leaves room for the wrapped text to grow.
int hauteurDuTexte(const QFont& police, const QString& texte, int largeur)
{
    return QFontMetrics(police)
        .boundingRect(QRect(0, 0, largeur, 10000), Qt::AlignHCenter | Qt::TextWordWrap, texte)
        .height();
}

} // namespace

CarteDeDestination::CarteDeDestination(
    const QString& nomDuSymbole, const QString& titre, const QString& detail, bool choisie, QWidget* parent)
    : QAbstractButton(parent), symbole(nomDuSymbole), titre_(titre), detail_(detail)
{
    setCheckable(true);
    setChecked(choisie);
    setAccessibleName(titre);
    setAccessibleDescription(detail);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    AnneauDeFocus::entourer(this, rayon);
}

void CarteDeDestination::setChoisie(bool choisie)
{
    setChecked(choisie);
    update();
}

QColor CarteDeDestination::fond() const
{
    return Palette::couleur(choisie() ? CouleurDePalette::accentDoux : CouleurDePalette::fondDeControle, this);
}

QColor CarteDeDestination::contour() const
{
    return Palette::couleur(choisie() ? CouleurDePalette::accent : CouleurDePalette::bordure, this);
}

// The accent is adjusted for contrast against the selection fill laid over the window colour; a
// card not chosen takes the secondary text colour as it is.
QColor CarteDeDestination::couleurDuSymbole() const
{
    const QColor plaque = Palette::superposee(fond(), palette().color(QPalette::Window));
    return choisie()
        ? Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, this), plaque, Palette::contrasteDesSymboles)
        : Palette::texteSecondaire(palette());
}

int CarteDeDestination::heightForWidth(int largeur) const
{
    // A card narrower than its two margins would give a negative width to wrap in: 10 - 16 = -6
    // becomes 1.
    const int interieur = qMax(1, largeur - 2 * margeHorizontale);
    // The fixed part is 24 + 26 + 5 + 5 = 60, to which the two wrapped text heights are added.
    return 2 * margeVerticale + hauteurDuSymbole + espacement + hauteurDuTexte(policeDuTitre(), titre_, interieur)
        + espacement + hauteurDuTexte(policeDuDetail(), detail_, interieur);
}

QSize CarteDeDestination::sizeHint() const
{
    const int largeur = 160;
    return {largeur, heightForWidth(largeur)};
}

void CarteDeDestination::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const qreal epaisseur = epaisseurDuContour();
    peintre.setPen(QPen(contour(), epaisseur));
    peintre.setBrush(fond());
    // Inset by half the pen so the outline stays inside the widget: 0.75 for the chosen card, 0.5
    // for the others.
    peintre.drawRoundedRect(
        QRectF(rect()).adjusted(epaisseur / 2, epaisseur / 2, -epaisseur / 2, -epaisseur / 2), rayon, rayon);

    const int largeur = width() - 2 * margeHorizontale;
    int y = margeVerticale;
    // The symbol is capped at its 26-point band and centred in it, so the title starts at 12 + 26
    // + 5 = 43 whatever the symbol's size.
    const int cote = qMin(hauteurDuSymbole, coteDeSymbole(police(StyleDeTexte::title2)));
    peintre.drawPixmap(QRect((width() - cote) / 2, y + (hauteurDuSymbole - cote) / 2, cote, cote),
        Symboles::teinte(symbole, cote, couleurDuSymbole(), devicePixelRatioF()));
    y += hauteurDuSymbole + espacement;
    peintre.setFont(policeDuTitre());
    peintre.setPen(Palette::textePrincipal(palette()));
    // Measured again at the present width, because the number of title lines decides where the
    // detail begins.
    const int hTitre = hauteurDuTexte(policeDuTitre(), titre_, largeur);
    peintre.drawText(QRect(margeHorizontale, y, largeur, hTitre), Qt::AlignHCenter | Qt::TextWordWrap, titre_);
    y += hTitre + espacement;
    peintre.setFont(policeDuDetail());
    peintre.setPen(Palette::texteSecondaire(palette()));
    peintre.drawText(QRect(margeHorizontale, y, largeur, height() - y), Qt::AlignHCenter | Qt::TextWordWrap, detail_);
}
