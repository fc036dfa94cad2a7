// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/TraductionCoordinator.h"

#include "Models/Langues/LangueInterface.h"
#include "Runs/EssaisDAnalyse.h"
#include "Runs/TraductionAuStandIn.h"

#include <QUndoStack>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using L = MetadataLanguage;

const QString cheminDesTraductions = u"v1/batches/*/translations"_s;

class ATranslationRun : public ATranslationAgainstTheStandIn {
protected:
    // A failure of the translation requests (see the stand-in's "test/failures" control).
    static void programmerPanneDesTraductions(QJsonObject panne)
    {
        panne.insert(u"method"_s, u"POST"_s);
        panne.insert(u"path"_s, cheminDesTraductions);
        programmerPanne(panne);
    }
    // Photos with an English sheet only.
    QList<std::shared_ptr<Photo>> photosEnAnglais(int nombre)
    {
        QList<std::shared_ptr<Photo>> liste;
        for (int i = 0; i < nombre; ++i) {
            liste.append(photo(u"photo-%1.jpg"_s.arg(i, 2, 10, QChar(u'0')),
                {{L::anglais, {u"Title %1"_s.arg(i), u"Caption %1"_s.arg(i), {u"alpha"_s, u"beta"_s}}}}));
        }
        return liste;
    }
    static QString raisonDeLaFermeture()
    {
        const QList<QJsonObject> fermetures = corps(u"/close"_s);
        return fermetures.isEmpty() ? QString() : fermetures.first().value(u"reason"_s).toString();
    }
};

} // namespace

TEST_F(ATranslationRun, fillsOnlyTheEmptyGermanFieldsOfTenPhotosAndChargesEachSentPhotoOnce)
{
    QList<std::shared_ptr<Photo>> liste = photosEnAnglais(6);
    liste.append(photo(u"titre.jpg"_s,
        {{L::anglais, {u"Title"_s, u"Caption"_s, {u"alpha"_s}}}, {L::allemand, {u"Mein Titel"_s, {}, {}}}}));
    liste.append(photo(u"motscles.jpg"_s,
        {{L::anglais, {u"Title"_s, u"Caption"_s, {u"alpha"_s}}}, {L::allemand, {{}, {}, {u"Meer"_s}}}}));
    liste.append(photo(u"faite.jpg"_s,
        {{L::anglais, {u"Title"_s, u"Caption"_s, {u"alpha"_s}}}, {L::allemand, {u"T"_s, u"L"_s, {u"k"_s}}}}));
    liste.append(photo(u"francais.jpg"_s, {{L::francais, {u"Titre"_s, u"Légende"_s, {u"gamma"_s}}}}));
    const FicheDeLangue dejaFaite = liste[8]->fiche(L::allemand);

    traduireJusquAuBout(liste, L::allemand);

    EXPECT_EQ(coordinateur->total(), 9) << "a photo with nothing to translate is not counted";
    EXPECT_EQ(coordinateur->completed(), 9);
    EXPECT_EQ(coordinateur->remaining(), 0);
    EXPECT_EQ(coordinateur->creditsUsed(), 9);
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 9);
    EXPECT_EQ(compte->credits(), creditsDeDepart - 9);
    EXPECT_EQ(coordinateur->dernierBilan()->reussies, 9);
    EXPECT_FALSE(coordinateur->dernierBilan()->interrompu);
    EXPECT_EQ(raisonDeLaFermeture(), u"terminé"_s);

    EXPECT_EQ(liste[0]->fiche(L::allemand),
        (FicheDeLangue{u"[de] Title 0"_s, u"[de] Caption 0"_s, {u"[de] alpha"_s, u"[de] beta"_s}}));
    EXPECT_EQ(liste[6]->fiche(L::allemand), (FicheDeLangue{u"Mein Titel"_s, u"[de] Caption"_s, {u"[de] alpha"_s}}));
    EXPECT_EQ(liste[7]->fiche(L::allemand), (FicheDeLangue{u"[de] Title"_s, u"[de] Caption"_s, {u"Meer"_s}}));
    EXPECT_EQ(liste[8]->fiche(L::allemand), dejaFaite);
    EXPECT_EQ(liste[9]->fiche(L::allemand), (FicheDeLangue{u"[de] Titre"_s, u"[de] Légende"_s, {u"[de] gamma"_s}}));
    EXPECT_EQ(liste[0]->fiche(L::anglais).titre, u"Title 0"_s) << "the source is left as it was";

    // One request per photo sent, under its own key, asking only for the target's empty fields.
    const QList<QJsonObject> demandes = corps(u"/translations"_s);
    ASSERT_EQ(demandes.size(), 9);
    const QString lot = demandes.first().value(u"idempotencyKey"_s).toString().section(u':', 0, 0);
    for (const QJsonObject& d : demandes) {
        const QString cle = d.value(u"idempotencyKey"_s).toString();
        const QString id = cle.section(u':', 1, 1);
        EXPECT_EQ(cle, TraductionCoordinator::cleDIdempotence(lot, QUuid::fromString(id)));
        EXPECT_EQ(d.value(u"to"_s).toString(), u"de"_s);
        if (id == liste[6]->identifier().toString(QUuid::WithoutBraces).toUpper()) {
            EXPECT_FALSE(d.contains(u"title"_s));
        }
        if (id == liste[9]->identifier().toString(QUuid::WithoutBraces).toUpper()) {
            EXPECT_EQ(d.value(u"from"_s).toString(), u"fr"_s);
        }
    }
    EXPECT_FALSE(LotRetenu::trouver(lot).has_value()) << "the held batch is released";
    EXPECT_FALSE(TravauxEnCours::lotsEnCours().contains(lot));
}

