// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/TagChip.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Draws a capsule with its text, an optional star before it and an optional cross button after it.
// sizeHint adds up the same margins, gap and symbol side that paintEvent and resizeEvent use to
// place things, so a change to one must be carried to the others. The fixed size policy makes
// layouts keep that size. premierPlan supplies the one foreground colour for star, text and cross.
constexpr int margeHorizontale = 7;
constexpr int margeVerticale = 3;
constexpr int ecart = 4;
constexpr float opaciteDuFond = 0.14f;

// The cross of a chip: the "xmark" symbol in the chip's foreground colour, the whole symbol's side,
// centred in a square 3 points larger than the symbol on every side, all of it clickable, with the
// hover, pressed and disabled looks of the kit's buttons.
class CroixDeRetrait final : public QAbstractButton {
public:
    // Takes a function rather than a colour, so that each repaint asks for the chip's current
    // foreground and follows palette changes.
    CroixDeRetrait(std::function<QColor()> couleur, QWidget* parent)
        : QAbstractButton(parent), couleur(std::move(couleur))
    {
        // Without its own cursor the button would inherit whatever cursor is set on the chip.
        setCursor(Qt::ArrowCursor);
        // Clicking the cross does not take the keyboard focus away from the widget that has it.
        setFocusPolicy(Qt::NoFocus);
        // 7 + 2 * 3 = 13 points a side.
        const int cote = TagChip::coteDuSymbole + 2 * TagChip::margeDeLaCroix;
        setFixedSize(cote, cote);
        repeindreAuSurvol(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peindreEtatDeBouton(peintre, *this, QRectF(rect()), width() / 2.0);
        if (!isEnabled())
            peintre.setOpacity(opaciteInactive);
        peindreCroix(peintre,
            QRectF(TagChip::margeDeLaCroix, TagChip::margeDeLaCroix, TagChip::coteDuSymbole, TagChip::coteDuSymbole),
            couleur(), 1.5);
    }

private:
    std::function<QColor()> couleur;
};

} // namespace

TagChip::TagChip(const QString& text, bool isHighlighted, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), texte(text), surligne(isHighlighted)
{
    setFont(police(StyleDeTexte::caption));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty function leaves `bouton` null, and sizeHint and resizeEvent test for that.
    if (onRemove) {
        // Capturing the chip is sound because the button is its child and is destroyed with it.
        bouton = new CroixDeRetrait([this] { return premierPlan(); }, this);
        bouton->setToolTip(traduire(QStringLiteral("Retirer ce mot-clé")));
        connect(bouton, &QAbstractButton::clicked, this, [action = std::move(onRemove)] { action(); });
    }
}

QString TagChip::text() const
{
    return texte;
}

bool TagChip::isHighlighted() const
{
    return surligne;
}

QAbstractButton* TagChip::croix() const
{
    return bouton;
}

int TagChip::hauteurDuContenu() const
{
    // The taller of the two, so a small font cannot make the capsule lower than its symbols.
    return std::max(fontMetrics().height(), coteDuSymbole);
}

QSize TagChip::sizeHint() const
{
    int largeur = margeHorizontale + fontMetrics().horizontalAdvance(texte) + margeHorizontale;
    if (surligne)
        largeur += coteDuSymbole + ecart;
    // Counts only the symbol, not its 3-point click margin, which lies over the gap and the
    // padding. A text 40 wide needs 7 + 40 + 7 = 54, then 11 more for a star and 11 more for a
    // cross: 76.
    if (bouton != nullptr)
        largeur += ecart + coteDuSymbole;
    return {largeur, margeVerticale + hauteurDuContenu() + margeVerticale};
}

QSize TagChip::minimumSizeHint() const
{
    // Equal to the preferred size, so a layout does not squeeze the chip and cut its text.
    return sizeHint();
}

QColor TagChip::premierPlan() const
{
    if (!surligne)
        return Palette::textePrincipal(palette());
    // The accent, or its nearest shade that reads on the highlighted capsule.
    const QColor capsule
        = Palette::superposee(Palette::couleur(CouleurDePalette::accentDoux, this), palette().color(QPalette::Window));
    // accentDoux is translucent, so contrast is judged against its blend with the window colour
    // rather than against the raw value.
    return Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, this), capsule, Palette::contrasteDuTexte);
}

void TagChip::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QColor fond = Palette::couleur(CouleurDePalette::accentDoux, this);
    if (!surligne) {
        const QColor secondaire = Palette::texteSecondaire(palette());
        // avecAlpha replaces the alpha, so the product is worked out here: 0.55 * 0.14 gives a
        // background of about 0.077.
        fond = Palette::avecAlpha(secondaire, secondaire.alphaF() * opaciteDuFond);
    }
    const QRectF capsule = QRectF(rect());
    const qreal rayon = capsule.height() / 2;
    QPainterPath chemin;
    chemin.addRoundedRect(capsule, rayon, rayon);
    peintre.fillPath(chemin, fond);

    const QColor couleur = premierPlan();
    const int milieu = height() / 2;
    int x = margeHorizontale;
    if (surligne) {
        // The pixel ratio is passed on so that the star is made for the screen's real resolution,
        // while the rectangle below stays in logical points.
        const QPixmap etoile
            = Symboles::teinte(QStringLiteral("star.fill"), coteDuSymbole, couleur, devicePixelRatioF());
        peintre.drawPixmap(QRect(x, milieu - coteDuSymbole / 2, coteDuSymbole, coteDuSymbole), etoile);
        x += coteDuSymbole + ecart;
    }
    peintre.setPen(couleur);
    const int largeurDuTexte = fontMetrics().horizontalAdvance(texte);
    // x is 7 for a plain chip and 7 + 7 + 4 = 18 after a star. The rectangle has the text's full
    // width, so nothing is elided.
    peintre.drawText(
        QRect(x, margeVerticale, largeurDuTexte, hauteurDuContenu()), Qt::AlignLeft | Qt::AlignVCenter, texte);
}

void TagChip::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    if (bouton != nullptr) {
        // Places the symbol, not the button, against the padding. In a chip 76 wide the button
        // starts at 59 and its symbol covers 62 to 69, leaving 7 at the right and 4 after a text
        // that ends at 58.
        const int x = width() - margeHorizontale - coteDuSymbole - margeDeLaCroix;
        bouton->move(x, height() / 2 - coteDuSymbole / 2 - margeDeLaCroix);
    }
}

void TagChip::changeEvent(QEvent* evenement)
{
    // The size hint is computed from the font's metrics, so the layout has to ask for it again.
    if (evenement->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(evenement);
}
