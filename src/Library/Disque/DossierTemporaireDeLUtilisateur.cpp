// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Disque/DossierTemporaireDeLUtilisateur.h"

#include "platform/Log/JournalSysteme.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
EtatDuDossierTemporaire lire(const QByteArray& chemin)
{
    struct stat infos {};
    if (::lstat(chemin.constData(), &infos) != 0)
        return {};
    return {.existe = true,
        .estUnLien = S_ISLNK(infos.st_mode),
        .estUnDossier = S_ISDIR(infos.st_mode),
        .proprietaire = static_cast<unsigned>(infos.st_uid),
        .mode = static_cast<unsigned>(infos.st_mode & 07777)};
}

// A folder of a unique name, made 0700 by mkdtemp; empty when even that fails.
QString dossierDeRemplacement(const QString& base, const QString& nom)
{
    QByteArray modele = QDir(base).filePath(nom + QStringLiteral("-XXXXXX")).toLocal8Bit();
    if (::mkdtemp(modele.data()) == nullptr)
        return {};
    return QString::fromLocal8Bit(modele);
}
} // namespace

bool dossierTemporaireAcceptable(const EtatDuDossierTemporaire& etat, unsigned utilisateur)
{
    return etat.existe && !etat.estUnLien && etat.estUnDossier && etat.proprietaire == utilisateur
        && (etat.mode & 077) == 0;
}

QString dossierTemporaireDeLUtilisateurSous(const QString& base)
{
    const unsigned utilisateur = ::getuid();
    const QString nom = QStringLiteral("pictavo-%1").arg(utilisateur);
    const QString chemin = QDir(base).filePath(nom);
    const QByteArray local = chemin.toLocal8Bit();
    if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST)
        JournalSysteme::erreur(QStringLiteral("Pictavo — dossier temporaire impossible : ") + chemin);
    if (dossierTemporaireAcceptable(lire(local), utilisateur))
        return chemin;
    JournalSysteme::avertissement(
        QStringLiteral("Pictavo — dossier temporaire refusé (lien, autre propriétaire ou ouvert aux autres) : ")
        + chemin);
    const QString remplacement = dossierDeRemplacement(base, nom);
    if (!remplacement.isEmpty())
        return remplacement;
    // The temporary folder takes nothing: the user's own cache folder is private enough.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("temporaire"));
}

QString dossierTemporaireDeLUtilisateur()
{
    // Checked once per process: the replacement of a refused path must stay the same.
    static std::once_flag fait;
    static QString dossier;
    std::call_once(fait, [] { dossier = dossierTemporaireDeLUtilisateurSous(QDir::tempPath()); });
    return dossier;
}
