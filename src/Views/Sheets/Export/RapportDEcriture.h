// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Sheets/Export/Banner.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class PhotoStatus : std::uint8_t;
namespace MetadataWriter {
struct Summary;
}

// What the export sheet shows of a finished write run, as pure functions of the writer's summary.
struct RapportDEcriture {
    QStringList lignes;  // the counted lines, in their order, each only when its count is above 0
    QStringList details; // the partial photos (12 at most), then the failures (12 at most)
    bool avecErreurs = false;
    int ecrites = 0;   // the summary's `written`
    int exportees = 0; // photos written completely

    // "Rien à faire." without a line, otherwise the lines as one sentence.
    [[nodiscard]] QString texte() const;

    // The report of a run: `dansUnDossier` for copies, `nonTraitees` the photos a stop left
    // unhandled. A stop, a failure, a partial photo or a batch that could not start makes a run
    // with errors.
    [[nodiscard]] static RapportDEcriture depuis(
        const MetadataWriter::Summary& resume, bool dansUnDossier, int nonTraitees = 0);

    // The banner for the main window: "Écriture terminée avec des erreurs" with the report text,
    // or "Export terminé" with the exported count followed by the lines (without the first when
    // files were written: the exported count stands for it). A new identifier.
    [[nodiscard]] Banner banniere() const;
};

// The status of a photo after a write run: a photo ready or already exported becomes `exporte`
// when written completely and `exportPartiel` when written in part; any other photo keeps its
// status (none).
[[nodiscard]] std::optional<PhotoStatus> statutApresEcriture(PhotoStatus actuel, bool complete, bool partielle);
