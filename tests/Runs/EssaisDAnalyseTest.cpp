// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/EssaisDAnalyse.h"

#include "Models/Langues/LangueInterface.h"
#include "Service/PVError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = EssaisDAnalyse::Kind;

namespace {

// Plays failed analysis requests through EssaisDAnalyse with no network and no clock. Each error
// goes to apresLEchec(), which either ends the job or asks for a wait; after the wait,
// apresLAttente() can still end it if the run was cancelled or stopped. The tests look at the
// waits asked for, the way the job ends and the message it carries.
PVError http(int statut, const QString& code)
{
    return PVError::http(statut, code, u"refus %1"_s.arg(statut));
}

// Plays failed attempts through the loop, each followed by its wait, until one ends the job.
EssaisDAnalyse::Decision jouer(const QList<PVError>& erreurs, QList<qint64>& attentes)
{
    // One object follows one photo's job and remembers its earlier failures, so it must not be
    // shared between cases.
    EssaisDAnalyse essais;
    for (const PVError& erreur : erreurs) {
        const EssaisDAnalyse::Decision decision = essais.apresLEchec(erreur);
        if (!decision.reessayer)
            return decision;
        attentes.append(decision.attente.count());
        // Neither cancelled nor stopped, so the next error in the list is played.
        if (const auto fin = essais.apresLAttente(false, false))
            return *fin;
    }
    // Reached when the errors run out while a retry is still wanted; the last error of a case must
    // therefore be one that ends the job.
    ADD_FAILURE() << "the attempts did not end the job";
    return {};
}

} // namespace

TEST(AnAnalysisRequestLoop, retriesWhatMayPassAfterTwoFourAndEightSecondsAndEndsEachCaseAsItShould)
{
    const PVError transport = PVError::transport(u"réseau coupé"_s);
    // The status alone does not decide: 503 with "refus" ends at once, while 400 with "surcharge"
    // is retried. Likewise "analyse_en_cours" ends at once with 409 but is retried with 503. Four
    // failures give three waits, 2, 4 and 8, and the fourth ends the job.
    const struct {
        const char* cas;
        QList<PVError> erreurs;
        QList<qint64> attentes;
        Kind kind;
        bool fatal;
    } cas[] = {
        {"500 four times", {http(500, u"erreur"_s), http(500, u"erreur"_s), http(500, u"erreur"_s), http(500, u"x"_s)},
            {2, 4, 8}, Kind::failure, false},
        {"transport four times", {transport, transport, transport, transport}, {2, 4, 8}, Kind::perdue, true},
        {"refusal even with 503", {http(503, u"refus"_s)}, {}, Kind::failure, false},
        {"analysis under way with 409", {http(409, u"analyse_en_cours"_s)}, {}, Kind::perdue, false},
        {"analysis under way with 503 to the end",
            {http(503, u"analyse_en_cours"_s), http(503, u"analyse_en_cours"_s), http(503, u"analyse_en_cours"_s),
                http(503, u"analyse_en_cours"_s)},
            {2, 4, 8}, Kind::perdue, false},
        // The third attempt may have been charged: the photo stays in flight.
        {"analysis under way, then 500",
            {http(500, u"erreur"_s), http(500, u"erreur"_s), http(503, u"analyse_en_cours"_s), http(500, u"erreur"_s)},
            {2, 4, 8}, Kind::perdue, false},
        {"overload with 400 is retried", {http(400, u"surcharge"_s), http(400, u"requete_invalide"_s)}, {2},
            Kind::failure, false},
        {"429 then another status", {http(429, u"trop"_s), http(404, u"introuvable"_s)}, {2}, Kind::failure, false},
        {"signed out", {http(401, u"jeton_invalide"_s)}, {}, Kind::fatal, false},
        {"a reply without fields", {PVError::badResponse()}, {}, Kind::failure, false},
    };
    for (const auto& c : cas) {
        QList<qint64> attentes;
        const EssaisDAnalyse::Decision fin = jouer(c.erreurs, attentes);
        EXPECT_EQ(attentes, c.attentes) << c.cas;
        EXPECT_EQ(fin.kind, c.kind) << c.cas;
        // This is about the message that stops the run, not about Kind::fatal: the signed-out case
        // has that kind but carries no such message.
        EXPECT_EQ(fin.fatal.has_value(), c.fatal) << c.cas;
        if (c.fatal) {
            EXPECT_EQ(*fin.fatal, EssaisDAnalyse::connexionPerdue()) << c.cas;
        }
        if (c.kind == Kind::failure) {
            EXPECT_EQ(fin.message, c.erreurs.last().errorDescription()) << c.cas;
        }
    }
}

TEST(AnAnalysisRequestLoop, aCancelledRequestStaysInFlightWithTheLastRetriedMessage)
{
    EssaisDAnalyse premier;
    // With no earlier failure to quote, the message falls back to the general one.
    const auto d = premier.apresLEchec(PVError::cancelled());
    EXPECT_EQ(d.kind, Kind::perdue);
    EXPECT_EQ(d.message, traduire(u"échec inconnu"_s));
    EXPECT_FALSE(d.fatal);

    EssaisDAnalyse second;
    const PVError surcharge = http(503, u"surcharge"_s);
    ASSERT_TRUE(second.apresLEchec(surcharge).reessayer);
    ASSERT_FALSE(second.apresLAttente(false, false));
    // The cancellation brings no text of its own, so the overload that was retried before it is
    // quoted.
    EXPECT_EQ(second.apresLEchec(PVError::cancelled()).message, surcharge.errorDescription());
}

TEST(AnAnalysisRequestLoop, aStopBetweenRetriesKeepsInFlightOnlyWhatMayHaveBeenCharged)
{
    // After a transport error the service may have charged without the answer arriving, so the
    // photo stays in flight; a 503 is an answer, so the photo can simply be put back.
    const struct {
        const char* cas;
        PVError erreur;
        bool annule;
        Kind kind;
    } cas[] = {
        {"cancelled after a transport error", PVError::transport(u"x"_s), true, Kind::perdue},
        {"cancelled after a 503", http(503, u"erreur"_s), true, Kind::cancelled},
        {"stopped after a transport error", PVError::transport(u"x"_s), false, Kind::perdue},
        {"stopped after a 503", http(503, u"erreur"_s), false, Kind::cancelled},
    };
    for (const auto& c : cas) {
        EssaisDAnalyse essais;
        ASSERT_TRUE(essais.apresLEchec(c.erreur).reessayer) << c.cas;
        // One of the two arguments is true in each case: the first for a cancelled run, the second
        // for a stopped one.
        const auto fin = essais.apresLAttente(c.annule, !c.annule);
        ASSERT_TRUE(fin.has_value()) << c.cas;
        EXPECT_EQ(fin->kind, c.kind) << c.cas;
        EXPECT_FALSE(fin->fatal) << c.cas;
    }
}
