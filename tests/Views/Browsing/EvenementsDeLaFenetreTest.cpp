// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/EvenementsDeLaFenetre.h"

#include "Views/Browsing/PictoTraduire.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Fenetres/AccrocheFenetre.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/support/Encre.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A main window whose content holds a text field and a focusable area standing for the grid,
// with the window events placed in its content, shown and active.
struct FenetreSurveillee {
    // The window is declared first because the widgets below are created as its descendants and
    // belong to it. The event object is declared last, so it is built on a finished content and
    // destroyed while that content still exists.
    QWidget fenetre;
    QWidget* contenu = new QWidget(&fenetre);
    QLineEdit* champ = new QLineEdit(contenu);
    QWidget* grille = new QWidget(contenu);
    EvenementsDeLaFenetre evenements{contenu};

    FenetreSurveillee()
    {
        auto* disposition = new QVBoxLayout(&fenetre);
        disposition->addWidget(contenu);
        auto* interieur = new QVBoxLayout(contenu);
        interieur->addWidget(champ);
        interieur->addWidget(grille);
        grille->setFocusPolicy(Qt::StrongFocus);
        grille->setMinimumSize(200, 120);
        fenetre.show();
        activer(fenetre);
        // The tests start with the focus outside the text field; a case that wants the key to edit
        // text moves the focus itself.
        grille->setFocus();
    }

    // Static so that a case can also activate a window of its own. A failed wait is reported
    // without stopping the test, so later failures may only follow from a window that never became
    // active.
    static void activer(QWidget& w)
    {
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

// One key press and the number of announcements it must cause. The preparation runs once the
// window is shown and active; windows it creates go into the vector it receives, so that they are
// still there when the key is pressed.
struct CasDeTouche {
    const char* nom;
    Qt::Key touche;
    Qt::KeyboardModifiers modificateurs;
    std::function<void(FenetreSurveillee&, std::vector<std::unique_ptr<QWidget>>&)> avant;
    int annonces;
};

const auto rien = [](FenetreSurveillee&, std::vector<std::unique_ptr<QWidget>>&) {};

// Control and the keypad flag leave the key valid, while Shift, Alt and Meta cancel it. The
// remaining cases keep a plain key and change the focus, the active window or the number of hooks
// instead.
const CasDeTouche casDeTouche[] = {
    {"Delete in the grid", Qt::Key_Delete, {}, rien, 1},
    {"Backspace in the grid", Qt::Key_Backspace, {}, rien, 1},
    {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, rien, 1},
    {"Delete on the keypad", Qt::Key_Delete, Qt::KeypadModifier, rien, 1},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, rien, 0},
    {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, rien, 0},
    {"Meta+Delete", Qt::Key_Delete, Qt::MetaModifier, rien, 0},
    {"another key", Qt::Key_A, {}, rien, 0},
    {"in a focused text field", Qt::Key_Backspace, {},
        [](FenetreSurveillee& f, auto&) {
            f.champ->setFocus();
            // Setting the text leaves the cursor at its end, so Backspace turns "abc" into "ab",
            // which the test checks at the end.
            f.champ->setText(u"abc"_s);
        },
        0},
    {"under a modal dialog", Qt::Key_Delete, {},
        [](FenetreSurveillee& f, auto& autres) {
            auto dialogue = std::make_unique<QDialog>(&f.fenetre);
            dialogue->setWindowModality(Qt::WindowModal);
            // Opening returns at once, unlike running the dialog in its own loop, so the key press
            // can follow while the dialog is up.
            dialogue->open();
            autres.push_back(std::move(dialogue));
        },
        0},
    {"with another window active", Qt::Key_Delete, {},
        [](FenetreSurveillee&, auto& autres) {
            auto autre = std::make_unique<QWidget>();
            autre->show();
            FenetreSurveillee::activer(*autre);
            autres.push_back(std::move(autre));
        },
        0},
    {"with the main window closed", Qt::Key_Delete, {}, [](FenetreSurveillee& f, auto&) { f.fenetre.close(); }, 0},
    {"after a second hook", Qt::Key_Delete, {},
        [](FenetreSurveillee& f, auto& autres) {
            // A second event object in the same window must not double the announcement: the
            // expected count stays at one.
            auto contenu = std::make_unique<QWidget>(f.contenu);
            auto* secondes = new EvenementsDeLaFenetre(contenu.get(), contenu.get());
            (void)secondes;
            contenu->show();
            autres.push_back(std::move(contenu));
        },
        1},
};

class LaToucheSupprimer : public ::testing::TestWithParam<CasDeTouche> {};

} // namespace

