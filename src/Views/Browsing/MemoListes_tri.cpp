// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/MemoListes.h"

#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

void MemoListes::garderLesClesDesNoms(qsizetype photos)
{
    // Keys of another locale do not compare with this one's; those of photos gone from the library
    // are dropped when they pile up.
    if (const QString locale = QLocale().name(); locale != localeDesCles || clesDesNoms.size() > 2 * photos + 64) {
        clesDesNoms.clear();
        oublierLesRangs();
        localeDesCles = locale;
    }
}

const QList<qint32>& MemoListes::rangsDesNoms(const QList<std::shared_ptr<Photo>>& toutes)
{
    if (photosDesRangs.isSharedWith(toutes) && rangsDesNoms_.size() == toutes.size())
        return rangsDesNoms_;
    ++classementsDesNoms_;
    QList<QCollatorSortKey> cles;
    cles.reserve(toutes.size());
    for (const auto& photo : toutes)
        cles.append(cleDuNom(photo));
    QList<qint32> ordre(toutes.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [&](qint32 a, qint32 b) { return cles[a].compare(cles[b]) < 0; });
    rangsDesNoms_.resize(toutes.size());
    qint32 rang = 0;
    for (qsizetype k = 0; k < ordre.size(); ++k) {
        if (k > 0 && cles[ordre[k - 1]].compare(cles[ordre[k]]) != 0)
            rang = qint32(k);
        rangsDesNoms_[ordre[k]] = rang;
    }
    photosDesRangs = toutes;
    return rangsDesNoms_;
}

QCollatorSortKey MemoListes::cleDuNom(const std::shared_ptr<Photo>& photo)
{
    auto cle = clesDesNoms.find(photo.get());
    if (cle == clesDesNoms.end())
        cle = clesDesNoms.insert(photo.get(), {photo, cleDeNomDeFichier(photo->fileName())});
    return cle->cle;
}
