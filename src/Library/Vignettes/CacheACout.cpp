// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Vignettes/CacheACout.h"

CacheACout::CacheACout(qsizetype limiteDEntrees, qint64 limiteDeCout)
    : limiteDEntrees(limiteDEntrees), limiteDeCout(limiteDeCout)
{
}

qint64 CacheACout::cout(const QImage& image, qint64 siVide)
{
    if (image.isNull())
        return siVide;
    return qint64(image.width()) * qint64(image.height()) * 4;
}

std::optional<QImage> CacheACout::objet(const QString& cle)
{
    const auto trouvee = index.constFind(cle);
    if (trouvee == index.constEnd())
        return std::nullopt;
    entrees.splice(entrees.begin(), entrees, *trouvee);
    return entrees.front().image;
}

bool CacheACout::contient(const QString& cle) const
{
    return index.contains(cle);
}

void CacheACout::ranger(const QString& cle, const QImage& image, qint64 coutDeLImage)
{
    retirer(cle);
    if (coutDeLImage > limiteDeCout || limiteDEntrees <= 0)
        return;
    entrees.push_front(Entree{cle, image, coutDeLImage});
    index.insert(cle, entrees.begin());
    total += coutDeLImage;
    while (index.size() > limiteDEntrees || total > limiteDeCout)
        retirer(std::prev(entrees.end()));
}

void CacheACout::retirer(const QString& cle)
{
    const auto trouvee = index.constFind(cle);
    if (trouvee != index.constEnd())
        retirer(*trouvee);
}

void CacheACout::retirer(Liste::iterator entree)
{
    total -= entree->cout;
    index.remove(entree->cle);
    entrees.erase(entree);
}

void CacheACout::toutRetirer()
{
    entrees.clear();
    index.clear();
    total = 0;
}
