// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Reglages/AppSettings.h"
#include "Service/PVAccount.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "support/SousLInterface.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

// Settings on a preferences file of their own in a temporary folder, with an account whose
// service address refuses connections (the stand-in's address where a test needs the service),
// the interface in French for the test and the former language back afterwards.
class DesReglagesDeTest : public ::testing::Test {
protected:
    explicit DesReglagesDeTest(QUrl service = QUrl(QStringLiteral("https://127.0.0.1:9"))) : adresse(std::move(service))
    {
    }

    // The preferences file as a new reader sees it: what was really stored.
    [[nodiscard]] UserDefaults relu() const { return UserDefaults(defaults.chemin()); }

    SousLInterface francais{LangueInterface::francais};
    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(QStringLiteral("preferences.json"))};
    AppSettings settings{defaults, {QStringLiteral("fr_FR")}};
    RangementEnMemoire trousseau;
    QUrl adresse;
    PVAccount compte{defaults, trousseau, [this] { return adresse; }};
};
