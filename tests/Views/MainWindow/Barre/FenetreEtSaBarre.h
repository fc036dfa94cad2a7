// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Service/StandInDeTest.h"
#include "Views/Browsing/PhotosDeTest.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"
#include "Views/support/EntourageDeFenetre.h"
#include "Views/support/Instantanes.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/FinDeTache.h"
#include "support/HorlogeFactice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <QThreadPool>

#include <memory>

// The main window as the application makes it (its content in a top-level window with its bar)
// over a temporary library, its own user defaults, an account at the local stand-in of the
// service (signed out unless `connecter` is called) and a clock the test moves.
class UneFenetreEtSaBarre : public AClientOfTheStandIn, public PhotosDeTest, public EntourageDeFenetre {
protected:
    std::unique_ptr<Bibliotheque> bibliotheque;
    HorlogeFactice horloge;
    std::unique_ptr<QMainWindow> principale;
    FenetrePrincipale* fenetre = nullptr;
    int reglagesOuverts = 0;
    LangueInterface langueAvant = langueCourante();

    void SetUp() override
    {
        AClientOfTheStandIn::SetUp();
        preparerLEntourage([] { return QUrl(standIn->adresse()); });
        definirLangueCourante(LangueInterface::francais);
    }

    void TearDown() override
    {
        principale.reset();
        // The thumbnails under way end before the library goes.
        viderLesCaches();
        QThreadPool::globalInstance()->waitForDone();
        tourner();
        bibliotheque.reset();
        compte.reset();
        definirLangueCourante(langueAvant);
        AClientOfTheStandIn::TearDown();
    }

    void connecter()
    {
        const Compte c = ouvrirUnCompte(25);
        saveSessionToken(c.jeton, trousseau);
        compte = std::make_unique<PVAccount>(*defauts, trousseau, [] { return QUrl(standIn->adresse()); });
        reglages->setServerAddress(standIn->adresse());
        finDe(compte->refresh());
        ASSERT_TRUE(compte->isSignedIn());
    }

    // A small JPEG picture at `nom` inside the test's folder (its folders made); its path.
    QString image(const QString& nom, QColor couleur = QColor(40, 120, 200))
    {
        const QString chemin = dossier.filePath(nom);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QImage img(48, 32, QImage::Format_RGB32);
        img.fill(couleur);
        EXPECT_TRUE(img.save(chemin, "JPG"));
        return chemin;
    }

    // A photo of the library, its file written unless `manquante`.
    std::shared_ptr<Photo> ajouter(const QString& nom, int ordre, bool manquante = false)
    {
        const QString chemin = manquante ? dossier.filePath(nom) : image(QStringLiteral("bibliotheque/") + nom);
        auto photo = std::make_shared<Photo>(nom, chemin, QStringLiteral("jpg"));
        photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + ordre, Qt::UTC));
        photo->setFileIsMissing(manquante);
        contexte().insert(photo);
        contexte().save();
        return photo;
    }

    void ouvrir(int largeur = 1600)
    {
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        principale = std::make_unique<QMainWindow>();
        fenetre = new FenetrePrincipale(environnementDeLaFenetre(
            *bibliotheque, contexte(), horloge, std::nullopt, [this](const QString&) { ++reglagesOuverts; }));
        // Some photos point at no file: the check of the files at start would mark them missing
        // while a test changes them.
        sansCorveesDeDemarrage(*fenetre);
        principale->setCentralWidget(fenetre);
        principale->addToolBar(&fenetre->travaux().barre());
        principale->resize(largeur, 860);
        disposer(*principale);
        tourner();
    }

    [[nodiscard]] RootView& etat() const { return fenetre->etat(); }
    [[nodiscard]] TravauxDeLaFenetre& travaux() const { return fenetre->travaux(); }
    [[nodiscard]] BarreDeLaFenetre& barre() const { return travaux().barre(); }

    static void tourner(int fois = 5)
    {
        for (int i = 0; i < fois; ++i)
            QCoreApplication::processEvents();
    }

    // Turns the loop until `condition` holds (30 s at most).
    static bool attendre(const std::function<bool()>& condition)
    {
        QElapsedTimer chrono;
        chrono.start();
        while (!condition() && chrono.elapsed() < 30'000)
            QTest::qWait(2);
        return condition();
    }
};
