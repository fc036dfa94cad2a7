// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/BarrageDesEntrees.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window with a field that has the focus, a button and an action on F7, shown and active.
struct UnBarrage : ::testing::Test {
    // Declared before `action`, whose initialiser takes this window's address as parent. The field
    // and the button start without a parent; the layout made in SetUp hands them to the window,
    // which deletes them with itself.
    QWidget fenetre;
    QLineEdit* champ = new QLineEdit;
    QPushButton* bouton = new QPushButton(u"Importer"_s);
    QAction* action = new QAction(u"Tout sélectionner"_s, &fenetre);
    int clics = 0;
    int declenchements = 0;

    void SetUp() override
    {
        auto* pile = new QVBoxLayout(&fenetre);
        pile->addWidget(champ);
        pile->addWidget(bouton);
        action->setShortcut(Qt::Key_F7);
        // Parenting the action to the window only settles who deletes it; the F7 shortcut listens
        // in the window once the action is added to it.
        fenetre.addAction(action);
        QObject::connect(bouton, &QPushButton::clicked, [this] { ++clics; });
        QObject::connect(action, &QAction::triggered, [this] { ++declenchements; });
        fenetre.show();
        fenetre.activateWindow();
        // The focus and the shortcuts need an active window. A fatal failure here keeps the test
        // body from running at all.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        champ->setFocus();
    }
};

// One user input: `faire` plays it and `aAgi` tells whether it left a trace. The traces (text,
// counters) are never reset, so the dropped try has to come before the one that acts.
struct Entree {
    const char* quoi;
    std::function<void(UnBarrage&)> faire;
    std::function<bool(const UnBarrage&)> aAgi;
};

} // namespace

// Each input is dropped while the barrier stands, the focus staying where it was; the same input
// acts once it is gone.
TEST_F(UnBarrage, dropsTheUserInputToItsWindowUntilItGoes)
{
    // The three inputs leave separate traces, so none spoils the next one's check. The click is
    // last because, once it acts, it may take the focus from `champ`, where the loop expects to
    // find it.
    const Entree entrees[] = {
        {"typing", [](UnBarrage& u) { QTest::keyClicks(u.champ, u"Port"_s); },
            [](const UnBarrage& u) { return !u.champ->text().isEmpty(); }},
        {"a shortcut", [](UnBarrage& u) { QTest::keyClick(u.champ, Qt::Key_F7); },
            [](const UnBarrage& u) { return u.declenchements > 0; }},
        {"a click, as the window system gives it",
            [](UnBarrage& u) {
                // Sent to the window rather than to the button, so the point must be in the
                // window's coordinates, hence the mapTo.
                QTest::mouseClick(u.fenetre.windowHandle(), Qt::LeftButton, {},
                    u.bouton->mapTo(&u.fenetre, u.bouton->rect().center()));
            },
            [](const UnBarrage& u) { return u.clics > 0; }},
    };
    for (const auto& entree : entrees) {
        SCOPED_TRACE(entree.quoi);
        {
            // Lives only until the inner block closes, so the barrier is already destroyed when
            // the same input is played again below.
            const BarrageDesEntrees barrage(fenetre);
            entree.faire(*this);
            EXPECT_FALSE(entree.aAgi(*this));
            EXPECT_EQ(QApplication::focusWidget(), champ);
        }
        // Shows that the input does work by itself; without this, the check above would also pass
        // for an input that could never act.
        entree.faire(*this);
        EXPECT_TRUE(entree.aAgi(*this));
    }
}

namespace {

// What reaches the content of the area left open: the presses, the double-clicks and the keys.
struct Releve : QWidget {
    int appuis = 0;
    int doubles = 0;
    QList<int> touches;

