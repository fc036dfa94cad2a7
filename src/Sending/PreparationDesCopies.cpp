// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/PreparationDesCopies.h"

#include "Metadata/EcritureParLot.h"
#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "Sending/FichiersDEnvoi.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Threads/FileSerie.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

std::filesystem::path cheminSysteme(const QString& chemin)
{
    return std::filesystem::path(QFile::encodeName(chemin).toStdString());
}

// The top folder of the file system that holds `chemin` (its nearest existing folder): where the
// user sees which disk it is.
QString pointDeMontage(const QString& chemin)
{
    QString courant = QFileInfo(chemin).absoluteFilePath();
    struct stat etat {};
    while (::stat(QFile::encodeName(courant).constData(), &etat) != 0 && courant != u"/"_s)
        courant = QFileInfo(courant).absolutePath();
    for (;;) {
        const QString parent = QFileInfo(courant).absolutePath();
        struct stat etatDuParent {};
        if (parent == courant || ::stat(QFile::encodeName(parent).constData(), &etatDuParent) != 0
            || etatDuParent.st_dev != etat.st_dev)
            return courant;
        courant = parent;
    }
}

// A full disk where the copies are prepared, named: it is not the library's nor the photo's.
QString disquePlein(const QString& dossier)
{
    return formaterTraduit(
        u"Le disque de « %@ », où les copies à envoyer sont préparées, est plein."_s, {pointDeMontage(dossier)});
}

// A failure to copy into `dossier`.
EchecDePreparation echecSysteme(int code, const QString& dossier)
{
    if (code == ENOSPC || code == EDQUOT)
        return {disquePlein(dossier)};
    return {messagePourErreur(ErreurSysteme::depuisErrno(code))};
}

std::optional<EchecDePreparation> copier(const QStringList& fichiers, const QString& dossier)
{
    std::error_code code;
    const std::filesystem::path cible = cheminSysteme(dossier);
    std::filesystem::create_directories(cible, code);
    if (code)
        return echecSysteme(code.value(), dossier);
    for (const QString& fichier : fichiers) {
        const std::filesystem::path copie = cible / cheminSysteme(QFileInfo(fichier).fileName());
        std::filesystem::remove(copie, code);
        if (code)
            return echecSysteme(code.value(), dossier);
        // The copy keeps the system's reason: a full disk is said as such, not as a read or write
        // error.
        if (const int erreur = SystemeDeFichiers::copier(fichier, QFile::decodeName(copie.c_str())))
            return echecSysteme(erreur, dossier);
    }
    return std::nullopt;
}

} // namespace

FileSerie& fileDesCopies()
{
    static FileSerie file(u"pictavo.envoi.copies"_s);
    return file;
}

QCoro::Task<std::optional<EchecDePreparation>> copierHorsDuFil(QStringList fichiers, QString dossier)
{
    auto travail = [fichiers = std::move(fichiers), dossier = std::move(dossier)] { return copier(fichiers, dossier); };
    QFuture<std::optional<EchecDePreparation>> fin = fileDesCopies().executer(std::move(travail));
    co_return co_await fin;
}

QCoro::Task<Resultat<QStringList, EchecDePreparation>> preparerLesCopies(
    std::shared_ptr<Photo> photo, QString dossier, const AppSettings& reglages, const JeuDeChamps& jeu)
{
    if (!photo->fileExists())
        co_return EchecDePreparation{traduire(u"fichier introuvable"_s)};
    const QString principal = photo->filePath();
    const std::optional<QUrl> url = photo->companionURL();
    const std::optional<QString> jumeau = url ? std::optional(url->toLocalFile()) : std::nullopt;
    const QStringList fichiers = fichiersAEnvoyer(principal, jumeau);
    if (auto echec = co_await copierHorsDuFil(fichiers, dossier))
        co_return *echec;

    const QDir dossierDeLElement(dossier);
    const QString copie = dossierDeLElement.filePath(QFileInfo(principal).fileName());
    // Only a twin that was copied is written: the writer would otherwise make a sidecar for a RAW
    // twin that is not sent, or fail on a missing image.
    std::optional<QString> copieDuJumeau;
    if (jumeau && fichiers.contains(*jumeau))
        copieDuJumeau = dossierDeLElement.filePath(QFileInfo(*jumeau).fileName());
    const auto [ecrits, echecs] = MetadataWriter::prepareCopiesForSending(*photo, copie, copieDuJumeau, reglages, jeu);
    Q_UNUSED(ecrits);
    if (!echecs.isEmpty()) {
        // The writer says "the disk is full" of the copy it could not write: which disk is said.
        QString texte = echecs.join(u" · "_s);
        co_return EchecDePreparation{
            texte.replace(messagePourErreur(ErreurSysteme::depuisErrno(ENOSPC)), disquePlein(dossier))};
    }
    co_return fichiersPrets(dossier);
}
