// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FenetreDeBanc.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/Settings/MisesAJour.h"

#include <QApplication>

#include <memory>

// The window of the benchmarks as the program makes it: the application's window (menu bar, the
// content in its middle, the welcome beside it) at the program's size, over the process's defaults,
// in French, over a library read from its file as at a start (what the rows keep out of memory not
// yet read). Fill `magasin` first, then call ouvrirCommeLeProgramme().
struct FenetreDuProgrammeDeBanc : FenetreDeBanc {
    std::unique_ptr<MisesAJour> misesAJour;
    std::unique_ptr<FenetreDeLApplication> application;

    ~FenetreDuProgrammeDeBanc()
    {
        application.reset();
        UserDefaults::setStandard(nullptr);
    }

    [[nodiscard]] FenetrePrincipale& contenu() const { return application->contenu(); }

    // The store opened again and the library read from it, then the window shown and made active,
    // its start-up work ended (as ouvrir() does for the bare content).
    void ouvrirCommeLeProgramme()
    {
        application.reset();
        bibliotheque.reset();
        magasin.rouvrir();
        ouvrirLaBibliotheque();
        montrerCommeLeProgramme();
        attendreLeDemarrageDuProgramme();
        QApplication::processEvents();
    }

    // The application's window over `bibliotheque` (read or still being read), shown and made
    // active, in French over the process's defaults.
    void montrerCommeLeProgramme()
    {
        UserDefaults::setStandard(&defauts);
        settings.setLangueInterface(LangueInterface::francais);
        definirLangueCourante(LangueInterface::francais);
        if (!misesAJour) {
            Actualiseur::Configuration configuration;
            configuration.flux = QUrl(QStringLiteral("https://127.0.0.1:1/flux.xml"));
            configuration.defaults = &defauts;
            configuration.appImage = reglages.filePath(QStringLiteral("pas-d-appimage"));
            misesAJour = std::make_unique<MisesAJour>(configuration);
        }
        application = std::make_unique<FenetreDeLApplication>(
            EnvironnementDeLaFenetre{*bibliotheque, magasin.conteneur->mainContext(), settings, compte, defauts,
                etiquettes, Horloge::systeme(), [](const QString&) {}, std::nullopt},
            *misesAJour);
        application->contenu().suivi().sansCorvees();
        application->resize(1400, 860);
        application->show();
        application->activateWindow();
    }

    // Until the window's start-up work has ended, the sweep of the thumbnails included.
    void attendreLeDemarrageDuProgramme()
    {
        FenetrePrincipale& principale = application->contenu();
        if (!attendreQue(
                [&] { return principale.suivi().demarrageTermine() && !principale.suivi().fichiers().occupe(); },
                60'000))
            qFatal("The window's start-up work did not end within a minute");
    }
};
