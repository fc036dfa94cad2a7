// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/AnalysisCoordinator.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/EssaisDAnalyse.h"
#include "Runs/LotRetenu.h"
#include "Runs/TravauxEnCours.h"
#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Service/StandInDeTest.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/HorlogeFactice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString cheminDesAnalyses = u"v1/batches/*/analyses"_s;

// Analysis runs of a library of small JPEG files against the local stand-in of the service, on a
// clock the test moves whenever a retry waits on it. Each test opens an account of its own.
class AnAnalysisRun : public AClientOfTheStandIn {
protected:
    void SetUp() override
    {
        AClientOfTheStandIn::SetUp();
        // The log is emptied before the account is opened, so the keys and the closing reason read
        // later belong to this test.
        oublierLesRequetes();
        const Compte compteDuService = ouvrirUnCompte(creditsDeDepart);
        email = compteDuService.email;
        // The token has to be in the keychain that the account is built on before a run makes its
        // first request.
        saveSessionToken(compteDuService.jeton, trousseau);
        compte = std::make_unique<PVAccount>(defaults, trousseau, [] { return QUrl(standIn->adresse()); });
        reglages.setServerAddress(standIn->adresse());
        reglages.setMetadataLanguage(MetadataLanguage::anglais);
        coordinateur
            = std::make_shared<AnalysisCoordinator>(AnalysisCoordinator::analyseDuLot(), reglages, *compte, horloge);
    }
    void TearDown() override
    {
        // The coordinator is released first, then the event loop turns once so that work already
        // queued can finish; the count read next would otherwise include it.
        coordinateur.reset();
        QTest::qWait(0);
        EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), 0);
        // The count is static and outlives the fixture. Setting it back to zero keeps a failure
        // here from failing the tests that follow.
        TravauxEnCours::compteurDeTravaux() = 0;
        AClientOfTheStandIn::TearDown();
    }

    // Makes a library record and, depending on `contenu`, its file: by default a real 48 by 32
    // JPEG, with "absent" no file at all, and otherwise the given bytes as they are under the .jpg
    // name.
    std::shared_ptr<Photo> photo(const QString& nom, const QByteArray& contenu = {})
    {
        const QString chemin = dossier.filePath(nom);
        // Tests for null, not for empty: an empty but non-null array takes the writing branch and
        // gives a file of zero bytes.
        if (contenu.isNull()) {
            QImage image(48, 32, QImage::Format_RGB32);
            image.fill(QColor(40, 120, 200));
            EXPECT_TRUE(image.save(chemin, "JPG"));
        } else if (contenu != "absent") {
            QFile fichier(chemin);
            EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write(contenu);
        }
        auto p = std::make_shared<Photo>(nom, chemin, u"jpg"_s);
        conteneur->mainContext().insert(p);
        conteneur->mainContext().save();
        return p;
    }
    // Names are padded to two digits, photo-00.jpg, photo-01.jpg and so on, so each photo of a
    // list has a file of its own.
    QList<std::shared_ptr<Photo>> photos(int nombre)
    {
        QList<std::shared_ptr<Photo>> liste;
        for (int i = 0; i < nombre; ++i)
            liste.append(photo(u"photo-%1.jpg"_s.arg(i, 2, 10, QChar(u'0'))));
        return liste;
    }

    // A failure of the analysis requests (see the stand-in's "test/failures" control).
    static void programmerPanneDesAnalyses(QJsonObject panne)
    {
        // The caller's object says what goes wrong; the method and path added here confine it to
        // analysis requests, so that opening or closing a batch is left alone. The star in the
        // path stands where the batch identifier goes.
        panne.insert(u"method"_s, u"POST"_s);
        panne.insert(u"path"_s, cheminDesAnalyses);
        programmerPanne(panne);
    }

    // Runs the analysis of `liste` to its end, moving the clock whenever a retry waits on it; `pendant`
    // looks at the coordinator at every turn of the loop.
    void analyser(
        const QList<std::shared_ptr<Photo>>& liste, bool remplacer = false, const std::function<void()>& pendant = {})
    {
        coordinateur->start(liste, conteneur, MetadataLanguage::anglais, remplacer);
        QElapsedTimer chrono;
        chrono.start();
        // The limit is in real time, unlike the retry waits, so a run that hangs fails the test
        // after a minute instead of blocking it.
        while (coordinateur->isRunning() && chrono.elapsed() < 60'000) {
            QTest::qWait(2);
            if (pendant)
                pendant();
            // The clock moves in steps of one second and just when an alarm is armed, so ecoule()
            // adds up the retry waits and not the time spent on requests. A wait of 2 s takes two
            // turns of this loop.
            if (horloge.alarmesArmees() > 0)
                horloge.avancer(1s);
        }
        // A fatal assertion leaves this helper and not the test that called it, whose own checks
        // still run.
        ASSERT_FALSE(coordinateur->isRunning()) << "the run did not end";
    }

    // The analysis requests the stand-in received, in order: their idempotency keys.
    static QStringList clesEnvoyees()
    {
        static const QRegularExpression cle(uR"re("idempotencyKey":"([^"]+)")re"_s);
        QStringList cles;
        for (const auto& entree : requetes()) {
            const QJsonObject requete = entree.toObject();
            // The path alone decides, so repeated sends count too. A body without a key adds an
            // empty string, which keeps the size equal to the number of requests.
            if (requete.value(u"path"_s).toString().endsWith(u"/analyses"_s))
                cles.append(cle.match(requete.value(u"body"_s).toString()).captured(1));
        }
        return cles;
    }
    static QString raisonDeLaFermeture()
    {
        // Gives the reason of the first close request in the log, or an empty string if no batch
        // was closed.
        for (const auto& entree : requetes()) {
            const QJsonObject requete = entree.toObject();
            if (requete.value(u"path"_s).toString().endsWith(u"/close"_s))
                return QJsonDocument::fromJson(requete.value(u"body"_s).toString().toUtf8())
                    .object()
                    .value(u"reason"_s)
                    .toString();
        }
        return {};
    }
    // Asks the service and not the client's account, so a charge the client did not notice shows
    // up as well.
    qint64 soldeAuService() const
    {
        return standIn->envoyer("POST", u"test/accounts"_s, {{u"email"_s, email}})
            .objet.value(u"credits"_s)
            .toInteger();
    }

    // Enough for the largest run here: 20 photos at one credit each leave 40.
    static constexpr qint64 creditsDeDepart = 60;
    QTemporaryDir dossier;
    // Members are built in the order they are declared: the folder has to exist before the
    // defaults take a path in it, and the defaults before the settings that use them.
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    AppSettings reglages{defaults, {u"en-GB"_s}};
    RangementEnMemoire trousseau;
    QString email;
    std::unique_ptr<PVAccount> compte;
    HorlogeFactice horloge;
    std::shared_ptr<ModelContainer> conteneur
        = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    std::shared_ptr<AnalysisCoordinator> coordinateur;
};

} // namespace

