// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Records/Photo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class ModelContext;

// Undo and redo of an edit of one field over several photos: puts back, in each photo still in
// `contexte`, the value `valeurs` holds for its identifier, through the property's setter; runs
// `puis` (when given) on each photo fetched, after its value is set; then saves the context once
// through Enregistrement, even when no photo was found, and returns whether that save succeeded.
// Photos deleted since are skipped silently. Main thread.
using PuisPourChaquePhoto = std::function<void(Photo&)>;

bool restaurerBool(const QHash<QUuid, bool>& valeurs, ModelContext& contexte, void (Photo::*setter)(const bool&),
    const PuisPourChaquePhoto& puis = {});
bool restaurerTexte(const QHash<QUuid, QString>& valeurs, ModelContext& contexte, void (Photo::*setter)(const QString&),
    const PuisPourChaquePhoto& puis = {});
bool restaurerListe(const QHash<QUuid, QStringList>& valeurs, ModelContext& contexte,
    void (Photo::*setter)(const QStringList&), const PuisPourChaquePhoto& puis = {});
