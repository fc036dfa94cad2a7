// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/RepriseDesLotsRetenus.h"

#include "Runs/PlanDeTraduction.h"
#include "Runs/TraductionAuStandIn.h"
#include "platform/Threads/SurUnFil.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using L = MetadataLanguage;

const QDateTime ilYAQuatreJours = QDateTime::currentDateTimeUtc().addDays(-4);

class ARecoveryOfHeldBatches : public ATranslationAgainstTheStandIn {
protected:
    void SetUp() override
    {
        // The base class comes first: the library, account and settings used below are its
        // members.
        ATranslationAgainstTheStandIn::SetUp();
        TravauxEnCours::conteneurDesReprises() = conteneur;
        installerLaRepriseDesLotsRetenus(*compte, reglages);
    }
    void TearDown() override
    {
        // Done while the account is still there, before the base class takes its part down.
        compte->setLotsRetenus({});
        ATranslationAgainstTheStandIn::TearDown();
    }

    // All three fields are filled, and the number in the title shows which photo a translation
    // belongs to.
    std::shared_ptr<Photo> photoEnAnglais(int i)
    {
        return photo(
            u"photo-%1.jpg"_s.arg(i), {{L::anglais, {u"Title %1"_s.arg(i), u"Caption %1"_s.arg(i), {u"sea"_s}}}});
    }

    // Adds an entry to the stored held batches, as a run left it.
    static void retenir(const QString& id, const QString& compteDuLot, const QDateTime& ouvertLe, bool ferme,
        const QList<QUuid>& enVol = {})
    {
        // Reads, appends and saves instead of calling LotRetenu::retenir, which would mark the
        // batch as in use and make the pass leave it alone.
        QList<LotRetenu> lots = LotRetenu::tous();
        lots.append({id, LotRetenu::Sorte::traduction, compteDuLot, ouvertLe, u"allemand"_s, false, 20, ferme, enVol});
        LotRetenu::enregistrerTous(lots);
    }

    // A batch a killed run opened at the service: `envoyees` were translated into German (and
    // charged) but never applied; it is held with them in flight.
    QString lotInterrompu(const QList<std::shared_ptr<Photo>>& envoyees, bool ferme = false)
    {
        QList<std::pair<QUuid, DemandeDeTraduction>> demandes;
        for (const auto& p : envoyees) {
            const PlanDeTraduction plan = PlanDeTraduction::pour(*p, L::allemand, toutesLesLangues());
            // Needs a plan that asks for something: the photo must have text elsewhere and at
            // least one empty German field.
            demandes.append({p->identifier(), *plan.aTraduire()});
        }
        // The client's calls block: they run on a worker thread, as in the program.
        const QString id = finDe(surUnFil([c = client(jeton), demandes, ferme] {
            // Reserves two credits more than the photos need, so that closing has something to
            // release: two photos reserve four and use two.
            const auto lot = c.openBatch(demandes.size() + 2);
            if (!lot.aUneValeur())
                return QString();
            for (const auto& [photo, demande] : demandes) {
                // The key comes from the batch and the photo, so the recovery can ask again under
                // the same key and get the same translation without a second charge.
                if (!c.translate(lot->id, TraductionCoordinator::cleDIdempotence(lot->id, photo), demande).aUneValeur())
                    return QString();
            }
            if (ferme && !c.closeBatch(lot->id, u"annulé"_s).aUneValeur())
                return QString();
            return lot->id;
        }));
        // Any refusal on the worker thread comes back as an empty id.
        EXPECT_FALSE(id.isEmpty()) << "the stand-in refused the seeding";
        QList<QUuid> enVol;
        for (const auto& [photo, demande] : demandes)
            enVol.append(photo);
        retenir(id, email, QDateTime::currentDateTimeUtc(), ferme, enVol);
        return id;
    }
    // A batch opened at the service and held with nothing sent.
    QString lotOuvert() { return lotInterrompu({}); }

    static QStringList idsRetenus()
    {
        QStringList ids;
        for (const LotRetenu& lot : LotRetenu::tous())
            ids.append(lot.id);
        return ids;
    }
    // Finds the batches closed by their request paths: the part before the last is the id, so
    // "v1/batches/42/close" gives "42".
    static QStringList lotsFermes()
    {
        QStringList ids;
        for (const auto& entree : requetes()) {
            const QString chemin = entree.toObject().value(u"path"_s).toString();
            if (chemin.endsWith(u"/close"_s))
                ids.append(chemin.section(u'/', -2, -2));
        }
        return ids;
    }
};

} // namespace