    Releve()
    {
        // A plain QWidget takes no focus by default; with this policy a click gives it the focus,
        // which the click case checks.
        setFocusPolicy(Qt::StrongFocus);
        // Far taller than the 150 pixels of its area, so there is something to scroll, and
        // narrower than the window, so bare viewport remains on its right for `tourner`.
        setFixedSize(300, 2000);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { ++appuis; }
    // Qt delivers the second press of a double-click here instead of to mousePressEvent, so it has
    // a counter of its own.
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubles; }
    // Only the key is kept, not its modifiers: Shift+Right is recorded as Key_Right.
    void keyPressEvent(QKeyEvent* evenement) override { touches.append(evenement->key()); }
};

// A window with an area left open (a scrolling area whose content takes clicks and keys, and a
// field within it, as a name edited in place), another scrolling area, a field and a button
// outside, and actions on Ctrl+A and Delete; shown and active.
struct UnBarrageParcourable : ::testing::Test {
    QWidget fenetre;
    QScrollArea* zone = new QScrollArea;
    Releve* contenu = new Releve;
    QLineEdit* nom = new QLineEdit(contenu);
    QScrollArea* autre = new QScrollArea;
    QLineEdit* ouvert = new QLineEdit; // left open, as the area
    QLineEdit* recherche = new QLineEdit;
    QPushButton* bouton = new QPushButton(u"Importer"_s);
    int clics = 0;
    int declenchements = 0;

    enum class Focus { recherche, contenu, nom, ouvert };
    [[nodiscard]] QWidget* widget(Focus focus) const
    {
        switch (focus) {
        case Focus::recherche: return recherche;
        case Focus::contenu: return contenu;
        case Focus::nom: return nom;
        case Focus::ouvert: return ouvert;
        }
        // Reached only by a value outside the enum; the four named ones return above.
        return nullptr;
    }

    void SetUp() override
    {
        auto* pile = new QVBoxLayout(&fenetre);
        // Placed by hand, as the content has no layout. It spans x 10 to 159 and y 100 to 129:
        // visible while the area is at its top, and clear of the point (200, 20) that the cases
        // click.
        nom->setGeometry(10, 100, 150, 30);
        zone->setWidget(contenu);
        auto* contenuAutre = new QWidget;
        // As tall as the other content, so this area could scroll too: if its bar stays at 0, the
        // reason is not a lack of range.
        contenuAutre->setFixedSize(300, 2000);
        autre->setWidget(contenuAutre);
        for (QScrollArea* defilante : {zone, autre}) {
            defilante->setFixedHeight(150);
            pile->addWidget(defilante);
        }
        pile->addWidget(ouvert);
        pile->addWidget(recherche);
        pile->addWidget(bouton);
        // Both actions raise the same counter, so a case can tell that a shortcut fired but not
        // which one; no case sends both.
        for (const QKeySequence& raccourci : {QKeySequence(QKeySequence::SelectAll), QKeySequence(Qt::Key_Delete)}) {
            auto* action = new QAction(&fenetre);
            action->setShortcut(raccourci);
            fenetre.addAction(action);
            QObject::connect(action, &QAction::triggered, [this] { ++declenchements; });
        }
        QObject::connect(bouton, &QPushButton::clicked, [this] { ++clics; });
        fenetre.resize(600, 500);
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    }

