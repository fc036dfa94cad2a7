// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/BarrageDesEntrees.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window with a field that has the focus, a button and an action on F7, shown and active.
struct UnBarrage : ::testing::Test {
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
        fenetre.addAction(action);
        QObject::connect(bouton, &QPushButton::clicked, [this] { ++clics; });
        QObject::connect(action, &QAction::triggered, [this] { ++declenchements; });
        fenetre.show();
        fenetre.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        champ->setFocus();
    }
};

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
    const Entree entrees[] = {
        {"typing", [](UnBarrage& u) { QTest::keyClicks(u.champ, u"Port"_s); },
            [](const UnBarrage& u) { return !u.champ->text().isEmpty(); }},
        {"a shortcut", [](UnBarrage& u) { QTest::keyClick(u.champ, Qt::Key_F7); },
            [](const UnBarrage& u) { return u.declenchements > 0; }},
        {"a click, as the window system gives it",
            [](UnBarrage& u) {
                QTest::mouseClick(u.fenetre.windowHandle(), Qt::LeftButton, {},
                    u.bouton->mapTo(&u.fenetre, u.bouton->rect().center()));
            },
            [](const UnBarrage& u) { return u.clics > 0; }},
    };
    for (const auto& entree : entrees) {
        SCOPED_TRACE(entree.quoi);
        {
            const BarrageDesEntrees barrage(fenetre);
            entree.faire(*this);
            EXPECT_FALSE(entree.aAgi(*this));
            EXPECT_EQ(QApplication::focusWidget(), champ);
        }
        entree.faire(*this);
        EXPECT_TRUE(entree.aAgi(*this));
    }
}

// The wheel over the area given to scroll goes on through the barrier, as the window system hands
// it to the window; over the rest of the window it is dropped.
TEST(UnBarrageDefilable, letsTheWheelScrollItsAreaAndNothingElse)
{
    QWidget fenetre;
    auto* pile = new QVBoxLayout(&fenetre);
    auto* autre = new QScrollArea;
    auto* zone = new QScrollArea;
    for (QScrollArea* defilante : {autre, zone}) {
        // Seen through by the pointer: the wheel reaches the area's viewport, as over the grid.
        auto* contenu = new QWidget;
        contenu->setAttribute(Qt::WA_TransparentForMouseEvents);
        contenu->setMinimumSize(200, 2000);
        defilante->setWidget(contenu);
        defilante->setFixedHeight(150);
        pile->addWidget(defilante);
    }
    fenetre.show();
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    const auto tourner = [&](QScrollArea* defilante) {
        const QPointF ici = defilante->viewport()->mapTo(&fenetre, defilante->viewport()->rect().center());
        QWheelEvent roue(ici, fenetre.mapToGlobal(ici), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(fenetre.windowHandle(), &roue);
    };
    {
        const BarrageDesEntrees barrage(fenetre, zone);
        tourner(zone);
        EXPECT_GT(zone->verticalScrollBar()->value(), 0);
        tourner(autre);
        EXPECT_EQ(autre->verticalScrollBar()->value(), 0);
    }
    tourner(autre);
    EXPECT_GT(autre->verticalScrollBar()->value(), 0);
}
