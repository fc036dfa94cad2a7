// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Vignettes/Vignettes.h"

#include "Library/Disque/DossierTemporaireDeLUtilisateur.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Store/IdentifiantEnMajuscules.h"

#include "platform/Store/ModelContainer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <mutex>
#include <optional>

namespace {

// The folder is set at start and at uninstall while other threads may be reading it.
std::mutex verrouDuDossier;
std::optional<QString> dossierChoisi;

QString dossierParDefaut()
{
    return SystemeDeFichiers::dossierDeLApplication() + QStringLiteral("/Vignettes Pictavo");
}

QString nomDuFichier(const QUuid& identifiant)
{
    return identifiantEnMajuscules(identifiant) + QStringLiteral(".jpg");
}

// Milliseconds since the epoch of the file's last modification; none when it cannot be read.
std::optional<qint64> dateDeModification(const QString& chemin)
{
    if (chemin.isEmpty())
        return std::nullopt;
    const QFileInfo info(chemin);
    if (!info.exists())
        return std::nullopt;
    const QDateTime date = info.lastModified();
    if (!date.isValid())
        return std::nullopt;
    return date.toMSecsSinceEpoch();
}

} // namespace

QString dossierDesVignettes()
{
    std::lock_guard garde(verrouDuDossier);
    if (!dossierChoisi)
        dossierChoisi = dossierParDefaut();
    return *dossierChoisi;
}

void definirLeDossierDesVignettes(const QString& dossier)
{
    std::lock_guard garde(verrouDuDossier);
    dossierChoisi = dossier;
}

QString dossierDesVignettesEnMemoire()
{
    return QDir(dossierTemporaireDeLUtilisateur()).filePath(QStringLiteral("Vignettes Pictavo en mémoire"));
}

QString dossierDesVignettesPour(const ConfigurationDuStockage& configuration)
{
    if (configuration.enMemoire() || QFileInfo(configuration.chemin).absoluteFilePath() == QLatin1String("/dev/null"))
        return dossierDesVignettesEnMemoire();
    return QFileInfo(configuration.chemin).absoluteDir().filePath(QStringLiteral("Vignettes Pictavo"));
}

void configurerLeDossierDesVignettes(const ModelContainer& conteneur)
{
    definirLeDossierDesVignettes(dossierDesVignettesPour(conteneur.configuration()));
}

QString cheminDeLaVignette(const QUuid& identifiant)
{
    return QDir(dossierDesVignettes()).filePath(nomDuFichier(identifiant));
}

bool ecrireLaVignette(const QByteArray& jpeg, const QUuid& identifiant)
{
    const QString chemin = cheminDeLaVignette(identifiant);
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    // The bytes reach the disk at the flush: on a full disk the write is taken into the buffer and
    // only the flush fails, which the commit would not see (it would leave an empty file).
    if (fichier.write(jpeg) != jpeg.size() || !fichier.flush()) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}

void supprimerLesVignettes(const QList<QUuid>& identifiants)
{
    const QDir dossier(dossierDesVignettes());
    for (const QUuid& identifiant : identifiants)
        QFile::remove(dossier.filePath(nomDuFichier(identifiant)));
}

void toucherLaVignette(const QUuid& identifiant)
{
    const QString chemin = cheminDeLaVignette(identifiant);
    if (!QFileInfo::exists(chemin))
        return;
    // Only the modification date: the access date is left as it is.
    const struct timespec dates[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), dates, 0);
}

namespace VignettesPerimees {

QList<QUuid> perimees(const QList<Fiche>& fiches, double marge)
{
    QList<QUuid> resultat;
    const QDir dossier(dossierDesVignettes());
    for (const Fiche& fiche : fiches) {
        const auto vignette = dateDeModification(dossier.filePath(nomDuFichier(fiche.id)));
        if (!vignette)
            continue;
        std::optional<qint64> plusRecente;
        for (const QString& chemin : fiche.fichiers)
            if (const auto date = dateDeModification(chemin); date && (!plusRecente || *date > *plusRecente))
                plusRecente = date;
        if (!plusRecente)
            continue;
        if (double(*plusRecente - *vignette) / 1000.0 > marge)
            resultat.push_back(fiche.id);
    }
    return resultat;
}

} // namespace VignettesPerimees
