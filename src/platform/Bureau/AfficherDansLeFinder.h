// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

class QDBusConnection;

// Shows files in the desktop's file manager, selected in their folder: the freedesktop.org
// FileManager1 interface (ShowItems) on the session bus; when no file manager answers there, or
// the call fails, each folder holding the files is opened with the desktop's default handler
// (QDesktopServices). Paths are handed over as file URLs only, never through a shell. The call
// returns at once; the answer is awaited on the main loop. Main thread.
void afficherDansLeFinder(const QStringList& chemins);

namespace GestionnaireDeFichiers {

inline constexpr char service[] = "org.freedesktop.FileManager1";
inline constexpr char chemin[] = "/org/freedesktop/FileManager1";
inline constexpr char interface[] = "org.freedesktop.FileManager1";

// Opens a folder in the file manager; false when nothing could open it.
using Ouverture = std::function<bool(const QUrl&)>;

// The file URLs of the paths, as ShowItems takes them (relative paths made absolute, duplicates
// and empty paths left out, order kept).
[[nodiscard]] QStringList adresses(const QStringList& chemins);
// The folders holding the files, once each, in the order of the files.
[[nodiscard]] QList<QUrl> dossiers(const QStringList& chemins);

// afficherDansLeFinder on a given bus, with a given way to open a folder; `fini` (when given)
// learns whether the file manager showed them (true) or the folders were opened instead (false).
void afficher(
    const QStringList& chemins, const QDBusConnection& bus, Ouverture ouvrir, std::function<void(bool)> fini = {});

} // namespace GestionnaireDeFichiers
