// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

class ModelContext;

// The files of one photo of the library.
struct CheminsDUnePhoto {
    QUuid identifiant;
    QString filePath;
    QString companionPath; // empty when the photo has no companion
};

// The files of every photo of the context, in the store's order, read as plain values. Throws the
// store's error when the read fails. On the context's thread.
[[nodiscard]] QList<CheminsDUnePhoto> cheminsDeLaBibliotheque(ModelContext& contexte);
