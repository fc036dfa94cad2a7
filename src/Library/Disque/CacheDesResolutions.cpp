// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/CacheDesResolutions.h"

#include "platform/Image/ResolutionDImage.h"

#include <QFile>
#include <QHash>

#include <cmath>
#include <limits>
#include <mutex>
#include <sys/stat.h>

namespace CacheDesResolutions {

namespace {

struct Memoire {
    std::mutex verrou;
    QHash<QString, int> valeurs;
};

Memoire& memoire()
{
    static Memoire instance;
    return instance;
}

} // namespace

std::optional<int> valeur(const QString& cle)
{
    Memoire& m = memoire();
    const std::lock_guard garde(m.verrou);
    const auto trouvee = m.valeurs.constFind(cle);
    if (trouvee == m.valeurs.constEnd())
        return std::nullopt;
    return *trouvee;
}

void ranger(const QString& cle, int resolution)
{
    Memoire& m = memoire();
    const std::lock_guard garde(m.verrou);
    m.valeurs.insert(cle, resolution);
}

void vider()
{
    Memoire& m = memoire();
    const std::lock_guard garde(m.verrou);
    m.valeurs.clear();
}

QString cleDuFichier(const QString& chemin)
{
    struct stat infos {};
    QString temps = QStringLiteral("0");
    if (::stat(QFile::encodeName(chemin).constData(), &infos) == 0)
        temps = QString::number(qint64(infos.st_mtim.tv_sec)) + QLatin1Char('.')
            + QStringLiteral("%1").arg(qint64(infos.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'));
    return chemin + QLatin1Char('|') + temps;
}

} // namespace CacheDesResolutions

std::optional<int> resolutionDuFichier(const QString& chemin)
{
    const QString cle = CacheDesResolutions::cleDuFichier(chemin);
    if (const auto connue = CacheDesResolutions::valeur(cle))
        return *connue < 1 ? std::nullopt : connue;

    int resolution = 0;
    const ResolutionLue lue = lireLaResolution(chemin);
    if (lue.pointsParPouce && *lue.pointsParPouce > 0 && *lue.pointsParPouce < double(std::numeric_limits<int>::max()))
        resolution = int(std::lround(*lue.pointsParPouce));
    CacheDesResolutions::ranger(cle, resolution);
    if (resolution < 1)
        return std::nullopt;
    return resolution;
}
