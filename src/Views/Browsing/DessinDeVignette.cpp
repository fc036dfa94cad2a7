// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DessinDeVignette.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/PhotoThumbnail.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/PeintureEnBandes.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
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
    // Cut at whole rows of the device, where the bands meet without a row filled twice.
    if (!PeintureEnBandes::parBandes(
            peintre, zone, false, [&](const QRectF& bande) { peintre.fillRect(bande, couleur); }))
        peintre.fillRect(zone, couleur);
}

void dessinerParBandes(QPainter& peintre, const QRectF& cadre, const QImage& image)
{
    // The whole image under each band's clip: every pixel samples the image as one draw does.
    PeintureEnBandes::peindre(peintre, cadre, [&] { peintre.drawImage(cadre, image); });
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
