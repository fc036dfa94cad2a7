// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/InsertionEnTete.h"

#include <gtest/gtest.h>

namespace {

// The end is excluded: suite(0, 3) gives 0, 1, 2, and equal bounds give an empty list.
QList<int> suite(int debut, int fin)
{
    QList<int> liste;
    for (int i = debut; i < fin; ++i)
        liste.append(i);
    return liste;
}

// Checks a range rather than an equal pointer, because an insertion at the start may move the
// first element within the same block.
bool dansLaMemeMemoire(const QList<int>& liste, const int* debut, qsizetype capacite)
{
    return liste.constData() >= debut && liste.constData() + liste.size() <= debut + capacite;
}

} // namespace

TEST(AnInsertionAtTheStart, takesTheRoomAtTheEndOfAListMadeByAppendingAndKeepsItsMemoryForTheNextOnes)
{
    QList<int> liste;
    liste.reserve(2000);
    liste += suite(0, 1000);
    // Read once the list is filled, so that only the insertions below can change the block.
    const int* memoire = liste.constData();
    InsertionEnTete::Place devant;

    InsertionEnTete::inserer(liste, 0, 10, -1, devant);
    EXPECT_EQ(liste, QList<int>(10, -1) + suite(0, 1000));
    EXPECT_TRUE(dansLaMemeMemoire(liste, memoire, 2000)) << "the list moved into fresh memory";

    // The next insertions at the start take the room now before the first element.
    for (int i = 2; i <= 40; ++i) {
        // The same Place serves each insertion. With these 39 the list reaches 1400 elements,
        // still within the 2000 reserved.
        InsertionEnTete::inserer(liste, 0, 10, -i, devant);
        ASSERT_TRUE(dansLaMemeMemoire(liste, memoire, 2000)) << "insertion " << i;
    }
    QList<int> attendue;
    // Counts down because each insertion lands before the former ones: the -40s come first, the
    // -1s just before 0.
    for (int i = 40; i >= 1; --i)
        attendue += QList<int>(10, -i);
    EXPECT_EQ(liste, attendue + suite(0, 1000));
}

TEST(AnInsertionAtTheStart, isQtsOwnElsewhereOrWhenTheListIsSharedOrFull)
{
    const struct {
        const char* nom;
        qsizetype place;
        bool partagee;
        qsizetype reserve;
    } cas[] = {
        {"in the middle", 500, false, 2000},
        {"of a shared list", 0, true, 2000},
        {"of a full list", 0, false, 1000},
    };
    // Each case departs from the first test in one condition; only the contents are checked, not
    // the memory.
    for (const auto& c : cas) {
        QList<int> liste;
        liste.reserve(c.reserve);
        liste += suite(0, 1000);
        // The copy shares the list's memory until one of them is written to, so the insertion must
        // leave its 1000 elements as they were.
        const QList<int> copie = c.partagee ? liste : QList<int>();
        InsertionEnTete::Place devant;
        InsertionEnTete::inserer(liste, c.place, 3, -1, devant);
        EXPECT_EQ(liste, suite(0, int(c.place)) + QList<int>(3, -1) + suite(int(c.place), 1000)) << c.nom;
        if (c.partagee) {
            EXPECT_EQ(copie, suite(0, 1000)) << c.nom;
        }
    }
}
