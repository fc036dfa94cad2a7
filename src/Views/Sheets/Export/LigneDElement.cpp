// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/LigneDElement.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/NomDeFichierAffiche.h"
#include "Sending/ElementDEnvoi.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Sheets/Export/ModeleDesElements.h"
#include "Views/Sheets/Export/TextesDEnvoi.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;
using Cas = ElementDEnvoi::Etat::Cas;

// Turns an item's state into a row: one switch picks the text on the right, another the symbol,
// and paint lays both out around the file name. An empty symbol name is the signal to draw an arc
// instead. Painting goes from the two edges inwards, with `droite` moving left past each part
// drawn, and the name takes what remains between. The height asked for in sizeHint and the inner
// rectangle cut in paint use the same margins, so they must change together.
QString LigneDElement::texteDeDroite(const ElementDEnvoi& e)
{
    switch (e.etat.cas()) {
    case Cas::enAttente: return {};
    case Cas::preparation: return traduire(u"préparation…"_s);
    case Cas::enCours: return TextesDEnvoi::pourcentage(e);
    case Cas::envoye: return tailleEnOctets(e.taille);
    case Cas::annule: return traduire(u"non envoyée"_s);
    case Cas::echec: return e.etat.texte();
    }
    return {};
}

QString LigneDElement::symbole(const ElementDEnvoi& e)
{
    // No default case, so a compiler that warns about unhandled enum values can point out a state
    // added later.
    switch (e.etat.cas()) {
    case Cas::enAttente: return u"circle.dashed"_s;
    case Cas::envoye: return u"checkmark.circle.fill"_s;
    case Cas::annule: return u"minus.circle"_s;
    case Cas::echec: return u"exclamationmark.triangle.fill"_s;
    case Cas::preparation:
    case Cas::enCours: return {};
    }
    return {};
}

QSize LigneDElement::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics mesures(policeDepuis(option.font, StyleDeTexte::callout));
    // The taller of text and symbol, both margins, and one pixel for the divider: a 17-pixel font
    // gives 17 + 8 + 1 = 26, and paint gets the 17 back once it has taken off the same margins and
    // pixel.
    return {option.rect.width(), qMax(mesures.height(), largeurDuSymbole) + 2 * margeVerticale + 1};
}

