// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Browsing/PhotosDeLaListe.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"
#include "Views/MainWindow/RootView.h"
#include "support/HorlogeFactice.h"

#include "Views/support/EntourageDeFenetre.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

// The six photos of PhotosDeLaListe (C's file marked missing, none of their files on disk) in a
// real main window of 1400 × 860 over its own defaults and a fake clock, in French.
struct UneFenetreEtSaChaine : PhotosDeLaListe, EntourageDeFenetre {
    HorlogeFactice horloge;
    std::unique_ptr<FenetrePrincipale> fenetre;
    LangueInterface langueAvant = langueCourante();

    void SetUp() override
    {
        PhotosDeLaListe::SetUp();
        preparerLEntourage();
        definirLangueCourante(LangueInterface::francais);
        fenetre = std::make_unique<FenetrePrincipale>(environnementDeLaFenetre(*bibliotheque, contexte(), horloge));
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
