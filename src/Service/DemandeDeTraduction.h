// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Vocabulaires/MetadataLanguage.h"

#include <QString>
#include <QStringList>

#include <optional>

// What one photo's translation asks for; the translation run fills it.
struct DemandeDeTraduction {
    MetadataLanguage de = MetadataLanguage::anglais;
    MetadataLanguage vers = MetadataLanguage::francais;
    std::optional<QString> titre;
    std::optional<QString> legende;
    std::optional<QStringList> motsCles;

    friend bool operator==(const DemandeDeTraduction&, const DemandeDeTraduction&) = default;
};
