// SPDX-License-Identifier: GPL-3.0-or-later
// The main window by keyboard alone: each place Tab reaches shows that it has the focus, light and
// dark, Tab goes through the window as the screen reads, the left column is chosen from with the
// arrows, the tutorial keeps the focus in its card while it is shown, and a group of radio buttons
// is one place for Tab.
#include "FenetreDuProgramme.h"

#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Sending/ServeursDEnvoi.h"
#include "UnSeulServeur.h"
#include "Views/Browsing/BarreDeLaGrille.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/DialogueTag.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Inspector/BoutonEffacerMetadonnees.h"
#include "Views/Inspector/DescriptionDeLaPhoto.h"
#include "Views/Inspector/GroupeInspecteur.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/LignesDeLangue.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/PaletteDeLApplication.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "Views/Kit/Fenetres/OuvertureDesReglages.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/EtapeTutoriel.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/ToutSelectionnerHorsDuTexte.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "Views/Settings/AppearanceSettings.h"
#include "Views/Settings/OngletsDesReglages.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Sheets/Export/BoutonDeListe.h"
#include "Views/Sheets/Export/CarteDeDestination.h"
#include "Views/Sheets/Export/EcritureSheet.h"
#include "Views/Sheets/Export/FicheServeur.h"
#include "Views/Sheets/Export/ServeursSheet.h"
#include "Views/Tutoriel/CarteDEtape.h"
#include "Views/Tutoriel/TutorielOverlay.h"
#include "platform/Defaults/UserDefaults.h"
#include "support/ImagesDeTest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

struct FocusAuClavier : FenetreDuProgramme {
    static QRect rectangleDe(const QWidget* w) { return {w->mapTo(w->window(), QPoint(0, 0)), w->size()}; }

    // What the window shows of `widget` and a few points around it (a ring may be drawn outside).
    static QImage vue(QWidget* widget, int autour = 3) { return vue(widget->window(), rectangleDe(widget), autour); }
    static QImage vue(QWidget* fenetre, const QRect& rect, int autour = 3)
    {
        // Cut from the whole window as it is painted: a grab of only that part leaves out a card
        // drawn through a graphics effect (the tutorial's fade) at times.
        const QImage tout = fenetre->grab().toImage();
        const qreal ratio = tout.devicePixelRatio();
        const QRect partie = rect.adjusted(-autour, -autour, autour, autour);
        QImage image = tout.copy(
            QRect((QPointF(partie.topLeft()) * ratio).toPoint(), (QSizeF(partie.size()) * ratio).toSize()));
        image.setDevicePixelRatio(ratio);
        return image;
    }

