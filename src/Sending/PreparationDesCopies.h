// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class AppSettings;
class FileSerie;
class Photo;
struct JeuDeChamps;

// Why an item of the send queue could not be prepared: the user's text, already translated.
struct EchecDePreparation {
    QString texte;
    friend bool operator==(const EchecDePreparation&, const EchecDePreparation&) = default;
};

// The serial queue "pictavo.envoi.copies" on which every copy job of every batch runs, one at a
// time; made on first use, kept for the life of the process.
[[nodiscard]] FileSerie& fileDesCopies();

// Copies the files into `dossier` (made with its missing parents) under their own names, a file
// already there replaced; the user's files are only read. One job on the copies queue, awaited
// without blocking the caller's thread. The first failure ends the job with messagePourErreur's
// text, or for a full disk a sentence naming it (the top folder of its file system); copies made
// so far stay.
[[nodiscard]] QCoro::Task<std::optional<EchecDePreparation>> copierHorsDuFil(QStringList fichiers, QString dossier);

// Prepares one photo of a batch in its item folder: its files are copied there and the photo's
// metadata is written into the copies only (a RAW copy gets its sidecar). Gives the files to
// upload, in order (fichiersPrets), or why it failed: the main file is missing ("fichier
// introuvable"), a copy failed, or the writer refused copies (their texts joined by " · "). A
// twin that is missing on disk is neither copied nor written. Main thread; the settings must
// outlive the call.
[[nodiscard]] QCoro::Task<Resultat<QStringList, EchecDePreparation>> preparerLesCopies(
    std::shared_ptr<Photo> photo, QString dossier, const AppSettings& reglages, const JeuDeChamps& jeu);
