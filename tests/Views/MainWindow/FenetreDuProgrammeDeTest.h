// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Bibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Service/PVAccount.h"
#include "Views/Bienvenue/PresenterBienvenue.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"
#include "Views/Settings/MisesAJour.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "support/BibliothequeTemporaire.h"

#include <QUrl>

#include <memory>

// The program's main window as it opens it (nouvelleFenetrePrincipale), over a library file of the
// test, the process's own settings and standard user defaults (the test program keeps its XDG
// folders in a temporary home), an account over the test's keyring and an updater that checks
// nothing. The welcome was seen. `construire` makes the window, hidden, with no start-up chore;
// `defaire` lets it go and forgets the defaults it set.
struct FenetreDuProgrammeDeTest : BibliothequeTemporaire {
    void construire()
    {
        UserDefaults& defauts = UserDefaults::standard();
        defauts.set(PresenterBienvenue::cleBienvenueVue, true);
        defauts.set(PresenterBienvenue::cleTutorielDejaVu, true);
        defauts.set(Actualiseur::cleVerificationsAutomatiques, false);
        compte = std::make_unique<PVAccount>(
            defauts, trousseau, [] { return QUrl(QStringLiteral("https://127.0.0.1:9/")); });
        Actualiseur::Configuration c;
        c.flux = QUrl(QStringLiteral("https://127.0.0.1:1/flux.xml"));
        c.defaults = &defauts;
        c.horloge = &Horloge::systeme();
        c.appImage = dossier.filePath(QStringLiteral("pas-d-appimage"));
        misesAJour = std::make_unique<MisesAJour>(c);
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        fenetre.reset(qobject_cast<FenetreDeLApplication*>(nouvelleFenetrePrincipale(
            *bibliotheque, contexte(), AppSettings::shared(), *compte, *misesAJour, std::nullopt, chemin)));
        if (fenetre)
            sansCorveesDeDemarrage(fenetre->contenu());
    }

    void defaire()
    {
        fenetre.reset();
        UserDefaults& defauts = UserDefaults::standard();
        for (const QString& cle : {PresenterBienvenue::cleBienvenueVue, PresenterBienvenue::cleTutorielDejaVu,
                 Actualiseur::cleVerificationsAutomatiques})
            defauts.remove(cle);
    }

    RangementEnMemoire trousseau;
    std::unique_ptr<PVAccount> compte;
    std::unique_ptr<MisesAJour> misesAJour;
    std::unique_ptr<Bibliotheque> bibliotheque;
    std::unique_ptr<FenetreDeLApplication> fenetre;
};
