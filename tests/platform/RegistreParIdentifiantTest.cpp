// SPDX-License-Identifier: GPL-3.0-or-later
// The flat register of values by record identifier, against QHash as the reference, through the
// sequences that move entries: growth, removals inside runs of collisions, runs that wrap around
// the end of the index, and the last entry moving into a removed one's place.
#include "platform/Store/RegistreParIdentifiant.h"

#include <QHash>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

struct DescriptionDeTypeFactice {};
const DescriptionDeTypeFactice typeA, typeB;

PersistentIdentifier id(qint64 ligne, const void* type = &typeA, quint64 ouverture = 1)
{
    return {IdentiteDuConteneur{{}, ouverture}, static_cast<const DescriptionDeType*>(type), ligne};
}

using Registre = RegistreParIdentifiant<std::shared_ptr<int>>;

// Every identifier of the reference is found with its value, nothing else is, and the entries are
// exactly the reference's.
void attendreLesMemes(const Registre& registre, const QHash<PersistentIdentifier, int>& reference,
    const QList<PersistentIdentifier>& essayes)
{
    ASSERT_EQ(registre.size(), reference.size());
    for (const auto& essaye : essayes) {
        const auto valeur = registre.value(essaye);
        ASSERT_EQ(registre.contains(essaye), reference.contains(essaye)) << essaye.ligne;
        if (reference.contains(essaye)) {
            ASSERT_TRUE(valeur);
            ASSERT_EQ(*valeur, reference.value(essaye)) << essaye.ligne;
        } else {
            ASSERT_FALSE(valeur);
        }
    }
    QHash<PersistentIdentifier, int> entrees;
    for (const auto& [cle, valeur] : registre.entrees())
        entrees.insert(cle, *valeur);
    ASSERT_EQ(entrees, reference);
}

TEST(TheFlatRegister, keepsEveryValueThroughMixedInsertionsReplacementsAndRemovals)
{
    struct Cas {
        const char* nom;
        int identifiants; // rows drawn from 1..identifiants, over two types and two openings
        int operations;
        int reserve;         // reserved before, 0 for none
        int partDesRetraits; // in percent
    };
    const Cas cas[] = {
        {"small table, many removals", 40, 4000, 0, 50},
        {"growth from empty", 5000, 20000, 0, 20},
        {"reserved, then removals inside dense runs", 3000, 30000, 3000, 45},
        {"one key space hammered", 12, 2000, 0, 50},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::mt19937 hasard(7);
        Registre registre;
        if (c.reserve)
            registre.reserve(c.reserve);
        QHash<PersistentIdentifier, int> reference;
        QList<PersistentIdentifier> essayes;
        const auto tirer = [&] {
            const qint64 ligne = qint64(hasard() % unsigned(c.identifiants)) + 1;
            const void* type = hasard() % 2 ? static_cast<const void*>(&typeA) : &typeB;
            return id(ligne, type, hasard() % 4 == 0 ? 2 : 1);
        };
        for (int n = 0; n < c.operations; ++n) {
            const PersistentIdentifier cle = tirer();
            essayes.push_back(cle);
            if (int(hasard() % 100) < c.partDesRetraits) {
                if (hasard() % 2) {
                    ASSERT_EQ(registre.remove(cle), reference.remove(cle));
                } else {
                    const auto prise = registre.take(cle);
                    ASSERT_EQ(bool(prise), reference.contains(cle));
                    if (prise) {
                        ASSERT_EQ(*prise, reference.take(cle));
                    }
                }
            } else if (hasard() % 2) {
                registre.insert(cle, std::make_shared<int>(n));
                reference.insert(cle, n);
            } else {
                // A lookup and an insertion in one search: an existing value is kept.
                auto& place = registre.place(cle);
                ASSERT_EQ(bool(place), reference.contains(cle));
                if (!place)
                    place = std::make_shared<int>(n);
                reference.insert(cle, *place);
            }
            if (n % 997 == 0)
                attendreLesMemes(registre, reference, essayes);
        }
        attendreLesMemes(registre, reference, essayes);
        const auto cles = registre.keys();
        EXPECT_EQ(QSet<PersistentIdentifier>(cles.begin(), cles.end()).size(), reference.size());
    }
}

TEST(TheFlatRegister, tellsApartIdentifiersThatDifferByTypeOrOpeningOnly)
{
    Registre registre;
    registre.insert(id(5, &typeA, 1), std::make_shared<int>(1));
    registre.insert(id(5, &typeB, 1), std::make_shared<int>(2));
    registre.insert(id(5, &typeA, 2), std::make_shared<int>(3));
    registre.insert(id(5, &typeA, 1), std::make_shared<int>(4)); // replaces the first
    EXPECT_EQ(registre.size(), 3);
    EXPECT_EQ(*registre.value(id(5, &typeA, 1)), 4);
    EXPECT_EQ(*registre.value(id(5, &typeB, 1)), 2);
    EXPECT_EQ(*registre.take(id(5, &typeA, 2)), 3);
    EXPECT_FALSE(registre.contains(id(5, &typeA, 2)));
    EXPECT_FALSE(registre.remove(id(6, &typeA, 1)));
    EXPECT_EQ(registre.size(), 2);
}

} // namespace

// Saves that each add a few rows to a large register, each reserving room for its rows first: the
// entries move to new storage now and then, not at every save.
TEST(TheFlatRegister, growsByMoreThanEachSmallReservationAsks)
{
    Registre registre;
    registre.reserve(10'000);
    for (int i = 0; i < 10'000; ++i)
        registre.insert(id(i), std::make_shared<int>(i));
    int deplacements = 0;
    for (int sauvegarde = 0; sauvegarde < 100; ++sauvegarde) {
        const auto* avant = registre.entrees().data();
        registre.reserve(registre.size() + 50);
        for (int i = 0; i < 50; ++i) {
            const int ligne = 10'000 + sauvegarde * 50 + i;
            registre.insert(id(ligne), std::make_shared<int>(ligne));
        }
        deplacements += registre.entrees().data() != avant ? 1 : 0;
    }
    EXPECT_LE(deplacements, 3);
    ASSERT_EQ(registre.size(), 15'000);
    for (int ligne : {0, 9'999, 10'000, 14'999})
        EXPECT_EQ(*registre.value(id(ligne)), ligne);
}
