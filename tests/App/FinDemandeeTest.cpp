// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does when the desktop session or a signal ends it, step by step, without a
// window: the edit ends before the save, the question only when the save failed and the session
// lets the program ask, and the answer decides whether the logout goes on.
#include "App/FinDemandee.h"

#include <gtest/gtest.h>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace {

// The steps, recorded: each save's outcome comes from `echecs` (photos still in memory, or none
// when that save works); the answers to the question from `reponses`.
struct EtapesEcrites {
    QStringList faites;
    std::deque<std::optional<qsizetype>> echecs;
    std::deque<ChoixSansEnregistrer> reponses;
    QStringList journal;
    bool interaction = true;
    int demandesDInteraction = 0;

    FinDemandee::Etapes etapes()
    {
        FinDemandee::Etapes e;
        e.terminerLaSaisie = [this] { faites << u"saisie"_s; };
        e.enregistrer = [this]() -> std::optional<qsizetype> {
            faites << u"enregistrer"_s;
            if (echecs.empty())
                return std::nullopt;
            const std::optional<qsizetype> resultat = echecs.front();
            echecs.pop_front();
            return resultat;
        };
        e.demander = [this](qsizetype photos) {
            faites << u"demander %1"_s.arg(photos);
            const ChoixSansEnregistrer choix = reponses.front();
            reponses.pop_front();
            return choix;
        };
        e.journaliser = [this](const QString& ligne) { journal << ligne; };
        return e;
    }
    std::function<bool()> permission()
    {
        return [this] {
            ++demandesDInteraction;
            return interaction;
        };
    }
};

struct CasDeSession {
    const char* nom;
    std::deque<std::optional<qsizetype>> echecs;
    bool interaction;
    std::deque<ChoixSansEnregistrer> reponses;
    FinDemandee::Suite suite;
    QStringList faites;
    bool journalise;
};

} // namespace

TEST(AnEndAskedByTheSession, savesAndAsksOnlyWhenTheSaveFailedAndTheSessionLetsItAsk)
{
    using enum ChoixSansEnregistrer;
    using FinDemandee::Suite;
    const CasDeSession cas[] = {
        {"saved", {}, true, {}, Suite::laisserFinir, {u"saisie"_s, u"enregistrer"_s}, false},
        {"failed, may ask, stays", {500}, true, {rester}, Suite::annuler,
            {u"saisie"_s, u"enregistrer"_s, u"demander 500"_s}, false},
        {"failed, may ask, loses", {500}, true, {perdre}, Suite::laisserFinir,
            {u"saisie"_s, u"enregistrer"_s, u"demander 500"_s}, true},
        {"failed, tries again twice, then saved", {500, 500}, true, {reessayer, reessayer}, Suite::laisserFinir,
            {u"saisie"_s, u"enregistrer"_s, u"demander 500"_s, u"enregistrer"_s, u"demander 500"_s, u"enregistrer"_s},
            false},
        {"failed, tries again, then stays", {3, 3}, true, {reessayer, rester}, Suite::annuler,
            {u"saisie"_s, u"enregistrer"_s, u"demander 3"_s, u"enregistrer"_s, u"demander 3"_s}, false},
        {"failed, may not ask", {500}, false, {}, Suite::laisserFinir, {u"saisie"_s, u"enregistrer"_s}, true},
    };
    for (const CasDeSession& c : cas) {
        SCOPED_TRACE(c.nom);
        EtapesEcrites e;
        e.echecs = c.echecs;
        e.reponses = c.reponses;
        e.interaction = c.interaction;
        EXPECT_EQ(FinDemandee::pourLaSession(e.etapes(), e.permission()), c.suite);
        EXPECT_EQ(e.faites, c.faites);
        EXPECT_EQ(!e.journal.isEmpty(), c.journalise) << e.journal.join(u'\n').toStdString();
        // The session manager is asked for leave to interact only when there is something to ask.
        EXPECT_EQ(e.demandesDInteraction, c.echecs.empty() ? 0 : 1);
    }
}

// Without a window to ask from, a failed save lets the session end, logged.
TEST(AnEndAskedByTheSession, withoutAWindowLetsTheSessionEndAndLogsTheLoss)
{
    EtapesEcrites e;
    e.echecs = {12};
    FinDemandee::Etapes etapes = e.etapes();
    etapes.demander = nullptr;
    EXPECT_EQ(FinDemandee::pourLaSession(etapes, e.permission()), FinDemandee::Suite::laisserFinir);
    ASSERT_EQ(e.journal.size(), 1);
    EXPECT_TRUE(e.journal.front().contains(u"12"_s)) << e.journal.front().toStdString();
}

// A signal: the edit ends, one save, never a question; status 0 once saved, else non-zero and logged
// with the signal's name and the number of photos lost.
TEST(AnEndAskedByASignal, endsTheEditSavesOnceAndTellsTheOutcomeByItsStatus)
{
    struct Cas {
        std::deque<std::optional<qsizetype>> echecs;
        int statut;
    };
    for (const Cas& c : {Cas{{}, 0}, Cas{{500, 500}, FinDemandee::statutSansEnregistrement}}) {
        EtapesEcrites e;
        e.echecs = c.echecs;
        EXPECT_EQ(FinDemandee::pourUnSignal(e.etapes(), u"SIGTERM"_s), c.statut);
        EXPECT_EQ(e.faites, (QStringList{u"saisie"_s, u"enregistrer"_s}));
        if (c.statut == 0) {
            EXPECT_TRUE(e.journal.isEmpty());
            continue;
        }
        EXPECT_NE(c.statut, 0);
        ASSERT_EQ(e.journal.size(), 1);
        EXPECT_TRUE(e.journal.front().contains(u"SIGTERM"_s) && e.journal.front().contains(u"500"_s))
            << e.journal.front().toStdString();
    }
}
