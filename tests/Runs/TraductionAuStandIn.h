// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/LotRetenu.h"
#include "Runs/TraductionCoordinator.h"
#include "Runs/TravauxEnCours.h"
#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Service/StandInDeTest.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/FinDeTache.h"
#include "support/HorlogeFactice.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <ostream>

inline void PrintTo(const FicheDeLangue& fiche, std::ostream* sortie)
{
    *sortie << '{' << fiche.titre.toStdString() << " | " << fiche.legende.toStdString() << " | "
            << fiche.motsCles.join(u", ").toStdString() << '}';
}

// Translations of a library of the test's own against the local stand-in of the service, on a
// clock the test moves whenever a retry waits on it. Each test opens an account of its own and
// starts with no held batch.
class ATranslationAgainstTheStandIn : public AClientOfTheStandIn {
protected:
    static constexpr qint64 creditsDeDepart = 60;

    void SetUp() override
    {
        AClientOfTheStandIn::SetUp();
        UserDefaults::standard().remove(LotRetenu::cle());
        const Compte compteDuService = ouvrirUnCompte(creditsDeDepart);
        email = compteDuService.email;
        jeton = compteDuService.jeton;
        saveSessionToken(jeton, trousseau);
        compte = std::make_unique<PVAccount>(defaults, trousseau, [] { return QUrl(standIn->adresse()); });
        finDe(compte->refresh()); // the account's address, as the held batches record it
        oublierLesRequetes();
        reglages.setServerAddress(standIn->adresse());
        coordinateur = std::make_shared<TraductionCoordinator>(reglages, *compte, horloge);
    }
    void TearDown() override
    {
        coordinateur.reset();
        QTest::qWait(0);
        EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), 0);
        TravauxEnCours::compteurDeTravaux() = 0;
        TravauxEnCours::lotsEnCours().clear();
        TravauxEnCours::repriseDesLotsRetenus() = {};
        TravauxEnCours::conteneurDesReprises().reset();
        UserDefaults::standard().remove(LotRetenu::cle());
        AClientOfTheStandIn::TearDown();
    }

    // A photo of the library with these sheets.
    std::shared_ptr<Photo> photo(const QString& nom, const QMap<MetadataLanguage, FicheDeLangue>& fiches)
    {
        auto p = std::make_shared<Photo>(nom, dossier.filePath(nom), u"jpg"_qs);
        for (auto it = fiches.cbegin(); it != fiches.cend(); ++it)
            p->enregistrerFiche(it.value(), it.key());
        conteneur->mainContext().insert(p);
        conteneur->mainContext().save();
        return p;
    }

    // Turns the main loop until `fini`, moving the clock whenever a retry waits on it; `pendant`
    // looks at the state at every turn.
    void attendre(const std::function<bool()>& fini, const std::function<void()>& pendant = {})
    {
        QElapsedTimer chrono;
        chrono.start();
        while (!fini() && chrono.elapsed() < 60'000) {
            QTest::qWait(2);
            if (pendant)
                pendant();
            if (horloge.alarmesArmees() > 0)
                horloge.avancer(std::chrono::seconds(1));
        }
        ASSERT_TRUE(fini()) << "the work did not end";
    }

    // Runs the translation of `liste` into `cible` to its end.
    void traduireJusquAuBout(const QList<std::shared_ptr<Photo>>& liste, MetadataLanguage cible,
        QUndoStack* pile = nullptr, const std::function<void()>& pendant = {})
    {
        coordinateur->start(liste, cible, conteneur, pile);
        attendre([&] { return !coordinateur->isRunning(); }, pendant);
    }

    // The bodies of the requests the stand-in received on paths ending so, in order.
    static QList<QJsonObject> corps(const QString& fin)
    {
        QList<QJsonObject> liste;
        for (const auto& entree : requetes()) {
            const QJsonObject requete = entree.toObject();
            if (requete.value(u"path"_qs).toString().endsWith(fin))
                liste.append(QJsonDocument::fromJson(requete.value(u"body"_qs).toString().toUtf8()).object());
        }
        return liste;
    }
    static QStringList clesEnvoyees()
    {
        QStringList cles;
        for (const QJsonObject& c : corps(u"/translations"_qs))
            cles.append(c.value(u"idempotencyKey"_qs).toString());
        return cles;
    }
    qint64 soldeAuService() const
    {
        return standIn->envoyer("POST", u"test/accounts"_qs, {{u"email"_qs, email}})
            .objet.value(u"credits"_qs)
            .toInteger();
    }

    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_qs)};
    AppSettings reglages{defaults, {u"en-GB"_qs}};
    RangementEnMemoire trousseau;
    QString email;
    QString jeton;
    std::unique_ptr<PVAccount> compte;
    HorlogeFactice horloge;
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    std::shared_ptr<TraductionCoordinator> coordinateur;
};
