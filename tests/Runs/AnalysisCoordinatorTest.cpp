// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/AnalysisCoordinator.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Runs/CategoriesProposees.h"
#include "Runs/TravauxEnCours.h"
#include "Service/JetonDeSession.h"
#include "Service/Offre.h"
#include "Service/PVAccount.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/Ecoute.h"
#include "support/HorlogeFactice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using PhotoJob = AnalysisCoordinator::PhotoJob;

namespace {

// Checks how AnalysisCoordinator starts a batch: when it refuses or ignores a start, what it
// resets, marks and saves, and what it hands over to the batch function. That function is injected
// and only records its Lancement, so the tests can inspect the prepared jobs without analysing
// anything. start does its preparation at once, but the batch begins on a later turn of the event
// loop, which laisserCommencer provides. The count in TravauxEnCours is shared by the whole
// process and has to be back at zero after each test.
const QString pasConnecte = u"Connectez-vous à votre compte Pictavo pour lancer une analyse."_s;
const QString dejaEnCours
    = u"Une analyse ou une traduction est déjà en cours. Attendez qu'elle finisse pour en lancer une autre."_s;

// A coordinator over settings, an account and a library of the test's own, whose batch run only
// notes what it was given.
class AnAnalysisCoordinator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recording batch sends no request; the address is only compared with the one in the
        // launch.
        reglages.setServerAddress(u"https://127.0.0.1:9/"_s);
        reglages.setTargetTagCount(15);
        reglages.setMetadataLanguage(MetadataLanguage::francais);
    }
    void TearDown() override
    {
        definirLangueCourante(LangueInterface::francais);
        coordinateur.reset(); // gives back the count of a run left under way
        laisserCommencer();   // a run that had not begun ends without effect
        Enregistrement::save(conteneur->mainContext());
        // A count left above zero would make the next test's start be refused as if another run
        // were under way.
        ASSERT_EQ(TravauxEnCours::compteurDeTravaux(), 0);
    }

    // Inserts and saves at once, so that a later status change reaches the store as an update of
    // an existing row. The trigger in the failed save test fires on updates only.
    std::shared_ptr<Photo> photo(const QString& nom, const QString& statut = u"aTraiter"_s)
    {
        auto p = std::make_shared<Photo>(nom, u"/photos/"_s + nom, u"jpg"_s);
        p->setStatusRaw(statut);
        conteneur->mainContext().insert(p);
        conteneur->mainContext().save();
        return p;
    }

    // Built on first use, so a test can change the settings or the account beforehand. After
    // coordinateur.reset() the next call makes a new one.
    AnalysisCoordinator& coord()
    {
        if (!coordinateur) {
            coordinateur = std::make_shared<AnalysisCoordinator>(
                [this](AnalysisCoordinator&, AnalysisCoordinator::Lancement lancement,
                    std::stop_token) -> QCoro::Task<void> {
                    // Records the launch and returns without calling setIsRunning(false), so the
                    // coordinator stays under way until it is destroyed. Several tests rely on
                    // this.
                    lancements.append(std::move(lancement));
                    co_return;
                },
                reglages, compte, horloge);
        }
        return *coordinateur;
    }

    // Without a language the choice is left to the coordinator.
    void demarrer(const QList<std::shared_ptr<Photo>>& photos, std::optional<MetadataLanguage> langue = std::nullopt,
        bool remplacer = false)
    {
        coord().start(photos, conteneur, langue, remplacer);
    }

    // Lets the started run begin.
    void laisserCommencer()
    {
        // start only queues the batch, so the event loop has to turn before lancements can receive
        // anything.
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    AppSettings reglages{defaults, {u"fr-FR"_s}};
    RangementEnMemoire trousseau;
    // Signed in from the start: the account reads its token when it is made.
    bool connecte = (saveSessionToken(u"jeton-de-test"_s, trousseau), true);
    PVAccount compte{defaults, trousseau, [] { return QUrl(u"https://127.0.0.1:9/"_s); }};
    // Time moves only through avancer, which makes start times and estimates exact.
    HorlogeFactice horloge;
    // The store is a real file so that a test can open it through a second SQLite connection.
    QString chemin = dossier.filePath(u"default.store"_s);
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
    QList<AnalysisCoordinator::Lancement> lancements;
    std::shared_ptr<AnalysisCoordinator> coordinateur;
};

} // namespace

