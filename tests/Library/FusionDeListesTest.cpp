// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/FusionDeListes.h"

#include <gtest/gtest.h>

namespace {

// Checks the merge that replays one step on a keyword list that may have changed since. What the
// step added or removed is the difference between its reference and its target, and only that
// difference is applied to the current list. Each row of the table holds the three lists and the
// expected result, and one loop compares them, order included.
QStringList liste(std::initializer_list<const char*> textes)
{
    QStringList l;
    for (const char* t : textes)
        l.push_back(QString::fromUtf8(t));
    return l;
}

struct Fusion {
    const char* cas;
    QStringList courante, reference, cible, attendue;
};

} // namespace

TEST(KeywordMerge, appliesOnlyTheStepsOwnAdditionsAndRemovalsToTheCurrentList)
{
    // In the row with a background addition, the step only took out "nuit", so "pont" stays
    // although the target lacks it. Where an added keyword is already there in another case, the
    // current spelling wins: "Seine" stays and "seine" is not added. The literals ending in \x9f
    // are cut before the "e", which the hex escape would otherwise take in as one more digit.
    const Fusion cas[] = {
        {"current already equals target", liste({"a", "b"}), liste({"a"}), liste({"a", "b"}), liste({"a", "b"})},
        {"current equals reference", liste({"a"}), liste({"a"}), liste({}), liste({})},
        {"removal kept beside a background addition", liste({"Paris", "nuit", "pont"}), liste({"Paris", "nuit"}),
            liste({"Paris"}), liste({"Paris", "pont"})},
        {"removal ignores letter case", liste({"PARIS", "pont"}), liste({"Paris"}), liste({}), liste({"pont"})},
        {"addition already present in another case", liste({"pont", "Seine"}), liste({"pont"}),
            liste({"pont", "seine", "nuit"}), liste({"pont", "Seine", "nuit"})},
        {"duplicates of current stay", liste({"x", "x", "y"}), liste({"z"}), liste({"z"}), liste({"x", "x", "y"})},
        {"lists differing by case only", liste({"Pont"}), liste({"pont"}), liste({"pont"}), liste({"Pont"})},
        {"an addition is not appended twice", liste({"b"}), liste({}), liste({"a", "A"}), liste({"b", "a"})},
        {"accented letters fold with their case", liste({"ÉTÉ", "mer"}), liste({"été"}), liste({}), liste({"mer"})},
        {"full case folding: a removal takes the keyword in any spelling of its case", liste({"STRASSE", "pont"}),
            liste({"Stra\xc3\x9f"
                   "e"}),
            liste({}), liste({"pont"})},
        {"full case folding: an addition already present in another spelling is not added", liste({"STRASSE"}),
            liste({}),
            liste({"Stra\xc3\x9f"
                   "e"}),
            liste({"STRASSE"})},
        {"canonically equal lists count as equal", liste({"e\xcc\x81t\xc3\xa9"}), liste({"\xc3\xa9t\xc3\xa9"}),
            liste({"hiver"}), liste({"hiver"})},
    };
    for (const Fusion& f : cas)
        EXPECT_EQ(Annulations::fusionnerListes(f.courante, f.reference, f.cible), f.attendue) << f.cas;
}
