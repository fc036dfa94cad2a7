// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Store/PersistentIdentifier.h"
#include "platform/Store/PredicatDeRecherche.h"

#include <QList>

#include <memory>
#include <optional>

class ModelRecord;

// Every record of a type (or the first ones of an order), read by a context of another thread for the context that takes them in
// (ModelContext::adopter): no context holds them yet, and nothing reads or writes them on the way.
// Handed over whole; the records' values live in the read's arena.
struct LectureDetachee {
    const DescriptionDeType* type = nullptr;
    IdentiteDuConteneur conteneur;
    std::optional<TriDeRecherche> tri;
    QList<std::shared_ptr<ModelRecord>> records; // in the order of `tri`, ties by row
};
