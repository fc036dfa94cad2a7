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

void remplirParBandes(QPainter& peintre, const QRectF& zone, const QColor& couleur)
{
    // Cut at whole rows of the device, where the bands meet without a row filled twice; under a
    // scale by a fraction (the edges of the bands would move the coverage of an edge pixel by a
    // level), a rotation or a shear, in one fill.
    const QTransform versLAppareil = peintre.deviceTransform();
    const double echelle = versLAppareil.m22();
    const double decalage = versLAppareil.dy();
    if (versLAppareil.type() > QTransform::TxScale || echelle < 1 || echelle != std::floor(echelle)) {
        peintre.fillRect(zone, couleur);
        return;
    }
    constexpr double rangees = 16;
    const QRectF r = zone.normalized();
    for (double haut = r.top(); haut < r.bottom();) {
        const double coupure = (std::floor((haut * echelle + decalage) / rangees) + 1) * rangees;
        double bas = std::min(r.bottom(), (coupure - decalage) / echelle);
        if (bas <= haut)
            bas = r.bottom();
        peintre.fillRect(QRectF(r.left(), haut, r.width(), bas - haut), couleur);
        haut = bas;
    }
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
        peintre.drawImage(cadre, *image);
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
