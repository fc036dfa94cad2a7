// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/Desinstallation.h"

#include "Library/Vignettes/Vignettes.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Store/ModelContainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Desinstallation {

namespace {

// Works out which paths an uninstallation concerns, without moving or deleting any of them. The
// caller passes the folders from DossiersDeLUtilisateur::courants and the program from
// applicationCourante to plan, which checks the identifier, then collects the existing paths from
// the store outwards to the program. The small helpers answer its questions about the file system,
// and the result depends on the disk at that moment.
const QLatin1String prefixe("com.pictavo.");
const QLatin1String dossierDeLApplication("Pictavo");

bool existe(const QString& chemin)
{
    return !chemin.isEmpty() && SystemeDeFichiers::existe(chemin);
}

// A volume whose read-only flag cannot be read counts as writable.
bool surUnVolumeEnLectureSeule(const QString& chemin)
{
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(chemin).constData(), &volume) != 0)
        return false;
    return (volume.f_flag & ST_RDONLY) != 0;
}

// A file the user cannot remove: its folder refuses them (an installation for every user).
bool dansUnDossierProtege(const QString& chemin)
{
    const QByteArray dossier = QFile::encodeName(QFileInfo(chemin).absolutePath());
    // Removing a file takes write permission on its folder, not on the file, hence the test of the
    // parent. Other errors, such as a missing folder, do not count as protection.
    return ::access(dossier.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
}

QString variableOuDefaut(const char* variable, const QString& defautSousHome)
{
    const QString valeur = qEnvironmentVariable(variable);
    // A relative value is ignored like an empty one. With the variable unset and a home of
    // /home/u, ".local/state" gives /home/u/.local/state.
    if (!valeur.isEmpty() && QDir::isAbsolutePath(valeur))
        return valeur;
    return QDir::homePath() + QLatin1Char('/') + defautSousHome;
}

} // namespace

DossiersDeLUtilisateur DossiersDeLUtilisateur::courants()
{
    return {
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
        variableOuDefaut("XDG_STATE_HOME", QStringLiteral(".local/state")),
    };
}

QString applicationCourante()
{
    // The AppImage runtime sets this variable to the image file; applicationFilePath would give
    // the executable inside the temporary mount instead.
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    if (!appImage.isEmpty() && QDir::isAbsolutePath(appImage))
        return appImage;
    return QCoreApplication::applicationFilePath();
}

std::optional<Plan> plan(const QString& magasin, const QString& identifiant, const DossiersDeLUtilisateur& dossiers,
    const QString& application)
{
    // The identifier becomes part of a file name below, so a "/" could lead to another folder. The
    // bare prefix "com.pictavo." is refused by the size test, 12 characters against 12.
    if (!identifiant.startsWith(prefixe) || identifiant.size() <= prefixe.size()
        || identifiant.contains(QLatin1Char('/')))
        return std::nullopt;

    Plan resultat;
    const auto ajouterSiPresent = [&resultat](const QString& chemin) {
        if (existe(chemin))
            resultat.elements.push_back(chemin);
    };

    const QFileInfo fichierDuMagasin(magasin);
    const QString dossierDuMagasin = fichierDuMagasin.absolutePath();
    // A folder with the application's name goes as a whole, so its contents need no entries. Any
    // other folder may hold foreign files, and only the names listed below are taken from it.
    if (QFileInfo(dossierDuMagasin).fileName() == dossierDeLApplication) {
        ajouterSiPresent(dossierDuMagasin);
    } else {
        const QString nom = fichierDuMagasin.fileName();
        const QString dans = dossierDuMagasin + QLatin1Char('/');
        ajouterSiPresent(dans + nom);
        ajouterSiPresent(dans + nom + QStringLiteral("-wal"));
        ajouterSiPresent(dans + nom + QStringLiteral("-shm"));
        ajouterSiPresent(dans + ModelContainer::nomDuDossierDeSupport(magasin));
        ajouterSiPresent(dossierDesVignettesPour(ConfigurationDuStockage::fichier(magasin)));
        ajouterSiPresent(dans + QStringLiteral("Bibliothèque avant la 1.7"));
    }

    for (const QString& racine : {dossiers.caches, dossiers.configuration, dossiers.etat})
        if (!racine.isEmpty())
            ajouterSiPresent(racine + QLatin1Char('/') + dossierDeLApplication);
    if (!dossiers.donnees.isEmpty())
        ajouterSiPresent(
            dossiers.donnees + QStringLiteral("/applications/") + identifiant + QStringLiteral(".desktop"));

    const QFileInfo programme(application);
    if (!application.isEmpty() && programme.isFile() && programme.isExecutable()) {
        if (surUnVolumeEnLectureSeule(application) || application.contains(QLatin1String("/.mount_"))
            || dansUnDossierProtege(application))
            resultat.applicationRestante = application;
        else
            resultat.elements.push_back(application);
    }
    return resultat;
}

} // namespace Desinstallation