TEST_F(AnAnalysisRun, sendsAWarmUpPhotoAloneThenAtMostFourAtOnceAndChargesEachPhotoOnce)
{
    const auto liste = photos(20);
    // Slow answers, so that the photos in flight can be seen.
    programmerPanneDesAnalyses({{u"delayMs"_s, 120}, {u"times"_s, 0}});
    // Keeps a count just when it differs from the one before, and leaves out zero, so the first
    // entry is the size of the first group sent.
    QList<qsizetype> enVol;
    analyser(liste, false, [&] {
        const qsizetype n = coordinateur->currentFileNames().size();
        if (n > 0 && (enVol.isEmpty() || enVol.last() != n))
            enVol.append(n);
    });

    ASSERT_FALSE(enVol.isEmpty());
    EXPECT_EQ(enVol.first(), 1) << "the warm-up photo goes alone";
    EXPECT_EQ(*std::max_element(enVol.cbegin(), enVol.cend()), 4);
    for (const auto& p : liste) {
        EXPECT_EQ(p->statusRaw(), u"pret"_s) << p->fileName().toStdString();
        EXPECT_FALSE(p->captionEN().isEmpty());
        EXPECT_TRUE(p->lastAnalyzedAt().has_value());
    }
    EXPECT_EQ(coordinateur->completed(), 20);
    EXPECT_EQ(coordinateur->creditsUsed(), 20);
    EXPECT_EQ(coordinateur->dernierBilan()->reussies, 20);
    EXPECT_FALSE(coordinateur->dernierBilan()->interrompu);
    EXPECT_FALSE(coordinateur->fatalMessage().has_value());
    // The service and the client's account must agree on 60 - 20 = 40, which shows that the client
    // followed the charges.
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 20);
    EXPECT_EQ(compte->credits(), creditsDeDepart - 20);
    EXPECT_EQ(reglages.analyzedCount(), 20);
    EXPECT_EQ(raisonDeLaFermeture(), u"terminé"_s);

    const QStringList cles = clesEnvoyees();
    ASSERT_EQ(cles.size(), 20);
    EXPECT_EQ(QSet<QString>(cles.cbegin(), cles.cend()).size(), 20);
    // A key reads as batch, colon, photo identifier in capitals without braces. The part before
    // the first colon is therefore the batch, and the same one must fit the 20 photos.
    const QString lot = cles.first().section(u':', 0, 0);
    for (const auto& p : liste)
        EXPECT_TRUE(cles.contains(lot + u':' + p->identifier().toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_FALSE(LotRetenu::trouver(lot).has_value()) << "the held batch is released";
    EXPECT_FALSE(TravauxEnCours::lotsEnCours().contains(lot));
}

TEST_F(AnAnalysisRun, retriesAfterTwoFourAndEightSecondsWithTheSameKeyAndNeverChargesTwice)
{
    const auto p = photo(u"a.jpg"_s);
    // The first answer is lost after the service charged it; two overloads follow.
    programmerPanneDesAnalyses({{u"dropAfterHandling"_s, true}});
    // Served after the lost answer: attempt 1 is dropped, attempts 2 and 3 get 503, and attempt 4
    // succeeds, hence the four keys expected below.
    programmerPanneDesAnalyses({{u"status"_s, 503}, {u"error"_s, u"surcharge"_s}, {u"times"_s, 2}});
    analyser({p});

    const QStringList cles = clesEnvoyees();
    ASSERT_EQ(cles.size(), 4);
    EXPECT_EQ(QSet<QString>(cles.cbegin(), cles.cend()).size(), 1);
    // The waits add up to 2 + 4 + 8 = 14 s. As the clock moves by whole seconds, the upper bound
    // leaves room for one extra step.
    EXPECT_GE(horloge.ecoule(), 14s);
    EXPECT_LT(horloge.ecoule(), 16s);
    EXPECT_EQ(p->statusRaw(), u"pret"_s);
    EXPECT_EQ(coordinateur->completed(), 1);
    // The service had already charged the lost first attempt; the later ones carry the same key,
    // so the balance drops by 1 to 59 and not further.
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 1);
}

