// SPDX-License-Identifier: GPL-3.0-or-later
// The main window by keyboard alone: each place Tab reaches shows that it has the focus, light and
// dark, Tab goes through the window as the screen reads, and the tutorial keeps the focus in its
// card while it is shown.
#include "FenetreDuProgramme.h"

#include "Views/Browsing/BarreDeLaGrille.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Inspector/BoutonEffacerMetadonnees.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/PaletteDeLApplication.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/EtapeTutoriel.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Tutoriel/CarteDEtape.h"
#include "Views/Tutoriel/TutorielOverlay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct FocusAuClavier : FenetreDuProgramme {
    // What the window shows of `widget` and a few points around it (a ring may be drawn outside).
    static QImage vue(QWidget* widget, int autour = 3)
    {
        QWidget* fenetre = widget->window();
        const QRect rect(widget->mapTo(fenetre, QPoint(0, 0)), widget->size());
        return fenetre->grab(rect.adjusted(-autour, -autour, autour, autour)).toImage();
    }

    // The pixels that `avec` shows otherwise than `sans` and that stand out 3:1 from `fond`: the
    // focus as far as it can be seen.
    static qsizetype pixelsVisiblesEnPlus(const QImage& avec, const QImage& sans, const QColor& fond)
    {
        if (avec.size() != sans.size())
            return avec.width() * avec.height();
        qsizetype n = 0;
        for (int y = 0; y < avec.height(); ++y)
            for (int x = 0; x < avec.width(); ++x)
                n += avec.pixel(x, y) != sans.pixel(x, y) && Palette::contraste(avec.pixelColor(x, y), fond) >= 3.0;
        return n;
    }

    // The pixels of the band 6 points wide around `widget` (outside it) that stand out 3:1 from
    // what lies beyond the band: a ring drawn around it.
    static qsizetype pixelsDeLAnneauAutour(QWidget* widget)
    {
        const QImage image = vue(widget, 7).convertToFormat(QImage::Format_RGB32);
        const qreal ratio = image.devicePixelRatio();
        const QColor fond = image.pixelColor(0, 0);
        const QRect dedans = QRect(QPoint(7, 7) * ratio, widget->size() * ratio);
        qsizetype n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += !dedans.contains(x, y) && Palette::contraste(image.pixelColor(x, y), fond) >= 3.0;
        return n;
    }

    // The part of the window a place belongs to, in reading order: the bar, the left column, the
    // grid's pane, the inspector.
    int partDe(const QWidget* place) const
    {
        const QList<const QWidget*> parts{fenetre().findChild<BarreDeLaFenetre*>(), &contenu().colonne(),
            &contenu().panneauDeLaGrille(), &contenu().inspecteur()};
        for (int i = 0; i < parts.size(); ++i)
            if (parts.at(i)->isAncestorOf(place))
                return i;
        return -1;
    }

    static QRect rectangleDe(const QWidget* w)
    {
        return {w->mapTo(w->window(), QPoint(0, 0)), w->size()};
    }

    // The places Tab reaches from the focus widget until it is back there.
    QList<QWidget*> unTour()
    {
        QWidget* depart = QApplication::focusWidget();
        QList<QWidget*> tour{depart};
        for (int i = 0; i < 80; ++i) {
            touche(Qt::Key_Tab);
            QWidget* place = QApplication::focusWidget();
            if (place == nullptr || tour.contains(place))
                break;
            tour << place;
        }
        return tour;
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
    const auto premiere = ajouterPhoto(u"A.jpg"_s, u"Premier"_s);
    ajouterPhoto(u"B.jpg"_s, u"Second"_s);
    tourner();

    // Without a selection, then with a photo in the inspector, light then dark.
    for (const bool avecUnePhoto : {false, true})
        for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
            SCOPED_TRACE((avecUnePhoto ? "one photo, " : "no photo, ")
                + std::string(apparence == Apparence::sombre ? "dark" : "light"));
            appliquerLApparence(apparence);
            tourner();
            if (avecUnePhoto && contenu().inspecteur().inspecteurDUnePhoto() == nullptr) {
                selectionner({premiere->identifier()});
                ASSERT_TRUE(attendre([this] { return contenu().inspecteur().inspecteurDUnePhoto() != nullptr; }));
            }
            const QColor fond = fenetre().palette().color(QPalette::Window);
            const QList<QWidget*> tour = unTour();
            EXPECT_GE(tour.size(), 10) << "Tab reaches the bar, the column, the grid and the inspector";
            QStringList sansFocusVisible;
            QList<QPointer<QWidget>> places(tour.cbegin(), tour.cend());
            for (const QPointer<QWidget>& place : places) {
                // A place that went meanwhile (an edit ended by the loss of the focus rebuilds a
                // row) is not looked at.
                // The search field shows its focus by its caret alone: its focus ring is off.
                if (!place || qobject_cast<ChampDeRecherche*>(place.data()) != nullptr)
                    continue;
                place->setFocus(Qt::TabFocusReason);
                tourner();
                const QImage avec = vue(place);
                place->clearFocus();
                tourner();
                const QImage sans = vue(place);
                // A ring, or a border of another colour, along at least half its edge.
                if (!place)
                    continue;
                const qsizetype voulus = place->width() + place->height();
                if (!place->isVisible() || pixelsVisiblesEnPlus(avec, sans, fond) < voulus)
                    sansFocusVisible << nom(place);
            }
            EXPECT_TRUE(sansFocusVisible.isEmpty())
                << "no focus seen on: " << sansFocusVisible.join(u", "_s).toStdString();
        }
    appliquerLApparence(Apparence::claire);
}

