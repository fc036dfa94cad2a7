// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/Compte/BoutonDuCompte.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QPainter>

// Replaces the sizing and drawing of QPushButton, while clicks, focus and the enabled state stay
// with the base class. The kind given here sets the starting margins, then picks the background
// and text colour at each paint. `sizeHint` and `paintEvent` add up the content's width in the
// same way, so a change to the spacing or the symbol has to be made in both.
BoutonDuCompte::BoutonDuCompte(
    Genre genre, const QString& texte, StyleDeTexte style, std::optional<QFont::Weight> poids, QWidget* parent)
    : QPushButton(texte, parent), genre_(genre), margeH(genre == Genre::simple ? 0 : 10),
      margeV(genre == Genre::simple ? 0 : 4)
{
    setFont(police(style, poids));
    setCursor(Qt::PointingHandCursor);
    repeindreAuSurvol(this);
}

// An empty name removes the symbol: `coteDuSymbole` then gives 0, and both measuring and painting
// skip it. A symbol changes the width as well as the picture, hence a new layout and a repaint.
void BoutonDuCompte::setSymbole(const QString& nomSysteme, bool apresLeTexte)
{
    symbole_ = nomSysteme;
    apres = apresLeTexte;
    updateGeometry();
    update();
}

// The function is kept and called again at each paint with the button as its argument, so its
// answer may vary with the widget's palette. The size does not depend on it, so a repaint is
// enough.
void BoutonDuCompte::setCouleur(Couleur couleur)
{
    couleur_ = std::move(couleur);
    update();
}

void BoutonDuCompte::setMarges(int horizontale, int verticale)
{
    margeH = horizontale;
    margeV = verticale;
    updateGeometry();
}

int BoutonDuCompte::coteDuSymbole() const
{
    return symbole_.isEmpty() ? 0 : coteDeSymbole(font());
}

QColor BoutonDuCompte::couleurDuTexte() const
{
    switch (genre_) {
    case Genre::proeminent: return palette().color(QPalette::HighlightedText);
    case Genre::borde: return Palette::textePrincipal(palette());
    case Genre::simple: break;
    }
    return couleur_ ? couleur_(this) : Palette::texteSecondaire(palette());
}

// With text 80 wide, a symbol of 16 and margins of 12 and 8, the width is 80 + (16 + 6) + 24 =
// 126; the height is the taller of text line and symbol, plus 16.
QSize BoutonDuCompte::sizeHint() const
{
    const QFontMetrics m(font());
    const int cote = coteDuSymbole();
    const int largeur = m.horizontalAdvance(text()) + (cote > 0 ? cote + espacement : 0) + 2 * margeH;
    return {largeur, qMax(m.height(), cote) + 2 * margeV};
}

// The minimum equals the hint, so a layout does not squeeze the button until its text is cut.
QSize BoutonDuCompte::minimumSizeHint() const
{
    return sizeHint();
}

void BoutonDuCompte::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF forme = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!isEnabled())
        p.setOpacity(opaciteInactive);
    if (genre_ == Genre::proeminent) {
        QColor fond = Palette::lisibleSur(
            Palette::couleur(CouleurDePalette::accent, this), couleurDuTexte(), Palette::contrasteDuTexte);
        // `darker(110)` divides the brightness by 1.1 and `darker(125)` by 1.25; a press wins over
        // hover.
        if (isEnabled() && (isDown() || underMouse()))
            fond = fond.darker(isDown() ? 125 : 110);
        p.setPen(Qt::NoPen);
        p.setBrush(fond);
        p.drawRoundedRect(forme, rayon, rayon);
    } else if (genre_ == Genre::borde) {
        peindreFormeArrondie(p, rect(), rayon, Palette::couleur(CouleurDePalette::fondDeControle, this),
            Palette::bordureDeControle(this));
    }
    // The state is painted at full opacity even on a disabled button; the fading is then put back
    // for the text and symbol.
    p.setOpacity(1.0);
    peindreEtatDeBouton(p, *this, forme, rayon);
    if (!isEnabled())
        p.setOpacity(opaciteInactive);

    const QColor couleur = couleurDuTexte();
    const QFontMetrics m(font());
    const int cote = coteDuSymbole();
    const int largeurTexte = m.horizontalAdvance(text());
    const int largeur = largeurTexte + (cote > 0 ? cote + espacement : 0);
    int x = (width() - largeur) / 2;
    // Unless its policy lets it expand, a `simple` button that is given extra width keeps its
    // content at the left margin instead of centring it.
    if (genre_ == Genre::simple && !(sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag))
        x = margeH;
    const int milieu = height() / 2;
    const auto dessinerSymbole = [&](int gauche) {
        p.drawPixmap(QRect(gauche, milieu - cote / 2, cote, cote),
            Symboles::teinte(symbole_, cote, couleur, devicePixelRatioF()));
    };
    if (cote > 0 && !apres) {
        dessinerSymbole(x);
        x += cote + espacement;
    }
    p.setPen(couleur);
    // `drawText` clips to its rectangle, so one pixel is added to the measured width.
    p.drawText(QRect(x, 0, largeurTexte + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    x += largeurTexte + espacement;
    if (cote > 0 && apres)
        dessinerSymbole(x);
}