TEST_F(AnAnalysisCoordinator, refusesWithoutAnAccountOrBesideAnotherRunAndChangesNothingElse)
{
    const auto p = photo(u"a.jpg"_s);
    definirLangueCourante(LangueInterface::anglais);
    // One row has no token and no other work, the other has a token and a count of 1, so each
    // message has a single possible cause.
    const struct {
        const char* cas;
        bool connecte;
        int autresTravaux;
        const QString& message;
    } cas[] = {{"signed out", false, 0, pasConnecte}, {"a translation runs", true, 1, dejaEnCours}};
    for (const auto& c : cas) {
        // An empty keychain makes this account signed out. Only the row that asks for it uses it.
        RangementEnMemoire sansJeton;
        PVAccount autreCompte{defaults, sansJeton, [] { return QUrl(); }};
        coordinateur.reset();
        lancements.clear();
        // Setting the count by hand imitates a translation under way. The refusal must leave it as
        // it found it.
        TravauxEnCours::compteurDeTravaux() = c.autresTravaux;
        const auto proprietaire = std::make_shared<AnalysisCoordinator>(
            [this](AnalysisCoordinator&, AnalysisCoordinator::Lancement l, std::stop_token) -> QCoro::Task<void> {
                lancements.append(std::move(l));
                co_return;
            },
            reglages, c.connecte ? compte : autreCompte, horloge);
        AnalysisCoordinator& refusant = *proprietaire;
        // An accepted start with one photo would set the total to 1, so a 7 that survives shows
        // the refusal came before any reset.
        refusant.setTotal(7);
        refusant.start({p}, conteneur, MetadataLanguage::anglais, false);
        laisserCommencer();

        EXPECT_EQ(refusant.fatalMessage(), traduire(c.message)) << c.cas;
        // Without this check a missing translation would go unnoticed, because the line above
        // would compare the French text with itself.
        EXPECT_NE(traduire(c.message), c.message) << c.cas;
        ASSERT_TRUE(refusant.dernierBilan().has_value()) << c.cas;
        EXPECT_EQ(refusant.dernierBilan()->reussies, 0);
        EXPECT_EQ(refusant.dernierBilan()->echecs, 0);
        // A refusal still leaves a report, with nothing done and marked as interrupted.
        EXPECT_TRUE(refusant.dernierBilan()->interrompu);
        EXPECT_FALSE(refusant.isRunning()) << c.cas;
        EXPECT_EQ(refusant.total(), 7) << c.cas;
        EXPECT_FALSE(refusant.langueDuLot().has_value()) << c.cas;
        EXPECT_EQ(p->statusRaw(), u"aTraiter"_s) << c.cas;
        EXPECT_TRUE(lancements.isEmpty()) << c.cas;
        EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), c.autresTravaux) << c.cas;
        // No run owns this count, so nothing else would lower it before the next row or TearDown.
        TravauxEnCours::compteurDeTravaux() = 0;
    }
}

TEST_F(AnAnalysisCoordinator, ignoresAStartWithoutPhotosOrWhileARunIsUnderWay)
{
    // Unlike a refusal, an empty selection leaves no report at all.
    demarrer({});
    EXPECT_FALSE(coord().dernierBilan().has_value());
    EXPECT_FALSE(coord().isRunning());

    const auto a = photo(u"a.jpg"_s);
    const auto b = photo(u"b.jpg"_s);
    demarrer({a});
    laisserCommencer();
    ASSERT_TRUE(coord().isRunning());
    // Counts change notifications, so it would also catch a value that is altered and then put
    // back. Because the message is watched too, the second start must be dropped silently rather
    // than refused as beside another run.
    const Ecoute ecoute([&] {
        (void)coord().total();
        (void)coord().fatalMessage();
        (void)coord().langueDuLot();
    });
    demarrer({b}, MetadataLanguage::allemand);
    laisserCommencer();
    EXPECT_EQ(ecoute.changements, 0);
    EXPECT_EQ(lancements.size(), 1);
    EXPECT_EQ(b->statusRaw(), u"aTraiter"_s);
    EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), 1);
}

