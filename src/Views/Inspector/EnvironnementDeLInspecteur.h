// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Inspector/AvisFichierIntrouvable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class Horloge;
class ModelContext;
class Photo;
class QUndoStack;
class UserDefaults;

// What the main window hands the inspector column: the library's context, the window's undo stack
// (none: edits are not undoable), the settings, the clock of the thumbnails and of the click
// timing, the user defaults of the groups' open states, and its actions. Every action defaults to
// a harmless one: reveal through the file manager, resolution from the file's cache, the others
// do nothing.
struct EnvironnementDeLInspecteur {
    EnvironnementDeLInspecteur(
        ModelContext& contexte, QUndoStack* annulation, AppSettings& settings, Horloge& horloge, UserDefaults& defaults)
        : contexte(contexte), annulation(annulation), settings(settings), horloge(horloge), defaults(defaults)
    {
    }

    ModelContext& contexte;
    QUndoStack* annulation;
    AppSettings& settings;
    Horloge& horloge;
    UserDefaults& defaults;
    // Opens the large preview of a photo.
    std::function<void(const std::shared_ptr<Photo>&)> ouvrirApercu = [](const std::shared_ptr<Photo>&) {};
    // Renames a photo's file to a new base name (the main window checks and reports).
    std::function<void(const std::shared_ptr<Photo>&, const QString&)> renommerPhoto
        = [](const std::shared_ptr<Photo>&, const QString&) {};
    // Shows files selected in the file manager (afficherDansLeFinder).
    std::function<void(const QStringList&)> afficherDansLeFinder = {};
    // Reads the resolution of a file, off the main thread (resolutionDuFichier).
    std::function<std::optional<int>(const QString&)> lireDpi = {};
};

// The environment with its default reveal and resolution reader filled in where left empty.
[[nodiscard]] EnvironnementDeLInspecteur avecLesDefauts(EnvironnementDeLInspecteur environnement);
