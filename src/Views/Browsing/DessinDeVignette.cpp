// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DessinDeVignette.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/PhotoThumbnail.h"
#include "Views/Kit/Palette.h"
#include "Views/Kit/StylesDeTexte.h"
#include "Views/Kit/Symboles.h"
#include "Views/Kit/VueDeSymbole.h"

#include <QPainter>
#include <QWidget>

void dessinerLaVignette(QPainter& peintre, const QRectF& cadre, const PhotoThumbnail& vignette, const QWidget* vue)
{
    peintre.save();
    peintre.fillRect(cadre, Palette::couleur(CouleurDePalette::fondDeVignette, vue));
    if (const auto image = vignette.shownImage()) {
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        peintre.drawImage(cadre, *image);
    } else {
        const QString nom
            = vignette.photo()->fileIsMissing() ? QStringLiteral("questionmark.folder") : QStringLiteral("photo");
        const int cote = coteDeSymbole(police(StyleDeTexte::title3));
        const QColor couleur = Palette::avecAlpha(Palette::couleur(CouleurDePalette::accent, vue), 0.35f);
        const qreal ratio = vue ? vue->devicePixelRatioF() : 1.0;
        const QPixmap symbole = Symboles::teinte(nom, cote, couleur, ratio);
        const QRectF place(cadre.center() - QPointF(cote / 2.0, cote / 2.0), QSizeF(cote, cote));
        peintre.drawPixmap(place, symbole, QRectF(symbole.rect()));
    }
    peintre.restore();
}