TEST_F(AnAnalysisCoordinator, startsARunFromAFreshStateWithPhotosMarkedAndSaved)
{
    reglages.setDefaultCredit(u"Agence"_s);
    const auto a = photo(u"a.jpg"_s, u"erreur"_s);
    a->setAnalysisError(u"ancienne erreur"_s);
    const auto b = photo(u"b.jpg"_s, u"pret"_s);
    // The error text was set after photo() had saved. Saving it here means the later hasChanges
    // check concerns only what the start changed.
    conteneur->mainContext().save();
    compte.setCredits(40);

    auto& c = coord();
    // Each value set from here on differs from what a fresh run should show. Otherwise the checks
    // below could pass on defaults without any reset.
    c.setFailures({{QUuid::createUuid(), a->identifier(), u"a.jpg"_s, u"échec"_s}});
    c.setFatalMessage(u"ancien message"_s);
    c.setDernierBilan(BilanDeLot::nouveau(1, 1, false));
    c.setBarreDesEchecsMasquee(true);
    c.setCompleted(3);
    c.setCurrentFileNames({u"x.jpg"_s});
    c.setEnAttente({{a->identifier(), u"a.jpg"_s}});
    const auto ancienDrapeau = c.arret();
    // A raised flag that was kept for the new run would tell it to stop from the outset, hence the
    // check for a different, lowered one.
    ancienDrapeau->lever();

    // b comes before a, the reverse of their creation, so the checks on the jobs also prove that
    // they follow the order of the selection.
    demarrer({b, a}, MetadataLanguage::allemand, true);

    // Nothing has turned the event loop yet, so everything up to laisserCommencer is the work of
    // start itself.
    EXPECT_TRUE(c.isRunning());
    EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), 1);
    EXPECT_EQ(c.total(), 2);
    EXPECT_EQ(c.completed(), 0);
    EXPECT_EQ(c.creditsRemaining(), 40);
    EXPECT_TRUE(c.failures().isEmpty());
    EXPECT_TRUE(c.currentFileNames().isEmpty());
    EXPECT_TRUE(c.enAttente().isEmpty());
    EXPECT_FALSE(c.fatalMessage().has_value());
    EXPECT_FALSE(c.dernierBilan().has_value());
    EXPECT_FALSE(c.barreDesEchecsMasquee());
    EXPECT_EQ(c.startedAt(), horloge.maintenant());
    EXPECT_EQ(c.plafondMotsCles(), 15);
    EXPECT_TRUE(c.remplacerDuLot());
    EXPECT_EQ(c.langueDuLot(), MetadataLanguage::allemand);
    EXPECT_NE(c.arret(), ancienDrapeau);
    EXPECT_FALSE(c.arret()->estLeve());
    // The container is held through a weak reference, which must be locked and yields the very
    // same object.
    EXPECT_EQ(TravauxEnCours::conteneurDesReprises().lock(), conteneur);

    for (const auto& p : {a, b}) {
        EXPECT_EQ(p->statusRaw(), u"enAnalyse"_s);
        EXPECT_FALSE(p->analysisError().has_value());
        EXPECT_EQ(p->credit(), u"Agence"_s);
    }
    // The new statuses are already in the store before the batch begins, not just in memory.
    EXPECT_FALSE(conteneur->mainContext().hasChanges());

    // The run begins on a later turn, with what the start prepared.
    EXPECT_TRUE(lancements.isEmpty());
    laisserCommencer();
    ASSERT_EQ(lancements.size(), 1);
    const auto& l = lancements.first();
    ASSERT_EQ(l.travaux.size(), 2);
    EXPECT_EQ(l.travaux[0].id, b->identifier());
    EXPECT_EQ(l.travaux[1].fileName, u"a.jpg"_s);
    EXPECT_EQ(l.travaux[1].url, QUrl::fromLocalFile(u"/photos/a.jpg"_s));
    EXPECT_EQ(l.travaux[1].context.language, u"de"_s);
    // The language was named at the start, so no second set of jobs in the settings' language is
    // prepared, although the settings say French.
    EXPECT_FALSE(l.travauxDuReglage.has_value());
    EXPECT_EQ(l.identifiants, (QSet<QUuid>{a->identifier(), b->identifier()}));
    EXPECT_EQ(l.conteneur, conteneur);
    EXPECT_EQ(l.client.token, u"jeton-de-test"_s);
    EXPECT_EQ(l.client.baseURL, reglages.serverURL());
    EXPECT_EQ(l.categories, categoriesProposees());
    EXPECT_TRUE(l.remplacer);
    EXPECT_EQ(l.langue, MetadataLanguage::allemand);
    EXPECT_EQ(l.langueDuReglage, MetadataLanguage::francais);
    EXPECT_TRUE(l.reverseGeocode);
}

