// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What uninstalling the application moves to the Trash: everything the application stored for
// the user, never the user's photos. The settings window moves the elements in order, lists those
// the Trash refused, and tells the user to remove the application when the plan says it stays.
namespace Desinstallation {

struct Plan {
    QStringList elements;                       // in the order of the moves; each existed when planned
    std::optional<QString> applicationRestante; // the program the user must remove themselves
    friend bool operator==(const Plan&, const Plan&) = default;
};

// The user's folders that hold the application's own data besides the store.
struct DossiersDeLUtilisateur {
    QString donnees;       // $XDG_DATA_HOME
    QString configuration; // $XDG_CONFIG_HOME
    QString caches;        // $XDG_CACHE_HOME
    QString etat;          // $XDG_STATE_HOME

    // The folders of the running session (the XDG variables, or their defaults under $HOME).
    static DossiersDeLUtilisateur courants();
};

// The program file the user started: the AppImage file when the application runs from one,
// otherwise the executable.
QString applicationCourante();

// The plan, or none when `identifiant` (the application's reverse-DNS identifier, also the name
// of its desktop entry) does not begin with "com.pictavo.", has nothing after that prefix, or
// holds a "/".
//
// In order, each element only when it exists at the moment of planning:
// 1. the folder of the store `magasin` when that folder is named "Pictavo"; otherwise, in that
//    folder, only the store file, its "-wal" and "-shm" files, its ".<name>_SUPPORT" folder, the
//    thumbnail folder "Vignettes Pictavo" and the safety copy "Bibliothèque avant la 1.7";
// 2. the folders "Pictavo" of the caches (the web view's cache included), of the configuration
//    (the preferences) and of the state folder (saved window state);
// 3. the desktop entry "applications/<identifiant>.desktop" of the data folder;
// 4. `application`, when it is an executable file: last, unless its volume is read-only or its
//    folder is not writable by the user (installed system-wide), or it runs from the mounted
//    image of an AppImage; it then becomes applicationRestante instead.
std::optional<Plan> plan(const QString& magasin, const QString& identifiant, const DossiersDeLUtilisateur& dossiers,
    const QString& application);

} // namespace Desinstallation
