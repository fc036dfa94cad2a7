// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <vector>

// A reorder told as a move: the rows `depuis` of a list (increasing) leave it and land together, in
// their order, before the row `vers` of the same list (its size: at the end). The rows outside
// premiere()..derniere() keep their places.
struct DeplacementDeLignes {
    QList<qsizetype> depuis;
    qsizetype vers = 0;

    // The move of dropping the photos `deplaces` on the photo `cible` of `ordre` (before it, or
    // after it when `apres`): every row of `ordre` that holds a dragged photo moves. None when
    // nothing changes: no dragged photo is in the order, the target is one of them or is not in the
    // order, or the rows are already where they would land.
    [[nodiscard]] static std::optional<DeplacementDeLignes> de(
        const QList<QUuid>& ordre, const QList<QUuid>& deplaces, const QUuid& cible, bool apres);

    // The first and the last row whose content changes.
    [[nodiscard]] qsizetype premiere() const { return std::min(depuis.first(), vers); }
    [[nodiscard]] qsizetype derniere() const { return std::max(depuis.last(), vers - 1); }

    // `liste` after the move; only the rows between premiere() and derniere() are walked.
    template <class T>
    [[nodiscard]] QList<T> appliquer(const QList<T>& liste) const
    {
        QList<T> resultat;
        appliquer(liste, resultat);
        return resultat;
    }

    // The same made in `resultat` (not `liste` itself), emptied first: a list held by no one else
    // keeps its room.
    template <class T>
    void appliquer(const QList<T>& liste, QList<T>& resultat) const
    {
        const qsizetype debut = premiere();
        const qsizetype fin = derniere() + 1;
        resultat.clear();
        resultat.reserve(liste.size());
        resultat.append(liste.cbegin(), liste.cbegin() + debut);
        qsizetype suivant = 0; // the next moved row not yet placed
        const auto placerLesDeplaces = [&] {
            for (const qsizetype ligne : depuis)
                resultat.append(liste[ligne]);
        };
        for (qsizetype i = debut; i < fin; ++i) {
            if (i == vers)
                placerLesDeplaces();
            if (suivant < depuis.size() && depuis[suivant] == i)
                ++suivant;
            else
                resultat.append(liste[i]);
        }
        if (vers >= fin)
            placerLesDeplaces();
        resultat.append(liste.cbegin() + fin, liste.cend());
    }

    // The same move made on `liste` itself: only the rows between premiere() and derniere() move,
    // and a list held by no one else is not copied.
    template <class T>
    void appliquerSurPlace(QList<T>& liste) const
    {
        const qsizetype debut = premiere();
        const qsizetype fin = derniere() + 1;
        T* lignes = liste.data();
        std::vector<T> deplaces;
        deplaces.reserve(std::size_t(depuis.size()));
        for (const qsizetype ligne : depuis)
            deplaces.push_back(std::move(lignes[ligne]));
        // The rows kept before `vers` close up towards the start, those after it towards the end;
        // the moved ones fill the gap between.
        qsizetype avant = debut;
        qsizetype k = 0;
        for (qsizetype i = debut; i < vers; ++i) {
            if (k < depuis.size() && depuis[k] == i) {
                ++k;
                continue;
            }
            if (avant != i)
                lignes[avant] = std::move(lignes[i]);
            ++avant;
        }
        qsizetype apres = fin - 1;
        k = depuis.size() - 1;
        for (qsizetype i = fin - 1; i >= vers; --i) {
            if (k >= 0 && depuis[k] == i) {
                --k;
                continue;
            }
            if (apres != i)
                lignes[apres] = std::move(lignes[i]);
            --apres;
        }
        std::move(deplaces.begin(), deplaces.end(), lignes + avant);
    }
};