TEST_F(AnAnalysisCoordinator, choosesTheBatchLanguageFromTheStartTheLastBatchOrWhatTheServiceWrites)
{
    const auto p = photo(u"a.jpg"_s);
    using L = MetadataLanguage;
    // The language named at the start wins, then that of the last batch, then the settings. Only a
    // settings language is checked against the announced ones: Chinese with English and French
    // announced gives English, with repli true. With nothing announced, French is kept but Spanish
    // gives way to English.
    const struct {
        const char* cas;
        std::optional<L> demandee;
        std::optional<L> precedente;
        L reglage;
        std::optional<QList<L>> annoncees;
        L choisie;
        bool repli;
    } cas[] = {
        {"named at start", L::chinois, L::espagnol, L::francais, std::nullopt, L::chinois, false},
        {"last batch", std::nullopt, L::espagnol, L::francais, std::nullopt, L::espagnol, false},
        {"settings, nothing announced yet", std::nullopt, std::nullopt, L::francais, std::nullopt, L::francais, false},
        {"settings announced", std::nullopt, std::nullopt, L::allemand, QList<L>{L::anglais, L::francais, L::allemand},
            L::allemand, false},
        {"settings not announced", std::nullopt, std::nullopt, L::chinois, QList<L>{L::anglais, L::francais},
            L::anglais, true},
        {"settings with nothing announced yet", std::nullopt, std::nullopt, L::espagnol, std::nullopt, L::anglais,
            true},
    };
    for (const auto& c : cas) {
        coordinateur.reset();
        lancements.clear();
        reglages.setMetadataLanguage(c.reglage);
        // Applying an offer changes the account, so each row takes a new one; rows with nothing
        // announced need an account that was given no offer.
        PVAccount autreCompte{defaults, trousseau, [] { return QUrl(); }};
        if (c.annoncees)
            autreCompte.appliquerOffre(Offre{{}, 0, false, false, *c.annoncees, {}});
        AnalysisCoordinator::AnalyseDuLot lot
            = [this](AnalysisCoordinator& soi, AnalysisCoordinator::Lancement l, std::stop_token) -> QCoro::Task<void> {
            lancements.append(std::move(l));
            // Ends the run straight away, unlike the fixture's batch, which leaves it under way.
            soi.setIsRunning(false);
            co_return;
        };
        auto coordinateurDuCas = std::make_shared<AnalysisCoordinator>(lot, reglages, autreCompte, horloge);
        // The last batch is known only by the language it left in the coordinator, so setting that
        // is enough to imitate one.
        if (c.precedente)
            coordinateurDuCas->setLangueDuLot(c.precedente);
        coordinateurDuCas->start({p}, conteneur, c.demandee, false);
        laisserCommencer();

        EXPECT_EQ(coordinateurDuCas->langueDuLot(), c.choisie) << c.cas;
        // Stops the test here if nothing was launched, since the lines below read the first
        // element.
        ASSERT_EQ(lancements.size(), 1) << c.cas;
        EXPECT_EQ(lancements[0].langue, c.choisie) << c.cas;
        EXPECT_EQ(lancements[0].travaux[0].context.language, code(c.choisie)) << c.cas;
        // The second set of jobs exists exactly when English replaced the settings' language. It
        // holds the same photos prepared in the language that was set.
        ASSERT_EQ(lancements[0].travauxDuReglage.has_value(), c.repli) << c.cas;
        if (c.repli) {
            EXPECT_EQ(lancements[0].travauxDuReglage->at(0).context.language, code(c.reglage)) << c.cas;
        }
    }
}

