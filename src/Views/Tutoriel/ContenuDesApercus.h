// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/MainWindow/EtapeTutoriel.h"

#include <QList>

#include <functional>
#include <memory>

class AppSettings;
class EnvoiCoordinator;
class ModelContainer;
class PVAccount;
class Photo;
class QWidget;
class UserDefaults;

// The tutorial's demo library as the previews read it: its photos and the in-memory store that
// holds them (none when it cannot be built: the sheets then show no photo).
struct DemoDesApercus {
    QList<std::shared_ptr<Photo>> photos;
    std::shared_ptr<ModelContainer> conteneur;
};

// What the window previews read from the main window: its settings, account and user defaults,
// its send queue, its window opener, the demo library (read again at each preview) and the maker
// of the Interface page of the settings (none: that preview shows an empty page).
struct EnvironnementDesApercus {
    AppSettings& settings;
    PVAccount& compte;
    UserDefaults& defauts;
    std::shared_ptr<EnvoiCoordinator> envoi;
    OuvrirUneFenetre ouvrir = [](const QString&) {};
    std::function<DemoDesApercus()> demo = {};
    std::function<QWidget*()> pageInterface = {};
};

// The real view of a preview, with its initial state, over the demo photos, made unparented: the
// analysis and translation sheets on the idle coordinators of OutilsDeDemo with start and close
// actions that do nothing, the export sheet over the demo store, the settings tabs as the
// settings window makes them. Main thread.
[[nodiscard]] QWidget* contenuDeLApercu(ApercuTutoriel apercu, const EnvironnementDesApercus& environnement);
