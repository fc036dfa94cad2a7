// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProcessusDePair.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A server that opens its port only after `secondes`, as a Python server does on a busy machine.
QStringList serveurLent(int secondes, int port)
{
    return {u"-c"_s, u"sleep %1; exec python3 -m http.server --bind 127.0.0.1 %2"_s.arg(secondes).arg(port)};
}

} // namespace

TEST(APeerProcess, isWaitedForLongerThanAnUnloadedMachineTakes)
{
    // The servers once had 15 s to open their port, which a loaded machine missed.
    ProcessusDePair pair;
    const QString echec = pair.demarrer(
        u"sh"_s, [](int port) { return serveurLent(17, port); }, 120s);
    EXPECT_TRUE(echec.isEmpty()) << echec.toStdString();
    EXPECT_GT(pair.port(), 0);
}

TEST(APeerProcess, thatNeverListensFailsWithinItsWaitAndSaysWhatItPrinted)
{
    struct Cas {
        const char* nom;
        QStringList arguments;
        QString attendu;
    };
    // Python keeps what it prints in a buffer when it writes to a pipe, unless told otherwise.
    const QList<Cas> cas{
        {"still running", {u"-c"_s, u"import time; print('listening soon'); time.sleep(600)"_s},
            u"did not take connections on port"_s},
        {"ended", {u"-c"_s, u"import sys; print('bad option', file=sys.stderr); sys.exit(3)"_s},
            u"ended (exit code 3)"_s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ProcessusDePair pair;
        const QString echec = pair.demarrer(
            u"python3"_s, [&](int) { return c.arguments; }, 5s);
        EXPECT_TRUE(echec.contains(c.attendu)) << echec.toStdString();
        EXPECT_TRUE(echec.contains(u"listening soon"_s) || echec.contains(u"bad option"_s)) << echec.toStdString();
        EXPECT_EQ(pair.port(), 0);
    }
}