TEST_F(AnAnalysisCoordinator, putsThePhotosBackAndStopsWhenTheMarkedPhotosCannotBeSaved)
{
    // A status the application doesn't know cannot be restored as it was: "bizarre" comes back as
    // "aTraiter", whereas "erreur" comes back with its error text.
    const auto inconnu = photo(u"a.jpg"_s, u"bizarre"_s);
    const auto enErreur = photo(u"b.jpg"_s, u"erreur"_s);
    enErreur->setAnalysisError(u"fichier illisible"_s);
    conteneur->mainContext().save();

    sqlite3* autre = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(chemin).constData(), &autre), SQLITE_OK);
    // From now on SQLite aborts each update of a photo row, so the save made by the start fails.
    // The photos were inserted beforehand and can still be read.
    sqlite3_exec(autre, "CREATE TRIGGER refus BEFORE UPDATE ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refus'); END;",
        nullptr, nullptr, nullptr);

    demarrer({inconnu, enErreur}, MetadataLanguage::anglais);
    laisserCommencer();

    EXPECT_EQ(inconnu->statusRaw(), u"aTraiter"_s);
    EXPECT_FALSE(inconnu->analysisError().has_value());
    EXPECT_EQ(enErreur->statusRaw(), u"erreur"_s);
    EXPECT_EQ(enErreur->analysisError(), u"fichier illisible"_s);
    // The message shown is the one the shared Enregistrement kept from the failed save.
    EXPECT_EQ(coord().fatalMessage(), Enregistrement::shared().probleme());
    EXPECT_TRUE(coord().fatalMessage().has_value());
    ASSERT_TRUE(coord().dernierBilan().has_value());
    EXPECT_TRUE(coord().dernierBilan()->interrompu);
    EXPECT_FALSE(coord().isRunning());
    EXPECT_FALSE(coord().startedAt().has_value());
    // The count is given back as well; otherwise this failure would block later runs.
    EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), 0);
    EXPECT_TRUE(lancements.isEmpty());

    // The trigger must be gone before TearDown, which saves the same store again.
    sqlite3_exec(autre, "DROP TRIGGER refus;", nullptr, nullptr, nullptr);
    sqlite3_close(autre);
}

TEST_F(AnAnalysisCoordinator, sendsCoordinatesOnlyForPhotosWithoutAPlaceAndWithBothOfThem)
{
    // One known part of a place, city or country, is enough to hold the coordinates back, and a
    // latitude without a longitude is not sent.
    const struct {
        const char* cas;
        bool geocodage;
        std::optional<double> latitude;
        std::optional<double> longitude;
        QString ville;
        QString pays;
        bool envoyees;
    } cas[] = {
        {"both, no place", true, 45.75, 4.85, {}, {}, true},
        {"setting off", false, 45.75, 4.85, {}, {}, false},
        {"city known", true, 45.75, 4.85, u"Lyon"_s, {}, false},
        {"country known", true, 45.75, 4.85, {}, u"France"_s, false},
        {"no longitude", true, 45.75, std::nullopt, {}, {}, false},
    };
    for (const auto& c : cas) {
        reglages.setReverseGeocode(c.geocodage);
        const auto p = photo(u"a.jpg"_s);
        p->setLatitude(c.latitude);
        p->setLongitude(c.longitude);
        p->setCity(c.ville);
        p->setCountry(c.pays);
        // Called directly, without start, so no run begins and no status or count changes between
        // rows.
        const QList<PhotoJob> travaux = coord().preparerLesTravaux({p}, MetadataLanguage::anglais, false);
        ASSERT_EQ(travaux.size(), 1);
        EXPECT_EQ(travaux[0].coordonnees.has_value(), c.envoyees) << c.cas;
        if (c.envoyees) {
            EXPECT_EQ(travaux[0].coordonnees, (AnalysisCoordinator::Coordonnees{45.75, 4.85})) << c.cas;
        }
    }
}