TEST_F(AnAnalysisRun, failsMissingAndBrokenFilesWithTheirReasonAndGoesOn)
{
    const auto absente = photo(u"absente.jpg"_s, "absent");
    const auto abimee = photo(u"abimee.jpg"_s, "ceci n'est pas une image");
    const auto bonne = photo(u"bonne.jpg"_s);
    analyser({bonne, absente, abimee});

    // The expected messages go through traduire(), so the comparison holds in whatever interface
    // language the test runs.
    const struct {
        std::shared_ptr<Photo> photo;
        QString message;
    } cas[] = {{absente, traduire(u"Fichier introuvable à l'emplacement d'origine."_s)},
        {abimee, traduire(u"Image illisible : format non pris en charge ou fichier abîmé."_s)}};
    for (const auto& c : cas) {
        EXPECT_EQ(c.photo->statusRaw(), u"erreur"_s);
        EXPECT_EQ(c.photo->analysisError(), c.message);
        const auto& echecs = coordinateur->failures();
        // Photo and message must match in the same entry, so two failures with their reasons
        // swapped would not pass.
        EXPECT_TRUE(std::any_of(echecs.cbegin(), echecs.cend(),
            [&](const auto& e) { return e.photoID == c.photo->identifier() && e.message == c.message; }));
    }
    EXPECT_EQ(bonne->statusRaw(), u"pret"_s);
    EXPECT_EQ(coordinateur->failed(), 2);
    EXPECT_EQ(coordinateur->completed(), 1);
    EXPECT_EQ(clesEnvoyees().size(), 1) << "no request for a file that cannot be sent";
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 1);
    EXPECT_FALSE(coordinateur->dernierBilan()->interrompu);

    // The retry of failures sends again only the failed photos still in the library.
    conteneur->mainContext().remove(abimee);
    conteneur->mainContext().save();
    oublierLesRequetes();
    coordinateur->relancerLesEchecs(conteneur);
    // The clock is left alone here: a missing file fails before any request is sent, so no retry
    // waits on it.
    while (coordinateur->isRunning())
        QTest::qWait(5);
    // Of the two failures one has left the library, so the new run counts a single photo, which
    // fails again because its file is still missing.
    EXPECT_EQ(coordinateur->total(), 1);
    EXPECT_EQ(coordinateur->failed(), 1);
    EXPECT_EQ(absente->statusRaw(), u"erreur"_s);
}

