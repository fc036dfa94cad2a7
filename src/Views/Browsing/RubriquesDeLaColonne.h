// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/LibraryFilter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct LibraryStats;

// Which sections of the left column are folded; their user-defaults keys.
struct ReplisDeLaColonne {
    bool avancement = false;
    bool aCompleter = false;
    bool tags = false;
    bool lots = false;

    static inline const QString cleAvancement = QStringLiteral("colonneAvancementReplie");
    static inline const QString cleACompleter = QStringLiteral("colonneACompleterReplie");
    static inline const QString cleTags = QStringLiteral("colonneTagsReplie");
    static inline const QString cleLots = QStringLiteral("colonneLotsReplie");

    friend bool operator==(const ReplisDeLaColonne&, const ReplisDeLaColonne&) = default;
};

// One line of the left column: a section header, a row standing for a filter, or the hint shown
// in place of the tags while there is none.
struct EntreeDeColonne {
    enum class Genre : std::uint8_t { enTete, ligne, indication };

    Genre genre = Genre::ligne;
    // For a header: its title, in French ("Avancement", "À vérifier", "Tags", "Dossiers importés").
    QString rubrique;
    // For a header: folded.
    bool replie = false;
    // For a row.
    LibraryFilter filtre;
    qint64 compte = 0;

    // What the line stands for, whatever its count: the identity of a row between two builds.
    [[nodiscard]] QString cle() const;

    friend bool operator==(const EntreeDeColonne&, const EntreeDeColonne&) = default;
};

// The lines of the column, top to bottom: "Toutes les photos", then each section's header and,
// unless folded, its rows. Status rows in the statuses' order ("Erreur" only with a count,
// no row for a partial export); "Fichier introuvable" only with a count; one row per tag in the
// list's order (or the hint when there is none); the imported-folders section only when some
// photo has a batch, its rows ordered by lotAvant.
[[nodiscard]] QList<EntreeDeColonne> rubriquesDeLaColonne(const LibraryStats& stats,
    const QHash<QString, qint64>& comptesDesTags, const QStringList& tags, const ReplisDeLaColonne& replis);
