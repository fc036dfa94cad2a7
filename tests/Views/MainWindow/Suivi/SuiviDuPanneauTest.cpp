// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Suivi/FenetreSurDesFichiers.h"

#include "Views/Browsing/PhotoGridView.h"
#include "Views/Browsing/SuiviDeLaGrille.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/Suivi/SuiviDuPanneau.h"

#include <QKeyEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks when the inspector's selection catches up with the grid's: once the event loop is idle
// for ordinary changes, and after a delay for the repeats of a held key. The fixture counts the
// changes of `selectionDuPanneau`; tests change the selection directly or by key events, let the
// loop go idle, then compare the two selections. The delay itself is checked apart, as a pure
// function of the keyboard's interval.
TEST(LeDelaiDeRepetition, suitLIntervalleDuClavierEntreDeuxBornes)
{
    struct Cas {
        double intervalle;
        int millisecondes;
    };
    // Intervals are in seconds, delays in milliseconds. 0.1 s gives 150, one and a half times the
    // interval; 0.02 s would give 30 and is raised to 50, 0.5 s would give 750 and is cut to 300.
    for (const Cas& c : QList<Cas>{{0.02, 50}, {0.1, 150}, {0.5, 300}, {0.0, 50}})
        EXPECT_EQ(SuiviDuPanneau::delaiDeRepetition(c.intervalle).count(), c.millisecondes) << c.intervalle;
}

// A window of four photos whose inspector updates are counted.
struct UnInspecteurQuiSuit : FenetreSurDesFichiers {
    // In the order of adding, which need not be the order on screen; a test that moves by arrow
    // keys reads the grid's frames instead.
    QList<QUuid> ids;
    int misesAJour = 0;

    // The counter is connected after the showing, so updates made while the window appears are not
    // counted.
    void SetUp() override
    {
        FenetreSurDesFichiers::SetUp();
        for (const QString& nom : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s, u"d.jpg"_s})
            ids.push_back(ajouter(nom)->identifier());
        ouvrir();
        montrer();
        QObject::connect(&etat(), &RootView::change, [this](RootView::Champ champ) {
            if (champ == RootView::Champ::selectionDuPanneau)
                ++misesAJour;
        });
    }

    // `repetition` sets the event's auto-repeat flag, which tells a held key from a new press.
    // `sendEvent` delivers at once, so the key has been handled on return.
    void touche(Qt::Key cle, bool repetition)
    {
        // The grid's surface takes the keys.
        QWidget* cible = fenetre->panneauDeLaGrille().grille().viewport();
        QKeyEvent appui(QEvent::KeyPress, cle, Qt::NoModifier, QString(), repetition);
        QCoreApplication::sendEvent(cible, &appui);
    }
};

TEST_F(UnInspecteurQuiSuit, neSuitQuUneFoisDeuxChangementsDUnMemeTour)
{
    etat().setSelection({ids[0]});
    etat().setSelection({ids[1]});
    QCoreApplication::processEvents();
    EXPECT_EQ(misesAJour, 0) << "not while the loop still has events";
    laisserLaBoucleSAssoupir();
    QCoreApplication::processEvents();
    EXPECT_EQ(misesAJour, 1);
    EXPECT_EQ(etat().selectionDuPanneau(), QSet<QUuid>({ids[1]}));
}

TEST_F(UnInspecteurQuiSuit, suitDeuxFoisUneFlecheTenue)
{
    // The first photo shown, so that the right arrow moves on three times.
    const auto cadres = fenetre->panneauDeLaGrille().grille().suivi().cadres();
    // With four photos, one press and two repeats go from the first frame exactly to the last.
    ASSERT_EQ(cadres.size(), 4);
    etat().setSelection({cadres.front().photo});
    laisserLaBoucleSAssoupir();
    QCoreApplication::processEvents();
    // Selecting the starting photo made an update of its own, which must not count.
    misesAJour = 0;

    // The first press, then the repeats that move on while the key is held.
    touche(Qt::Key_Right, false);
    laisserLaBoucleSAssoupir();
    QCoreApplication::processEvents();
    EXPECT_EQ(misesAJour, 1);
    // The selection after the first press: the inspector has to stay on it while the repeats run
    // ahead.
    const auto premiere = etat().selection();
    touche(Qt::Key_Right, true);
    touche(Qt::Key_Right, true);
    laisserLaBoucleSAssoupir();
    QCoreApplication::processEvents();
    EXPECT_EQ(etat().selection(), QSet<QUuid>({cadres.back().photo}));
    EXPECT_EQ(etat().selectionDuPanneau(), premiere);
    EXPECT_EQ(misesAJour, 1) << "the repeats wait for their delay";
    // Moving the clock fires the waiting update directly: the count is checked without running the
    // event loop again.
    horloge.avancer(SuiviDuPanneau::delaiDeRepetition(SuiviDuPanneau::intervalleDeRepetition()));
    EXPECT_EQ(misesAJour, 2);
    EXPECT_EQ(etat().selectionDuPanneau(), etat().selection());
}

} // namespace