// The icons of the bar's buttons keep clear of the focus ring at the buttons' edge.
TEST_F(FocusAuClavier, theFocusRingsOfTheBarKeepOffTheirIcons)
{
    demarrer();
    const auto boutons = fenetre().findChildren<BoutonDeBarre*>();
    ASSERT_FALSE(boutons.isEmpty());
    for (const BoutonDeBarre* bouton : boutons) {
        if (!bouton->isVisible())
            continue;
        // The symbol itself: the innermost widget of the icon.
        const QWidget* symbole = bouton->icone();
        for (auto enfants = symbole->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); !enfants.isEmpty();
             enfants = symbole->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            symbole = enfants.front();
        const QRect place(symbole->mapTo(bouton, QPoint(0, 0)), symbole->size());
        EXPECT_TRUE(bouton->rect().adjusted(3, 3, -3, -3).contains(place))
            << bouton->accessibleName().toStdString() << ": the symbol reaches the ring";
    }
}

// Tab goes round the window as the screen reads it: the bar from left to right, the left column,
// the grid's pane from its banner to the grid's bar, then the inspector's fields from the top and,
// last, the link that erases them; a photo or several in the inspector.
TEST_F(FocusAuClavier, tabGoesThroughTheWindowAsTheScreenReads)
{
    demarrer();
    const auto a = ajouterPhoto(u"A.jpg"_s, u"Premier"_s);
    const auto b = ajouterPhoto(u"B.jpg"_s, u"Second"_s);
    tourner();
    for (const bool lot : {false, true}) {
        SCOPED_TRACE(lot ? "two photos" : "one photo");
        selectionner(lot ? QList<QUuid>{a->identifier(), b->identifier()} : QList<QUuid>{a->identifier()});
        BoutonEffacerMetadonnees* effacer = nullptr;
        ASSERT_TRUE(attendre([&] {
            effacer = nullptr;
            for (auto* bouton : contenu().inspecteur().findChildren<BoutonEffacerMetadonnees*>())
                if (bouton->isVisible())
                    effacer = bouton;
            return effacer != nullptr;
        }));
        // The click in the grid left the focus there.
        QWidget* grille = contenu().panneauDeLaGrille().grille().viewport();
        ASSERT_EQ(QApplication::focusWidget(), grille);
        const QList<QWidget*> tour = unTour();
        ASSERT_GE(tour.size(), 10);

        // Put in reading order from the bar's first place.
        qsizetype premier = 0;
        while (premier < tour.size() && partDe(tour.at(premier)) != 0)
            ++premier;
        ASSERT_LT(premier, tour.size()) << "Tab never reaches the bar";
        while (premier > 0 && partDe(tour.at(premier - 1)) == 0)
            --premier;
        const QList<QWidget*> lecture = tour.mid(premier) + tour.mid(0, premier);
        QStringList noms;
        for (const QWidget* place : lecture)
            noms << nom(place);
        const std::string parcours = noms.join(u"\n  "_s).toStdString();

        for (qsizetype i = 1; i < lecture.size(); ++i) {
            const QWidget* avant = lecture.at(i - 1);
            const QWidget* apres = lecture.at(i);
            ASSERT_LE(partDe(avant), partDe(apres)) << "back to an earlier part:\n  " << parcours;
            if (partDe(avant) != partDe(apres))
                continue;
            // Within a part: on the same row further right, or on a row below.
            const QRect ra = rectangleDe(avant);
            const QRect rb = rectangleDe(apres);
            const bool memeRangee = rb.center().y() <= ra.bottom();
            EXPECT_TRUE(memeRangee ? rb.left() > ra.left() : rb.center().y() > ra.bottom())
                << nom(avant).toStdString() << " then " << nom(apres).toStdString() << ":\n  " << parcours;
        }
        EXPECT_EQ(lecture.first()->accessibleName(), u"Importer"_s) << parcours;
        EXPECT_EQ(lecture.last(), effacer) << "the destructive link comes after the fields:\n  " << parcours;

        // From the grid to the caption: the grid's bar, then the title, then the caption.
        const qsizetype ici = lecture.indexOf(grille);
        ASSERT_GE(ici, 0);
        qsizetype arretsDeLaBarre = 0;
        for (const QWidget* w : contenu().panneauDeLaGrille().grille().barre().findChildren<QWidget*>())
            arretsDeLaBarre += w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        const qsizetype legende = ici + arretsDeLaBarre + 2;
        ASSERT_LT(legende, lecture.size());
        for (qsizetype i = ici + 1; i <= ici + arretsDeLaBarre; ++i)
            EXPECT_TRUE(contenu().panneauDeLaGrille().grille().barre().isAncestorOf(lecture.at(i))) << parcours;
        EXPECT_EQ(partDe(lecture.at(legende - 1)), 3) << "the title follows the grid's bar:\n  " << parcours;
        EXPECT_NE(qobject_cast<QPlainTextEdit*>(lecture.at(legende - 1)), nullptr) << parcours;
        EXPECT_NE(qobject_cast<QPlainTextEdit*>(lecture.at(legende)), nullptr) << parcours;
        EXPECT_LE(legende - ici, 6) << parcours;

        // Shift+Tab from the bar's first place goes round to the last one.
        lecture.first()->setFocus(Qt::TabFocusReason);
        touche(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), effacer);
        // Back to the grid for the next selection.
        grille->setFocus(Qt::OtherFocusReason);
        tourner();
    }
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
    // Once the card has faded in.
    EXPECT_TRUE(attendre([&] {
        return pixelsDeLAnneauAutour(carte->suivant()) >= carte->suivant()->width() + carte->suivant()->height();
    })) << "a ring around Suivant shows where the focus is";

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
