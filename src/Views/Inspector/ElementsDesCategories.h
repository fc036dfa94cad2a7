// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

// One entry of a menu built on demand: a choice (the value it writes and its title) or a section
// header (its title alone).
struct ElementDeMenuDiffere {
    enum class Genre : bool { choix, section };
    Genre genre = Genre::choix;
    QString code;
    QString nom;

    [[nodiscard]] static ElementDeMenuDiffere choix(const QString& code, const QString& nom)
    {
        return {Genre::choix, code, nom};
    }
    [[nodiscard]] static ElementDeMenuDiffere section(const QString& titre) { return {Genre::section, {}, titre}; }
    friend bool operator==(const ElementDeMenuDiffere&, const ElementDeMenuDiffere&) = default;
};

// The entries of a category picker: the empty choice `vide` first; then, without
// `sousCategoriesDe`, the 17 first-level topics; with the code of a first-level topic, its
// children; with any other text, every first-level topic as a section followed by its children.
// A non-empty `valeur` that none of these offers comes last, so the current choice is always
// there. Labels in the current interface language, first letter in upper case.
[[nodiscard]] QList<ElementDeMenuDiffere> elementsDesCategories(
    const QString& vide, const std::optional<QString>& sousCategoriesDe, const QString& valeur);
