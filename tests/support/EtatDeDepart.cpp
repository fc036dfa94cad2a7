// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/EtatDeDepart.h"

#include "Models/Langues/LangueInterface.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <utility>

namespace {

class EtatDeDepart : public ::testing::EmptyTestEventListener {
public:
    explicit EtatDeDepart(std::function<void()> enPlus) : langue(langueCourante()), enPlus(std::move(enPlus)) {}

    // gtest has taken this process's share of the tests by now. The tests that run one of theirs again
    // in a child process (to start it fresh) must not pass the share on: the child would run its own
    // share of the filtered tests, most often none.
    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (langueCourante() != langue)
            definirLangueCourante(langue);
        if (enPlus)
            enPlus();
    }

private:
    LangueInterface langue;
    std::function<void()> enPlus;
};

} // namespace

void installerLEtatDeDepartParTest(std::function<void()> enPlus)
{
    // gtest owns its listeners and deletes them at exit.
    ::testing::UnitTest::GetInstance()->listeners().Append(new EtatDeDepart(std::move(enPlus)));
}
