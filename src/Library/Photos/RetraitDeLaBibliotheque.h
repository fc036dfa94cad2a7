// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <memory>

class ModelContext;
class Photo;

// Takes photos out of the library: drops their thumbnails from memory, deletes their records from
// `contexte` and saves through Enregistrement. Only once that save has succeeded are their
// thumbnail files deleted, on a background thread. After a failed save the records stay pending
// deletion and so do the thumbnail files: they go at the next successful save of the main
// context, unless their photo is back in the library by then. The photo files on disk are never
// touched. Returns the number of photos given
// (0 for none, which neither saves nor touches the thumbnail folder). Main thread, with the
// context of the photos; the save's failure is reported by Enregistrement.
int retirerDeLaBibliotheque(const QList<std::shared_ptr<Photo>>& photos, ModelContext& contexte);