    // Where a place shows that it has the focus, in its window: a list on the line the keyboard is
    // on, as the desktop's lists do, a tab bar on its current tab; any other place round itself.
    static QRect zoneDuFocus(const QWidget* place)
    {
        if (const auto* onglets = qobject_cast<const QTabBar*>(place);
            onglets != nullptr && onglets->currentIndex() >= 0) {
            const QRect onglet = onglets->tabRect(onglets->currentIndex());
            return {onglets->mapTo(place->window(), onglet.topLeft()), onglet.size()};
        }
        if (const auto* liste = qobject_cast<const QAbstractItemView*>(place);
            liste != nullptr && liste->currentIndex().isValid()) {
            const QRect ligne = liste->visualRect(liste->currentIndex());
            return {liste->viewport()->mapTo(place->window(), ligne.topLeft()), ligne.size()};
        }
        return rectangleDe(place);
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

    // The program started over two photos with titles; their identifiers.
    QList<QUuid> demarrerAvecDeuxPhotos()
    {
        demarrer();
        const QList<QUuid> photos{
            ajouterPhoto(u"A.jpg"_s, u"Premier"_s)->identifier(), ajouterPhoto(u"B.jpg"_s, u"Second"_s)->identifier()};
        tourner();
        return photos;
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

    // Whether `place`, given the focus by the keyboard, shows it: a ring, or a border of another
    // colour, along at least half its edge. The place is brought into view first; it keeps the
    // focus.
    static bool montreSonFocus(QWidget* place)
    {
        for (QWidget* p = place->parentWidget(); p != nullptr; p = p->parentWidget())
            if (auto* defilement = qobject_cast<QScrollArea*>(p))
                defilement->ensureWidgetVisible(place);
        QWidget* fenetre = place->window();
        const QColor fond = fenetre->palette().color(QPalette::Window);
        place->setFocus(Qt::TabFocusReason);
        tourner();
        const bool focalisee = place->hasFocus();
        const QRect zone = zoneDuFocus(place);
        const QImage avec = vue(fenetre, zone);
        place->clearFocus();
        tourner();
        const QImage sans = vue(fenetre, zone);
        place->setFocus(Qt::TabFocusReason);
        tourner();
        // A place the window cannot show whole (cut by its scroll area or the window's edge on the
        // small screen of the tests), or that could not keep the focus (a button greyed while the
        // work it starts runs on its own), is not judged.
        if (!fenetre->rect().contains(zone.adjusted(-3, -3, 3, 3))
            || place->visibleRegion().boundingRect() != place->rect() || !focalisee || !place->hasFocus())
            return true;
        return pixelsVisiblesEnPlus(avec, sans, fond) >= zone.width() + zone.height();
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
                const QRect zone = zoneDuFocus(place);
                const QImage avec = vue(&fenetre(), zone);
                place->clearFocus();
                tourner();
                const QImage sans = vue(&fenetre(), zone);
                // A ring, or a border of another colour, along at least half its edge.
                if (!place)
                    continue;
                const qsizetype voulus = zone.width() + zone.height();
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
    const QList<QUuid> photos = demarrerAvecDeuxPhotos();
    for (const bool lot : {false, true}) {
        SCOPED_TRACE(lot ? "two photos" : "one photo");
        selectionner(lot ? photos : photos.first(1));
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

        // From the grid to the caption: the grid's bar, the header of the description, then the
        // title, then the caption.
        const qsizetype ici = lecture.indexOf(grille);
        ASSERT_GE(ici, 0);
        qsizetype arretsDeLaBarre = 0;
        for (const QWidget* w : contenu().panneauDeLaGrille().grille().barre().findChildren<QWidget*>())
            arretsDeLaBarre += w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        const qsizetype legende = ici + arretsDeLaBarre + 3;
        ASSERT_LT(legende, lecture.size());
        for (qsizetype i = ici + 1; i <= ici + arretsDeLaBarre; ++i)
            EXPECT_TRUE(contenu().panneauDeLaGrille().grille().barre().isAncestorOf(lecture.at(i))) << parcours;
        EXPECT_EQ(lecture.at(legende - 2)->objectName(), u"enteteDuGroupe"_s)
            << "the description's header follows the grid's bar:\n  " << parcours;
        EXPECT_EQ(partDe(lecture.at(legende - 1)), 3) << "the title follows the header:\n  " << parcours;
        EXPECT_NE(qobject_cast<QPlainTextEdit*>(lecture.at(legende - 1)), nullptr) << parcours;
        EXPECT_NE(qobject_cast<QPlainTextEdit*>(lecture.at(legende)), nullptr) << parcours;
        EXPECT_LE(legende - ici, 7) << parcours;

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

namespace {

// The left column by keyboard alone, over two photos, A tagged "Port" and B analysed, and the
// tags "Aube" then "Port".
struct LaColonneAuClavier : FocusAuClavier {
    QUuid a;
    QUuid b;
    bool demarre = false;

    void SetUp() override
    {
        FocusAuClavier::SetUp();
        demarrer();
        demarre = true;
        ASSERT_TRUE(ListeDesEtiquettes::shared().ajouter(u"Aube"_s).has_value());
        ASSERT_TRUE(ListeDesEtiquettes::shared().ajouter(u"Port"_s).has_value());
        a = ajouterPhoto(u"A.jpg"_s)->identifier();
        b = ajouterPhoto(u"B.jpg"_s)->identifier();
        dansLaFenetre(a)->setEtiquettes({u"Port"_s});
        dansLaFenetre(b)->setStatus(PhotoStatus::pret);
        contexte().save();
        ASSERT_TRUE(attendre([this] { return compte(LibraryFilter::etiquette(u"Port"_s)) == 1; }));
        toutDeplier();
    }

    void TearDown() override
    {
        // The folds are the user's, kept past this test.
        if (demarre)
            toutDeplier();
        FocusAuClavier::TearDown();
    }

    void toutDeplier()
    {
        const ReplisDeLaColonne replis = colonne().replis();
        const std::pair<bool, QString> sections[] = {{replis.avancement, u"Avancement"_s},
            {replis.aCompleter, u"À vérifier"_s}, {replis.tags, u"Tags"_s}, {replis.lots, u"Dossiers importés"_s}};
        for (const auto& [replie, rubrique] : sections)
            if (replie)
                colonne().basculer(rubrique);
    }

    ColonneDeGauche& colonne() const { return contenu().colonne(); }
    QListView* liste() const { return colonne().vue(); }
    qint64 compte(const LibraryFilter& filtre) const
    {
        const int ligne = colonne().modele().ligneDe(filtre);
        return ligne < 0 ? -1 : colonne().modele().entrees().value(ligne).compte;
    }

    // The line the keyboard is on: a row's filter, or a header's title.
    std::string ligneCourante() const
    {
        const EntreeDeColonne entree = colonne().modele().entrees().value(liste()->currentIndex().row());
        return (entree.genre == EntreeDeColonne::Genre::enTete ? u"header "_s + entree.rubrique
                                                               : entree.filtre.description())
            .toStdString();
    }
    LibraryFilter filtre() const { return contenu().etat().filter().value_or(LibraryFilter::all()); }
    QSet<QUuid> photosDeLaGrille() const
    {
        const QList<QUuid>& ids = contenu().panneauDeLaGrille().modele().liste().ids;
        return {ids.cbegin(), ids.cend()};
    }

    // The last place of the bar, as Tab leaves it.
    QWidget* dernierDeLaBarre()
    {
        QWidget* bar = fenetre().findChild<BarreDeLaFenetre*>();
        QWidget* dernier = nullptr;
        contenu().panneauDeLaGrille().grille().viewport()->setFocus(Qt::OtherFocusReason);
        for (QWidget* place : unTour())
            if (bar->isAncestorOf(place))
                dernier = place;
        return dernier;
    }

    // Into the column by Tab from the bar.
    void entrerDansLaColonne()
    {
        QWidget* dernier = dernierDeLaBarre();
        ASSERT_NE(dernier, nullptr);
        dernier->setFocus(Qt::TabFocusReason);
        touche(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), liste()) << "Tab from the bar did not come to the column";
    }

    // Down (or Up) until the keyboard is on `ligne`.
    void allerA(const std::string& ligne, Qt::Key touche = Qt::Key_Down)
    {
        for (int i = 0; i < 40 && ligneCourante() != ligne; ++i)
            this->touche(touche);
        ASSERT_EQ(ligneCourante(), ligne);
    }

    // The pixels of the line the keyboard is on that stand out 3:1 from what the line shows without
    // the focus, against half its edge: the ring can be told from the selection under it.
    bool anneauSurLaLigneCourante()
    {
        const QRect zone = zoneDuFocus(liste());
        tourner();
        const QImage avec = vue(&fenetre(), zone).convertToFormat(QImage::Format_RGB32);
        liste()->clearFocus();
        tourner();
        const QImage sans = vue(&fenetre(), zone).convertToFormat(QImage::Format_RGB32);
        liste()->setFocus(Qt::OtherFocusReason);
        tourner();
        if (avec.size() != sans.size())
            return false;
        qsizetype n = 0;
        for (int y = 0; y < avec.height(); ++y)
            for (int x = 0; x < avec.width(); ++x)
                n += Palette::contraste(avec.pixelColor(x, y), sans.pixelColor(x, y)) >= 3.0;
        return n >= (zone.width() + zone.height()) * avec.devicePixelRatio();
    }
};

} // namespace

// The column is one place for Tab, after the bar and before the grid's pane, and Tab comes in on
// the chosen filter's line (on its section's header while the section is folded).
TEST_F(LaColonneAuClavier, tabReachesTheColumnOnceBetweenTheBarAndTheGridOnTheChosenFilter)
{
    contenu().panneauDeLaGrille().grille().viewport()->setFocus(Qt::OtherFocusReason);
    const QList<QWidget*> tour = unTour();
    const qsizetype ici = tour.indexOf(liste());
    ASSERT_GE(ici, 0) << "Tab never reaches the column";
    for (const QWidget* place : tour)
        EXPECT_TRUE(place == liste() || !liste()->isAncestorOf(place)) << nom(place).toStdString() << " in the list";
    const qsizetype n = tour.size();
    EXPECT_EQ(partDe(tour.at((ici + n - 1) % n)), 0) << "the bar comes just before the column";
    // The footer of the column (help, legal links), then the grid's pane.
    qsizetype suivant = (ici + 1) % n;
    while (partDe(tour.at(suivant)) == 1)
        suivant = (suivant + 1) % n;
    EXPECT_EQ(partDe(tour.at(suivant)), 2) << "the grid's pane follows the column";

    const LibraryFilter port = LibraryFilter::etiquette(u"Port"_s);
    const LibraryFilter prets = LibraryFilter::status(PhotoStatus::pret);
    const struct {
        LibraryFilter filtre;
        bool replier;
        QString ligne;
    } cas[] = {
        {LibraryFilter::all(), false, u"all"_s},
        {port, false, port.description()},
        {prets, false, prets.description()},
        {prets, true, u"header Avancement"_s},
    };
    for (const auto& [filtre, replier, ligne] : cas) {
        SCOPED_TRACE(ligne.toStdString());
        colonne().choisirFiltre(filtre);
        if (replier != colonne().replis().avancement)
            colonne().basculer(u"Avancement"_s);
        tourner();
        entrerDansLaColonne();
        EXPECT_EQ(ligneCourante(), ligne.toStdString());
        touche(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(partDe(QApplication::focusWidget()), 0) << "Shift+Tab goes back to the bar";
    }
}

// The focus the window system gives the column (the window's first place at start, a click
// elsewhere) shows no ring, as no control shows one then; Tab brings it.
TEST_F(LaColonneAuClavier, theColumnShowsItsRingOnlyWhereTheKeyboardBroughtTheFocus)
{
    liste()->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(anneauSurLaLigneCourante());
    entrerDansLaColonne();
    EXPECT_TRUE(anneauSurLaLigneCourante());
}

// Up, Down, Home, End, Page Up and Page Down go through the rows and headers, and each row reached is the grid's
// filter, announced as a click announces it; the ring shows on the line, light and dark.
TEST_F(LaColonneAuClavier, theArrowsGoThroughTheColumnAndTheRowReachedIsWhatTheGridShows)
{
    entrerDansLaColonne();
    QSignalSpy annonces(&NotificationsPictavo::centre(), &NotificationsPictavo::pictavoAvantChangementDeRubrique);
    const LibraryFilter port = LibraryFilter::etiquette(u"Port"_s);
    const struct {
        Qt::Key touche;
        QString ligne;
        LibraryFilter filtre;
        QSet<QUuid> photos;
        int annonces;
    } pas[] = {
        {Qt::Key_Down, u"header Avancement"_s, LibraryFilter::all(), {a, b}, 0},
        {Qt::Key_Down, u"status(aTraiter)"_s, LibraryFilter::status(PhotoStatus::aTraiter), {a}, 1},
        {Qt::Key_Down, u"status(enAnalyse)"_s, LibraryFilter::status(PhotoStatus::enAnalyse), {}, 2},
        {Qt::Key_Down, u"status(pret)"_s, LibraryFilter::status(PhotoStatus::pret), {b}, 3},
        {Qt::Key_Up, u"status(enAnalyse)"_s, LibraryFilter::status(PhotoStatus::enAnalyse), {}, 4},
        {Qt::Key_End, port.description(), port, {a}, 5},
        {Qt::Key_Up, u"etiquette(Aube)"_s, LibraryFilter::etiquette(u"Aube"_s), {}, 6},
        {Qt::Key_Up, u"header Tags"_s, LibraryFilter::etiquette(u"Aube"_s), {}, 6},
        {Qt::Key_Down, u"etiquette(Aube)"_s, LibraryFilter::etiquette(u"Aube"_s), {}, 6},
        {Qt::Key_Home, u"all"_s, LibraryFilter::all(), {a, b}, 7},
        {Qt::Key_Up, u"all"_s, LibraryFilter::all(), {a, b}, 7},
        // The whole column shows: a page goes to its end or its start.
        {Qt::Key_PageDown, port.description(), port, {a}, 8},
        {Qt::Key_PageUp, u"all"_s, LibraryFilter::all(), {a, b}, 9},
    };
    for (const auto& p : pas) {
        SCOPED_TRACE(p.ligne.toStdString());
        touche(p.touche);
        EXPECT_EQ(QApplication::focusWidget(), liste());
        EXPECT_EQ(ligneCourante(), p.ligne.toStdString());
        EXPECT_EQ(filtre().description().toStdString(), p.filtre.description().toStdString());
        EXPECT_TRUE(attendre([&] { return photosDeLaGrille() == p.photos; }));
        EXPECT_EQ(annonces.count(), p.annonces) << "each change of filter is announced once, as a click's";
    }

    // The ring on a chosen row and on a header, light and dark.
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        appliquerLApparence(apparence);
        tourner();
        for (const Qt::Key t : {Qt::Key_Home, Qt::Key_Down}) {
            touche(t);
            EXPECT_TRUE(anneauSurLaLigneCourante())
                << ligneCourante() << (apparence == Apparence::sombre ? ", dark" : ", light");
        }
    }
    appliquerLApparence(Apparence::claire);
}

// On a header, Space and Return fold or unfold its section as its click does, Left folds it and
// Right unfolds it; the fold is kept in the user's defaults.
TEST_F(LaColonneAuClavier, spaceReturnLeftAndRightOnAHeaderFoldItsSectionAndTheFoldIsKept)
{
    entrerDansLaColonne();
    allerA("header À vérifier");
    const std::string choisi = filtre().description().toStdString();
    const struct {
        Qt::Key touche;
        bool replie;
    } pas[] = {
        {Qt::Key_Space, true},
        {Qt::Key_Space, false},
        {Qt::Key_Return, true},
        {Qt::Key_Left, true},
        {Qt::Key_Right, false},
        {Qt::Key_Right, false},
        {Qt::Key_Left, true},
        {Qt::Key_Enter, false},
    };
    for (const auto& [t, replie] : pas) {
        SCOPED_TRACE(QKeySequence(t).toString().toStdString());
        touche(t);
        EXPECT_EQ(colonne().replis().aCompleter, replie);
        EXPECT_EQ(UserDefaults::standard().boolean(ReplisDeLaColonne::cleACompleter).value_or(false), replie);
        EXPECT_EQ(colonne().modele().ligneDe(LibraryFilter::missingLocation()) < 0, replie);
        EXPECT_EQ(ligneCourante(), "header À vérifier") << "the keyboard stays on the header";
        EXPECT_EQ(filtre().description().toStdString(), choisi);
    }
    // Folded, the section's rows are passed over.
    touche(Qt::Key_Left);
    touche(Qt::Key_Down);
    EXPECT_EQ(ligneCourante(), "header Tags");
    touche(Qt::Key_Up);
    touche(Qt::Key_Right);
}

// The menu key and Shift+F10 open the menu of the line the keyboard is on, under it, as a right
// click does: a tag's, and the tags' header's with "Nouveau tag…" (the + of the header).
TEST_F(LaColonneAuClavier, theMenuKeyOpensTheMenuOfTheLineTheKeyboardIsOn)
{
    entrerDansLaColonne();
    touche(Qt::Key_End);
    ASSERT_EQ(ligneCourante(), "etiquette(Port)");
    const QRect ligne = liste()->visualRect(liste()->currentIndex());
    const QRect ligneAEcran(liste()->viewport()->mapToGlobal(ligne.topLeft()), ligne.size());

    // Shift+F10, then the menu key as the window system gives it: the request of a menu at the
    // pointer to the focus widget, then the key.
    const std::function<void()> demandes[] = {
        [this] { touche(Qt::Key_F10, Qt::ShiftModifier); },
        [this] {
            QContextMenuEvent requete(QContextMenuEvent::Keyboard, QPoint(5, 5), liste()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(QApplication::focusWidget(), &requete);
            touche(Qt::Key_Menu);
        },
    };
    for (const auto& demander : demandes) {
        demander();
        QMenu* menu = menuSurgi();
        ASSERT_NE(menu, nullptr);
        QStringList textes;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                textes << sansRaccourci(action->text());
        EXPECT_EQ(textes, (QStringList{u"Renommer le tag…"_s, u"Couleur"_s, u"Supprimer le tag « Port »"_s}));
        EXPECT_LE(std::abs(menu->geometry().top() - ligneAEcran.bottom()), 2) << "the menu opens under the line";
        const QList<QMenu*> menus = fenetre().findChildren<QMenu*>();
        EXPECT_EQ(std::ranges::count_if(menus, &QWidget::isVisible), 1) << "one menu";
        menu->close();
        revenirALaFenetre();
        tourner();
    }

    // The first item by the keyboard: the renaming of the tag.
    touche(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(menuSurgi(), nullptr);
    touche(Qt::Key_Down);
    touche(Qt::Key_Return);
    EXPECT_EQ(contenu().etat().dialogueTag(), DialogueTag::renommer(u"Port"_s));
    QDialog* renommage = dialogue();
    ASSERT_NE(renommage, nullptr);
    renommage->reject();
    revenirALaFenetre();

    // The header of the tags: a new tag.
    allerA("header Tags", Qt::Key_Up);
    touche(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = menuSurgi();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(item(menu, u"Nouveau tag…"_s), nullptr);
    touche(Qt::Key_Down);
    touche(Qt::Key_Return);
    EXPECT_EQ(contenu().etat().dialogueTag(), DialogueTag::creer());
    QDialog* creation = dialogue();
    ASSERT_NE(creation, nullptr);
    creation->reject();
    revenirALaFenetre();
}

// A group of radio buttons is one place for Tab, the chosen button, and the arrows change the
// choice, round from the last to the first: the theme of the settings.
TEST_F(FocusAuClavier, aGroupOfRadioButtonsIsOnePlaceForTabAndTheArrowsChangeTheChoice)
{
    demarrer();
    AppSettings& reglages = AppSettings::shared();
    const QString avant = reglages.appearance();
    reglages.setAppearance(u"dark"_s);
    reglages.setOngletReglagesDemande(5);
    choisir(fenetre().menus().edition(), u"Réglages…"_s);
    ASSERT_TRUE(attendre([] { return fenetreDesReglages() && fenetreDesReglages()->isActiveWindow(); }));
    auto* page = qobject_cast<AppearanceSettings*>(qobject_cast<SettingsView*>(fenetreDesReglages().data())->page(5));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(attendre([page] { return page->isVisible(); }));
    const QList<QRadioButton*> themes = page->themes();
    ASSERT_EQ(themes.size(), 3);
    const auto choisi = [&] {
        for (QRadioButton* r : themes)
            if (r->isChecked())
                return r;
        return static_cast<QRadioButton*>(nullptr);
    };

    // From the language's menu, Tab comes to the chosen theme, then leaves the group; back with
    // Shift+Tab; a second time the same.
    for (int fois = 0; fois < 2; ++fois) {
        page->menuDeLangue()->setFocus(Qt::TabFocusReason);
        touche(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), choisi()) << "Tab comes to the chosen button";
        touche(Qt::Key_Tab);
        EXPECT_EQ(qobject_cast<QRadioButton*>(QApplication::focusWidget()), nullptr) << "Tab leaves the group";
        touche(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), choisi()) << "Shift+Tab comes back to the chosen button";
    }

    const struct {
        Qt::Key touche;
        QString apparence;
    } pas[] = {
        {Qt::Key_Right, u"system"_s},
        {Qt::Key_Down, u"light"_s},
        {Qt::Key_Right, u"dark"_s},
        {Qt::Key_Left, u"light"_s},
        {Qt::Key_Up, u"system"_s},
        {Qt::Key_Up, u"dark"_s},
    };
    for (const auto& [t, apparence] : pas) {
        SCOPED_TRACE(QKeySequence(t).toString().toStdString());
        touche(t);
        EXPECT_EQ(reglages.appearance(), apparence);
        EXPECT_EQ(QApplication::focusWidget(), choisi()) << "the focus is on the chosen button";
    }
    touche(Qt::Key_Tab);
    touche(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), choisi());
    reglages.setAppearance(avant);
}

// The inspector's groups by keyboard, for one photo and for a batch: each folded group's header is
// a place for Tab, after the fields above it, with the kit's ring; Space unfolds it and Tab then
// goes through its fields in the order of the screen before the next header; Return folds it
// again, the keyboard staying on the header, and Tab then passes its fields over.
TEST_F(FocusAuClavier, theInspectorsGroupsAreTabStopsThatSpaceAndReturnFoldWithTheirFieldsAfterThem)
{
    const QList<QUuid> photos = demarrerAvecDeuxPhotos();
    for (const bool lot : {false, true}) {
        SCOPED_TRACE(lot ? "two photos" : "one photo");
        selectionner(lot ? photos : photos.first(1));
        QWidget* page = nullptr;
        ASSERT_TRUE(attendre([&] {
            page = lot ? contenu().inspecteur().lot() : contenu().inspecteur().inspecteurDUnePhoto();
            return page != nullptr && page->isVisible();
        }));
        QList<GroupeInspecteur*> groupes;
        for (GroupeInspecteur* groupe : page->findChildren<GroupeInspecteur*>())
            if (groupe->isVisible())
                groupes << groupe;
        std::ranges::sort(groupes, {}, [](const GroupeInspecteur* g) { return rectangleDe(g).top(); });
        // The batch has no technical data.
        ASSERT_GE(groupes.size(), lot ? 5 : 6);
        // The groups after the description folded, as a new user finds them; the user's folds
        // are put back after the test.
        QList<bool> ouverts;
        for (GroupeInspecteur* groupe : std::as_const(groupes))
            ouverts << groupe->ouvert();
        const auto remettre = qScopeGuard([&] {
            for (qsizetype i = 0; i < groupes.size(); ++i)
                groupes.at(i)->setOuvert(ouverts.at(i));
        });
        groupes.removeFirst();
        for (GroupeInspecteur* groupe : std::as_const(groupes))
            groupe->setOuvert(false);
        ASSERT_TRUE(attendre([&] { return std::ranges::none_of(groupes, &GroupeInspecteur::enMouvement); }));

        // From the grid, Tab comes to the first folded header.
        QWidget* grille = contenu().panneauDeLaGrille().grille().viewport();
        grille->setFocus(Qt::OtherFocusReason);
        QStringList parcours;
        for (int i = 0; i < 40 && QApplication::focusWidget() != groupes.first()->libelle(); ++i) {
            touche(Qt::Key_Tab);
            parcours << nom(QApplication::focusWidget());
        }
        ASSERT_EQ(QApplication::focusWidget(), groupes.first()->libelle())
            << "Tab never reaches \"" << groupes.first()->titre()->text().toStdString() << "\":\n  "
            << parcours.join(u"\n  "_s).toStdString();

        for (qsizetype g = 0; g < groupes.size(); ++g) {
            GroupeInspecteur* groupe = groupes.at(g);
            SCOPED_TRACE(groupe->titre()->text().toStdString());
            QWidget* entete = groupe->libelle();
            ASSERT_EQ(QApplication::focusWidget(), entete);
            EXPECT_EQ(entete->accessibleName(), groupe->titre()->text());
            EXPECT_TRUE(montreSonFocus(entete)) << "no ring on the header";
            QWidget* apres = g + 1 < groupes.size() ? groupes.at(g + 1)->libelle() : nullptr;

            // Space unfolds it; its fields follow it as the screen reads, each showing the focus.
            touche(Qt::Key_Space);
            EXPECT_TRUE(groupe->ouvert());
            ASSERT_TRUE(attendre([&] { return !groupe->enMouvement(); }));
            // The inspector's new height laid out, as between two keys of a user.
            tourner();
            EXPECT_EQ(QApplication::focusWidget(), entete) << "the keyboard stays on the header";
            QList<QWidget*> champs;
            QStringList sansFocusVisible;
            for (int i = 0; i < 30; ++i) {
                touche(Qt::Key_Tab);
                QWidget* place = QApplication::focusWidget();
                if (place == nullptr || !groupe->contenu()->isAncestorOf(place))
                    break;
                // A date field takes Tab from its day to its month and its year first.
                if (!champs.isEmpty() && place == champs.last())
                    continue;
                const QRect avant = rectangleDe(champs.isEmpty() ? entete : champs.last());
                const QRect ici = rectangleDe(place);
                const bool memeRangee = ici.center().y() <= avant.bottom();
                EXPECT_TRUE(memeRangee ? ici.left() > avant.left() : ici.center().y() > avant.bottom())
                    << nom(place).toStdString() << " out of the screen's order";
                champs << place;
                if (!montreSonFocus(place))
                    sansFocusVisible << nom(place);
            }
            EXPECT_TRUE(sansFocusVisible.isEmpty())
                << "no focus seen on: " << sansFocusVisible.join(u", "_s).toStdString();
            if (apres != nullptr) {
                EXPECT_EQ(QApplication::focusWidget(), apres)
                    << "the next header follows the fields, not " << nom(QApplication::focusWidget()).toStdString();
            }
            EXPECT_FALSE(champs.isEmpty()) << "Tab never reaches the fields";

            // Back to the header; Return folds it, and Tab passes its fields over.
            for (int i = 0; i < 30 && QApplication::focusWidget() != entete; ++i)
                touche(Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_EQ(QApplication::focusWidget(), entete) << "Shift+Tab does not come back to the header";
            touche(Qt::Key_Return);
            EXPECT_FALSE(groupe->ouvert());
            ASSERT_TRUE(attendre([&] { return !groupe->enMouvement(); }));
            EXPECT_EQ(QApplication::focusWidget(), entete);
            touche(Qt::Key_Tab);
            if (apres == nullptr)
                break;
            ASSERT_EQ(QApplication::focusWidget(), apres) << "the folded fields are passed over";
        }
        grille->setFocus(Qt::OtherFocusReason);
        tourner();
    }
}

// After a dialog or a sheet the keyboard is back where it was before it opened: Ctrl+O from the
// grid, a folder chosen in the panel, then Ctrl+A selects every photo; the same after the export
// sheet closed with Escape. Select All, by its key or from the Édition menu, selects the photos
// wherever the focus is outside a text field; a text field keeps it for its text.
TEST_F(FocusAuClavier, theFocusComesBackAfterADialogAndSelectAllSelectsThePhotosOutsideText)
{
    demarrer();
    QTemporaryDir aImporter;
    const QByteArray jpeg = ImagesDeTest::image(u"jpg"_s);
    for (const QString& n : {u"Voyage/b.jpg"_s, u"Voyage/c.jpg"_s, u"Retour/d.jpg"_s}) {
        ASSERT_TRUE(QDir(aImporter.path()).mkpath(QFileInfo(aImporter.filePath(n)).path()));
        QFile fichier(aImporter.filePath(n));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(jpeg);
    }
    QWidget* grille = contenu().panneauDeLaGrille().grille().viewport();
    const auto selectionnees = [this] { return contenu().etat().selection().size(); };
    // Ctrl+O, then in the panel the folder typed and "Open"; once the import has ended, the grid
    // shows `photos` photos.
    const auto importer = [&](const QString& dossier, int photos) {
        donnerLeDossierAuPanneau(aImporter.filePath(dossier), [this] { touche(Qt::Key_O, Qt::ControlModifier); });
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(attendre([&] {
            return contenu().panneauDeLaGrille().modele().rowCount() == photos
                && QApplication::activeModalWidget() == nullptr;
        })) << "the import did not end";
        revenirALaFenetre();
    };

    // The README's way: the first import into the empty library, then Ctrl+A.
    importer(u"Voyage"_s, 2);
    EXPECT_EQ(QApplication::focusWidget(), grille) << nom(QApplication::focusWidget()).toStdString();
    touche(QKeySequence::SelectAll);
    EXPECT_EQ(selectionnees(), 2);

    // From a photo selected in the grid.
    const auto a = ajouterPhoto(u"A.jpg"_s, u"Premier"_s);
    ASSERT_TRUE(attendre([this] { return contenu().panneauDeLaGrille().modele().rowCount() == 3; }));
    selectionner({a->identifier()});
    ASSERT_EQ(QApplication::focusWidget(), grille);
    importer(u"Retour"_s, 4);
    EXPECT_EQ(QApplication::focusWidget(), grille) << nom(QApplication::focusWidget()).toStdString();
    touche(QKeySequence::SelectAll);
    EXPECT_EQ(selectionnees(), 4);

    // The export sheet, closed with Escape.
    cliquerSurLaPhoto(a->identifier());
    touche(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(qobject_cast<EcritureSheet*>(dialogue()), nullptr);
    touche(Qt::Key_Escape);
    ASSERT_TRUE(attendre([] { return QApplication::activeModalWidget() == nullptr; }));
    revenirALaFenetre();
    EXPECT_EQ(QApplication::focusWidget(), grille) << nom(QApplication::focusWidget()).toStdString();

    // From the left column, by the key then from the menu; the column keeps its line.
    QListView* colonne = contenu().colonne().vue();
    for (const bool parLeMenu : {false, true}) {
        SCOPED_TRACE(parLeMenu ? "Édition › Tout sélectionner" : "Ctrl+A");
        cliquerSurLaPhoto(a->identifier());
        ASSERT_EQ(selectionnees(), 1);
        colonne->setFocus(Qt::TabFocusReason);
        const int ligne = colonne->currentIndex().row();
        if (parLeMenu)
            choisir(fenetre().menus().edition(), u"Tout sélectionner"_s);
        else
            touche(QKeySequence::SelectAll);
        EXPECT_EQ(selectionnees(), 4);
        EXPECT_EQ(colonne->currentIndex().row(), ligne);
    }
    // One filter of the window answers Select All, however often the list's filter changes.
    for (const LibraryFilter& filtre : {LibraryFilter::missingLocation(), LibraryFilter::all(),
             LibraryFilter::missingLocation(), LibraryFilter::all()})
        contenu().etat().setFilter(filtre);
    QApplication::processEvents();
    EXPECT_EQ(contenu().findChildren<ToutSelectionnerHorsDuTexte*>().size(), 1);

    // A text field keeps it for its text.
    cliquerSurLaPhoto(a->identifier());
    SinglePhotoInspector* inspecteur = nullptr;
    ASSERT_TRUE(attendre([&] {
        inspecteur = contenu().inspecteur().inspecteurDUnePhoto();
        return inspecteur != nullptr && inspecteur->isVisible() && !inspecteur->description()->blocs().isEmpty();
    }));
    auto* titre = qobject_cast<QPlainTextEdit*>(inspecteur->description()->blocs().front()->titre()->editeur());
    ASSERT_NE(titre, nullptr);
    cliquer(titre);
    touche(QKeySequence::SelectAll);
    EXPECT_EQ(selectionnees(), 1);
    EXPECT_EQ(titre->textCursor().selectedText(), titre->toPlainText());
    grille->setFocus(Qt::OtherFocusReason);
}

namespace {

// The places of a window or a sheet by keyboard alone: each place Tab reaches shows the kit's
// ring, and Tab goes as the screen reads, pane by pane.
struct LesFenetresAuClavier : FocusAuClavier {
    // Walks Tab round `fenetre` from the place that has the focus; returns the places reached.
    // Each step goes to the same row further right or to a row below, or to a later pane of
    // `volets` (a place within none belongs after them), once only back to the first place.
    QList<QWidget*> verifierUnTour(const QList<QWidget*>& volets = {})
    {
        const auto voletDe = [&](const QWidget* place) {
            for (qsizetype i = 0; i < volets.size(); ++i)
                if (volets.at(i)->isAncestorOf(place))
                    return int(i);
            return int(volets.size());
        };
        QList<QWidget*> tour{QApplication::focusWidget()};
        QStringList noms{nom(tour.first())};
        int retours = 0;
        for (int i = 0; i < 60; ++i) {
            QWidget* avant = QApplication::focusWidget();
            touche(Qt::Key_Tab);
            QWidget* place = QApplication::focusWidget();
            if (place == nullptr || place == avant)
                break;
            // Where both are now, the window scrolled to the new one.
            const QRect ra = rectangleDe(avant);
            const QRect rb = rectangleDe(place);
            const bool memeRangee = rb.center().y() <= ra.bottom();
            const bool enOrdre = voletDe(avant) != voletDe(place)
                ? voletDe(avant) < voletDe(place)
                : (memeRangee ? rb.left() > ra.left() : rb.center().y() > ra.bottom());
            if (!enOrdre) {
                ++retours;
                noms << u"(back to) "_s + nom(place);
            }
            if (tour.contains(place))
                break;
            tour << place;
            if (enOrdre)
                noms << nom(place);
        }
        EXPECT_LE(retours, 1) << "Tab goes against the screen's order:\n  " << noms.join(u"\n  "_s).toStdString();
        QStringList sansAnneau;
        for (const QPointer<QWidget>& place : QList<QPointer<QWidget>>(tour.cbegin(), tour.cend()))
            // A search field shows its focus by its caret alone, as in the main window.
            if (place && qobject_cast<ChampDeRecherche*>(place.data()) == nullptr && !montreSonFocus(place))
                sansAnneau << nom(place);
        EXPECT_TRUE(sansAnneau.isEmpty()) << "no focus seen on: " << sansAnneau.join(u", "_s).toStdString();
        return tour;
    }
};

} // namespace

// The export sheet: its menu, its three cards and every other place show the ring, light and
// dark, in the screen's order; the servers' page goes through its list, its + and −, then the
// form, then the buttons below them.
TEST_F(LesFenetresAuClavier, everyPlaceOfTheExportSheetAndItsServersShowsTheRingInTheScreensOrder)
{
    demarrer();
    const UnSeulServeur nas;
    const auto a = ajouterPhoto(u"A.jpg"_s);
    tourner();
    selectionner({a->identifier()});

    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        SCOPED_TRACE(apparence == Apparence::sombre ? "dark" : "light");
        appliquerLApparence(apparence);
        tourner();
        choisir(fenetre().menus().fichier(), u"Exporter…"_s);
        auto* feuille = qobject_cast<EcritureSheet*>(dialogue());
        ASSERT_NE(feuille, nullptr);
        tourner();
        feuille->menuDeLangue()->setFocus(Qt::TabFocusReason);
        const QList<QWidget*> tour = verifierUnTour();
        for (CarteDeDestination* carte : feuille->cartes())
            EXPECT_TRUE(tour.contains(carte)) << carte->accessibleName().toStdString();

        feuille->montrerLesServeurs();
        ServeursSheet* serveurs = feuille->serveursSheet();
        ASSERT_NE(serveurs, nullptr);
        ASSERT_TRUE(attendre([&] { return serveurs->isVisible() && !serveurs->lignes().isEmpty(); }));
        cliquer(serveurs->lignes().first());
        ASSERT_TRUE(attendre([&] { return serveurs->fiche() != nullptr && serveurs->fiche()->isVisible(); }));
        serveurs->lignes().first()->setFocus(Qt::TabFocusReason);
        // The panes as the screen shows them: the list's column with its + and −, then the form.
        QWidget* colonne = serveurs->boutonAjouter()->parentWidget()->parentWidget();
        QWidget* formulaire = serveurs->fiche();
        while (formulaire != nullptr && qobject_cast<QScrollArea*>(formulaire) == nullptr)
            formulaire = formulaire->parentWidget();
        ASSERT_NE(formulaire, nullptr);
        const QList<QWidget*> pages = verifierUnTour({colonne, formulaire});
        const qsizetype plus = pages.indexOf(static_cast<QWidget*>(serveurs->boutonAjouter()));
        const qsizetype moins = pages.indexOf(static_cast<QWidget*>(serveurs->boutonSupprimer()));
        const qsizetype enregistrer = pages.indexOf(serveurs->boutonEnregistrer());
        ASSERT_GE(plus, 0);
        EXPECT_EQ(moins, plus + 1);
        ASSERT_GE(enregistrer, 0);
        qsizetype champs = 0;
        for (qsizetype i = 0; i < pages.size(); ++i)
            if (serveurs->fiche()->isAncestorOf(pages.at(i))) {
                ++champs;
                EXPECT_GT(i, moins) << "the form after the list";
                EXPECT_LT(i, enregistrer) << "the buttons below after the form";
            }
        EXPECT_GE(champs, 3);
        serveurs->annuler();
        ASSERT_TRUE(attendre([&] { return feuille->page() == EcritureSheet::Page::export_; }));
        touche(Qt::Key_Escape);
        ASSERT_TRUE(attendre([] { return QApplication::activeModalWidget() == nullptr; }));
        revenirALaFenetre();
    }
    appliquerLApparence(Apparence::claire);
}

// Each tab of the settings window: every place Tab reaches shows the ring, in the screen's order.
TEST_F(LesFenetresAuClavier, everyPlaceOfEachSettingsTabShowsTheRingInTheScreensOrder)
{
    demarrer();
    choisir(fenetre().menus().edition(), u"Réglages…"_s);
    ASSERT_TRUE(attendre([] { return fenetreDesReglages() && fenetreDesReglages()->isActiveWindow(); }));
    auto* reglages = qobject_cast<SettingsView*>(fenetreDesReglages().data());
    ASSERT_NE(reglages, nullptr);
    QTabBar* barre = reglages->onglets()->tabBar();
    for (const OngletDesReglages& onglet : ongletsDesReglages) {
        SCOPED_TRACE(QString::fromUtf16(onglet.titre).toStdString());
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(indexDeLOnglet(onglet.tag)).center());
        tourner();
        ASSERT_EQ(reglages->onglet(), onglet.tag);
        barre->setFocus(Qt::TabFocusReason);
        const QList<QWidget*> tour = verifierUnTour();
        EXPECT_GE(tour.size(), 2) << "Tab reaches the page";
    }
    reglages->close();
}

// In Settings › Interface, the language chosen by the keyboard takes effect as a click's does:
// Alt+Down or Down opens the list on the language in use, Down goes to the next, Return chooses
// it; the keyboard stays on the list, made again in the new language.
TEST_F(FocusAuClavier, aLanguageChosenByTheKeyboardTakesEffect)
{
    demarrer();
    AppSettings& reglages = AppSettings::shared();
    const auto remettre = qScopeGuard([&] { reglages.setLangueInterface(LangueInterface::francais); });
    reglages.setOngletReglagesDemande(5);
    choisir(fenetre().menus().edition(), u"Réglages…"_s);
    ASSERT_TRUE(attendre([] { return fenetreDesReglages() && fenetreDesReglages()->isActiveWindow(); }));
    auto* vue = qobject_cast<SettingsView*>(fenetreDesReglages().data());
    ASSERT_NE(vue, nullptr);
    auto* page = qobject_cast<AppearanceSettings*>(vue->page(5));
    ASSERT_NE(page, nullptr);
    const struct {
        QKeyCombination ouvrir;
        LangueInterface attendue;
    } cas[] = {
        {QKeyCombination(Qt::AltModifier, Qt::Key_Down), LangueInterface::anglais},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Down), LangueInterface::allemand},
    };
    for (const auto& [ouvrir, attendue] : cas) {
        SCOPED_TRACE(QKeySequence(ouvrir).toString().toStdString());
        ASSERT_TRUE(attendre([&] {
            page = qobject_cast<AppearanceSettings*>(vue->page(5));
            return page != nullptr && page->isVisible() && page->menuDeLangue()->isVisible();
        }));
        page->menuDeLangue()->setFocus(Qt::TabFocusReason);
        touche(ouvrir.key(), ouvrir.keyboardModifiers());
        ASSERT_TRUE(attendre([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
            << "the list does not open";
        touche(Qt::Key_Down);
        touche(Qt::Key_Return);
        EXPECT_TRUE(attendre([&] { return reglages.langueInterface() == attendue; }))
            << "the language is " << int(reglages.langueInterface());
        EXPECT_TRUE(attendre([&] {
            page = qobject_cast<AppearanceSettings*>(vue->page(5));
            return page != nullptr && QApplication::focusWidget() == page->menuDeLangue();
        })) << "the keyboard is no longer on the list";
    }
    vue->close();
}

// The sheets over the main window: every place Tab reaches shows the ring, in the screen's order.
TEST_F(LesFenetresAuClavier, everyPlaceOfTheSheetsOverTheWindowShowsTheRingInTheScreensOrder)
{
    const QList<QUuid> photos = demarrerAvecDeuxPhotos();
    selectionner(photos);
    QList<std::shared_ptr<Photo>> choisies;
    for (const QUuid& id : photos)
        choisies << dansLaFenetre(id);
    RootView& etat = contenu().etat();
    const struct {
        const char* nom;
        std::function<void()> lever;
    } feuilles[] = {
        {"analysis", [&] { etat.setShowAnalysisSheet(true); }},
        {"translation", [&] { etat.setShowTraduction(true); }},
        {"help", [&] { etat.setShowAide(true); }},
        {"rename", [&] { etat.setPendingRename(choisies); }},
        {"removal", [&] { etat.setPendingRemoval(choisies); }},
        {"erase", [&] { etat.setPendingEffacement(choisies); }},
        {"deletion", [&] { etat.setPendingSuppression(choisies); }},
        {"legal notices", [&] { etat.setPageLegale(PageLegale::mentions); }},
        {"new tag", [&] { etat.setDialogueTag(DialogueTag::creer()); }},
    };
    for (const auto& [nomDeLaFeuille, lever] : feuilles) {
        SCOPED_TRACE(nomDeLaFeuille);
        lever();
        QDialog* feuille = dialogue();
        ASSERT_NE(feuille, nullptr);
        tourner();
        if (QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != feuille)
            touche(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        verifierUnTour();
        const QPointer<QDialog> ouverte = feuille;
        feuille->reject();
        ASSERT_TRUE(attendre([&] { return !ouverte || !ouverte->isVisible(); }));
        revenirALaFenetre();
    }
}

// The welcome of a first start: every place Tab reaches shows the ring, in the screen's order.
TEST_F(LesFenetresAuClavier, everyPlaceOfTheWelcomeShowsTheRingInTheScreensOrder)
{
    demarrerPourLaPremiereFois();
    QWidget* bienvenue = QApplication::activeWindow();
    ASSERT_NE(bienvenue, nullptr);
    ASSERT_NE(bienvenue, &fenetre());
    tourner();
    if (QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != bienvenue)
        touche(Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_GE(verifierUnTour().size(), 3);
}
