// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/PersistentIdentifier.h"
#include "platform/Store/PredicatDeRecherche.h"

#include <QList>

#include <memory>
#include <optional>

class ModelRecord;
struct AdoptionPreparee;

// Which records of a type a detached read takes: every one; the first `premieres` of its order
// (ties by row); or one part of `parts`, the rows whose number leaves `partie` when divided by
// `parts`, so that several contexts read the type side by side.
struct PortionDeLecture {
    std::optional<qsizetype> premieres;
    int partie = 0;
    int parts = 1;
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
};
