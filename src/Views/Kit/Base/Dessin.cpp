// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/Dessin.h"

#include "Views/Kit/Base/Palette.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

void peindreFormeArrondie(
    QPainter& peintre, const QRect& rectangle, qreal rayon, const QColor& fond, const QColor& bordure)
{
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    forme.addRoundedRect(QRectF(rectangle), rayon, rayon);
    peintre.fillPath(forme, fond);
    const qreal r = qMax<qreal>(0, rayon - 0.5);
    QPainterPath bord;
    bord.addRoundedRect(QRectF(rectangle).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    QPen trait(bordure, 1.0);
    trait.setCapStyle(Qt::FlatCap);
    trait.setJoinStyle(Qt::MiterJoin);
    peintre.setPen(trait);
    peintre.setBrush(Qt::NoBrush);
    peintre.drawPath(bord);
    peintre.restore();
}

void peindreCroix(QPainter& peintre, const QRectF& boite, const QColor& couleur, qreal epaisseur)
{
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    QPen trait(couleur, epaisseur);
    trait.setCapStyle(Qt::RoundCap);
    peintre.setPen(trait);
    // The round caps reach half the width past the ends: the strokes keep inside the box.
    const QRectF b = boite.adjusted(epaisseur / 2, epaisseur / 2, -epaisseur / 2, -epaisseur / 2);
    peintre.drawLine(b.topLeft(), b.bottomRight());
    peintre.drawLine(b.topRight(), b.bottomLeft());
    peintre.restore();
}

void peindreChevrons(QPainter& peintre, const QRectF& boite, const QColor& couleur, qreal epaisseur)
{
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    QPen trait(couleur, epaisseur);
    trait.setCapStyle(Qt::RoundCap);
    trait.setJoinStyle(Qt::RoundJoin);
    peintre.setPen(trait);
    peintre.setBrush(Qt::NoBrush);
    const QRectF b = boite.adjusted(epaisseur / 2, epaisseur / 2, -epaisseur / 2, -epaisseur / 2);
    // Each chevron is half as high as it is wide, the two apart by the rest of the height.
    const qreal hauteur = qMin(b.width() / 2, b.height() * 0.4);
    const qreal milieu = b.center().x();
    peintre.drawPolyline(QPolygonF{
        QPointF(b.left(), b.top() + hauteur), QPointF(milieu, b.top()), QPointF(b.right(), b.top() + hauteur)});
    peintre.drawPolyline(QPolygonF{QPointF(b.left(), b.bottom() - hauteur), QPointF(milieu, b.bottom()),
        QPointF(b.right(), b.bottom() - hauteur)});
    peintre.restore();
}

bool focusAuClavier(const QWidget& widget)
{
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void peindreEtatDeBouton(QPainter& peintre, const QAbstractButton& bouton, const QRectF& forme, qreal rayon)
{
    if (!bouton.isEnabled())
        return;
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    QColor fond;
    if (bouton.isDown())
        fond = Palette::couleur(CouleurDePalette::accentDoux, &bouton);
    else if (bouton.underMouse())
        fond = Palette::couleur(CouleurDePalette::accentSurvol, &bouton);
    if (fond.isValid()) {
        QPainterPath chemin;
        chemin.addRoundedRect(forme, rayon, rayon);
        peintre.fillPath(chemin, fond);
    }
    peindreAnneauDeFocus(peintre, bouton, forme, rayon);
    peintre.restore();
}

void peindreAnneauDeFocus(QPainter& peintre, const QWidget& widget, const QRectF& forme, qreal rayon)
{
    if (focusAuClavier(widget))
        tracerAnneau(peintre, forme, rayon, couleurDeFocus(widget));
}

QColor couleurDeFocus(const QWidget& widget)
{
    const QColor fenetre = widget.palette().color(QPalette::Window);
    const QColor controle = Palette::couleur(CouleurDePalette::fondDeControle, &widget);
    const QColor surLeControle
        = Palette::lisibleSur(widget.palette().color(QPalette::Highlight), controle, Palette::contrasteDesSymboles);
    return Palette::lisibleSur(surLeControle, fenetre, Palette::contrasteDesSymboles);
}

void tracerAnneau(QPainter& peintre, const QRectF& forme, qreal rayon, const QColor& couleur)
{
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(couleur, epaisseurDeLAnneau));
    peintre.setBrush(Qt::NoBrush);
    const qreal demi = epaisseurDeLAnneau / 2;
    const qreal r = qMax<qreal>(0, rayon - demi);
    peintre.drawRoundedRect(forme.adjusted(demi, demi, -demi, -demi), r, r);
    peintre.restore();
}

namespace {

class RepeintAuSurvol final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Enter || evenement->type() == QEvent::Leave)
            static_cast<QWidget*>(objet)->update();
        return false;
    }
};

} // namespace

void repeindreAuSurvol(QWidget* widget)
{
    widget->installEventFilter(new RepeintAuSurvol(widget));
}
