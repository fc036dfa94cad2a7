// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/CategorySettings.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/support/Instantanes.h"
#include "support/SousLInterface.h"

#include <QEnterEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TheCategoriesTab : public ::testing::Test {
protected:
    // The tab is shown before each test body, so the rows have their widgets when the tests look
    // at them.
    TheCategoriesTab()
    {
        vue.resize(760, 600);
        vue.show();
    }

    // The first-level codes shown, each followed by "+" when open.
    QStringList groupes() const
    {
        QStringList g;
        for (int i = 0; i < vue.arbre()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* element = vue.arbre()->topLevelItem(i);
            // An open group gives "medtop:04000000+", a closed one "medtop:04000000": code and
            // state fit in one string that the tests can search.
            g << element->data(0, Qt::UserRole).toString() + (element->isExpanded() ? u"+"_s : QString());
        }
        return g;
    }
    // Looks among the first-level rows present now and returns null when a search has removed the
    // code. The callers use the result directly, so they ask only for codes they expect to be
    // shown.
    QTreeWidgetItem* groupe(const QString& code) const
    {
        for (int i = 0; i < vue.arbre()->topLevelItemCount(); ++i)
            if (vue.arbre()->topLevelItem(i)->data(0, Qt::UserRole).toString() == code)
                return vue.arbre()->topLevelItem(i);
        return nullptr;
    }
    // Replaces the whole query: the first key typed overwrites the selection. An empty text has no
    // key to type, so Backspace deletes the selection instead.
    void chercher(const QString& texte)
    {
        vue.champDeRecherche()->selectAll();
        if (texte.isEmpty())
            QTest::keyClick(vue.champDeRecherche(), Qt::Key_Backspace);
        else
            QTest::keyClicks(vue.champDeRecherche(), texte);
    }

    // Declared before vue so that French is in force when the tab builds its labels.
    SousLInterface francais{LangueInterface::francais};
    CategorySettings vue;
};

} // namespace

// Two sets of open groups are at play: those the user opened, kept in ouvertes(), and those a
// search opens to show its matches. The test checks that the second does not leak into the first.
TEST_F(TheCategoriesTab, opensTheGroupsOfASearchAndBringsBackTheUsersOnesWhenCleared)
{
    ASSERT_EQ(17, vue.arbre()->topLevelItemCount());
    EXPECT_FALSE(groupes().join(u',').contains(u'+')) << "all closed at first";

    groupe(u"medtop:01000000"_s)->setExpanded(true);
    // The code enters the set as soon as its row is expanded, with no search in progress.
    EXPECT_EQ(QSet<QString>{u"medtop:01000000"_s}, vue.ouvertes());

    // Typed without its accent, the word still finds "Économie et finances", code 04000000.
    chercher(u"economie"_s);
    EXPECT_TRUE(groupes().contains(u"medtop:04000000+"_s));
    for (const QString& g : groupes())
        EXPECT_TRUE(g.endsWith(u'+')) << g.toStdString();
    // Closing a group during a search: it leaves `ouvertes`, and stays open while the search lasts.
    groupe(u"medtop:04000000"_s)->setExpanded(false);
    EXPECT_TRUE(groupe(u"medtop:04000000"_s)->isExpanded());

    chercher(QString());
    // With the query gone all 17 groups return. 01000000 is open again, as before the search;
    // 04000000, opened by the search alone, is closed.
    EXPECT_EQ(17, vue.arbre()->topLevelItemCount());
    EXPECT_TRUE(groupe(u"medtop:01000000"_s)->isExpanded());
    EXPECT_FALSE(groupe(u"medtop:04000000"_s)->isExpanded());
    EXPECT_EQ(1, groupes().filter(u"+"_s).size()) << "only the group the user opened";
}