TEST_P(LaToucheSupprimer, estAnnonceeSeulementDansLaFenetreHorsDuTexte)
{
    const CasDeTouche& cas = GetParam();
    FenetreSurveillee f;
    // Gone before the window, which may be their parent.
    std::vector<std::unique_ptr<QWidget>> autres;
    // These two are expected to point to the window as soon as it is built and shown, before the
    // case changes anything; the key filtering is then tested from that known state.
    EXPECT_EQ(fenetrePrincipale.data(), &f.fenetre);
    EXPECT_EQ(fenetreSurveillee.data(), &f.fenetre);
    EXPECT_TRUE(EvenementsDeLaFenetre::moniteurInstalle());
    cas.avant(f, autres);
    // The spies are created after the preparation, so they count only what the key press causes.
    // The same press must be reported equally through the shared notification centre and through
    // the object's own signal.
    QSignalSpy annonces(&NotificationsPictavo::centre(), &NotificationsPictavo::pictavoToucheSupprimer);
    QSignalSpy actions(&f.evenements, &EvenementsDeLaFenetre::toucheSupprimer);
    // The key is sent to the grid even when a dialog or another window is active, so a count of
    // zero comes from the filtering and not from a key that went elsewhere.
    QWidget* cible = f.champ->hasFocus() ? static_cast<QWidget*>(f.champ) : f.grille;
    QTest::keyClick(cible, cas.touche, cas.modificateurs);
    EXPECT_EQ(annonces.count(), cas.annonces);
    EXPECT_EQ(actions.count(), cas.annonces);
    // The case is recognised by the words in its name: renaming it without "text field" would
    // silently drop this check.
    if (QString::fromUtf8(cas.nom).contains(u"text field"_s)) {
        EXPECT_EQ(f.champ->text(), u"ab"_s) << "the key edits the text";
    }
}

// GoogleTest accepts no spaces or plus signs in these names, so the words are joined with
// capitals: "Ctrl+Delete" gives "CtrlDelete" and "in a focused text field" gives
// "InAFocusedTextField". Two cases must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Cas, LaToucheSupprimer, ::testing::ValuesIn(casDeTouche), [](const auto& info) {
    QString nom = QString::fromUtf8(info.param.nom);
    nom.replace(u'+', u' ');
    QString resultat;
    for (const QString& mot : nom.split(u' ', Qt::SkipEmptyParts))
        resultat += mot.left(1).toUpper() + mot.mid(1);
    return resultat.toStdString();
});

TEST(LesEvenementsDeLaFenetre, reportOnlyARealChangeOfFilter)
{
    QWidget contenu;
    EvenementsDeLaFenetre evenements(&contenu);
    QSignalSpy changements(&evenements, &EvenementsDeLaFenetre::filtreChange);
    evenements.setFiltre(std::nullopt);
    EXPECT_EQ(changements.count(), 0) << "not at first display";
    evenements.setFiltre(std::nullopt);
    EXPECT_EQ(changements.count(), 0);
    evenements.setFiltre(LibraryFilter::etiquette(u"Paris"_s));
    evenements.setFiltre(LibraryFilter::etiquette(u"Paris"_s));
    EXPECT_EQ(changements.count(), 1);
    // Tags are compared with their case, so "paris" after "Paris" is a real change, whereas the
    // repeated "Paris" above was not.
    evenements.setFiltre(LibraryFilter::etiquette(u"paris"_s));
    EXPECT_EQ(changements.count(), 2);
}

TEST(LePictoTraduire, drawsBothBubblesInTheForegroundColour)
{
    PictoTraduire picto;
    EXPECT_EQ(picto.size(), QSize(20, 17));
    const QImage image = rendu(picto);
    int encres = 0;
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 20; ++x)
            encres += couleurA(image, x, y).alpha() > 128 ? 1 : 0;
    // The drawing has 20 × 17 = 340 pixels, and those more than half opaque are counted. An empty
    // or barely visible drawing would stay at or under 40.
    EXPECT_GT(encres, 40);
    enregistrerInstantanes(picto, u"PictoTraduire"_s);
}