TEST_F(AnAnalysisCoordinator, estimatesProgressAndTheTimeLeftFromThePaceSoFar)
{
    const auto p = photo(u"a.jpg"_s);
    auto& c = coord();
    // With a total of zero the progress is 0 rather than the result of a division by zero.
    EXPECT_EQ(c.progress(), 0);
    EXPECT_EQ(c.remaining(), 0);
    EXPECT_FALSE(c.remainingTimeText().has_value()); // idle

    // The estimate needs a run under way; the rows then overwrite its counters by hand.
    demarrer({p}, MetadataLanguage::anglais);
    // Progress is done, failed and cancelled over the total, not capped: 6 of 4 gives 1.5, while
    // the remaining count stops at 0. Time left is the pace times what remains: 5.99 s for one
    // photo with 10 to go makes 59.9 s, cut to 59 s, and 30 s with 3 to go makes 90 s, raised to 2
    // min. Two failures with nothing completed give no estimate.
    const struct {
        const char* cas;
        qint64 total, faites, echecs, annulees;
        Horloge::Duree ecoule;
        double progres;
        qint64 restantes;
        std::optional<QString> texte;
    } cas[] = {
        {"nothing done yet", 10, 0, 2, 0, 30s, 0.2, 8, std::nullopt},
        {"just under a minute", 11, 1, 0, 0, 5990ms, 1.0 / 11, 10, u"environ 59 s restantes"_s},
        {"a minute and a half goes up", 4, 1, 0, 0, 30s, 0.25, 3, u"environ 2 min restantes"_s},
        {"nothing left", 4, 3, 1, 0, 30s, 1.0, 0, std::nullopt},
        {"more handled than planned", 4, 3, 1, 2, 30s, 1.5, 0, std::nullopt},
        {"no time passed", 4, 1, 0, 0, 0s, 0.25, 3, std::nullopt},
    };
    for (const auto& k : cas) {
        // Restarting the clock for each row makes the elapsed time exactly that row's ecoule.
        c.setStartedAt(horloge.maintenant());
        c.setTotal(k.total);
        c.setCompleted(k.faites);
        c.setFailed(k.echecs);
        c.setCancelledCount(k.annulees);
        horloge.avancer(k.ecoule);
        EXPECT_DOUBLE_EQ(c.progress(), k.progres) << k.cas;
        EXPECT_EQ(c.remaining(), k.restantes) << k.cas;
        EXPECT_EQ(c.remainingTimeText(), k.texte) << k.cas;
    }

    // Translated and filled in the interface language.
    definirLangueCourante(LangueInterface::anglais);
    c.setStartedAt(horloge.maintenant());
    c.setTotal(4);
    c.setCompleted(1);
    c.setFailed(0);
    c.setCancelledCount(0);
    // One photo in 20 s with three to go makes 60 s, which is already told in minutes.
    horloge.avancer(20s);
    EXPECT_EQ(c.remainingTimeText(), u"about 1 min left"_s);
}

TEST_F(AnAnalysisCoordinator, thatIsGoneBeforeItsRunBeginsLeavesNothingRunning)
{
    const auto p = photo(u"a.jpg"_s);
    demarrer({p}, MetadataLanguage::anglais);
    // The count goes up in start itself, before the batch has begun, so destroying the coordinator
    // has to bring it down again.
    EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), 1);
    coordinateur.reset();
    EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), 0);
    // The queued beginning still gets its turn here and must do nothing now that its coordinator
    // is gone.
    laisserCommencer();
    EXPECT_TRUE(lancements.isEmpty());
}

TEST_F(AnAnalysisCoordinator, notifiesOnlyRealChangesExceptForTheFailuresList)
{
    auto& c = coord();
    const Ecoute total([&] { (void)c.total(); });
    const Ecoute echecs([&] { (void)c.failures(); });
    const Ecoute drapeau([&] { (void)c.arret(); });
    // The total is already 0, so this is no change. Of the two calls with 3 only the first
    // notifies, which makes one in all.
    c.setTotal(0);
    c.setTotal(3);
    c.setTotal(3);
    // The list notifies on each call, even when an empty one replaces an empty one, hence two.
    c.setFailures({});
    c.setFailures({});
    // Flags are compared by identity: the same object is no change, while a new one counts
    // although it is lowered too.
    c.setArret(c.arret());
    c.setArret(std::make_shared<DrapeauDArret>());
    EXPECT_EQ(total.changements, 1);
    EXPECT_EQ(echecs.changements, 2);
    EXPECT_EQ(drapeau.changements, 1);
}
