// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a main window needs beside its library, for the tests that open one: user defaults in a
// folder of their own, settings with French as the system's language, a keychain in memory, an
// account of a service (by default an address where nothing answers) and the tag list.
//
//     struct UneFenetre : PhotosDeLaListe, EntourageDeFenetre {
//         void SetUp() override { PhotosDeLaListe::SetUp(); preparerLEntourage(); ... }
//     };
//     FenetrePrincipale f(environnementDeLaFenetre(*bibliotheque, contexte(), horloge));

#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"

#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class Bibliotheque;
class Horloge;
class ModelContext;

struct EntourageDeFenetre {
    QTemporaryDir dossierDeLEntourage;
    std::unique_ptr<UserDefaults> defauts;
    std::unique_ptr<AppSettings> reglages;
    RangementEnMemoire trousseau;
    std::unique_ptr<PVAccount> compte;
    std::unique_ptr<ListeDesEtiquettes> etiquettes;

    // Makes the defaults, settings, account and tag list. The process-wide settings that the send
    // queue reaches are made first, so that they take the system's language before a test sets
    // its own.
    void preparerLEntourage(std::function<QUrl()> adresseDuService = nullptr);

    // The window's environment over a library of the test and these surroundings; the windows
    // the content asks to open go to `ouvrir` (nowhere by default).
    [[nodiscard]] EnvironnementDeLaFenetre environnementDeLaFenetre(Bibliotheque& bibliotheque, ModelContext& contexte,
        Horloge& horloge, std::optional<EchecDOuverture> erreurDOuverture = std::nullopt,
        OuvrirUneFenetre ouvrir = nullptr);
};