    // The point of `vue` in the window, for the window system's input.
    [[nodiscard]] QPoint dans(const QWidget* vue, QPoint point = {}) const
    {
        // A null point, the default, means the centre, so the corner (0, 0) cannot be asked for.
        // The centre of `contenu` lies near y 999, out of view at the top of the scroll, which is
        // why its cases give a point.
        return vue->mapTo(&fenetre, point.isNull() ? vue->rect().center() : point);
    }
    // Over the area's own surface, right of its content: an input sent to the window goes to the
    // widget under it and no further.
    void tourner(const QAbstractScrollArea* defilante)
    {
        const QWidget* vue = defilante->viewport();
        const QPointF ici = dans(vue, {vue->width() - 10, 20});
        // An angle of -120 is one notch downwards. The bars are put back to 0 before a case, so
        // only a downward turn can show as a value above 0.
        QWheelEvent roue(ici, fenetre.mapToGlobal(ici), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(fenetre.windowHandle(), &roue);
    }
    // The key is given to the window, which passes it to the widget with the focus; a case
    // therefore picks its target through `focus`, not here.
    void taper(int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        QTest::keyClick(fenetre.windowHandle(), Qt::Key(touche), modificateurs);
    }
};

// Unlike `Entree`, the input is played once, under the barrier, and `passe` is the answer expected
// from `aAgi`. Where it is false, `aAgi` looks for a trace the input would leave if it got
// through.
struct EntreeOuverte {
    const char* quoi;
    UnBarrageParcourable::Focus focus; // where the focus is before the input
    std::function<void(UnBarrageParcourable&)> faire;
    std::function<bool(const UnBarrageParcourable&)> aAgi;
    bool passe; // while the barrier stands
};

} // namespace

// Over the areas left open, as the window system hands the input to the window, the wheel scrolls,
// clicks choose and take the focus, and the keys that move through them reach them; a field among
// or within them takes typing. Shortcuts, the Delete key, other keys and any input elsewhere stay
// dropped.
TEST_F(UnBarrageParcourable, letsTheAreaBeScrolledAndChosenInAndNothingElse)
{
    using U = UnBarrageParcourable;
    const EntreeOuverte entrees[] = {
        {"the wheel over the area", U::Focus::recherche, [](U& u) { u.tourner(u.zone); },
            [](const U& u) { return u.zone->verticalScrollBar()->value() > 0; }, true},
        {"the wheel elsewhere", U::Focus::recherche, [](U& u) { u.tourner(u.autre); },
            [](const U& u) { return u.autre->verticalScrollBar()->value() > 0; }, false},
        {"a click in the area", U::Focus::recherche,
            [](U& u) {
                QTest::mouseClick(u.fenetre.windowHandle(), Qt::LeftButton, {}, u.dans(u.contenu, {200, 20}));
            },
            [](const U& u) { return u.contenu->appuis == 1 && QApplication::focusWidget() == u.contenu; }, true},
        {"a double-click in the area", U::Focus::contenu,
            [](U& u) {
                QTest::mouseDClick(u.fenetre.windowHandle(), Qt::LeftButton, {}, u.dans(u.contenu, {200, 20}));
            },
            [](const U& u) { return u.contenu->doubles == 1; }, true},
        {"a click on the button", U::Focus::contenu,
            [](U& u) { QTest::mouseClick(u.fenetre.windowHandle(), Qt::LeftButton, {}, u.dans(u.bouton)); },
            [](const U& u) { return u.clics > 0 || QApplication::focusWidget() != u.contenu; }, false},
        {"a click in the other field", U::Focus::contenu,
            [](U& u) { QTest::mouseClick(u.fenetre.windowHandle(), Qt::LeftButton, {}, u.dans(u.recherche)); },
            [](const U& u) { return QApplication::focusWidget() == u.recherche; }, false},
        {"arrows and Space in the area", U::Focus::contenu,
            [](U& u) {
                u.taper(Qt::Key_Down);
                u.taper(Qt::Key_Right, Qt::ShiftModifier);
                u.taper(Qt::Key_Space);
            },
            [](const U& u) {
                // The whole list is compared, so a missing key, an extra one or a changed order
                // fails the case.
                return u.contenu->touches == QList<int>{Qt::Key_Down, Qt::Key_Right, Qt::Key_Space};
            },
            true},
        {"Select All in the area", U::Focus::contenu, [](U& u) { u.taper(Qt::Key_A, Qt::ControlModifier); },
            [](const U& u) { return u.declenchements > 0 || !u.contenu->touches.isEmpty(); }, false},
        {"Delete in the area", U::Focus::contenu, [](U& u) { u.taper(Qt::Key_Delete); },
            [](const U& u) { return u.declenchements > 0 || !u.contenu->touches.isEmpty(); }, false},
        {"a letter in the area", U::Focus::contenu, [](U& u) { u.taper(Qt::Key_R); },
            [](const U& u) { return !u.contenu->touches.isEmpty(); }, false},
        {"typing a name in the area", U::Focus::nom,
            [](U& u) {
                // The text goes "p", "po", "p", "pa": the final "pa" needs Backspace to get
                // through as well as the letters.
                u.taper(Qt::Key_P);
                u.taper(Qt::Key_O);
                u.taper(Qt::Key_Backspace);
                u.taper(Qt::Key_A);
            },
            [](const U& u) { return u.nom->text() == u"pa"_s; }, true},
        {"Select All in the name selects its text, not the photos", U::Focus::nom,
            [](U& u) {
                // Set by code, not typed, so the barrier plays no part in it; only the Ctrl+A that
                // follows is under test.
                u.nom->setText(u"Port"_s);
                u.taper(Qt::Key_A, Qt::ControlModifier);
            },
            [](const U& u) { return u.declenchements == 0 && u.nom->selectedText() == u"Port"_s; }, true},
        {"Undo in the field left open", U::Focus::ouvert,
            [](U& u) {
                u.taper(Qt::Key_O);
                u.taper(Qt::Key_P);
                // How much one undo takes back is left open: "o" and an empty field both count,
                // "op" does not.
                u.taper(Qt::Key_Z, Qt::ControlModifier);
            },
            [](const U& u) { return u.ouvert->text().size() < 2; }, true},
        {"Undo in the field outside", U::Focus::recherche,
            [](U& u) {
                // Prepared by code because typing is dropped in this field. setText starts a fresh
                // undo history and del() adds a deletion to it, so an undo let through would bring
                // "port" back; an empty field means it was dropped.
                u.recherche->setText(u"port"_s);
                u.recherche->selectAll();
                u.recherche->del();
                u.taper(Qt::Key_Z, Qt::ControlModifier);
            },
            [](const U& u) { return !u.recherche->text().isEmpty(); }, false},
        {"a click in the field left open", U::Focus::contenu,
            [](U& u) { QTest::mouseClick(u.fenetre.windowHandle(), Qt::LeftButton, {}, u.dans(u.ouvert)); },
            [](const U& u) { return QApplication::focusWidget() == u.ouvert; }, true},
        {"typing in the field left open", U::Focus::ouvert,
            [](U& u) {
                u.taper(Qt::Key_O);
                // In a field Space is text and must give "o ", while in the content it is recorded
                // as a key.
                u.taper(Qt::Key_Space);
            },
            [](const U& u) { return u.ouvert->text() == u"o "_s; }, true},
        {"typing in the field outside", U::Focus::recherche, [](U& u) { u.taper(Qt::Key_O); },
            [](const U& u) { return !u.recherche->text().isEmpty(); }, false},
    };
    for (const auto& entree : entrees) {
        SCOPED_TRACE(entree.quoi);
        // Back to the top, since a scroll left by the wheel case would move the content from under
        // the points that later cases click.
        for (QScrollArea* defilante : {zone, autre})
            defilante->verticalScrollBar()->setValue(0);
        // The cases compare with exact values, such as one press or a list of three keys, so
        // traces of earlier cases must go first.
        contenu->appuis = contenu->doubles = 0;
        contenu->touches.clear();
        for (QLineEdit* champ : {nom, ouvert, recherche})
            champ->clear();
        clics = declenchements = 0;
        widget(entree.focus)->setFocus();
        // Fatal, because the keys of the case would otherwise go to another widget and its result
        // would mean nothing.
        ASSERT_EQ(QApplication::focusWidget(), widget(entree.focus));
        // Raised after the resets and the focus change, and destroyed at the end of the turn, so
        // the next case is prepared with no barrier standing.
        const BarrageDesEntrees barrage(fenetre, {zone, ouvert});
        entree.faire(*this);
        EXPECT_EQ(entree.aAgi(*this), entree.passe);
    }
}
