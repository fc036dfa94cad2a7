// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Threads/Horloge.h"

#include "support/HorlogeFactice.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(AFakeClock, ringsDueAlarmsInOrderOfTimeAndThenOfSettingWithTheClockAtEachAlarmsTime)
{
    HorlogeFactice horloge;
    QList<std::pair<QString, Horloge::Duree>> sonneries;
    const auto noter = [&](const char* nom) {
        return [&, nom] { sonneries.push_back({QString::fromUtf8(nom), horloge.ecoule()}); };
    };
    Alarme tard = horloge.programmer(3s, noter("tard"));
    Alarme premiere = horloge.programmer(1s, noter("première"));
    Alarme ex = horloge.programmer(1s, noter("ex aequo"));
    // A wake-up that sets another alarm within the same advance: it rings in its turn.
    Alarme enChaine;
    Alarme relance = horloge.programmer(2s, [&] {
        sonneries.push_back({QStringLiteral("relance"), horloge.ecoule()});
        enChaine = horloge.programmer(500ms, noter("en chaîne"));
    });
    Alarme jamais = horloge.programmer(10s, noter("jamais"));

    horloge.avancer(999ms);
    EXPECT_TRUE(sonneries.isEmpty());
    horloge.avancer(2001ms);
    const QList<std::pair<QString, Horloge::Duree>> attendues{{QStringLiteral("première"), 1s},
        {QStringLiteral("ex aequo"), 1s}, {QStringLiteral("relance"), 2s}, {QStringLiteral("en chaîne"), 2500ms},
        {QStringLiteral("tard"), 3s}};
    EXPECT_EQ(sonneries, attendues);
    EXPECT_EQ(horloge.ecoule(), 3s);
    EXPECT_EQ(horloge.alarmesArmees(), 1);
    EXPECT_FALSE(premiere.estArmee());
    EXPECT_TRUE(jamais.estArmee());
}

TEST(AnAlarm, isDisarmedWhenReplacedDroppedOrDisarmedSoThatADebounceRingsOnlyForTheLastChange)
{
    HorlogeFactice horloge;
    int envois = 0;
    Alarme rebond;
    for (int frappe = 0; frappe < 3; ++frappe) {
        rebond = horloge.programmer(1500ms, [&] { ++envois; });
        horloge.avancer(1s);
    }
    EXPECT_EQ(envois, 0);
    horloge.avancer(500ms);
    EXPECT_EQ(envois, 1);

    int autres = 0;
    {
        Alarme abandonnee = horloge.programmer(1s, [&] { ++autres; });
    }
    Alarme desarmee = horloge.programmer(1s, [&] { ++autres; });
    desarmee.desarmer();
    EXPECT_EQ(horloge.alarmesArmees(), 0);
    horloge.avancer(5s);
    EXPECT_EQ(autres, 0);
}

TEST(TheSystemClock, ringsOnTheMainThreadAfterTheDelayAndNeverForADroppedAlarm)
{
    Horloge& horloge = Horloge::systeme();
    const Horloge::Instant debut = horloge.maintenant();
    QThread* fil = nullptr;
    Horloge::Instant sonnerie{};
    bool abandonneeASonne = false;
    Alarme alarme = horloge.programmer(30ms, [&] {
        fil = QThread::currentThread();
        sonnerie = horloge.maintenant();
    });
    horloge.programmer(0ms, [&] { abandonneeASonne = true; }); // dropped at once

    ASSERT_TRUE(QTest::qWaitFor([&] { return fil != nullptr; }, 60000));
    EXPECT_EQ(fil, QCoreApplication::instance()->thread());
    EXPECT_GE(sonnerie - debut, 30ms);
    EXPECT_FALSE(abandonneeASonne);
    EXPECT_FALSE(alarme.estArmee());
}
