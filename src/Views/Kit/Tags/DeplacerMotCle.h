// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Views/Kit/Base/Liaison.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The drop target of one keyword chip: while a chip is dragged over the others, each chip entered
// moves the dragged keyword to its place in the list, so the order changes live and the drop only
// ends the drag. Moving forward puts the keyword just after the chip entered, moving backward just
// before it. Keywords compare exactly; with duplicates the first occurrence of each counts.
class DeplacerMotCle {
public:
    // `cible`: the keyword of the chip; `tags`: the editor's list; `enDeplacement`: the keyword
    // being dragged, none when no chip is; `finir`: ends the drag (reports the move).
    DeplacerMotCle(QString cible, Liaison<QStringList> tags, Liaison<std::optional<QString>> enDeplacement,
        std::function<void()> finir);

    // The list with `glisse` moved to the place of `cible`; none when nothing moves (one of them
    // missing, or the same keyword).
    [[nodiscard]] static std::optional<QStringList> deplacer(
        const QStringList& tags, const QString& glisse, const QString& cible);

    // The pointer carrying a drag entered the chip: one reordering step.
    void entrer() const;
    // A drop on the chip: the drag ends (the dropped content is not read). Always accepted.
    bool deposer() const;

    [[nodiscard]] const QString& motCible() const;

private:
    QString cible;
    Liaison<QStringList> tags;
    Liaison<std::optional<QString>> enDeplacement;
    std::function<void()> finir;
};
