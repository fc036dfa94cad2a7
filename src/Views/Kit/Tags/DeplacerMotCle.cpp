// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/DeplacerMotCle.h"

// Reorders a keyword list live while a chip is dragged over the others. Entering a chip reads the
// dragged keyword and the current list through the bindings, and writes the list back only when
// deplacer returns a new order. Dropping leaves the list alone.
DeplacerMotCle::DeplacerMotCle(QString cible, Liaison<QStringList> tags, Liaison<std::optional<QString>> enDeplacement,
    std::function<void()> finir)
    : cible(std::move(cible)), tags(std::move(tags)), enDeplacement(std::move(enDeplacement)), finir(std::move(finir))
{
}

std::optional<QStringList> DeplacerMotCle::deplacer(
    const QStringList& tags, const QString& glisse, const QString& cible)
{
    if (glisse == cible)
        return std::nullopt;
    const qsizetype i = tags.indexOf(glisse);
    const qsizetype j = tags.indexOf(cible);
    if (i < 0 || j < 0)
        return std::nullopt;
    // Taken out at i and put in at j: after the target when moving forward, before it when
    // moving backward.
    QStringList resultat = tags;
    // In [a, b, c, d], dragging a onto c is move(0, 2) and gives [b, c, a, d]; dragging d onto b
    // is move(3, 1) and gives [a, d, b, c].
    resultat.move(i, j);
    return resultat;
}

void DeplacerMotCle::entrer() const
{
    const std::optional<QString> glisse = enDeplacement.lire();
    if (!glisse)
        return;
    if (auto nouvelle = deplacer(tags.lire(), *glisse, cible))
        tags.ecrire(*nouvelle);
}

bool DeplacerMotCle::deposer() const
{
    // Cleared before finir runs, so that callback already finds no keyword being dragged.
    enDeplacement.ecrire(std::nullopt);
    if (finir)
        finir();
    return true;
}

const QString& DeplacerMotCle::motCible() const
{
    return cible;
}