void LigneDElement::paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto valeur = index.data(ModeleDesElements::roleElement);
    // An index that carries no item leaves its row unpainted; returning before save() keeps save
    // and restore paired.
    if (!valeur.canConvert<ElementDEnvoi>())
        return;
    const ElementDEnvoi e = valeur.value<ElementDEnvoi>();
    const QWidget* vue = option.widget;
    const QColor fond = Palette::couleur(CouleurDePalette::fondDeControle, vue);
    const QColor secondaire = Palette::texteSecondaire(option.palette);
    // Orange is held to the text contrast because it also colours the failure text; the accent
    // below colours only a symbol here, and the progress bar uses the palette's accent unadjusted.
    const QColor orange
        = Palette::lisibleSur(Palette::couleur(CouleurSysteme::orange), fond, Palette::contrasteDuTexte);
    const QColor accent
        = Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, vue), fond, Palette::contrasteDesSymboles);

    // The view lends the same painter to every row, so the pen, brush, font and hint set below
    // must be undone by restore().
    peintre->save();
    peintre->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    peintre->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Palette::couleur(CouleurDePalette::bordure, vue));
    // The extra pixel at the bottom keeps the content off the divider, which fills the row's last
    // pixel line.
    const QRect interieur = r.adjusted(margeHorizontale, margeVerticale, -margeHorizontale, -margeVerticale - 1);
    const int milieu = interieur.center().y();

    // The state's symbol, or the spinner.
    const QRect caseDuSymbole(interieur.left(), milieu - largeurDuSymbole / 2, largeurDuSymbole, largeurDuSymbole);
    const QString nomDuSymbole = symbole(e);
    if (nomDuSymbole.isEmpty()) {
        QPen trait(secondaire, 1.5);
        trait.setCapStyle(Qt::RoundCap);
        peintre->setPen(trait);
        // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock: the
        // arc starts at the top and runs 270 degrees clockwise, leaving the upper left quarter
        // open. The inset of 3 makes it 10 wide in the 16-wide box.
        peintre->drawArc(QRectF(caseDuSymbole).adjusted(3, 3, -3, -3), 90 * 16, -270 * 16);
    } else {
        const QColor couleur = e.etat.cas() == Cas::envoye ? accent : e.etat.cas() == Cas::echec ? orange : secondaire;
        // The symbol never exceeds the text height: with a 14-pixel line it is 14 wide and shifted
        // by (16 - 14) / 2 = 1 to stay centred in its box, so the names still line up.
        const int cote
            = qMin(largeurDuSymbole, QFontMetrics(policeDepuis(option.font, StyleDeTexte::callout)).height());
        peintre->drawPixmap(QRect(caseDuSymbole.left() + (largeurDuSymbole - cote) / 2, milieu - cote / 2, cote, cote),
            Symboles::teinte(nomDuSymbole, cote, couleur, peintre->device()->devicePixelRatioF()));
    }

    // The right part, from the right edge.
    const QFont legende = policeDepuis(option.font, StyleDeTexte::caption);
    const QFontMetrics mesuresLegende(legende);
    // QRect::right() is the last pixel inside, so one is added to get the edge itself. From here
    // on `droite` is the left limit of what has been drawn on the right.
    int droite = interieur.right() + 1;
    const QString texte = texteDeDroite(e);
    peintre->setFont(legende);
    if (e.etat.cas() == Cas::enCours) {
        // The column has a fixed width, so the bar stays in place as the percentage gains digits.
        // With `droite` at 300 the column starts at 264, the bar spans 146 to 256, and `droite`
        // ends at 146.
        const QRect casePourcentage(
            droite - largeurDuPourcentage, interieur.top(), largeurDuPourcentage, interieur.height());
        peintre->setPen(secondaire);
        peintre->drawText(casePourcentage, Qt::AlignRight | Qt::AlignVCenter, texte);
        droite = casePourcentage.left() - espacement;
        const QRectF barre(droite - largeurDeLaBarre, milieu - 2, largeurDeLaBarre, 4);
        peintre->setPen(Qt::NoPen);
        peintre->setBrush(Palette::couleur(CouleurDePalette::bordure, vue));
        peintre->drawRoundedRect(barre, 2, 2);
        const double f = TextesDEnvoi::fraction(e);
        // At zero only the track shows; a fraction of 0.5 fills 55 of the 110 pixels.
        if (f > 0) {
            peintre->setBrush(Palette::couleur(CouleurDePalette::accent, vue));
            peintre->drawRoundedRect(QRectF(barre.left(), barre.top(), barre.width() * f, barre.height()), 2, 2);
        }
        droite = int(barre.left());
    } else if (!texte.isEmpty()) {
        // The text gets at most half of the width left after the symbol and its gap, so a long
        // failure reason cannot push the name out: 324 inside gives (324 - 16 - 8) / 2 = 150. qMax
        // covers a row too narrow for the symbol.
        const int largeurMax = qMax(0, (interieur.width() - largeurDuSymbole - espacement) / 2);
        const QString montre = mesuresLegende.elidedText(texte, Qt::ElideRight, largeurMax);
        const int largeur = mesuresLegende.horizontalAdvance(montre);
        peintre->setPen(e.etat.cas() == Cas::echec ? orange : secondaire);
        peintre->drawText(QRect(droite - largeur, interieur.top(), largeur, interieur.height()),
            Qt::AlignRight | Qt::AlignVCenter, montre);
        droite -= largeur;
    }

    // The name, cut in the middle, with at least 8 points before the right part.
    const QFont appel = policeDepuis(option.font, StyleDeTexte::callout);
    const int gauche = caseDuSymbole.right() + 1 + espacement;
    // With `droite` at 146 and the name starting at 34, it gets 146 - 8 - 34 = 104. A narrow row
    // gives 0 rather than a negative width. A waiting item has no right part, so its name runs
    // almost to the margin.
    const int place = qMax(0, droite - 8 - gauche);
    peintre->setFont(appel);
    peintre->setPen(Palette::textePrincipal(option.palette));
    peintre->drawText(QRect(gauche, interieur.top(), place, interieur.height()), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(appel).elidedText(nomDeFichierAffiche(e.nom), Qt::ElideMiddle, place));
    peintre->restore();
}
