// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ModelContainer;
class ModelContext;
class ReconnaissancesPrealables;

// Three one-shot passes that put back into the fields of their language the texts that older
// versions stored in the fields of another. Each pass runs until it has succeeded once: its flag
// in the standard user defaults is set only after the library was saved, so a pass that did not
// finish runs again at the next start. The passes read and write on the main thread, on the
// container's main context; their language recognitions may be made beforehand on a worker.
namespace MigrationsDeLangue {

inline const QString drapeau167 = QStringLiteral("langueDesImportsRangee-1.6.7");
inline const QString drapeau183 = QStringLiteral("doublonsDeLangueRanges-1.8.3");
inline const QString drapeau17 = QStringLiteral("langueDesImportsRangee-1.7");

// What the shell does once the store is open: from the next turn of the main loop, the
// recognitions that the 1.6.7 and 1.7 passes will ask for are made on a worker (nothing when both
// are done), then, on the main thread, the 1.6.7 pass, the 1.8.3 pass and the 1.7 pass in chunks
// of 500. `fini` gets the 1.7 pass's result on the main thread; none when the container is gone
// before a pass starts.
void planifier(
    const std::shared_ptr<ModelContainer>& conteneur, std::function<void(std::optional<int>)> fini = {});

} // namespace MigrationsDeLangue

// French texts that an import left in the English fields move to the French ones (keywords,
// caption, title). Plain changes, outside the undo engine.
// `prealables`, when given, answers the recognitions it holds.
void rangerLesLanguesDesImports167(ModelContext& contexte, const ReconnaissancesPrealables* prealables = nullptr);

// A caption, title or keyword list kept both in English and in French stays only in the field of
// its language; the changes go through the undo engine. `prealables`, when it found the doubles on
// a worker, names the only photos looked at (each looked at again); otherwise every photo is.
void rangerLesDoublonsDeLangue183(ModelContext& contexte, const ReconnaissancesPrealables* prealables = nullptr);

// German, Spanish and Chinese texts left in the English fields move into the sheets of their
// language. The photos are read and written on the main thread; the recognition runs on a worker
// over plain records. The changes are applied and saved `taille` photos at a time (at least one),
// through the undo engine, letting the main loop run between chunks; a photo edited meanwhile
// keeps the edit. `fini` receives, on the main thread, the number of photos changed, or none when
// the pass did not run (already done, already running) or did not finish (a fetch or a save
// failed, the store was closed). `contexte` must be its container's main context.
void rangerLesLanguesDesImports17(ModelContext& contexte, int taille, std::function<void(std::optional<int>)> fini = {},
    const ReconnaissancesPrealables* prealables = nullptr);
