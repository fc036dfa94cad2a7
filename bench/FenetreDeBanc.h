// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Bibliotheque.h"
#include "MagasinTemporaire.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Suivi/SuiviDeLaFenetre.h"
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Threads/Horloge.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// The main window of the benchmarks: a library in a scratch store with its own settings, account
// and tags; ouvrir() opens the library and shows the window over it.
struct FenetreDeBanc {
    MagasinTemporaire magasin;
    QTemporaryDir reglages;
    UserDefaults defauts{reglages.filePath(QStringLiteral("defaults.json"))};
    AppSettings settings{defauts, {QStringLiteral("fr-FR")}};
    RangementEnMemoire trousseau;
    PVAccount compte{defauts, trousseau, [] { return QUrl(QStringLiteral("https://127.0.0.1:9/")); }};
    ListeDesEtiquettes etiquettes{&defauts};
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<FenetrePrincipale> fenetre;

    // The window 1600 × 1000, shown, without its start-up chores: the photos' files are not on
    // disk and no service answers, so the chores would only mark every photo missing. The sweep of
    // the thumbnails still runs, and has ended on return.
    void ouvrir(Horloge& horloge = Horloge::systeme())
    {
        ouvrirLaBibliotheque();
        montrer(horloge);
        attendreLeDemarrage();
    }
    // The same, as the process's own defaults and in French, with the window active (the
    // benchmark's destructor gives the defaults back: UserDefaults::setStandard(nullptr)).
    void ouvrirEnFrancais()
    {
        UserDefaults::setStandard(&defauts);
        settings.setLangueInterface(LangueInterface::francais);
        definirLangueCourante(LangueInterface::francais);
        ouvrir();
        fenetre->activateWindow();
        QCoreApplication::processEvents();
    }
    // The library's photo list read from the store, as the start does before any window.
    void ouvrirLaBibliotheque() { bibliotheque = std::make_unique<Bibliotheque>(magasin.conteneur); }
    // The window over the library already read.
    void montrer(Horloge& horloge = Horloge::systeme())
    {
        fenetre = std::make_unique<FenetrePrincipale>(
            EnvironnementDeLaFenetre{*bibliotheque, magasin.conteneur->mainContext(), settings, compte, defauts,
                etiquettes, horloge, [](const QString&) {}, std::nullopt});
        fenetre->suivi().sansCorvees();
        fenetre->resize(1600, 1000);
        fenetre->show();
    }
    // Until the window's start-up work has ended, the sweep of the thumbnails included (a minute
    // at most): the benchmarks time a window at rest. Over a library's worth of photos the sweep
    // reads and looks up every photo's files for a second or more, on threads that compete with
    // the main thread for the cores.
    void attendreLeDemarrage()
    {
        if (!attendreQue(
                [this] { return fenetre->suivi().demarrageTermine() && !fenetre->suivi().fichiers().occupe(); },
                60'000))
            qFatal("The window's start-up work did not end within a minute");
    }
    // Lets the loop turn until `fini` holds or `limiteMs` have gone by; whether it holds. The loop
    // waits for its events between two checks (what runs as it is about to wait runs), woken at
    // least every 100 ms.
    template <class Condition>
    static bool attendreQue(Condition fini, int limiteMs)
    {
        const QDeadlineTimer limite(limiteMs);
        QTimer battement;
        battement.start(100);
        while (!fini() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return fini();
    }
};