TEST_F(AnAnalysisRun, aStopMidRunLetsThePhotosInFlightFinishAndPutsTheOthersBack)
{
    const auto liste = photos(12);
    programmerPanneDesAnalyses({{u"delayMs"_s, 100}, {u"times"_s, 0}});
    // -1 means that the stop has not been raised yet, and makes sure it is raised once.
    qint64 aLArret = -1;
    analyser(liste, false, [&] {
        if (aLArret < 0 && coordinateur->completed() >= 2) {
            // The count is kept because it may already be above 2 when this turn of the loop looks
            // at it.
            aLArret = coordinateur->completed();
            coordinateur->arret()->lever();
        }
    });

    const auto pretes
        = std::count_if(liste.cbegin(), liste.cend(), [](const auto& p) { return p->statusRaw() == u"pret"; });
    const auto aTraiter
        = std::count_if(liste.cbegin(), liste.cend(), [](const auto& p) { return p->statusRaw() == u"aTraiter"; });
    EXPECT_GE(pretes, 2);
    // Up to four photos can be in flight when the stop comes. Stopped at 2, the run may end with 6
    // ready and puts at least 6 back.
    EXPECT_LE(pretes, aLArret + 4) << "only the photos in flight finish after the stop";
    EXPECT_LT(pretes, 12);
    // The two statuses must add up to the whole list: no photo may stay in a state between them or
    // be marked as failed by the stop.
    EXPECT_EQ(pretes + aTraiter, 12);
    EXPECT_EQ(coordinateur->completed(), pretes);
    EXPECT_EQ(coordinateur->cancelledCount(), aTraiter);
    EXPECT_TRUE(coordinateur->dernierBilan()->interrompu);
    EXPECT_EQ(raisonDeLaFermeture(), u"annulé"_s);
    EXPECT_EQ(soldeAuService(), creditsDeDepart - pretes) << "what was not sent cost nothing";
}

TEST_F(AnAnalysisRun, aRunStoppingRefusalStopsTheRunAndClosesTheBatchAsCancelled)
{
    const auto liste = photos(3);
    // The warm-up photo goes alone and takes this refusal, so the other two have not been sent
    // when the run stops: one request, three photos put back.
    programmerPanneDesAnalyses({{u"status"_s, 401}, {u"error"_s, u"jeton_invalide"_s}});
    analyser(liste);

    ASSERT_TRUE(coordinateur->fatalMessage().has_value());
    // A refusal by the service must not be reported as a lost connection, which has a message of
    // its own.
    EXPECT_NE(*coordinateur->fatalMessage(), EssaisDAnalyse::connexionPerdue());
    for (const auto& p : liste)
        EXPECT_EQ(p->statusRaw(), u"aTraiter"_s);
    EXPECT_EQ(coordinateur->cancelledCount(), 3);
    EXPECT_EQ(clesEnvoyees().size(), 1) << "no photo starts after the refusal";
    EXPECT_EQ(raisonDeLaFermeture(), u"annulé"_s);
    EXPECT_TRUE(coordinateur->dernierBilan()->interrompu);
}

