// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/FenetreSurDesFichiers.h"

#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Runs/TravauxEnCours.h"
#include "Sending/EnvoiCoordinator.h"
#include "Views/MainWindow/Suivi/BadgeDesTravaux.h"
#include "Views/MainWindow/Suivi/EcouteDuBadge.h"
#include "platform/Bureau/BadgeDuLanceur.h"

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the number on the launcher's badge, first as a plain sum, then end to end. In the second
// test the coordinators' totals pass through BadgeDesTravaux to BadgeDuLanceur, which sends them
// over a private bus where EcouteDuBadge collects them in `mises`. Updates arrive only while the
// event loop runs, hence the waits.
TEST(LaSommeDuBadge, neCompteQueLesCoordinateursEnMarche)
{
    using P = BadgeDesTravaux::Part;
    struct Cas {
        P analyse, traduction, envoi;
        qint64 somme;
    };
    // A stopped part adds nothing whatever its number: 12 running, 3 stopped and 4 running give
    // 16.
    for (const Cas& c : QList<Cas>{{{true, 12}, {true, 3}, {false, 0}, 15}, {{true, 12}, {false, 3}, {true, 4}, 16},
             {{false, 12}, {false, 3}, {false, 4}, 0}, {{false, 0}, {false, 0}, {true, 7}, 7}})
        EXPECT_EQ(BadgeDesTravaux::somme(c.analyse, c.traduction, c.envoi), c.somme);
}

struct UnBadgeSurUnBusPrive : FenetreSurDesFichiers {
    void SetUp() override
    {
        FenetreSurDesFichiers::SetUp();
        QGuiApplication::setDesktopFileName(u"com.pictavo.Pictavo"_s);
    }
    void TearDown() override
    {
        // The name is global to the application and would otherwise carry over to later tests.
        QGuiApplication::setDesktopFileName({});
        FenetreSurDesFichiers::TearDown();
    }
};

TEST_F(UnBadgeSurUnBusPrive, montreLaSommeDesTravauxPuisPlusRien)
{
    // Declared before the sender and the badge so that it is destroyed after them: its destructor
    // ends the bus they use.
    EcouteDuBadge ecoute;
    ASSERT_TRUE(ecoute.pret);
    ajouter(u"a.jpg"_s);
    ouvrir();
    montrer();
    BadgeDuLanceur lanceur(ecoute.connexion());
    BadgeDesTravaux badge(etat(), [&lanceur](qint64 n) { lanceur.afficher(n); });
    const int travaux = TravauxEnCours::compteurDeTravaux();

    auto& analyse = *etat().analysis();
    auto& traduction = *etat().traduction();
    analyse.setTotal(12);
    analyse.setIsRunning(true);
    traduction.setTotal(3);
    traduction.setIsRunning(true);
    // The loop has not run between the setters above, so both starts are expected in a single
    // update of 15, not 12 and then 15.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ecoute.mises.isEmpty(); }, 60000));
    EXPECT_EQ(ecoute.mises.last().value(u"count"_s).toLongLong(), 15);
    EXPECT_TRUE(ecoute.mises.last().value(u"count-visible"_s).toBool());

    analyse.setIsRunning(false);
    traduction.setIsRunning(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ecoute.mises.last().value(u"count-visible"_s).toBool(); }, 60000));
    // Leaves time for a surplus update to arrive before they are counted.
    QTest::qWait(200);
    EXPECT_EQ(ecoute.mises.size(), 2) << "15 once, then no badge";
    EXPECT_EQ(TravauxEnCours::compteurDeTravaux(), travaux);
}

} // namespace
