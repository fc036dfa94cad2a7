// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/BoutonAide.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/PeintureEnBandes.h"
#include "Views/Kit/Base/StylesDeTexte.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

using namespace Qt::StringLiterals;

// Draws a pill-shaped help button, fades its hover look and opens a two-entry menu when clicked.
// Enter and leave events go through setSurvol, which runs one animation; each of its steps stores
// the progress in avancee and asks for a repaint, and paintEvent mixes its colours from that
// value. Painting, hit testing and the choice of label all start from pastille(), so they agree on
// the shape. Label widths and the tinted icon are cached: a language or font change resets the
// widths, and a new colour or pixel ratio redraws the icon.
const QString BoutonAide::cheminDeLaBouee = u":/kit/aide/Bouee.svg"_s;

namespace {

// The lifebuoy in one colour, a square of `cote` points at the pixel ratio.
QPixmap bouee(int cote, const QColor& couleur, qreal ratio)
{
    // Real pixels: 16 points at a ratio of 1.5 make a 24-pixel square.
    const int pixels = qRound(cote * ratio);
    QPixmap image(pixels, pixels);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is altered and returned.
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        QIcon(BoutonAide::cheminDeLaBouee).paint(&peintre, QRect(0, 0, pixels, pixels));
        // SourceIn keeps the transparency of the picture already drawn and replaces its colours,
        // so the fill tints the shape and not the square.
        peintre.setCompositionMode(QPainter::CompositionMode_SourceIn);
        peintre.fillRect(image.rect(), couleur);
    }
    // Set only now, so that the drawing above counts in real pixels; from here the 24-pixel image
    // measures 16 points.
    image.setDevicePixelRatio(ratio);
    return image;
}

// Mixes each channel in a straight line, alpha included: t = 0 gives `depart`, 1 gives `arrivee`,
// and halfway from 0.2 to 0.6 is 0.4.
QColor entre(const QColor& depart, const QColor& arrivee, double t)
{
    const auto canal = [t](float a, float b) { return a + float(t) * (b - a); };
    return QColor::fromRgbF(canal(depart.redF(), arrivee.redF()), canal(depart.greenF(), arrivee.greenF()),
        canal(depart.blueF(), arrivee.blueF()), canal(depart.alphaF(), arrivee.alphaF()));
}

QPainterPath capsule(const QRectF& rectangle)
{
    QPainterPath chemin;
    // Half the height as radius makes the ends half circles: 18 for a pill 36 high.
    const qreal rayon = rectangle.height() / 2;
    chemin.addRoundedRect(rectangle, rayon, rayon);
    return chemin;
}

} // namespace

BoutonAide::BoutonAide(std::function<void()> onTutoriel, std::function<void()> onFormulaire, QWidget* parent)
    : QAbstractButton(parent), onTutoriel(std::move(onTutoriel)), onFormulaire(std::move(onFormulaire)),
      fondu(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus comes with the Tab key, not with a mouse click.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    fondu->setDuration(dureeDuSurvol);
    fondu->setEasingCurve(QEasingCurve::OutCubic);
    connect(fondu, &QVariantAnimation::valueChanged, this, [this](const QVariant& valeur) {
        avancee = valeur.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &BoutonAide::ouvrirMenu);
    traduireLesTextes();
}

// Used both to measure and to paint the label; the two must share it or the measured widths would
// be wrong.
QFont BoutonAide::policeDuTexte() const
{
    return policeDepuis(font(), StyleDeTexte::body, QFont::Medium);
}

QString BoutonAide::texteDe(Etiquette etiquette)
{
    switch (etiquette) {
    case Etiquette::complete: return traduire(u"Besoin d'aide ?"_s);
    case Etiquette::courte: return traduire(u"Aide"_s);
    case Etiquette::icone: return {};
    }
    return {};
}

int BoutonAide::largeurDe(Etiquette etiquette) const
{
    // The enum's value is the index, so a new variant also needs a slot in largeurs. The reference
    // lets the measurement below fill the cache.
    int& largeur = largeurs.at(std::size_t(etiquette));
    if (largeur < 0) {
        const QString texte = texteDe(etiquette);
        largeur = texte.isEmpty() ? coteDeLIcone
                                  : coteDeLIcone + espacement + QFontMetrics(policeDuTexte()).horizontalAdvance(texte);
    }
    return largeur;
}

const QPixmap& BoutonAide::boueeEn(const QColor& couleur, qreal ratio) const
{
    // Only the last picture is kept; the null test covers the first call.
    if (bouee_.isNull() || couleur != couleurDeLaBouee || ratio != ratioDeLaBouee) {
        bouee_ = bouee(coteDeLIcone, couleur, ratio);
        couleurDeLaBouee = couleur;
        ratioDeLaBouee = ratio;
    }
    return bouee_;
}

BoutonAide::Etiquette BoutonAide::etiquettePour(int largeurOfferte) const
{
    // Tried from longest to shortest. With widths of 113 and 50, an offer of 60 gives the short
    // label; the icon is the fallback even when it doesn't fit either.
    for (const Etiquette e : {Etiquette::complete, Etiquette::courte}) {
        if (largeurDe(e) <= largeurOfferte)
            return e;
    }
    return Etiquette::icone;
}

QRect BoutonAide::pastille() const
{
    return rect().adjusted(margeHorizontale, margeVerticale, -margeHorizontale, -margeVerticale);
}

BoutonAide::Etiquette BoutonAide::etiquette() const
{
    // A button 200 wide has a pill of 176 and offers 152 to the label.
    return etiquettePour(pastille().width() - 2 * margeDeLEtiquette);
}

QSize BoutonAide::sizeHint() const
{
    // Adds back the margins that pastille and etiquette take off, so at this width the full label
    // fits exactly. The height is 36 + 20 = 56.
    return {largeurDe(Etiquette::complete) + 2 * (margeDeLEtiquette + margeHorizontale),
        hauteurDeLaPastille + 2 * margeVerticale};
}

QSize BoutonAide::minimumSizeHint() const
{
    // Lets a layout shrink the button down to the icon alone: 16 + 48 = 64 wide.
    return {largeurDe(Etiquette::icone) + 2 * (margeDeLEtiquette + margeHorizontale),
        hauteurDeLaPastille + 2 * margeVerticale};
}

QList<MenuSurgissant::Item> BoutonAide::entreesDuMenu() const
{
    return {
        {.titre = traduire(u"Découvrir l'application"_s),
            .symbole = u"sparkles.rectangle.stack"_s,
            .actif = true,
            .coche = false,
            .action = onTutoriel},
        {.titre = traduire(u"Signaler un problème ou une idée"_s),
            .symbole = u"envelope"_s,
            .actif = true,
            .coche = false,
            .action = onFormulaire},
    };
}

void BoutonAide::ouvrirMenu()
{
    afficherMenuSurgissant(entreesDuMenu());
}

void BoutonAide::traduireLesTextes()
{
    setToolTip(traduire(u"Tutoriel, ou nous écrire"_s));
    setText(texteDe(Etiquette::complete));
    // The accessible name stays the full text even when the pill shows a shorter label or only the
    // icon.
    setAccessibleName(texteDe(Etiquette::complete));
    updateGeometry();
    update();
}

void BoutonAide::setSurvol(bool valeur)
{
    // A repeated state must not restart a fade that is under way.
    if (survol_ == valeur)
        return;
    survol_ = valeur;
    fondu->stop();
    // Starts from the progress reached, so turning back midway doesn't jump: leaving at 0.4 fades
    // from 0.4 to 0.
    fondu->setStartValue(avancee);
    fondu->setEndValue(valeur ? 1.0 : 0.0);
    fondu->start();
}

void BoutonAide::enterEvent(QEnterEvent* evenement)
{
    setSurvol(true);
    QAbstractButton::enterEvent(evenement);
}

void BoutonAide::leaveEvent(QEvent* evenement)
{
    setSurvol(false);
    QAbstractButton::leaveEvent(evenement);
}

void BoutonAide::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::LanguageChange) {
        // Reset before traduireLesTextes, whose updateGeometry leads the layout to ask for the
        // hints again; old widths would belong to the previous language.
        largeurs.fill(-1);
        traduireLesTextes();
    } else if (evenement->type() == QEvent::FontChange) {
        largeurs.fill(-1);
        updateGeometry();
    }
    QAbstractButton::changeEvent(evenement);
}

