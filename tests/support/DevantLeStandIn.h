// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Network/SessionURL.h"
#include "support/StandInDuService.h"

#include <gtest/gtest.h>

#include <memory>

// A fixture in front of the local stand-in of the service: one stand-in per test suite, reached
// over TLS with the test authority while the suite runs. `Base` is the fixture it extends.
template <class Base = ::testing::Test>
class DevantLeStandIn : public Base {
protected:
    static inline std::unique_ptr<StandInDuService> standIn;

    static void SetUpTestSuite()
    {
        standIn = std::make_unique<StandInDuService>();
        SessionURL::faireConfianceEnTest(StandInDuService::certificatDeLAutorite());
    }
    static void TearDownTestSuite()
    {
        SessionURL::faireConfianceEnTest({});
        standIn.reset();
    }

    // Fails the test when the stand-in did not start.
    static void exigerLeStandIn() { ASSERT_TRUE(standIn->pret()) << standIn->erreur().toStdString(); }
    // Clears the stand-in's programmed failures and its journal of requests.
    static void viderLeStandIn()
    {
        ASSERT_EQ(standIn->envoyer("DELETE", QStringLiteral("test/failures")).statut, 200);
        ASSERT_EQ(standIn->envoyer("DELETE", QStringLiteral("test/requests")).statut, 200);
    }
};