// The tree and the message replace each other. isHidden() reads each widget's own state, so the
// checks do not depend on the window being on screen.
TEST_F(TheCategoriesTab, saysSoWhenNothingMatches)
{
    chercher(u"zzqx"_s);
    EXPECT_TRUE(vue.arbre()->isHidden());
    EXPECT_FALSE(vue.aucunResultat()->isHidden());
    EXPECT_EQ(u"Aucun Media Topic ne correspond à cette recherche."_s, vue.aucunResultat()->text());
    enregistrerInstantanes(vue, u"CategorySettings-aucun"_s);
    chercher(QString());
    EXPECT_FALSE(vue.arbre()->isHidden());
    EXPECT_TRUE(vue.aucunResultat()->isHidden());
}

TEST_F(TheCategoriesTab, showsTheDefinitionWhileThePointerRestsOnTheInformationSymbol)
{
    QTreeWidgetItem* element = groupe(u"medtop:04000000"_s);
    auto* ligne = qobject_cast<LigneMediaTopic*>(vue.arbre()->itemWidget(element, 0));
    ASSERT_NE(nullptr, ligne);
    // The labels are gathered before the pointer enters, so the definition's own labels cannot be
    // among them.
    const QStringList textes = [&] {
        QStringList t;
        for (const QLabel* l : ligne->findChildren<QLabel*>())
            t << l->text();
        return t;
    }();
    EXPECT_EQ((QStringList{u"Économie et finances"_s, u"(04000000)"_s}), textes);

    // The event is sent straight to the symbol, so the real pointer plays no part. sendEvent()
    // returns once it is handled, and the definition can be checked at once.
    QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), ligne->info()->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(ligne->info(), &entree);
    ASSERT_NE(nullptr, ligne->definition());
    EXPECT_TRUE(ligne->survol());
    EXPECT_EQ(300, ligne->definition()->width());
    const MediaTopics::Sujet sujet = MediaTopics::parCode().value(u"medtop:04000000"_s);
    // The frame holds, in this order, the name, the definition and the full code with its
    // "medtop:" prefix, whereas the row shows the eight digits in brackets.
    QStringList dansLeCadre;
    for (const QLabel* l : ligne->definition()->findChildren<QLabel*>())
        dansLeCadre << l->text();
    EXPECT_EQ(
        (QStringList{u"Économie et finances"_s, sujet.definitionFr.toString(), u"medtop:04000000"_s}), dansLeCadre);
    enregistrerInstantanes(*ligne->definition(), u"CategorySettings-definition"_s);

    // Leaving takes the frame away altogether: definition() is null again, not a hidden widget.
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(ligne->info(), &sortie);
    EXPECT_FALSE(ligne->survol());
    EXPECT_EQ(nullptr, ligne->definition());
}

TEST_F(TheCategoriesTab, showsLabelsAndDefinitionsInTheInterfaceLanguage)
{
    // The fixture's tab was built in French; English is set on top of it, and a second tab built
    // afterwards takes its labels from it.
    const SousLInterface anglais(LangueInterface::anglais);
    CategorySettings enAnglais;
    enAnglais.resize(760, 600);
    enAnglais.show();
    QTreeWidgetItem* element = enAnglais.arbre()->topLevelItem(0);
    auto* ligne = qobject_cast<LigneMediaTopic*>(enAnglais.arbre()->itemWidget(element, 0));
    ASSERT_NE(nullptr, ligne);
    // Compared with row 0 of the tree, so the tree must list the root topics in the order of
    // racines().
    const MediaTopics::Sujet sujet = MediaTopics::racines().first();
    EXPECT_EQ(sujet.definitionEn.toString(), ligne->info()->accessibleName());
    // The row shows the topic's English name with its first letter in upper case; the definition
    // is carried by the symbol's accessible name.
    EXPECT_EQ(premiereLettreEnMajuscule(sujet.en.toString()), ligne->findChildren<QLabel*>().first()->text());
    element->setExpanded(true);
    enregistrerInstantanes(enAnglais, u"CategorySettings-en"_s);
}