TEST_F(ATranslationRun, isOneUndoStepThatKeepsTheUsersLaterEditsBothWays)
{
    const auto liste = photosEnAnglais(2);
    QUndoStack pile;
    traduireJusquAuBout(liste, L::francais, &pile);
    ASSERT_EQ(pile.count(), 1);
    EXPECT_EQ(pile.undoText(), traduire(u"Traduction"_s));
    const FicheDeLangue traduite = liste[0]->fiche(L::francais);
    ASSERT_EQ(traduite.titre, u"[fr] Title 0"_s);

    // The user edits the caption and adds a keyword after the run.
    FicheDeLangue editee = traduite;
    editee.legende = u"Légende de l'utilisateur"_s;
    editee.motsCles.append(u"ajout"_s);
    liste[0]->enregistrerFiche(editee, L::francais);
    Enregistrement::save(conteneur->mainContext());

    pile.undo();
    EXPECT_EQ(liste[0]->fiche(L::francais), (FicheDeLangue{{}, u"Légende de l'utilisateur"_s, {u"ajout"_s}}));
    EXPECT_TRUE(liste[1]->fiche(L::francais).estVide());
    pile.redo();
    EXPECT_EQ(liste[0]->fiche(L::francais),
        (FicheDeLangue{traduite.titre, editee.legende, {u"ajout"_s, u"[fr] alpha"_s, u"[fr] beta"_s}}));
    EXPECT_EQ(liste[1]->fiche(L::francais),
        (FicheDeLangue{u"[fr] Title 1"_s, u"[fr] Caption 1"_s, {u"[fr] alpha"_s, u"[fr] beta"_s}}));
}

TEST_F(ATranslationRun, isRefusedWhileAnotherRunGoesOnAndWithoutAnAccountAndSendsNothingOverTheLimits)
{
    const auto liste = photosEnAnglais(1);
    TravauxEnCours::compteurDeTravaux() = 1;
    coordinateur->start(liste, L::francais, conteneur, nullptr);
    TravauxEnCours::compteurDeTravaux() = 0;
    EXPECT_EQ(coordinateur->fatalMessage(),
        traduire(
            u"Une analyse ou une traduction est déjà en cours. Attendez qu'elle finisse pour en lancer une autre."_s));
    EXPECT_TRUE(coordinateur->dernierBilan()->interrompu);

    RangementEnMemoire vide;
    PVAccount sansCompte(defaults, vide, [] { return QUrl(standIn->adresse()); });
    const auto seul = std::make_shared<TraductionCoordinator>(reglages, sansCompte, horloge);
    seul->start(liste, L::francais, conteneur, nullptr);
    EXPECT_EQ(seul->fatalMessage(), traduire(u"Connectez-vous à votre compte Pictavo pour lancer une analyse."_s));

    // Every photo over a limit: failures at once, no batch.
    const auto longue = photo(u"longue.jpg"_s, {{L::anglais, {QString(301, u't'), {}, {}}}});
    const auto nombreuse = photo(u"nombreuse.jpg"_s, {{L::anglais, {{}, {}, QStringList(81, u"k"_s)}}});
    coordinateur->start({longue, nombreuse}, L::francais, conteneur, nullptr);
    EXPECT_FALSE(coordinateur->isRunning());
    EXPECT_EQ(coordinateur->failed(), 2);
    EXPECT_EQ(coordinateur->total(), 2);
    EXPECT_EQ(*coordinateur->dernierBilan(), (BilanDeLot{coordinateur->dernierBilan()->id, 0, 2, false}));
    EXPECT_FALSE(coordinateur->fatalMessage().has_value());
    QTest::qWait(20);
    EXPECT_TRUE(requetes().isEmpty()) << "no batch is opened";
}

