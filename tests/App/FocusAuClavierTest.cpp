// SPDX-License-Identifier: GPL-3.0-or-later
// The main window by keyboard alone: each place Tab reaches shows that it has the focus, and the
// tutorial keeps the focus in its card while it is shown.
#include "FenetreDuProgramme.h"

#include "Views/MainWindow/EtapeTutoriel.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Tutoriel/CarteDEtape.h"
#include "Views/Tutoriel/TutorielOverlay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct FocusAuClavier : FenetreDuProgramme {
    // What the window shows of `widget` and a few points around it (a ring may be drawn outside).
    static QImage vue(QWidget* widget)
    {
        QWidget* fenetre = widget->window();
        const QRect rect(widget->mapTo(fenetre, QPoint(0, 0)), widget->size());
        return fenetre->grab(rect.adjusted(-3, -3, 3, 3)).toImage();
    }

    static qsizetype pixelsDifferents(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return a.width() * a.height();
        qsizetype n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    static QString nom(const QWidget* w)
    {
        QString texte = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            texte += u" "_s + w->objectName();
        if (!w->accessibleName().isEmpty())
            texte += u" «"_s + w->accessibleName() + u"»"_s;
        else if (const auto* bouton = qobject_cast<const QAbstractButton*>(w); bouton && !bouton->text().isEmpty())
            texte += u" «"_s + bouton->text() + u"»"_s;
        return texte;
    }
};

} // namespace

TEST_F(FocusAuClavier, everyPlaceTabReachesInTheMainWindowShowsThatItHasTheFocus)
{
    demarrer();
    ajouterPhoto(u"A.jpg"_s, u"Premier"_s);
    ajouterPhoto(u"B.jpg"_s, u"Second"_s);
    tourner();

    QList<QWidget*> vus;
    QStringList sansFocusVisible;
    for (int i = 0; i < 60; ++i) {
        touche(Qt::Key_Tab);
        QWidget* place = QApplication::focusWidget();
        ASSERT_NE(place, nullptr) << "Tab left the window";
        if (vus.contains(place))
            break;
        vus.append(place);
        const QImage avec = vue(place);
        place->clearFocus();
        tourner();
        const QImage sans = vue(place);
        place->setFocus(Qt::TabFocusReason);
        tourner();
        if (pixelsDifferents(avec, sans) < 12)
            sansFocusVisible << nom(place);
    }
    EXPECT_GE(vus.size(), 10) << "Tab reaches the bar, the column, the grid and the inspector";
    EXPECT_TRUE(sansFocusVisible.isEmpty()) << "no focus shown by: " << sansFocusVisible.join(u", "_s).toStdString();
}

TEST_F(FocusAuClavier, theTutorialKeepsTheFocusInItsCardWhereTabGoesRoundItsButtons)
{
    demarrer();
    ajouterPhoto(u"A.jpg"_s);
    tourner();
    touche(Qt::Key_Tab);
    QWidget* avant = QApplication::focusWidget();
    ASSERT_NE(avant, nullptr);

    // The tutorial as the help button's "Découvrir l'application" starts it, then Return.
    contenu().etat().setEtapeTutoriel(EtapeTutoriel::colonne);
    TutorielOverlay& tutoriel = fenetre().tutoriel();
    ASSERT_TRUE(attendre([&] { return tutoriel.carte() != nullptr && tutoriel.carte()->isVisible(); }));
    touche(Qt::Key_Return);
    ASSERT_EQ(contenu().etat().etapeTutoriel(), std::optional(EtapeTutoriel::grille));
    CarteDEtape* carte = tutoriel.carte();
    ASSERT_NE(carte, nullptr);
    ASSERT_NE(carte->precedent(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), carte->suivant()) << "each step gives the focus to Suivant";

    QList<QWidget*> parcours;
    for (int i = 0; i < 6; ++i) {
        touche(Qt::Key_Tab);
        parcours << QApplication::focusWidget();
    }
    const QList<QWidget*> tour{carte->quitter(), carte->precedent(), carte->suivant()};
    EXPECT_EQ(parcours, tour + tour) << "Tab goes round the card's buttons, never into the dimmed window";
    touche(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), carte->precedent()) << "Shift+Tab goes back";
    // Space presses the button that has the focus: back to the first step.
    touche(Qt::Key_Space);
    ASSERT_EQ(contenu().etat().etapeTutoriel(), std::optional(EtapeTutoriel::colonne));
    carte = tutoriel.carte();
    ASSERT_NE(carte, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), carte->suivant());

    // A shortcut that would take the focus into the window leaves it in the card.
    avant->setFocus(Qt::ShortcutFocusReason);
    tourner();
    EXPECT_TRUE(carte->isAncestorOf(QApplication::focusWidget()));

    // Quitter by the keyboard ends the tutorial; the focus is back where it was.
    touche(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), carte->quitter());
    touche(Qt::Key_Space);
    EXPECT_FALSE(contenu().etat().etapeTutoriel().has_value());
    EXPECT_EQ(QApplication::focusWidget(), avant);
}
