// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/GroupeBorne.h"
#include "platform/Threads/Sommeil.h"
#include "platform/Threads/TachePrincipale.h"

#include "support/FinDeTache.h"
#include "support/HorlogeFactice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Children that sleep on a fake clock and note when they start and end.
struct AGroup : ::testing::Test {
    HorlogeFactice horloge;
    std::map<int, Horloge::Duree> debuts, fins;
    int actifs = 0, auPlus = 0;
    // Shared by every child's capture: expires once no child frame is left.
    std::shared_ptr<int> temoin = std::make_shared<int>(0);

    GroupeBorne<int>::Enfant enfant(int i, Horloge::Duree duree)
    {
        return [this, i, duree, temoin = temoin](std::stop_token jeton) -> QCoro::Task<int> {
            debuts[i] = horloge.ecoule();
            auPlus = std::max(auPlus, ++actifs);
            try {
                co_await dormir(duree, jeton, horloge);
            } catch (const TacheAnnulee&) {
                --actifs;
                throw;
            }
            --actifs;
            fins[i] = horloge.ecoule();
            co_return i;
        };
    }

    // Takes results until there are none, cancelling the group after `avantAnnulation` of them.
    static QCoro::Task<QList<int>> vider(GroupeBorne<int>& groupe, int avantAnnulation = -1)
    {
        QList<int> resultats;
        while (const std::optional<int> r = co_await groupe.suivant()) {
            resultats.push_back(*r);
            if (resultats.size() == avantAnnulation)
                groupe.annuler();
        }
        co_return resultats;
    }
};

} // namespace

TEST_F(AGroup, keepsItsWidthRunningAndGivesResultsInTheOrderChildrenFinish)
{
    for (const auto& [largeur, graine] : {std::pair{1, 1u}, {3, 2u}, {4, 3u}, {8, 4u}, {50, 5u}}) {
        SCOPED_TRACE(largeur);
        debuts.clear(), fins.clear(), auPlus = 0;
        constexpr int nombre = 40;
        std::mt19937 aleas(graine);
        std::uniform_int_distribution<int> millisecondes(1, 10000);
        GroupeBorne<int> groupe(largeur);
        for (int i = 0; i < nombre; ++i)
            groupe.ajouter(enfant(i, Horloge::Duree(millisecondes(aleas))));
        EXPECT_EQ(groupe.enCours(), std::min(largeur, nombre));
        auto resultats = vider(groupe);
        horloge.avancer(24h);
        const QList<int> ordre = finDe(resultats);

        ASSERT_EQ(ordre.size(), nombre);
        EXPECT_EQ(auPlus, std::min(largeur, nombre));
        for (qsizetype k = 1; k < ordre.size(); ++k)
            EXPECT_LE(fins[ordre[k - 1]], fins[ordre[k]]) << "result " << k;
        // Children start in the order they were added, each as soon as a slot is free.
        std::set<Horloge::Duree> instantsDeFin;
        for (const auto& [i, fin] : fins)
            instantsDeFin.insert(fin);
        for (int i = 1; i < nombre; ++i) {
            EXPECT_LE(debuts[i - 1], debuts[i]) << "child " << i;
            if (i >= largeur)
                EXPECT_TRUE(instantsDeFin.contains(debuts[i])) << "child " << i;
            else
                EXPECT_EQ(debuts[i], debuts[0]) << "child " << i;
        }
        EXPECT_EQ(groupe.enCours(), 0);
    }
}

TEST_F(AGroup, cancelledInTheMiddleStartsNoFurtherChildAndItsRunningChildrenEndAtTheirNextAwait)
{
    enum class Arret { parLeGroupe, parLeParent };
    for (const Arret arret : {Arret::parLeGroupe, Arret::parLeParent}) {
        SCOPED_TRACE(int(arret));
        debuts.clear(), fins.clear();
        std::stop_source parent;
        GroupeBorne<int> groupe(3, parent.get_token());
        for (int i = 0; i < 10; ++i)
            groupe.ajouter(enfant(i, Horloge::Duree(1000 * (i + 1))));
        auto resultats = vider(groupe, arret == Arret::parLeGroupe ? 2 : -1);
        if (arret == Arret::parLeParent) {
            horloge.avancer(2s); // two children done, two more started
            std::thread([&] { parent.request_stop(); }).join();
        } else {
            horloge.avancer(24h);
        }
        const QList<int> ordre = finDe(resultats);

        EXPECT_EQ(ordre, (QList<int>{0, 1}));
        EXPECT_EQ(debuts.size(), 5u); // the first three, and one for each finished child
        EXPECT_EQ(actifs, 0);
        EXPECT_EQ(groupe.enCours(), 0);
        EXPECT_EQ(groupe.enAttente(), 0);
        EXPECT_EQ(horloge.alarmesArmees(), 0);

        groupe.ajouter(enfant(99, 1s)); // too late: it never runs
        EXPECT_FALSE(debuts.contains(99));
    }
}

TEST_F(AGroup, thatIsDroppedCancelsItsChildrenWhichEndWithoutLeavingAnythingBehind)
{
    std::weak_ptr<int> faible = temoin;
    {
        GroupeBorne<int> groupe(2);
        for (int i = 0; i < 6; ++i)
            groupe.ajouter(enfant(i, 1h));
        temoin.reset();
    }
    EXPECT_EQ(debuts.size(), 2u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return faible.expired(); }, 60000));
    EXPECT_EQ(actifs, 0);
    EXPECT_EQ(horloge.alarmesArmees(), 0);
}

TEST_F(AGroup, throwsAChildsErrorWhereItsResultWouldComeAndGoesOnWithTheOthers)
{
    GroupeBorne<int> groupe(2);
    groupe.ajouter(enfant(0, 3s));
    groupe.ajouter([this](std::stop_token jeton) -> QCoro::Task<int> {
        co_await dormir(1s, jeton, horloge);
        throw std::runtime_error("réseau perdu");
    });
    groupe.ajouter(enfant(2, 1s));
    TachePrincipale<QStringList> tache([&](std::stop_token) -> QCoro::Task<QStringList> {
        QStringList issues;
        for (;;) {
            try {
                const std::optional<int> r = co_await groupe.suivant();
                if (!r)
                    break;
                issues.push_back(QString::number(*r));
            } catch (const std::runtime_error& e) {
                issues.push_back(QString::fromUtf8(e.what()));
            }
        }
        co_return issues;
    });
    horloge.avancer(1min);
    EXPECT_EQ(finDe(tache), (QStringList{QStringLiteral("réseau perdu"), QStringLiteral("2"), QStringLiteral("0")}));
}

TEST_F(AGroup, runsTensOfThousandsOfChildrenThatEndWithoutSuspendingWithoutDeepeningTheStack)
{
    constexpr int nombre = 50000;
    GroupeBorne<int> groupe(4);
    for (int i = 0; i < nombre; ++i)
        groupe.ajouter([i](std::stop_token) -> QCoro::Task<int> { co_return i; });
    const QList<int> ordre = finDe(vider(groupe));
    ASSERT_EQ(ordre.size(), nombre);
    EXPECT_TRUE(std::is_sorted(ordre.begin(), ordre.end()));
}