TEST_F(ATranslationRun, failsARefusedPhotoAtOnceAndTranslatesItOnRetry)
{
    const auto liste = photosEnAnglais(3);
    programmerPanneDesTraductions({{u"status"_s, 503}, {u"error"_s, u"refus"_s}});
    traduireJusquAuBout(liste, L::espagnol);

    EXPECT_EQ(coordinateur->failed(), 1);
    EXPECT_EQ(coordinateur->completed(), 2);
    ASSERT_EQ(coordinateur->failures().size(), 1);
    EXPECT_FALSE(coordinateur->failures().first().debitee);
    EXPECT_EQ(clesEnvoyees().size(), 3) << "a refusal is not retried";
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 2);

    const QUuid echouee = coordinateur->failures().first().photoID;
    oublierLesRequetes();
    coordinateur->relancerLesEchecs(conteneur, conteneur->mainContext(), nullptr);
    attendre([&] { return !coordinateur->isRunning(); });
    EXPECT_EQ(coordinateur->total(), 1);
    EXPECT_EQ(coordinateur->completed(), 1);
    EXPECT_TRUE(coordinateur->failures().isEmpty());
    EXPECT_EQ(clesEnvoyees().size(), 1);
    for (const auto& p : liste)
        EXPECT_FALSE(p->fiche(L::espagnol).titre.isEmpty()) << (p->identifier() == echouee);
}

TEST_F(ATranslationRun, fetchesALostTranslationAgainAfterTheCloseWithoutASecondCharge)
{
    const auto liste = photosEnAnglais(3);
    programmerPanneDesTraductions({{u"dropAfterHandling"_s, true}, {u"times"_s, 4}});
    // The other photos wait, so that the lost one stops the run before they leave.
    traduireJusquAuBout({liste[0]}, L::chinois);

    EXPECT_EQ(coordinateur->fatalMessage(), EssaisDAnalyse::connexionPerduePourLaTraduction());
    EXPECT_GE(horloge.ecoule(), 14s) << "waits of 2, 4 and 8 s";
    const QStringList cles = clesEnvoyees();
    ASSERT_EQ(cles.size(), 5) << "four attempts, then one fetch after the close";
    EXPECT_EQ(QSet<QString>(cles.cbegin(), cles.cend()).size(), 1);
    EXPECT_EQ(liste[0]->fiche(L::chinois).titre, u"[zh] Title 0"_s);
    EXPECT_EQ(soldeAuService(), creditsDeDepart - 1);
    EXPECT_EQ(coordinateur->completed(), 1);
    EXPECT_EQ(coordinateur->creditsUsed(), 1);
    EXPECT_TRUE(coordinateur->enAttente().isEmpty());
    EXPECT_FALSE(LotRetenu::trouver(cles.first().section(u':', 0, 0)).has_value());
}

TEST_F(ATranslationRun, aStopMidRunClosesTheBatchAsCancelledAndCountsThePhotosNotSent)
{
    const auto liste = photosEnAnglais(12);
    programmerPanneDesTraductions({{u"delayMs"_s, 100}, {u"times"_s, 0}});
    qint64 aLArret = -1;
    traduireJusquAuBout(liste, L::allemand, nullptr, [&] {
        if (aLArret < 0 && coordinateur->completed() >= 2) {
            aLArret = coordinateur->completed();
            coordinateur->arret()->lever();
        }
    });

    const qint64 faites = coordinateur->completed();
    EXPECT_GE(faites, 2);
    EXPECT_LE(faites, aLArret + 4) << "only the photos in flight finish after the stop";
    EXPECT_EQ(coordinateur->cancelledCount(), 12 - faites);
    EXPECT_EQ(coordinateur->remaining(), 0);
    EXPECT_TRUE(coordinateur->dernierBilan()->interrompu);
    EXPECT_EQ(raisonDeLaFermeture(), u"annulé"_s);
    EXPECT_EQ(soldeAuService(), creditsDeDepart - faites) << "what was not sent cost nothing";
}
