// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Vignettes/CacheDeVignettes.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/PreviewLoader.h"
#include "Views/Browsing/ThumbnailCache.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/Suivi/SuiviDeLaFenetre.h"
#include "Views/MainWindow/Suivi/SuiviDesFichiers.h"
#include "Views/support/EntourageDeFenetre.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/BibliothequeTemporaire.h"
#include "support/HorlogeFactice.h"

#include "Views/MainWindow/Suivi/AssoupissementDeLaBoucle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

// A main window over a temporary library whose photos point at real JPEG files of a folder of
// their own. The start-up chores that reach the network (account, offer, held batches, settings)
// are replaced by steps that note their names in `etapes`; the window is shown by montrer().
struct FenetreSurDesFichiers : ::testing::Test, BibliothequeTemporaire, EntourageDeFenetre {
    QString photos = dossier.filePath(QStringLiteral("Photos"));
    std::unique_ptr<Bibliotheque> bibliotheque;
    HorlogeFactice horloge;
    std::unique_ptr<FenetrePrincipale> fenetre;
    QStringList etapes;
    LangueInterface langueAvant = langueCourante();

    void SetUp() override
    {
        configurerLeDossierDesVignettes(*conteneur);
        viderLesCaches();
        QDir().mkpath(photos);
        preparerLEntourage();
        definirLangueCourante(LangueInterface::francais);
    }

    void TearDown() override
    {
        fenetre.reset();
        bibliotheque.reset();
        // The thumbnail loads the window left in flight end here, not after the test.
        viderLesCaches();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        definirLangueCourante(langueAvant);
    }

    static void viderLesCaches()
    {
        ThumbnailCache::queue().waitForDone();
        PreviewLoader::partage().attendre();
        CacheDeVignettes::partage().toutRetirer();
        PreviewLoader::partage().toutRetirer();
    }

    [[nodiscard]] QString chemin(const QString& nom) const { return photos + u'/' + nom; }

    // A JPEG of `largeur` × `hauteur` at `nom` in the photo folder.
    void ecrireJPEG(const QString& nom, int largeur, int hauteur) const
    {
        QImage image(largeur, hauteur, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(chemin(nom), "JPEG"));
    }

    // Sets a file's modification time with touch -d.
    void toucher(const QString& fichier, const QString& date) const
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), date, fichier}), 0);
    }

    // A photo of the library on a JPEG of the folder, saved.
    std::shared_ptr<Photo> ajouter(const QString& nom, int largeur = 60, int hauteur = 40)
    {
        ecrireJPEG(nom, largeur, hauteur);
        auto photo = std::make_shared<Photo>(nom, chemin(nom), QFileInfo(nom).suffix().toLower());
        photo->setPixelWidth(largeur);
        photo->setPixelHeight(hauteur);
        contexte().insert(photo);
        EXPECT_TRUE(Enregistrement::save(contexte()));
        return photo;
    }

    // The window over the library, its network steps replaced.
    void ouvrir()
    {
        if (!bibliotheque)
            bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        fenetre = std::make_unique<FenetrePrincipale>(environnementDeLaFenetre(*bibliotheque, contexte(), horloge));
        fenetre->resize(1400, 800);
        auto& travaux = suivi().travaux();
        const auto noter = [this](QString nom) {
            return [this, nom](std::stop_token) -> QCoro::Task<void> {
                etapes.push_back(nom);
                co_return;
            };
        };
        travaux.rafraichirLeCompte = noter(QStringLiteral("compte"));
        travaux.actualiserOffre = noter(QStringLiteral("offre"));
        travaux.reprendreLesLots = noter(QStringLiteral("lots"));
        travaux.synchroniser = noter(QStringLiteral("reglages"));
        auto manquants = std::move(travaux.marquerLesFichiersManquants);
        travaux.marquerLesFichiersManquants = [this, manquants](std::stop_token jeton) -> QCoro::Task<void> {
            etapes.push_back(QStringLiteral("manquants"));
            auto tache = manquants(std::move(jeton));
            co_await tache;
        };
        suivi().fichiers().setAuPremierPlan([this] { etapes.push_back(QStringLiteral("premier plan")); });
    }

    // Shows the window and waits for the end of its start-up chores.
    void montrer()
    {
        fenetre->show();
        attendre([this] { return suivi().demarrageTermine(); });
    }

    [[nodiscard]] SuiviDeLaFenetre& suivi() const { return fenetre->suivi(); }
    [[nodiscard]] RootView& etat() const { return fenetre->etat(); }

    // Runs the loop until `condition` holds (a minute at most).
    template <class Condition>
    static void attendre(Condition condition)
    {
        for (const QDeadlineTimer limite(60'000); !condition() && !limite.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!condition())
                QTest::qSleep(10);
        }
        ASSERT_TRUE(condition());
    }

    [[nodiscard]] std::shared_ptr<Photo> trouver(const QUuid& id) const
    {
        for (const auto& photo : bibliotheque->photos())
            if (photo->identifier() == id)
                return photo;
        return nullptr;
    }
};