TEST_F(ARecoveryOfHeldBatches, closesABatchAKilledRunLeftOpenAppliesItsTranslationsOnceAndPurgesOldEntries)
{
    const QList<std::shared_ptr<Photo>> photos{photoEnAnglais(1), photoEnAnglais(2)};
    const QString interrompu = lotInterrompu(photos);
    // Four days old and of another account: this entry is purged, while the recent one below stays
    // for its owner.
    retenir(u"ancien-d-un-autre"_s, u"autre@example.org"_s, ilYAQuatreJours, false);
    retenir(u"recent-d-un-autre"_s, u"autre@example.org"_s, QDateTime::currentDateTimeUtc(), false);
    retenir(u"en-cours"_s, email, ilYAQuatreJours, false);
    // Being in use protects the entry, even though it is as old and belongs to this account.
    TravauxEnCours::lotsEnCours().insert(u"en-cours"_s);
    // Two credits are spent on the translations and two are still reserved by the open batch.
    ASSERT_EQ(soldeAuService(), creditsDeDepart - 4) << "four credits reserved by the opening";
    oublierLesRequetes();

    finDe(compte->refresh()); // finds held batches and runs the pass

    EXPECT_EQ(lotsFermes(), QStringList{interrompu}) << "batches of another account or in use are left alone";
    EXPECT_EQ(corps(u"/close"_s).first().value(u"reason"_s).toString(), u"annulé"_s);
    EXPECT_EQ(clesEnvoyees().size(), 2) << "each translation in flight is fetched once";
    for (const auto& p : photos)
        EXPECT_EQ(p->fiche(L::allemand).titre, u"[de] "_s + p->fiche(L::anglais).titre);
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 2) << "the fetches cost nothing, the rest was released";
    EXPECT_EQ(compte->credits(), creditsDeDepart - 2);
    EXPECT_EQ(idsRetenus(), (QStringList{u"recent-d-un-autre"_s, u"en-cours"_s}));
    EXPECT_FALSE(repriseEnCours());

    oublierLesRequetes();
    // A second pass sends nothing, since the remaining entries belong to another account or are in
    // use.
    finDe(reprendreLesLotsRetenus(*compte, reglages));
    EXPECT_TRUE(clesEnvoyees().isEmpty());
    EXPECT_TRUE(lotsFermes().isEmpty());
}

TEST_F(ARecoveryOfHeldBatches, keepsAnEntryWhoseCloseMayPassLaterAndDropsOneTheServiceWillNeverTake)
{
    // Failures that may pass (overload, a cut connection, a refused session) keep the entry. An
    // invalid request or an unknown batch would fail again the same way, so the entry goes.
    const struct {
        const char* cas;
        QJsonObject panne; // empty: the stand-in answers itself
        bool existe;       // the batch is open at the service
        bool reste;
    } cas[] = {
        {"overloaded", {{u"status"_s, 503}, {u"error"_s, u"surcharge"_s}}, true, true},
        {"connection cut", {{u"drop"_s, true}}, true, true},
        {"session refused", {{u"status"_s, 401}, {u"error"_s, u"jeton_invalide"_s}}, true, true},
        {"invalid request", {{u"status"_s, 400}, {u"error"_s, u"requete_invalide"_s}}, true, false},
        {"unknown batch", {}, false, false},
    };
    // Closed with a photo in flight while no library is open: kept for a later pass.
    QStringList attendus{lotInterrompu({photoEnAnglais(1)}, true)};
    // Only after the seeding above, which still needs the library to create its photo.
    TravauxEnCours::conteneurDesReprises().reset();
    for (const auto& c : cas) {
        const QString id = c.existe ? lotOuvert() : u"lot-inconnu"_s;
        // lotOuvert holds its batch itself; one unknown to the service has to be entered by hand.
        if (!c.existe)
            retenir(id, email, QDateTime::currentDateTimeUtc(), false);
        if (!c.panne.isEmpty()) {
            QJsonObject panne = c.panne;
            // The pattern matches the closing of any batch, so failures meet their batches by
            // order alone: both are added in the order of the table.
            panne.insert(u"path"_s, u"v1/batches/*/close"_s);
            programmerPanne(panne);
        }
        if (c.reste)
            attendus.append(id);
    }

    finDe(reprendreLesLotsRetenus(*compte, reglages));
    EXPECT_EQ(idsRetenus(), attendus);
}

TEST_F(ARecoveryOfHeldBatches, doesNothingWithoutASignedInAccount)
{
    retenir(u"ancien"_s, email, ilYAQuatreJours, false);
    // The raw bytes, so that even a rewrite with the same batches in another form would be
    // noticed.
    const QByteArray avant = UserDefaults::standard().data(LotRetenu::cle()).value_or(QByteArray());
    RangementEnMemoire vide;
    // Its storage is empty, so this account has no session.
    PVAccount sansCompte(defaults, vide, [] { return QUrl(standIn->adresse()); });
    oublierLesRequetes();

    finDe(reprendreLesLotsRetenus(sansCompte, reglages));
    // Without an account nothing is purged either, not even the entry four days old.
    EXPECT_EQ(UserDefaults::standard().data(LotRetenu::cle()), avant);
    EXPECT_TRUE(requetes().isEmpty());
}

