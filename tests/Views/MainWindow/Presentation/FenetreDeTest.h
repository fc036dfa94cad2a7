// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/PhotosDeLaListe.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Service/PVAccount.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"
#include "Views/MainWindow/RootView.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "support/HorlogeFactice.h"

#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

// The six photos of PhotosDeLaListe (C's file marked missing, none of their files on disk) in a
// real main window of 1400 × 860 over its own defaults and a fake clock, in French.
struct UneFenetreEtSaChaine : PhotosDeLaListe {
    QTemporaryDir dossier;
    std::unique_ptr<UserDefaults> defauts;
    std::unique_ptr<AppSettings> reglages;
    RangementEnMemoire trousseau;
    std::unique_ptr<PVAccount> compte;
    std::unique_ptr<ListeDesEtiquettes> etiquettes;
    HorlogeFactice horloge;
    std::unique_ptr<FenetrePrincipale> fenetre;
    LangueInterface langueAvant = langueCourante();

    void SetUp() override
    {
        PhotosDeLaListe::SetUp();
        defauts = std::make_unique<UserDefaults>(dossier.filePath(QStringLiteral("defaults.json")));
        reglages = std::make_unique<AppSettings>(*defauts, QStringList{QStringLiteral("fr-FR")});
        (void)AppSettings::shared();
        definirLangueCourante(LangueInterface::francais);
        compte = std::make_unique<PVAccount>(
            *defauts, trousseau, [] { return QUrl(QStringLiteral("https://127.0.0.1:9/")); });
        etiquettes = std::make_unique<ListeDesEtiquettes>(defauts.get());
        fenetre = std::make_unique<FenetrePrincipale>(EnvironnementDeLaFenetre{*bibliotheque, contexte(), *reglages,
            *compte, *defauts, *etiquettes, horloge, [](const QString&) {}, std::nullopt});
        fenetre->resize(1400, 860);
        sansCorveesDeDemarrage(*fenetre);
        disposer(*fenetre);
        tourner();
    }

    void TearDown() override
    {
        fenetre.reset();
        PhotosDeLaListe::TearDown();
        definirLangueCourante(langueAvant);
    }

    RootView& etat() const { return fenetre->etat(); }
    PresentateurDeLaFenetre& chaine() const { return fenetre->presentateur(); }

    template <class Dialogue>
    Dialogue* montre() const
    {
        return qobject_cast<Dialogue*>(chaine().dialogue());
    }

    // Turns the event loop until `fini` holds (at most 10 s).
    static bool tournerJusqua(const std::function<bool()>& fini)
    {
        QElapsedTimer chrono;
        chrono.start();
        while (!fini()) {
            if (chrono.elapsed() > 10'000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
};
