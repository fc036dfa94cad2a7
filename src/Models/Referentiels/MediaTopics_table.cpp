// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Referentiels/MediaTopics.h"

#include <array>
#include <cstddef>

// The topic table is assembled at compile time from one data file of codes and one file per
// language. Every language file repeats the code on each line; the build fails when a file does
// not list the same codes in the same order, so a misplaced line cannot shift a column.

namespace {

struct Position {
    QStringView code;
    QStringView parent;
};

struct Textes {
    QStringView code;
    QStringView libelle;
    QStringView definition;
};

constexpr Position positions[] = {
#include "Models/Referentiels/MediaTopicsData/codes.inc"
};

constexpr Textes anglais[] = {
#include "Models/Referentiels/MediaTopicsData/en.inc"
};

constexpr Textes francais[] = {
#include "Models/Referentiels/MediaTopicsData/fr.inc"
};

constexpr Textes allemand[] = {
#include "Models/Referentiels/MediaTopicsData/de.inc"
};

constexpr Textes espagnol[] = {
#include "Models/Referentiels/MediaTopicsData/es.inc"
};

constexpr Textes chinois[] = {
#include "Models/Referentiels/MediaTopicsData/zh.inc"
};

constexpr std::size_t N = MediaTopics::nombreDeSujets;

static_assert(std::size(positions) == N);
static_assert(std::size(anglais) == N);
static_assert(std::size(francais) == N);
static_assert(std::size(allemand) == N);
static_assert(std::size(espagnol) == N);
static_assert(std::size(chinois) == N);

constexpr bool memesTextes(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.utf16()[i] != b.utf16()[i])
            return false;
    }
    return true;
}

template <std::size_t M>
constexpr bool alignes(const Textes (&langue)[M])
{
    for (std::size_t i = 0; i < M; ++i) {
        if (!memesTextes(langue[i].code, positions[i].code))
            return false;
    }
    return true;
}

static_assert(alignes(anglais), "en.inc is not in the order of codes.inc");
static_assert(alignes(francais), "fr.inc is not in the order of codes.inc");
static_assert(alignes(allemand), "de.inc is not in the order of codes.inc");
static_assert(alignes(espagnol), "es.inc is not in the order of codes.inc");
static_assert(alignes(chinois), "zh.inc is not in the order of codes.inc");

constexpr std::array<MediaTopics::Sujet, N> construireTable()
{
    std::array<MediaTopics::Sujet, N> table{};
    for (std::size_t i = 0; i < N; ++i) {
        table[i] = MediaTopics::Sujet{positions[i].code, positions[i].parent, anglais[i].libelle, francais[i].libelle,
            allemand[i].libelle, espagnol[i].libelle, chinois[i].libelle, anglais[i].definition, francais[i].definition,
            allemand[i].definition, espagnol[i].definition, chinois[i].definition};
    }
    return table;
}

// Built by the compiler: nothing runs at start-up and no thread ever waits for it.
constexpr std::array<MediaTopics::Sujet, N> table = construireTable();

} // namespace

namespace MediaTopics {

std::span<const Sujet> sujets()
{
    return table;
}

} // namespace MediaTopics
