// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"
#include "platform/Result/Resultat.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <memory>

class ModelContext;

// The photos of a context whose identifier is in the set, in no particular order; an empty set
// gives the empty list, a failed read its reason (SQLite's code and message).
Resultat<QList<std::shared_ptr<Photo>>> photosAvecIdentifiants(const QSet<QUuid>& identifiants, ModelContext& contexte);
