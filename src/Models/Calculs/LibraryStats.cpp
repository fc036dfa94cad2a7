// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Calculs/LibraryStats.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {
QString sansBarreFinale(QString chemin)
{
    // The size test keeps the root "/" from becoming an empty path; "/a//" becomes "/a".
    while (chemin.size() > 1 && chemin.endsWith(u'/'))
        chemin.chop(1);
    return chemin;
}

QString dossierStandard(QStandardPaths::StandardLocation emplacement)
{
    return sansBarreFinale(QDir::cleanPath(QStandardPaths::writableLocation(emplacement)));
}
} // namespace

LibraryStats::Compte LibraryStats::compteDe(const Photo& photo)
{
    Compte compte;
    compte.statut = photo.statusRaw();
    compte.lot = photo.importBatchName();
    compte.sansLieu = !photo.hasLocation();
    // Joining both conditions in one flag makes a photo with an uncertain date and one with no
    // date each add exactly 1 to missingDate.
    compte.sansDate = !photo.dateTaken() || photo.dateIsUncertain();
    compte.fichierManquant = photo.fileIsMissing();
    compte.visage = photo.visageIdentifiable();
    compte.plaque = photo.plaqueIdentifiable();
    return compte;
}

LibraryStats LibraryStats::compute(const QList<std::shared_ptr<Photo>>& photos)
{
    LibraryStats stats;
    for (const auto& photo : photos) {
        // The pointers are dereferenced untested, so the list must hold no null entry.
        const Compte compte = compteDe(*photo);
        ++stats.total;
        // QHash's operator[] inserts a zero for a new key, so the first photo of a status brings
        // its count to 1.
        ++stats.byStatus[compte.statut];
        stats.missingLocation += compte.sansLieu ? 1 : 0;
        stats.missingDate += compte.sansDate ? 1 : 0;
        stats.missingFile += compte.fichierManquant ? 1 : 0;
        stats.visages += compte.visage ? 1 : 0;
        stats.plaques += compte.plaque ? 1 : 0;
        // Without this test, photos that have no batch would create an entry with an empty name.
        if (!compte.lot.isEmpty())
            ++stats.batches[compte.lot];
    }
    return stats;
}

const QStringList& prefixesDImport()
{
    // The order matters: defaultBatchName writes the first prefix, while nomAfficheDuLot
    // recognises every one in the list.
    static const QStringList prefixes{u"Import du "_s, u"Import of "_s};
    return prefixes;
}

QString defaultBatchName(const QDateTime& date, const QTimeZone& fuseau)
{
    // QDate::toString with a pattern writes Gregorian dates in ASCII digits whatever the locale.
    return prefixesDImport().constFirst() + date.toTimeZone(fuseau).date().toString(u"yyyy-MM-dd");
}

QString folderDisplayName(const QString& chemin)
{
    // The desktop and downloads folders of the freedesktop user directories (~/Desktop and
    // ~/Downloads unless the user renamed them).
    if (chemin == dossierStandard(QStandardPaths::DesktopLocation))
        return traduire(u"Bureau"_s);
    if (chemin == dossierStandard(QStandardPaths::DownloadLocation))
        return traduire(u"Téléchargements"_s);
    const QString propre = sansBarreFinale(chemin);
    // "/home/ana/Photos/" loses its final slash and gives "Photos". The root has no last
    // component, so the path itself is shown.
    const QString dernier = propre == u"/" ? QString() : propre.section(u'/', -1);
    return dernier.isEmpty() ? chemin : dernier;
}

QString nomAfficheDuLot(const QString& nomStocke)
{
    // A leading slash marks the stored name as a folder path.
    if (nomStocke.startsWith(u'/'))
        return folderDisplayName(nomStocke);
    for (const QString& prefixe : prefixesDImport()) {
        // "Import of 2024-05-01" loses its 10-character prefix, and "2024-05-01" goes into the
        // translated pattern. The rest is not checked to be a date.
        if (nomStocke.startsWith(prefixe))
            return formaterTraduit(u"Import du %@"_s, {nomStocke.mid(prefixe.size())});
    }
    return nomStocke;
}

bool lotAvant(const QString& a, const QString& b)
{
    // Comparing shown names makes the order follow the interface language. "Import du 2024-05-01"
    // and "Import of 2024-05-01" are shown alike, so neither comes before the other.
    return comparerCommeDesNomsDeFichiers(nomAfficheDuLot(a), nomAfficheDuLot(b)) < 0;
}
