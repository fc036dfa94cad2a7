// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Fichiers/CacheDeVignettes.h"
#include "platform/Text/IdentifiantEnMajuscules.h"

std::optional<QImage> CacheDeVignettes::objet(const QString& cle) const
{
    const std::lock_guard garde(verrou);
    const auto trouvee = images.constFind(cle);
    if (trouvee == images.constEnd())
        return std::nullopt;
    return *trouvee;
}

void CacheDeVignettes::ranger(const QImage& image, const QString& cle)
{
    const std::lock_guard garde(verrou);
    images.insert(cle, image);
}

void CacheDeVignettes::retirer(const QString& cle)
{
    const std::lock_guard garde(verrou);
    images.remove(cle);
}

void CacheDeVignettes::toutRetirer()
{
    const std::lock_guard garde(verrou);
    images.clear();
}

bool CacheDeVignettes::contient(const QString& cle) const
{
    const std::lock_guard garde(verrou);
    return images.contains(cle);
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
