// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The scenes the writer describes, with their texts in each language of Redacteur::langues().
namespace Redacteur {

struct TextesDeScene {
    QString titre;
    QString legende;
    QStringList motsCles;
    QString pays;
};

struct Scene {
    QString categorie;
    QString categorie2;
    QString personnes;
    bool visages;
    QString lieu;
    QString region;
    QString codePays;
    std::array<TextesDeScene, 5> textes;
};

[[nodiscard]] const std::array<Scene, 3>& scenes();

} // namespace Redacteur
