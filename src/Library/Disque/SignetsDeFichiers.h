// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <utility>

class ModelContainer;
class Photo;

// Bookmarks of photo files (Photo::bookmark), through which a moved or renamed file is found
// again. They are made on one serial background queue ("com.pictavo.signets"), one request after
// the other, and written into the records on the main thread in batches of at most 200 photos,
// each batch saved through Enregistrement. A file that cannot be bookmarked keeps the photo's
// previous bookmark; a photo gone by the time its batch arrives is skipped. Nothing is reported.

// One request: each photo's identifier with the path of its file. An empty list queues nothing.
void enregistrerLesSignets(
    const QList<std::pair<QUuid, QString>>& fichiers, const std::shared_ptr<ModelContainer>& conteneur);

// The same for photos of the calling thread's context, each with its filePath (after a relink or
// after metadata was written into the files).
void actualiserLesSignets(
    const QList<std::shared_ptr<Photo>>& photos, const std::shared_ptr<ModelContainer>& conteneur);

// Blocks until the queue has served every request queued so far; their batches are then waiting
// on the main thread's event queue. For the end of the program and for tests.
void attendreLesSignets();

// How many photos one batch carries at most.
inline constexpr int tailleDesLotsDeSignets = 200;
