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

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {

std::filesystem::path cheminSysteme(const QString& chemin)
{
    return std::filesystem::path(QFile::encodeName(chemin).toStdString());
}

EchecDePreparation echecSysteme(const std::error_code& code)
{
    return {messagePourErreur(ErreurSysteme::depuisErrno(code.value()))};
}

std::optional<EchecDePreparation> copier(const QStringList& fichiers, const QString& dossier)
{
    std::error_code code;
    const std::filesystem::path cible = cheminSysteme(dossier);
    std::filesystem::create_directories(cible, code);
    if (code)
        return echecSysteme(code);
    for (const QString& fichier : fichiers) {
        const std::filesystem::path copie = cible / cheminSysteme(QFileInfo(fichier).fileName());
        std::filesystem::remove(copie, code);
        if (code)
            return echecSysteme(code);
        // The copy keeps the system's reason: a full disk is said as such, not as a read or write
        // error.
        if (const int erreur = SystemeDeFichiers::copier(fichier, QFile::decodeName(copie.c_str())))
            return EchecDePreparation{messagePourErreur(ErreurSysteme::depuisErrno(erreur))};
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
    if (!echecs.isEmpty())
        co_return EchecDePreparation{echecs.join(u" · "_s)};
    co_return fichiersPrets(dossier);
}
