// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Vignettes/CacheDeVignettes.h"
#include "Models/Records/Photo.h"
#include "platform/Store/IdentifiantEnMajuscules.h"

std::optional<QImage> CacheDeVignettes::objet(const QString& cle) const
{
    const std::lock_guard garde(verrou);
    return images.objet(cle);
}

void CacheDeVignettes::ranger(const QImage& image, const QString& cle)
{
    const std::lock_guard garde(verrou);
    images.ranger(cle, image, CacheACout::cout(image, 1));
}

void CacheDeVignettes::retirer(const QString& cle)
{
    const std::lock_guard garde(verrou);
    images.retirer(cle);
}

void CacheDeVignettes::toutRetirer()
{
    const std::lock_guard garde(verrou);
    images.toutRetirer();
}

bool CacheDeVignettes::contient(const QString& cle) const
{
    const std::lock_guard garde(verrou);
    return images.contient(cle);
}

qsizetype CacheDeVignettes::nombre() const
{
    const std::lock_guard garde(verrou);
    return images.nombre();
}

std::optional<QImage> CacheDeVignettes::cached(const Photo& photo) const
{
    return objet(cle(photo.identifier()));
}

void CacheDeVignettes::remove(const Photo& photo)
{
    retirer(cle(photo.identifier()));
}

CacheDeVignettes& CacheDeVignettes::partage()
{
    static CacheDeVignettes instance;
    return instance;
}

QString CacheDeVignettes::cle(const QUuid& identifiant)
{
    return identifiantEnMajuscules(identifiant);
}
