// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FenetreDeBanc.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/Settings/MisesAJour.h"

#include <QAction>
#include <QApplication>

#include <functional>
#include <memory>

// The program's window as its own factory makes it (nouvelleFenetrePrincipale: the settings
// window's Interface page over the application's updater), in French over the process's defaults,
// over a library read from its file as at a start, and its settings window opened by the menu's
// item. Fill `magasin` first, then call ouvrirParLaFabrique().
struct FenetreEtReglagesDeBanc : FenetreDeBanc {
    std::unique_ptr<MisesAJour> misesAJour;
    std::unique_ptr<QWidget> principale;
    FenetreDeLApplication* application = nullptr;

    ~FenetreEtReglagesDeBanc() { fermer(); }

    // `avantLaFenetre` runs once the settings are set and the library read, before the window is
    // made (what must follow the language from the start).
    void ouvrirParLaFabrique(const std::function<void()>& avantLaFenetre = {})
    {
        magasin.rouvrir();
        UserDefaults::setStandard(&defauts);
        settings.setLangueInterface(LangueInterface::francais);
        ouvrirLaBibliotheque();
        Actualiseur::Configuration configuration;
        configuration.flux = QUrl(QStringLiteral("https://127.0.0.1:1/flux.xml"));
        configuration.defaults = &defauts;
        configuration.appImage = reglages.filePath(QStringLiteral("pas-d-appimage"));
        misesAJour = std::make_unique<MisesAJour>(configuration);
        if (avantLaFenetre)
            avantLaFenetre();
        principale.reset(nouvelleFenetrePrincipale(*bibliotheque, magasin.conteneur->mainContext(), settings, compte,
            *misesAJour, std::nullopt, std::nullopt));
        application = static_cast<FenetreDeLApplication*>(principale.get());
        FenetrePrincipale& contenu = application->contenu();
        contenu.suivi().sansCorvees();
        application->resize(1600, 1000);
        application->show();
        application->activateWindow();
        if (!attendreQue(
                [&] { return contenu.suivi().demarrageTermine() && !contenu.suivi().fichiers().occupe(); }, 60'000))
            qFatal("The window's start-up work did not end within a minute");
    }

    // The settings window, by the menu's item (Ctrl+,), on the Interface page, unless it shows.
    void ouvrirLesReglages()
    {
        settings.setOngletReglagesDemande(5);
        if (fenetreDesReglages() == nullptr || !fenetreDesReglages()->isVisible())
            for (QAction* action : application->findChildren<QAction*>())
                if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+,")))
                    action->trigger();
        if (!attendreQue([] { return fenetreDesReglages() != nullptr && fenetreDesReglages()->isVisible(); }, 10'000))
            qFatal("The menu's item did not open the settings window");
    }

    // Both windows closed, the process's defaults given back.
    void fermer()
    {
        delete fenetreDesReglages().data();
        principale.reset();
        application = nullptr;
        UserDefaults::setStandard(nullptr);
    }
};
