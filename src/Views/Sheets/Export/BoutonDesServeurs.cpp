// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/BoutonDesServeurs.h"

#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

// Paints a symbol button whose look is blended between rest, hover and pressed by two animations
// running between 0 and 1. The enter and leave events steer one, the pressed and released signals
// the other, both through animer, and each new value asks for a repaint. The plate, border and
// scale are painted from the animated values, whereas fond() and bordure() answer from the state
// flags, with no blend.
QVariantAnimation* animation(QObject* parent, int millisecondes)
{
    auto* a = new QVariantAnimation(parent);
    a->setDuration(millisecondes);
    a->setEasingCurve(QEasingCurve::OutCubic);
    // Equal ends keep the value at 0 until animer gives the animation a real course.
    a->setStartValue(0.0);
    a->setEndValue(0.0);
    return a;
}

QColor entre(const QColor& a, const QColor& b, qreal t)
{
    // Linear for each channel, alpha included: from 0.2 to 0.6 at t = 0.5 gives 0.4.
    const auto m = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(
        m(a.redF(), b.redF()), m(a.greenF(), b.greenF()), m(a.blueF(), b.blueF()), m(a.alphaF(), b.alphaF()));
}

} // namespace

BoutonDesServeurs::BoutonDesServeurs(const QString& nom, QWidget* parent)
    : QAbstractButton(parent), symbole(nom), survol(animation(this, 120)), pression(animation(this, 80))
{
    setFixedSize(taille);
    setCursor(Qt::ArrowCursor);
    AnneauDeFocus::entourer(this, rayon);
    for (QVariantAnimation* a : {survol, pression})
        connect(a, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::pressed, this, [this] { animer(pression, true); });
    connect(this, &QAbstractButton::released, this, [this] { animer(pression, false); });
}

void BoutonDesServeurs::animer(QVariantAnimation* a, bool vers)
{
    // Read before the ends change, so an interrupted animation turns back without a jump: a
    // pointer leaving at 0.6 fades from 0.6 to 0, over the full duration.
    const qreal depuis = a->currentValue().toReal();
    a->stop();
    a->setStartValue(depuis);
    a->setEndValue(vers ? 1.0 : 0.0);
    a->start();
}

qreal BoutonDesServeurs::survolAnime() const
{
    return survol->currentValue().toReal();
}

qreal BoutonDesServeurs::pressionAnimee() const
{
    return pression->currentValue().toReal();
}

QColor BoutonDesServeurs::fond() const
{
    // Tested before the hover, because a button held by the mouse is usually under the pointer
    // too.
    if (isDown())
        return Palette::couleur(CouleurDePalette::accentDoux, this);
    if (survole_)
        return Palette::couleur(CouleurDePalette::accentSurvol, this);
    return Palette::couleur(CouleurDePalette::fondDeControle, this);
}

QColor BoutonDesServeurs::bordure() const
{
    return Palette::couleur(survole_ ? CouleurDePalette::accentFort : CouleurDePalette::bordure, this);
}

void BoutonDesServeurs::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal p = pressionAnimee();
    const qreal h = survolAnime();
    // p = 0.5 gives 1 - 0.04 × 0.5 = 0.98.
    const qreal e = 1.0 + (echelleEnfoncee - 1.0) * p;
    // Moving the origin to the centre and back makes the plate shrink about its middle; scaling
    // alone would pull it towards the top left corner.
    peintre.translate(centre);
    peintre.scale(e, e);
    peintre.translate(-centre);
    const QColor repos = Palette::couleur(CouleurDePalette::fondDeControle, this);
    // The press is blended over the hover result, so at p = 1 the pressed fill shows whatever the
    // hover has reached.
    const QColor survole = entre(repos, Palette::couleur(CouleurDePalette::accentSurvol, this), h);
    const QColor fondPeint = entre(survole, Palette::couleur(CouleurDePalette::accentDoux, this), p);
    peintre.setPen(QPen(entre(Palette::couleur(CouleurDePalette::bordure, this),
                            Palette::couleur(CouleurDePalette::accentFort, this), h),
        1));
    peintre.setBrush(fondPeint);
    peintre.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
    // The symbol's contrast is taken against the fill of the current state, not the blended one,
    // so its colour switches at once while the plate fades.
    const QColor plaque = Palette::superposee(fond(), palette().color(QPalette::Window));
    const QColor couleur
        = Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, this), plaque, Palette::contrasteDesSymboles);
    const int cote = coteDeSymbole(police(StyleDeTexte::title3, QFont::DemiBold));
    peintre.drawPixmap(QRect((width() - cote) / 2, (height() - cote) / 2, cote, cote),
        Symboles::teinte(symbole, cote, couleur, devicePixelRatioF()));
}

void BoutonDesServeurs::enterEvent(QEnterEvent* evenement)
{
    survole_ = true;
    animer(survol, true);
    QAbstractButton::enterEvent(evenement);
}

void BoutonDesServeurs::leaveEvent(QEvent* evenement)
{
    survole_ = false;
    animer(survol, false);
    QAbstractButton::leaveEvent(evenement);
}
