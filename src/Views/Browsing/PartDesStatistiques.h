// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Calculs/LibraryStats.h"

#include <memory>

class Photo;

// What one photo adds to the library counts (LibraryStats::compute over that photo alone), kept so
// that a change of the photo, or its leaving, takes its old share out again.
struct PartDesStatistiques : LibraryStats::Compte {
    [[nodiscard]] static PartDesStatistiques de(const std::shared_ptr<Photo>& photo);
    // Adds the share to `stats` (signe 1) or takes it out (signe -1); counts that fall to zero
    // leave their table, as a fresh computation would not list them.
    void appliquer(LibraryStats& stats, int signe) const;
};

// Shares taken out of the counts, or put in, one after the other: a run of shares of one status, or
// of one batch, is counted in that table once. The photos of an import, side by side in the list,
// look their batch and status up once rather than once each.
class CumulDesParts {
public:
    // signe: 1 to put the shares in, -1 to take them out.
    explicit CumulDesParts(int signe) : signe(signe) {}
    void compter(const PartDesStatistiques& part, LibraryStats& stats);
    // Counts the runs not counted yet: the counts are whole once it has returned.
    void terminer(LibraryStats& stats);

private:
    // A run of one text: counted in `table` when another text comes, or at the end.
    struct Serie {
        QString texte;
        qint64 longueur = 0;
        void suivre(const QString& suivant, QHash<QString, qint64>& table, int signe);
        void terminer(QHash<QString, qint64>& table, int signe);
    };
    int signe;
    Serie statuts;
    Serie lots;
};