bool BoutonAide::hitButton(const QPoint& position) const
{
    // Neither the margins around the pill nor the corners outside its round ends react to a click.
    return capsule(pastille()).contains(position);
}

void BoutonAide::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    // The shadow and the pill's fills are anti-aliased shapes its whole height: a band of rows at a
    // time, they stay on the main thread (see PeintureEnBandes).
    PeintureEnBandes::peindre(peintre, QRectF(rect()), [&] {
        const QRectF forme = pastille();
        const QPainterPath contour = capsule(forme);

        // The shadow: black at 6 %, 3 points of blur, one point lower.
        for (int pas = 0; pas < 3; ++pas) {
            const qreal ecart = pas;
            peintre.fillPath(capsule(forme.adjusted(-ecart, -ecart + 1, ecart, ecart + 1)), QColor(0, 0, 0, 5));
        }

        // The fill, from the sheets' background to the pale green; the border inside the shape.
        const QColor fond = Palette::couleur(CouleurDePalette::surface, this);
        const QColor pale = Palette::superposee(Palette::couleur(CouleurDePalette::accentDoux, this), fond);
        peintre.fillPath(contour, entre(fond, pale, avancee));
        peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
        // A 1-point pen is centred on its path, so half a point of inset keeps the whole stroke
        // inside the pill.
        peintre.drawPath(capsule(forme.adjusted(0.5, 0.5, -0.5, -0.5)));
        peintre.setPen(Qt::NoPen);
        peintre.fillPath(
            contour, Palette::avecAlpha(Palette::textePrincipal(palette()), float(voileDuSurvol * avancee)));
        if (focusAuClavier(*this)) {
            peintre.setPen(QPen(palette().color(QPalette::Highlight), 2));
            // One point outside, the 2-point pen covers the two points just beyond the pill's
            // edge, within the button's margins.
            peintre.drawPath(capsule(forme.adjusted(-1, -1, 1, 1)));
            peintre.setPen(Qt::NoPen);
        }

        // The label, centred in the pill.
        const Etiquette variante = etiquette();
        const QColor vert = Palette::couleur(CouleurDePalette::accent, this);
        const int largeur = largeurDe(variante);
        // For a pill of 176 starting at 12 and a label of 113, this is 12 + 31.5, cut to 43.
        const int x = int(forme.x() + (forme.width() - largeur) / 2);
        const int milieu = int(forme.center().y());
        peintre.drawPixmap(QPoint(x, milieu - coteDeLIcone / 2), boueeEn(vert, devicePixelRatioF()));
        const QString texte = texteDe(variante);
        if (!texte.isEmpty()) {
            peintre.setFont(policeDuTexte());
            peintre.setPen(vert);
            const int depart = x + coteDeLIcone + espacement;
            // The rectangle is just as wide as the measured text; TextDontClip spares any glyph
            // that reaches past it.
            peintre.drawText(QRect(depart, int(forme.y()), largeur - coteDeLIcone - espacement, int(forme.height())),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, texte);
        }
    });
}
