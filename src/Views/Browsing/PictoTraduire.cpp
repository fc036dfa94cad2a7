// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PictoTraduire.h"

#include "platform/Threads/SurUnFil.h"
#include "platform/Threads/TravailDUneFois.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <memory>
#include <utility>

namespace {

constexpr QSize taillePicto(20, 17);
const QPointF milieu(taillePicto.width() / 2.0, taillePicto.height() / 2.0);
const QPointF derriere = milieu + QPointF(4.5, 3.5);
const QPointF devant = milieu + QPointF(-4, -3);

thread_local int calquesDessines = 0;

// A speech bubble of 11 × 10 points centred on `centre`, its tail at the bottom left or right.
QPainterPath bulle(QPointF centre, bool queueADroite)
{
    const QRectF corps(centre.x() - 5.5, centre.y() - 5, 11, 8);
    QPainterPath chemin;
    chemin.addRoundedRect(corps, 3.5, 3.5);
    QPainterPath queue;
    const qreal x = queueADroite ? corps.right() - 3.5 : corps.left() + 3.5;
    const qreal pointe = queueADroite ? corps.right() : corps.left();
    queue.moveTo(x - 1.5, corps.bottom() - 0.5);
    queue.lineTo(pointe, corps.bottom() + 2.5);
    queue.lineTo(x + 1.5, corps.bottom() - 0.5);
    queue.closeSubpath();
    return chemin.united(queue);
}

void glyphe(QPainter& p, const QString& texte, QPointF centre, const QColor& couleur)
{
    QFont police = p.font();
    police.setPointSizeF(6);
    police.setPixelSize(6);
    police.setBold(true);
    p.setFont(police);
    p.setPen(couleur);
    p.drawText(QRectF(centre.x() - 5, centre.y() - 5, 10, 8), Qt::AlignCenter, texte);
}

// The bubble behind on a layer of its own, the front bubble's shape cut out of it. Any thread: an
// image's painter takes the application's font.
QImage dessinerLeCalque(const QColor& couleur, qreal ratio)
{
    ++calquesDessines;
    QImage calque(taillePicto * ratio, QImage::Format_ARGB32_Premultiplied);
    calque.setDevicePixelRatio(ratio);
    calque.fill(Qt::transparent);
    QPainter p(&calque);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(couleur, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bulle(derriere, true));
    glyphe(p, QStringLiteral("文"), derriere + QPointF(0, -0.5), couleur);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::black);
    p.drawPath(bulle(devant, false));
    return calque;
}

// What the layer is drawn for: its colour, the screen's ratio and the application's font.
struct CleDuCalque {
    QRgb couleur;
    qreal ratio;
    QString police;
    bool operator==(const CleDuCalque&) const = default;
};

size_t qHash(const CleDuCalque& cle, size_t graine = 0)
{
    return qHashMulti(graine, cle.couleur, cle.ratio, cle.police);
}

// One layer, drawn once by whichever thread comes first, the worker ahead or the paint.
struct Calque {
    TravailDUneFois dessin;
    QImage image; // once drawn
    // Whether a worker was asked to draw it; the main thread's own.
    bool demande = false;

    // The drawing: drawn here when nobody has, else once the one under way is done.
    QImage prendre(const QColor& couleur, qreal ratio)
    {
        if (dessin.prendre()) {
            image = dessinerLeCalque(couleur, ratio);
            dessin.finir();
        } else {
            dessin.attendre();
        }
        return image;
    }
};

CleDuCalque cleDe(const QColor& couleur, qreal ratio)
{
    return {couleur.rgba(), ratio, QGuiApplication::font().key()};
}

// The layers asked for, by key; the main thread's own, each shared with the worker drawing it. A
// few colours at most (light and dark, a disabled one): past a handful, they are asked again.
std::shared_ptr<Calque> calque(const CleDuCalque& cle)
{
    static auto* calques = new QHash<CleDuCalque, std::shared_ptr<Calque>>;
    if (auto trouve = calques->constFind(cle); trouve != calques->cend())
        return *trouve;
    if (calques->size() >= 8)
        calques->clear();
    return *calques->insert(cle, std::make_shared<Calque>());
}

} // namespace

PictoTraduire::PictoTraduire(QWidget* parent) : QWidget(parent)
{
    setFixedSize(taillePicto);
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

int PictoTraduire::calquesDessinesSurCeFil()
{
    return calquesDessines;
}

void PictoTraduire::preparer() const
{
    // The colours of every group of its palette at once, on one worker: the fallback font is loaded
    // once there, and a later change of its enabled state or of its window's activation finds its
    // colour drawn or being drawn.
    struct ADessiner {
        std::shared_ptr<Calque> calque;
        QColor couleur;
    };
    QList<ADessiner> aDessiner;
    const qreal ratio = devicePixelRatioF();
    for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor couleur = palette().color(groupe, foregroundRole());
        std::shared_ptr<Calque> demande = calque(cleDe(couleur, ratio));
        if (!std::exchange(demande->demande, true))
            aDessiner.append({std::move(demande), couleur});
    }
    if (aDessiner.isEmpty())
        return;
    // The drawings are kept in their layers; nothing awaits the worker. A paint that comes before
    // the worker has begun a layer draws it itself: it never waits for a worker still queued.
    (void)surUnFil([aDessiner = std::move(aDessiner), ratio] {
        for (const ADessiner& un : aDessiner)
            if (un.calque->dessin.prendre()) {
                un.calque->image = dessinerLeCalque(un.couleur, ratio);
                un.calque->dessin.finir();
            }
    });
}

bool PictoTraduire::event(QEvent* evenement)
{
    const bool traite = QWidget::event(evenement);
    switch (evenement->type()) {
    case QEvent::Polish:
        preparer();
        break;
    // What changes the colour once in its window: its palette, or the group of the palette it is
    // drawn from.
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
        if (testAttribute(Qt::WA_WState_Polished))
            preparer();
        break;
    default:
        break;
    }
    return traite;
}

void PictoTraduire::paintEvent(QPaintEvent*)
{
    const QColor couleur = palette().color(foregroundRole());
    const qreal ratio = devicePixelRatioF();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QPointF(0, 0), calque(cleDe(couleur, ratio))->prendre(couleur, ratio));
    p.setPen(QPen(couleur, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bulle(devant, false));
    glyphe(p, QStringLiteral("A"), devant + QPointF(0, -0.5), couleur);
}
