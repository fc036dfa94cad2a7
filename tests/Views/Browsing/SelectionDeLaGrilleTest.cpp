// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/SelectionDeLaGrille.h"
#include "Views/Browsing/SuiviDeLaGrille.h"

#include "support/GentillesseDesFils.h"
#include "support/HorlogeFactice.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// The selection of a grid that shows lists of more photos than the set of every shown photo is
// made at once for (their identifiers only).
struct LaSelectionDUneGrandeListe : ::testing::Test {
    LaSelectionDUneGrandeListe()
    {
        QObject::connect(&selection, &SelectionDeLaGrille::selectionChangee,
            [this](const QSet<QUuid>& nouvelle) { rendue = nouvelle; });
    }

    static QList<QUuid> identifiants()
    {
        QList<QUuid> ids;
        for (qsizetype i = 0; i <= SelectionDeLaGrille::preparationAuPlusTot; ++i)
            ids.append(QUuid::createUuid());
        return ids;
    }
    void montrer(const QList<QUuid>& ids) { selection.setPhotos(QList<std::shared_ptr<Photo>>(ids.size()), ids); }
    // The list shown long enough for its set to be made off the main thread, and that set's return.
    void laisserPreparer()
    {
        horloge.avancer(SelectionDeLaGrille::delaiDePreparation);
        EXPECT_TRUE(QTest::qWaitFor([this] { return selection.toutesLesPhotosPretes(); }));
    }

    HorlogeFactice horloge;
    SuiviDeLaGrille suivi;
    SelectionDeLaGrille selection{suivi, horloge};
    QSet<QUuid> rendue;
};

// Select All gives the identifiers of the list shown, whether its set was made beforehand or not,
// never the set made for a list shown before.
TEST_F(LaSelectionDUneGrandeListe, selectsEveryPhotoOfTheListShown)
{
    struct Cas {
        const char* nom;
        // What happens between the first list shown and Select All; the list then shown.
        std::function<QList<QUuid>(LaSelectionDUneGrandeListe&, const QList<QUuid>& premiere)> avant;
        bool pret;
    };
    const Cas cas[] = {
        {"the list shown a while",
            [](LaSelectionDUneGrandeListe& t, const QList<QUuid>& premiere) {
                t.laisserPreparer();
                return premiere;
            },
            true},
        {"the list just shown", [](LaSelectionDUneGrandeListe&, const QList<QUuid>& premiere) { return premiere; },
            false},
        {"another list shown while the set of the first one is made",
            [](LaSelectionDUneGrandeListe& t, const QList<QUuid>&) {
                t.horloge.avancer(SelectionDeLaGrille::delaiDePreparation);
                const QList<QUuid> autre = identifiants();
                t.montrer(autre);
                t.laisserPreparer();
                return autre;
            },
            true},
        {"another list shown a while after the first one",
            [](LaSelectionDUneGrandeListe& t, const QList<QUuid>&) {
                t.laisserPreparer();
                const QList<QUuid> autre = identifiants();
                t.montrer(autre);
                t.laisserPreparer();
                return autre;
            },
            true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QList<QUuid> premiere = identifiants();
        montrer(premiere);
        const QList<QUuid> montree = c.avant(*this, premiere);
        EXPECT_EQ(c.pret, selection.toutesLesPhotosPretes());
        selection.toutSelectionner();
        const QSet<QUuid> attendue(montree.cbegin(), montree.cend());
        EXPECT_TRUE(rendue == attendue) << "the identifiers handed back are not those of the list shown";
        EXPECT_TRUE(selection.selection() == attendue) << "the selection is not the list shown";
        selection.toutDeselectionner();
    }
}

// The set of every shown photo is made without holding the list while it waits for the list to
// settle: a list the grid lets go of (rows about to go in, edited in place) is held by no one else,
// so that its edit copies nothing.
TEST_F(LaSelectionDUneGrandeListe, holdsNoListWhileItWaitsToMakeTheSet)
{
    QList<QUuid> liste = identifiants();
    montrer(liste);
    EXPECT_FALSE(liste.isDetached());
    // The grid lets go of the list shown before the rows go in.
    selection.setPhotos({}, {});
    EXPECT_TRUE(liste.isDetached()) << "the selection still holds the list it let go of";
    // Shown again, then left to settle: its set is made as before.
    montrer(liste);
    laisserPreparer();
    selection.toutSelectionner();
    EXPECT_TRUE(rendue == QSet<QUuid>(liste.cbegin(), liste.cend()));
}

// The set is made ahead of need, below the main thread's priority: it never takes the processor
// from the window's paint.
TEST_F(LaSelectionDUneGrandeListe, makesItsSetBelowTheMainThreadsPriority)
{
    const int principal = getpriority(PRIO_PROCESS, 0);
    montrer(identifiants());
    laisserPreparer();
    const QList<int> gentillesses = gentillesseDesFils(u"com.pictavo.selection"_qs);
    ASSERT_FALSE(gentillesses.isEmpty());
    for (const int gentillesse : gentillesses)
        EXPECT_GE(gentillesse, std::max(principal, 10));
}

} // namespace