namespace {

// The rows of the tree without their widget yet.
int lignesSansWidget(const QTreeWidget& arbre)
{
    int sans = 0;
    // The iterator takes a non-const tree, hence the cast; nothing is modified. It also visits the
    // children of closed groups, so rows out of sight are counted too.
    for (QTreeWidgetItemIterator i(const_cast<QTreeWidget*>(&arbre)); *i != nullptr; ++i)
        if (arbre.itemWidget(*i, 0) == nullptr)
            ++sans;
    return sans;
}

} // namespace

// Made off screen (the settings window makes its pages again in a new language), the tab makes its
// rows over several turns of the loop; on screen, every row is there before the first paint.
TEST(TheCategoriesTabOffScreen, makesItsRowsOverSeveralTurnsAndAllBeforeItShows)
{
    // Both cases must end with every row made; they differ in what forces the work, the show or
    // the turns of the loop.
    struct Cas {
        const char* nom;
        bool montreeAussitot;
    };
    for (const Cas& c : {Cas{"shown at once", true}, Cas{"left off screen", false}}) {
        SCOPED_TRACE(c.nom);
        SousLInterface francais{LangueInterface::francais};
        CategorySettings vue;
        vue.resize(760, 600);
        const int lignes = [&] {
            int n = 0;
            for (QTreeWidgetItemIterator i(vue.arbre()); *i != nullptr; ++i)
                ++n;
            return n;
        }();
        // If one turn were enough for all the rows, the next check would prove nothing.
        ASSERT_GT(lignes, int(CategorySettings::lignesParTour));
        // Fewer than lignesParTour rows may have a widget by now. With 1000 rows and 50 a turn,
        // for instance, more than 950 would have to be without one.
        EXPECT_GT(lignesSansWidget(*vue.arbre()), lignes - int(CategorySettings::lignesParTour))
            << "not every row made in the turn the page is made";
        if (c.montreeAussitot) {
            vue.show();
            // No turn of the loop between the show and the first paint's checks.
            EXPECT_EQ(lignesSansWidget(*vue.arbre()), 0);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&vue));
        } else {
            // The loop turns and waits for events, as the program's does.
            QEventLoop boucle;
            // Looks every 5 ms whether a row is still without its widget and ends the loop when
            // there is none.
            QTimer battement;
            QObject::connect(&battement, &QTimer::timeout, &boucle, [&] {
                if (lignesSansWidget(*vue.arbre()) == 0)
                    boucle.quit();
            });
            battement.start(5);
            // Ends the loop after 10 seconds if the rows are never finished, so that the test
            // fails on the count below instead of hanging.
            QTimer garde;
            garde.setSingleShot(true);
            QObject::connect(&garde, &QTimer::timeout, &boucle, &QEventLoop::quit);
            garde.start(10'000);
            boucle.exec();
            EXPECT_EQ(lignesSansWidget(*vue.arbre()), 0);
            // The rows were made without the page being shown, which would have made them all at
            // once.
            EXPECT_FALSE(vue.isVisible());
        }
        EXPECT_EQ(vue.lignesAFaire(), 0);
        // Each row shows its topic: the widget of the last one holds its code.
        QTreeWidgetItem* derniere = vue.arbre()->topLevelItem(vue.arbre()->topLevelItemCount() - 1);
        // Last child of the last group. A group without children asks for child(-1), which gives
        // null and stops at the assertion.
        derniere = derniere->child(derniere->childCount() - 1);
        ASSERT_NE(derniere, nullptr);
        bool codeMontre = false;
        for (const QLabel* libelle : vue.arbre()->itemWidget(derniere, 0)->findChildren<QLabel*>())
            codeMontre = codeMontre || libelle->text().contains(derniere->data(0, Qt::UserRole).toString().right(8));
        EXPECT_TRUE(codeMontre);
    }
}
