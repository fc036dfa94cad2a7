// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DessinDeVignette.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/PhotoThumbnail.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The symbol in its tint, drawn once per name, size, colour and pixel ratio: the cells of photos
// whose thumbnails are not there yet would otherwise read and draw it anew at every paint. The
// table lives to the end of the process (no pixmap outlives the application object). Main thread.
QPixmap symboleTeint(const QString& nom, int cote, const QColor& couleur, qreal ratio)
{
    struct Cle {
        QString nom;
        int cote;
        QRgb couleur;
        qreal ratio;
        bool operator==(const Cle&) const = default;
    };
    static auto* const faits = new QList<std::pair<Cle, QPixmap>>;
    const Cle cle{nom, cote, couleur.rgba(), ratio};
    for (const auto& [fait, image] : std::as_const(*faits))
        if (fait == cle)
            return image;
    // A handful of entries in practice (two names, a size per text scale and appearance).
    if (faits->size() >= 32)
        faits->removeFirst();
    faits->append({cle, Symboles::teinte(nom, cote, couleur, ratio)});
    return faits->constLast().second;
}

} // namespace

namespace {

// Cuts `zone` into bands of at most 16 rows of the device, at whole rows, and calls `dessiner`
// with each, top to bottom; false (and no call) under a transform that is not a scale by a whole
// number, where no cut falls between rows (a rotation, a shear, a scale by a fraction). With
// `auxBordsEntiers`, the outer edges of the bands are pushed out to whole pixels of the device as
// well, so that each band makes an exact clip rectangle.
template <class Dessin>
bool parBandes(QPainter& peintre, const QRectF& zone, bool auxBordsEntiers, Dessin&& dessiner)
{
    const QTransform versLAppareil = peintre.deviceTransform();
    const double echelle = versLAppareil.m22();
    const double decalage = versLAppareil.dy();
    if (versLAppareil.type() > QTransform::TxScale || echelle < 1 || echelle != std::floor(echelle))
        return false;
    constexpr double rangees = 16;
    QRectF r = zone.normalized();
    if (auxBordsEntiers) {
        const double echelleX = versLAppareil.m11();
        const double decalageX = versLAppareil.dx();
        if (echelleX <= 0)
            return false;
        r = QRectF(QPointF((std::floor(r.left() * echelleX + decalageX) - decalageX) / echelleX,
                       (std::floor(r.top() * echelle + decalage) - decalage) / echelle),
            QPointF((std::ceil(r.right() * echelleX + decalageX) - decalageX) / echelleX,
                (std::ceil(r.bottom() * echelle + decalage) - decalage) / echelle));
    }
    for (double haut = r.top(); haut < r.bottom();) {
        const double coupure = (std::floor((haut * echelle + decalage) / rangees) + 1) * rangees;
        double bas = std::min(r.bottom(), (coupure - decalage) / echelle);
        if (bas <= haut)
            bas = r.bottom();
        dessiner(QRectF(r.left(), haut, r.width(), bas - haut));
        haut = bas;
    }
    return true;
}

} // namespace

void remplirParBandes(QPainter& peintre, const QRectF& zone, const QColor& couleur)
{
    // Cut at whole rows of the device, where the bands meet without a row filled twice.
    if (!parBandes(peintre, zone, false, [&](const QRectF& bande) { peintre.fillRect(bande, couleur); }))
        peintre.fillRect(zone, couleur);
}

void dessinerParBandes(QPainter& peintre, const QRectF& cadre, const QImage& image)
{
    // The whole image under each band's clip: every pixel samples the image as one draw does.
    const bool coupee = parBandes(peintre, cadre, true, [&](const QRectF& bande) {
        peintre.save();
        peintre.setClipRect(bande, Qt::IntersectClip);
        peintre.drawImage(cadre, image);
        peintre.restore();
    });
    if (!coupee)
        peintre.drawImage(cadre, image);
}

void dessinerLaVignette(QPainter& peintre, const QRectF& cadre, const PhotoThumbnail& vignette, const QWidget* vue)
{
    peintre.save();
    const auto image = vignette.shownImage();
    // An opaque image covers the whole frame: no background under it.
    if (!image || image->hasAlphaChannel())
        remplirParBandes(peintre, cadre, Palette::couleur(CouleurDePalette::fondDeVignette, vue));
    if (image) {
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        dessinerParBandes(peintre, cadre, *image);
    } else {
        const QString nom
            = vignette.photo()->fileIsMissing() ? QStringLiteral("questionmark.folder") : QStringLiteral("photo");
        const int cote = coteDeSymbole(police(StyleDeTexte::title3));
        const QColor couleur = Palette::avecAlpha(Palette::couleur(CouleurDePalette::accent, vue), 0.35f);
        const qreal ratio = vue ? vue->devicePixelRatioF() : 1.0;
        const QPixmap symbole = symboleTeint(nom, cote, couleur, ratio);
        const QRectF place(cadre.center() - QPointF(cote / 2.0, cote / 2.0), QSizeF(cote, cote));
        peintre.drawPixmap(place, symbole, QRectF(symbole.rect()));
    }
    peintre.restore();
}