TEST_F(AnAnalysisRun, fetchesALostResultAgainAfterTheCloseUnderItsKeyWithoutASecondCharge)
{
    const auto p = photo(u"a.jpg"_s);
    // Four drops use up the first attempt and its three retries, so the run gives up with the
    // connection message although the service has done the work.
    programmerPanneDesAnalyses({{u"dropAfterHandling"_s, true}, {u"times"_s, 4}});
    analyser({p});

    EXPECT_EQ(coordinateur->fatalMessage(), EssaisDAnalyse::connexionPerdue());
    EXPECT_EQ(p->statusRaw(), u"pret"_s) << "the result kept under the key was applied";
    EXPECT_FALSE(p->captionEN().isEmpty());
    const QStringList cles = clesEnvoyees();
    // Four attempts during the run and one request after the close. The fifth is answered, and its
    // key is the same as before, so the result comes without a new charge.
    ASSERT_EQ(cles.size(), 5);
    EXPECT_EQ(QSet<QString>(cles.cbegin(), cles.cend()).size(), 1);
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 1);
    EXPECT_EQ(coordinateur->completed(), 1);
    EXPECT_EQ(coordinateur->creditsUsed(), 1);
    EXPECT_TRUE(coordinateur->enAttente().isEmpty());
    EXPECT_FALSE(LotRetenu::trouver(cles.first().section(u':', 0, 0)).has_value());
}

TEST_F(AnAnalysisRun, aLostResultTheServiceCannotGiveAgainKeepsThePhotoToBeAnalysedAndTheBatchHeld)
{
    const auto p = photo(u"a.jpg"_s);
    // One drop more than in the test above: the four attempts fail, and so does the request made
    // after the close.
    programmerPanneDesAnalyses({{u"drop"_s, true}, {u"times"_s, 5}});
    analyser({p});

    EXPECT_EQ(p->statusRaw(), u"aTraiter"_s);
    EXPECT_EQ(coordinateur->cancelledCount(), 1);
    const QString lot = clesEnvoyees().first().section(u':', 0, 0);
    const auto retenu = LotRetenu::trouver(lot);
    ASSERT_TRUE(retenu.has_value()) << "kept for the recovery at the next start";
    // The batch is closed at the service but still held on this side, with the photo listed as in
    // flight.
    EXPECT_TRUE(retenu->ferme);
    EXPECT_EQ(retenu->enVol, QList<QUuid>{p->identifier()});
    EXPECT_FALSE(TravauxEnCours::lotsEnCours().contains(lot));
    // Held batches are reached through static calls and not through the fixture, so this one is
    // removed by hand lest a later test find it.
    LotRetenu::oublier(lot);
}

TEST_F(AnAnalysisRun, anAppliedResultLeavesTheUsersEarlierEditUndoableWithoutUndoingTheResult)
{
    const auto p = photo(u"a.jpg"_s);
    QUndoStack pile;
    const QUuid id = p->identifier();
    ModelContext* contexte = &conteneur->mainContext();
    // Looks the photo up by identifier each time it is called, as an undo action may run long
    // after the edit; if the photo is gone, no title is written.
    const auto titre = [contexte, id](const QString& valeur) {
        for (const auto& trouvee : contexte->fetch<Photo>(QSet<QUuid>{id}))
            trouvee->setTitre(valeur);
        Enregistrement::save(*contexte);
    };
    p->setTitre(u"Titre de l'utilisateur"_s);
    p->setCaptionFR(u"Légende de l'utilisateur"_s);
    Enregistrement::save(*contexte);
    // The first action is the undo, which passes an empty title, and the second the redo, which
    // passes the user's. Once a result has been written, neither may show in titre().
    Annulations::inscrire(
        u"Modification du titre"_s, &pile, [=] { titre({}); }, [=] { titre(u"Titre de l'utilisateur"_s); });

    // Replacing is on, so the service's title takes the place of the user's. The run is in
    // English, which is why the French caption is expected to survive it.
    analyser({p}, true);
    ASSERT_EQ(p->statusRaw(), u"pret"_s);
    const QString titreDuService = p->titre();
    EXPECT_NE(titreDuService, u"Titre de l'utilisateur"_s);

    pile.undo();
    EXPECT_EQ(p->titre(), titreDuService) << "the result written after the edit stays";
    EXPECT_EQ(p->captionFR(), u"Légende de l'utilisateur"_s);
    pile.redo();
    EXPECT_EQ(p->titre(), titreDuService);
}
