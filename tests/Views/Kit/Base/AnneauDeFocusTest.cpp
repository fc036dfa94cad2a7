// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's focus: its colour stands out from the window in both appearances, the ring around a
// control shows only while the keyboard brought the focus there and is not cut by the control's
// parent, and a chosen radio button shows its choice in the dark appearance too.
#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/support/Instantanes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>
#include <QtMath>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pixels of `image` within `zone` that stand out 3:1 from `fond`.
// The pixels of `zone`, in device pixels, that stand out from `fond`.
int pixelsVisibles(const QImage& image, const QRect& zone, const QColor& fond)
{
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += image.rect().contains(x, y) && Palette::contraste(image.pixelColor(x, y), fond) >= 3.0;
    return n;
}

// A rectangle of a widget's own units in the device pixels of its grab.
QRect enPixels(const QImage& image, const QRect& zone)
{
    const qreal echelle = image.devicePixelRatio();
    return {QPoint(qFloor(zone.left() * echelle), qFloor(zone.top() * echelle)),
        QPoint(qCeil((zone.right() + 1) * echelle) - 1, qCeil((zone.bottom() + 1) * echelle) - 1)};
}

} // namespace

TEST(TheFocusColour, standsOutFromTheWindowAndTheControlsInBothAppearances)
{
    struct Cas {
        const char* nom;
        std::optional<QColor> surligne; // the palette's highlight, when another than the kit's
    };
    const Cas cas[] = {{"the kit's green", std::nullopt}, {"a pale highlight", QColor(200, 230, 255)},
        {"a dark highlight", QColor(20, 30, 60)}};
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre})
        for (const Cas& c : cas) {
            SCOPED_TRACE(std::string(c.nom) + (apparence == Apparence::sombre ? " dark" : " light"));
            AvecApparence a(apparence);
            QWidget widget;
            if (c.surligne) {
                QPalette p = widget.palette();
                p.setColor(QPalette::Highlight, *c.surligne);
                widget.setPalette(p);
            }
            const QColor anneau = couleurDeFocus(widget);
            EXPECT_GE(Palette::contraste(anneau, widget.palette().color(QPalette::Window)), 3.0);
            EXPECT_GE(Palette::contraste(anneau, Palette::couleur(CouleurDePalette::fondDeControle, apparence)), 3.0);
            if (!c.surligne) {
                EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::accent, apparence), anneau))
                    << "the kit's green reads as it is";
            }
        }
}

TEST(TheRingAroundAControl, showsOutsideItOnlyWhileTheKeyboardBroughtTheFocusThere)
{
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        SCOPED_TRACE(apparence == Apparence::sombre ? "dark" : "light");
        AvecApparence a(apparence);
        QWidget fenetre;
        auto* pile = new QVBoxLayout(&fenetre);
        pile->setContentsMargins(10, 10, 10, 10);
        auto* avant = new QLineEdit;
        pile->addWidget(avant);
        // A button flush with the edges of its own parent: the ring must not be cut there.
        auto* boite = new QWidget;
        auto* rangee = new QHBoxLayout(boite);
        rangee->setContentsMargins(0, 0, 0, 0);
        auto* bouton = new QPushButton(u"Suivant"_s);
        rangee->addWidget(bouton);
        pile->addWidget(boite);
        AnneauDeFocus* anneau = AnneauDeFocus::entourer(bouton, 6);
        EXPECT_EQ(AnneauDeFocus::entourer(bouton, 6), anneau) << "one ring a control";
        fenetre.show();
        QApplication::setActiveWindow(&fenetre);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        avant->setFocus(Qt::OtherFocusReason);

        const QColor fond = fenetre.palette().color(QPalette::Window);
        const QRect place(bouton->mapTo(&fenetre, QPoint()), bouton->size());
        const int d = AnneauDeFocus::debord();
        // The band around the button, outside it.
        const auto bande = [&] {
            const QImage image = fenetre.grab().toImage();
            return pixelsVisibles(
                       image, enPixels(image, place.adjusted(-d, -d, d, -place.height() + 1).translated(0, -1)), fond)
                + pixelsVisibles(image, enPixels(image, place.adjusted(-d, place.height(), d, d)), fond);
        };
        EXPECT_EQ(bande(), 0) << "no ring at rest";

        // Clicked: the focus is there, the ring is not.
        QTest::mouseClick(bouton, Qt::LeftButton);
        EXPECT_TRUE(bouton->hasFocus());
        EXPECT_EQ(bande(), 0) << "no ring after a click";

        // Tab: the ring, above and below the button, all along it.
        avant->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(avant, Qt::Key_Tab);
        ASSERT_TRUE(bouton->hasFocus());
        EXPECT_GE(bande(), 2 * place.width()) << "a ring above and below";
        EXPECT_TRUE(anneau->isVisible());
        EXPECT_FALSE(boite->rect().contains(QRect(bouton->pos(), bouton->size()).adjusted(-d, -d, d, d)))
            << "the button touches its parent's edge";

        // Gone with the focus.
        QTest::keyClick(bouton, Qt::Key_Tab);
        EXPECT_FALSE(bouton->hasFocus());
        EXPECT_EQ(bande(), 0) << "the ring goes with the focus";
    }
}

TEST(TheRingAroundAControl, endsWithTheControl)
{
    QWidget fenetre;
    auto* bouton = new QPushButton(u"OK"_s, &fenetre);
    QPointer<AnneauDeFocus> anneau = AnneauDeFocus::entourer(bouton, 4);
    delete bouton;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(anneau.isNull());
}

TEST(TheKitsRadioButton, showsWhichOneIsChosenInBothAppearances)
{
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        SCOPED_TRACE(apparence == Apparence::sombre ? "dark" : "light");
        AvecApparence a(apparence);
        QWidget fenetre;
        auto* pile = new QVBoxLayout(&fenetre);
        auto* choisi = new QRadioButton(u"Sombre"_s);
        auto* autre = new QRadioButton(u"Clair"_s);
        pile->addWidget(choisi);
        pile->addWidget(autre);
        choisi->setChecked(true);
        const QImage image = rendu(fenetre);
        const QColor fond = fenetre.palette().color(QPalette::Window);
        // The indicator's square, in device pixels.
        const auto marque = [&](QRadioButton* bouton) {
            QStyleOptionButton option;
            option.initFrom(bouton);
            QRect r = bouton->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, bouton);
            r.translate(bouton->mapTo(&fenetre, QPoint()));
            const qreal ratio = image.devicePixelRatio();
            return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
        };
        const QRect carreChoisi = marque(choisi);
        const int aire = carreChoisi.width() * carreChoisi.height();
        // Most of the chosen one's mark stands out from the window; little of the other's.
        EXPECT_GE(pixelsVisibles(image, carreChoisi, fond), aire / 2);
        EXPECT_LE(pixelsVisibles(image, marque(autre), fond), aire / 3);
        enregistrerInstantanes(fenetre, u"StyleDuKit-radio"_s);
    }
}
