// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/DepartDuGlisser.h"

#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Browsing/OuvrirAvec.h"
#include "Views/Browsing/ThumbnailCache.h"
#include "Views/Kit/Fenetres/FinDuGlisser.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

std::optional<Horloge::Instant>& depart()
{
    static std::optional<Horloge::Instant> instant;
    return instant;
}

} // namespace

DepartDuGlisser::DepartDuGlisser(QWidget& source, Horloge& horloge)
    : QObject(&source), executer([](QDrag& d, Qt::DropActions actions) { return d.exec(actions); }), source(source),
      horloge(horloge)
{
    // Any press, move, key or scroll the grid sees ends a drag that is still marked.
    connect(&FinDuGlisser::centre(), &FinDuGlisser::pictavoFinDuGlisser, this, [] { depart().reset(); });
}

QPointF DepartDuGlisser::decalage(int i)
{
    const double n = std::min(i, imagesDeLaPile - 1);
    return {pas * n, -pas * n};
}

QPixmap DepartDuGlisser::pile(const QList<std::optional<QImage>>& images, double cote)
{
    const int n = std::min(static_cast<int>(images.size()), imagesDeLaPile);
    const double bord = pas * (imagesDeLaPile - 1);
    QPixmap pixmap(QSizeF(cote + bord, cote + bord).toSize());
    pixmap.fill(Qt::transparent);
    QPainter peintre(&pixmap);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = n - 1; i >= 0; --i) {
        const QPointF origine = QPointF(0, bord) + decalage(i);
        const auto& image = images[i];
        QSizeF taille(cote, cote);
        if (image && !image->isNull())
            taille = QSizeF(image->size()).scaled(cote, cote, Qt::KeepAspectRatio);
        const QRectF cadre(origine + QPointF(0, cote - taille.height()), taille);
        if (image && !image->isNull())
            peintre.drawImage(cadre, *image);
        else
            peintre.fillRect(cadre, QColor(200, 200, 200));
        peintre.setPen(QPen(QColor(255, 255, 255, 200), 1));
        peintre.drawRect(cadre.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return pixmap;
}

std::optional<Horloge::Instant> DepartDuGlisser::glisserDepuis()
{
    return depart();
}

void DepartDuGlisser::noterLeDepart(std::optional<Horloge::Instant> instant)
{
    depart() = instant;
}

bool DepartDuGlisser::glissementInterneRecent(const Horloge& horloge)
{
    return depart() && horloge.maintenant() - *depart() < 60s;
}

void DepartDuGlisser::commencer(const QList<std::shared_ptr<Photo>>& photos)
{
    if (photos.isEmpty())
        return;
    QList<QUrl> urls;
    QStringList chemins;
    QList<QUuid> ids;
    QList<std::optional<QImage>> images;
    for (const auto& p : photos) {
        urls.append(QUrl::fromLocalFile(p->filePath()));
        chemins.append(p->filePath());
        ids.append(p->identifier());
        if (images.size() < imagesDeLaPile)
            images.append(ThumbnailCache::cached(*p));
    }
    auto* donnees = new QMimeData;
    donnees->setUrls(urls);
    donnees->setText(encoderPhotosGlissees(ids));
    depart() = horloge.maintenant();
    OuvrirAvec::noter(chemins);
    QDrag glisser(&source);
    glisser.setMimeData(donnees);
    const double cote = 96;
    glisser.setPixmap(pile(images, cote));
    glisser.setHotSpot(QPoint(static_cast<int>(cote / 2), static_cast<int>(cote / 2 + pas * (imagesDeLaPile - 1))));
    executer(glisser, Qt::CopyAction);
    depart().reset();
    FinDuGlisser::publier();
}
