// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/PersistentIdentifier.h"
#include "platform/Store/PredicatDeRecherche.h"

#include <QList>

#include <memory>
#include <optional>
#include <utility>

class ModelRecord;
struct AdoptionPreparee;
struct ClesDeLecture;

// Which records of a type a detached read takes: every one; the first `premieres` of its order
// (ties by row); or one part of `parts`, so that several contexts read the type side by side. With
// the extent of the rows (`lignes`, ModelContext::etendueDesLignes), the parts are spans of row
// numbers of equal width over it, the first and the last reaching past it: each reader walks only
// the stored rows of its span. Without it, part `partie` is the rows whose number leaves `partie`
// when divided by `parts`. The parts of one read cover every row, whatever rows each reader sees.
struct PortionDeLecture {
    std::optional<qsizetype> premieres;
    int partie = 0;
    int parts = 1;
    // The lowest and the highest row number, as one read found them.
    std::optional<std::pair<qint64, qint64>> lignes = std::nullopt;
};

// Every record of a type (or a portion of them), read by a context of another thread for the context that takes them in
// (ModelContext::adopter): no context holds them yet, and nothing reads or writes them on the way.
// Handed over whole; the records' values live in the read's arena.
struct LectureDetachee {
    const DescriptionDeType* type = nullptr;
    IdentiteDuConteneur conteneur;
    std::optional<TriDeRecherche> tri;
    QList<std::shared_ptr<ModelRecord>> records; // in the order of `tri`, ties by row
    // Made on the reader's thread by ModelContext::preparerLAdoption for the context that will take
    // the records in (none otherwise): that context's part of adopter() done beforehand.
    std::shared_ptr<AdoptionPreparee> adoption;
    // The keys of `tri` of the records as read, in their order, when the read sorted them: taken
    // by ModelContext::reunir, which reads the records' keys again for a part without them.
    std::shared_ptr<ClesDeLecture> cles = nullptr;
};
