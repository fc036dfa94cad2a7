// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Service/Avertissement.h"
#include "Service/CreditPack.h"

#include <QList>

// The public offer of the service: its packs, its facts and its notices.
struct Offre {
    QList<CreditPack> packs;
    qint64 welcomeCredits = 0; // credits offered to a new account
    bool googleLogin = false;
    bool appleLogin = false;
    QList<MetadataLanguage> langues; // the metadata languages the service writes
    QList<Avertissement> avertissements;

    // Packs and notices that do not read are left out; everything else takes its default.
    [[nodiscard]] static Offre depuisJSON(const QJsonObject& objet);
};