TEST_F(ARecoveryOfHeldBatches, aRunWaitsForAPassStartedElsewhereInsteadOfChargingItsPhotoAgain)
{
    const auto p = photoEnAnglais(1);
    lotInterrompu({p}, true);
    oublierLesRequetes();
    // The pass's fetch is slow enough for a run to start meanwhile.
    programmerPanne({{u"path"_s, u"v1/batches/*/translations"_s}, {u"delayMs"_s, 300}});

    // A QCoro task starts running at the call and returns at its first suspension, so the pass is
    // already under way on the next line.
    QCoro::Task<void> passe = reprendreLesLotsRetenus(*compte, reglages);
    ASSERT_TRUE(repriseEnCours());
    QCoro::Task<void> seconde = reprendreLesLotsRetenus(*compte, reglages);
    finDe(std::move(seconde)); // returns at once, without a pass of its own
    EXPECT_TRUE(repriseEnCours());

    // The run must wait for the pass: starting at once, it would find the German sheet still
    // empty, open a batch and pay again.
    traduireJusquAuBout({p}, L::allemand);
    finDe(std::move(passe));

    EXPECT_EQ(p->fiche(L::allemand).titre, u"[de] Title 1"_s);
    EXPECT_EQ(coordinateur->completed(), 1) << "translated by the pass meanwhile";
    EXPECT_EQ(clesEnvoyees().size(), 1) << "only the pass's fetch";
    EXPECT_TRUE(corps(u"v1/batches"_s).isEmpty()) << "no batch is opened";
    // The one credit was spent when the batch was seeded.
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 1);
}

TEST_F(ARecoveryOfHeldBatches, settlesEachPhotoInFlightByWhatTheServiceAndTheLibrarySayNow)
{
    const auto traduite = photoEnAnglais(1);     // its translation was charged, the answer lost
    const auto jamaisPartie = photoEnAnglais(2); // recorded in flight, killed before its request
    const auto supprimee = photoEnAnglais(3);    // left the library since
    const auto remplie = photoEnAnglais(4);      // its German fields filled by hand since
    // jamaisPartie is left out here and added to the entry by hand below, so the service has no
    // translation under its key.
    const QString lot = lotInterrompu({traduite, supprimee, remplie}, true);
    QList<LotRetenu> lots = LotRetenu::tous();
    lots.first().enVol.append(jamaisPartie->identifier());
    LotRetenu::enregistrerTous(lots);
    conteneur->mainContext().remove(supprimee);
    remplie->enregistrerFiche({u"Von Hand"_s, u"Von Hand"_s, {u"Hand"_s}}, L::allemand);
    // Saved so that the pass finds the library as it is after the removal and the edit by hand.
    Enregistrement::save(conteneur->mainContext());
    oublierLesRequetes();

    // A cut connection settles nothing: every photo stays in flight for a later pass.
    programmerPanne({{u"path"_s, u"v1/batches/*/translations"_s}, {u"drop"_s, true}, {u"times"_s, 0}});
    finDe(reprendreLesLotsRetenus(*compte, reglages));
    const auto apresLaCoupure = LotRetenu::trouver(lot);
    ASSERT_TRUE(apresLaCoupure.has_value());
    // Compared as sets, since the order of the photos in flight does not matter here.
    EXPECT_EQ(QSet<QUuid>(apresLaCoupure->enVol.cbegin(), apresLaCoupure->enVol.cend()),
        (QSet<QUuid>{traduite->identifier(), jamaisPartie->identifier()}))
        << "the photo gone and the one filled by hand are released without a request";
    // One attempt for each photo still in flight; neither was settled.
    EXPECT_EQ(clesEnvoyees().size(), 2);

    // Lifts the failure, so that the next pass gets real answers.
    ASSERT_EQ(standIn->envoyer("DELETE", u"test/failures"_s).statut, 200);
    oublierLesRequetes();
    finDe(reprendreLesLotsRetenus(*compte, reglages));
    EXPECT_FALSE(LotRetenu::trouver(lot).has_value()) << "the batch the service closed gives the other photo up";
    EXPECT_EQ(traduite->fiche(L::allemand).titre, u"[de] Title 1"_s);
    // The service has nothing for this photo and its batch is closed, so it is given up and stays
    // untranslated.
    EXPECT_TRUE(jamaisPartie->fiche(L::allemand).estVide());
    EXPECT_EQ(remplie->fiche(L::allemand).titre, u"Von Hand"_s);
    // Three translations were charged at the seeding, although only one was still wanted.
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 3) << "asking again cost nothing";
}
