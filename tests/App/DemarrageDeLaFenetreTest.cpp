// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the main window over a library already on disk: the window shows before the photo
// list is read, takes no input meanwhile, and comes over the list whole once it is there.
#include "FenetreDuProgramme.h"

#include "App/PictavoApp.h"
#include "Library/Ouverture/EmplacementDeLaBibliotheque.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/BarreDeLaGrille.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Indicateurs/EmptyLibraryView.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDErreurDOuverture.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/Suivi/SuiviDeLaFenetre.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {

struct DemarrageDeLaFenetre : FenetreDuProgramme {
    // The store file the program opens, written before it starts: `nombre` photos, each caption
    // `legende` characters long.
    QString remplirLaBibliotheque(int nombre, qsizetype legende = 10)
    {
        const QString chemin
            = emplacementDeLaBibliotheque(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(chemin).absolutePath()));
        auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
        for (int i = 0; i < nombre; ++i) {
            auto photo = std::make_shared<Photo>(u"IMG_%1.JPG"_s.arg(i), u"/photos/IMG_%1.JPG"_s.arg(i), u"jpg"_s);
            photo->setCaptionEN(u"Boats %1 "_s.arg(i).leftJustified(legende, u'.'));
            conteneur->mainContext().insert(photo);
        }
        conteneur->mainContext().save();
        return chemin;
    }

    [[nodiscard]] bool invitationVisible() const
    {
        const auto* invitation = contenu().findChild<EmptyLibraryView*>();
        return invitation != nullptr && invitation->isVisibleTo(&contenu());
    }
};

struct CasDeDemarrage {
    int photos;
    bool invitation;    // the empty library's invitation once the list has come
    const char* compte; // the grid bar's count once the list has come
};

struct UneBibliothequeSurLeDisque : DemarrageDeLaFenetre, ::testing::WithParamInterface<CasDeDemarrage> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(VideOuNon, UneBibliothequeSurLeDisque,
    ::testing::Values(CasDeDemarrage{0, true, "0 photo"}, CasDeDemarrage{300, false, "300 photos"}));

TEST_P(UneBibliothequeSurLeDisque, showsTheWindowAtOnceTakingNoInputUntilThePhotoListHasCome)
{
    const CasDeDemarrage cas = GetParam();
    remplirLaBibliotheque(cas.photos);
    lancer();
    ASSERT_FALSE(HasFatalFailure());
    // Back from the start, before the loop turns: the window is shown over a list still on its
    // way, with an empty grid that says nothing of an empty library, and no chore started.
    EXPECT_TRUE(app().fenetre()->isVisible());
    EXPECT_FALSE(app().bibliotheque().estLue());
    EXPECT_TRUE(app().bibliotheque().photos().isEmpty());
    EXPECT_FALSE(invitationVisible());
    EXPECT_FALSE(contenu().panneauDeLaGrille().grille().etatVideAffiche());
    // The grid's bar says the list is coming, not that the library is empty.
    const QLabel& compte = *contenu().panneauDeLaGrille().grille().barre().compte();
    EXPECT_EQ(compte.text().toStdString(), "Chargement des photos…");
    EXPECT_FALSE(contenu().suivi().demarrageLance());
    // What the user does meanwhile acts on nothing: the window takes no input.
    BarreDesMenus& barre = fenetre().menus();
    QTest::mouseClick(&barre, Qt::LeftButton, {}, barre.actionGeometry(barre.edition()->menuAction()).center());
    EXPECT_FALSE(barre.edition()->isVisible()) << "a menu opened over a list still on its way";

    ASSERT_TRUE(attendre([&] { return app().bibliotheque().estLue(); }));
    tourner();
    EXPECT_EQ(app().bibliotheque().photos().size(), cas.photos);
    EXPECT_EQ(contenu().panneauDeLaGrille().grille().photos().size(), cas.photos);
    EXPECT_EQ(invitationVisible(), cas.invitation);
    EXPECT_EQ(contenu().panneauDeLaGrille().grille().etatVideAffiche(), cas.photos == 0);
    EXPECT_EQ(compte.text().toStdString(), cas.compte);
    EXPECT_TRUE(contenu().suivi().demarrageLance());
    EXPECT_TRUE(contenu().etat().selection().isEmpty());
    for (const auto& photo : app().bibliotheque().photos())
        ASSERT_EQ(photo->modelContext(), &contexte());
    // The same click now opens the menu.
    QTest::mouseClick(&barre, Qt::LeftButton, {}, barre.actionGeometry(barre.edition()->menuAction()).center());
    EXPECT_TRUE(attendre([&] { return barre.edition()->isVisible(); }));
    barre.edition()->close();
}

// A store too large for the check at opening whose pages turn out damaged when the list is read:
// the window comes again over an empty store in memory, with the failure's banner, and the file is
// left as it was.
TEST_F(DemarrageDeLaFenetre, comesAgainOverAStoreInMemoryWhenTheListFindsTheStoreDamaged)
{
    const QString chemin = remplirLaBibliotheque(5'000, 4'000);
    {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        fichier.seek(fichier.size() / 2 / 4096 * 4096);
        fichier.write(QByteArray(3 * 4096, '\0'));
        fichier.write(QByteArray("\x0d\xff\xff\x13\x37").repeated(2 * 4096 / 5));
    }
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray abime = fichier.readAll();
    fichier.close();

    demarrer();
    ASSERT_FALSE(HasFatalFailure());
    // The window comes again once a read meets the damaged pages, which on a loaded machine can be
    // a turn or more after the list has come.
    EXPECT_TRUE(attendre([&] { return app().container()->configuration().enMemoire(); }));
    EXPECT_TRUE(app().bibliotheque().photos().isEmpty());
    EXPECT_TRUE(app().fenetre()->isVisible());
    const auto* bandeau = contenu().findChild<PanneauDErreurDOuverture*>();
    ASSERT_NE(bandeau, nullptr);
    EXPECT_TRUE(bandeau->isVisible());
    EXPECT_TRUE(bandeau->detail()->text().contains(traduire(Enregistrement::texteDeLaBibliothequeAbimee())))
        << bandeau->detail()->text().toStdString();
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), abime) << "the damaged file was written to";
}

namespace {

// Holds the read of the whole list on its thread until it goes: the window stays with its first
// photos meanwhile.
struct LectureRetenue {
    // Shared with the reader, which may still be leaving the semaphore when the test has ended.
    std::shared_ptr<QSemaphore> feu = std::make_shared<QSemaphore>();
    explicit LectureRetenue(Bibliotheque& bibliotheque)
    {
        bibliotheque.ajouterUnePreparation([feu = feu](const QList<std::shared_ptr<Photo>>&) {
            feu->acquire();
            return std::shared_ptr<void>();
        });
    }
    ~LectureRetenue() { lacher(); }
    LectureRetenue(const LectureRetenue&) = delete;
    LectureRetenue& operator=(const LectureRetenue&) = delete;
    void lacher()
    {
        if (feu->available() == 0)
            feu->release();
    }
};

} // namespace

namespace {

// A click as the window system gives it, in the middle of `vue` or at `point` of it.
void cliquerCommeLeSysteme(QWidget& fenetre, const QWidget& vue, std::optional<QPoint> point = std::nullopt)
{
    QTest::mouseClick(
        fenetre.windowHandle(), Qt::LeftButton, {}, vue.mapTo(&fenetre, point.value_or(vue.rect().center())));
}

// The window over a library of `nombre` photos, its first ones shown and the rest of the list held
// back until `retenue->lacher()`; the window active.
struct AvantLaListe : DemarrageDeLaFenetre {
    static constexpr int nombre = int(Bibliotheque::premieresALire) + 200;
    std::optional<LectureRetenue> retenue;

    void lancerAvantLaListe()
    {
        remplirLaBibliotheque(nombre);
        lancer();
        ASSERT_FALSE(HasFatalFailure());
        retenue.emplace(app().bibliotheque());
        PhotoGridView& grille = contenu().panneauDeLaGrille().grille();
        ASSERT_TRUE(attendre([&] { return grille.photos().size() == Bibliotheque::premieresALire; }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre().windowHandle()));
    }
    // The reader let go before the program goes, which waits for it.
    void TearDown() override
    {
        retenue.reset();
        DemarrageDeLaFenetre::TearDown();
    }
};

} // namespace

// While the rest of the list is read, the first photos can be chosen with the mouse and the arrow
// keys, as the window system gives them, and the inspector shows the chosen one; what acts on the
// whole library (Select All, from its key or the grid's bar, and Delete) is refused. The choice
// stays once the whole list has come.
TEST_F(AvantLaListe, letsTheFirstPhotosBeChosenWhileTheRestOfTheListIsRead)
{
    lancerAvantLaListe();
    ASSERT_FALSE(HasFatalFailure());
    PhotoGridView& grille = contenu().panneauDeLaGrille().grille();
    QWindow* natif = fenetre().windowHandle();
    const QList<std::shared_ptr<Photo>> premieres = app().bibliotheque().premieres();
    const auto choisie = premieres[2];
    // The cell once the grid has settled over the first photos (its scroll bar come): the same
    // over two turns, within the grid's viewport.
    QPoint ou;
    ASSERT_TRUE(attendre([&] {
        const std::optional<QRectF> avant = caseDeLaPhoto(choisie->identifier());
        tourner();
        const std::optional<QRectF> cadre = caseDeLaPhoto(choisie->identifier());
        if (!cadre || cadre != avant)
            return false;
        ou = cadre->adjusted(5, 5, -5, -5).center().toPoint();
        return grille.viewport()->rect().contains(ou);
    }));
    const QPushButton& toutSelectionner = *grille.barre().boutonToutSelectionner();
    ASSERT_TRUE(toutSelectionner.isVisible());
    cliquerCommeLeSysteme(fenetre(), toutSelectionner);
    tourner();
    EXPECT_TRUE(contenu().etat().selection().isEmpty()) << "Select All chose among the first photos only";

    cliquerCommeLeSysteme(fenetre(), *grille.viewport(), ou);
    ASSERT_TRUE(attendre([&] {
        const auto& montrees = contenu().inspecteur().photos();
        return montrees.size() == 1 && montrees.first() == choisie;
    })) << "the inspector does not show the photo clicked";
    EXPECT_EQ(contenu().etat().selection(), QSet<QUuid>{choisie->identifier()});

    QTest::keyClick(natif, Qt::Key_Right);
    QTest::keyClick(natif, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(natif, Qt::Key_Delete);
    tourner();
    const auto suivante = premieres[3];
    EXPECT_EQ(contenu().etat().selection(), QSet<QUuid>{suivante->identifier()});
    EXPECT_FALSE(app().bibliotheque().estLue());

    retenue->lacher();
    ASSERT_TRUE(attendre([&] { return app().bibliotheque().estLue(); }));
    tourner();
    EXPECT_EQ(app().bibliotheque().photos().size(), nombre) << "a photo went with the Delete key";
    EXPECT_EQ(grille.photos().size(), nombre);
    EXPECT_EQ(contenu().etat().selection(), QSet<QUuid>{suivante->identifier()});
    ASSERT_TRUE(attendre([&] {
        const auto& montrees = contenu().inspecteur().photos();
        return montrees.size() == 1 && montrees.first() == suivante;
    }));
    // The whole list there, the same key selects it all.
    QTest::keyClick(natif, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(attendre([&] { return contenu().etat().selection().size() == nombre; }));
}

// A search typed while the rest of the list is read goes into the field, as the window system
// gives the keys, and the grid shows what it finds in the whole list once it has come, a photo
// read after the first ones included.
TEST_F(AvantLaListe, takesASearchTypedWhileTheRestOfTheListIsRead)
{
    lancerAvantLaListe();
    ASSERT_FALSE(HasFatalFailure());
    PhotoGridView& grille = contenu().panneauDeLaGrille().grille();
    QWindow* natif = fenetre().windowHandle();
    // The photo the search finds is not among the first ones.
    QSet<QString> premieres;
    for (const auto& photo : app().bibliotheque().premieres())
        premieres.insert(photo->fileName());
    QString cherchee;
    for (int i = 0; i < nombre && cherchee.isEmpty(); ++i)
        if (!premieres.contains(u"IMG_%1.JPG"_s.arg(i)))
            cherchee = u"IMG_%1.JPG"_s.arg(i);
    ASSERT_FALSE(cherchee.isEmpty());

    ChampDeRecherche& champ = *contenu().travaux().barre().champ();
    cliquerCommeLeSysteme(fenetre(), champ);
    ASSERT_TRUE(attendre([&] { return champ.hasFocus(); }));
    for (const QChar lettre : cherchee)
        QTest::keyClick(natif, lettre.toLatin1());
    tourner();
    EXPECT_EQ(champ.text(), cherchee);
    EXPECT_FALSE(app().bibliotheque().estLue());

    retenue->lacher();
    ASSERT_TRUE(attendre([&] { return app().bibliotheque().estLue(); }));
    EXPECT_TRUE(attendre([&] {
        const auto& montrees = grille.photos();
        return montrees.size() == 1 && montrees.first()->fileName() == cherchee;
    })) << grille.photos().size()
        << " photos shown";
}

// A row of the left column chosen while the rest of the list is read, with a click as the window
// system gives it: once the whole list has come, the grid shows what the row asks for.
TEST_F(AvantLaListe, takesARowOfTheLeftColumnChosenWhileTheRestOfTheListIsRead)
{
    lancerAvantLaListe();
    ASSERT_FALSE(HasFatalFailure());
    ColonneDeGauche& colonne = contenu().colonne();
    const LibraryFilter exportees = LibraryFilter::status(PhotoStatus::exporte);
    const int ligne = colonne.modele().ligneDe(exportees);
    ASSERT_GE(ligne, 0);
    cliquerCommeLeSysteme(
        fenetre(), *colonne.vue()->viewport(), colonne.vue()->visualRect(colonne.modele().index(ligne)).center());
    tourner();
    EXPECT_FALSE(app().bibliotheque().estLue());

    retenue->lacher();
    ASSERT_TRUE(attendre([&] { return app().bibliotheque().estLue(); }));
    EXPECT_TRUE(attendre([&] { return contenu().panneauDeLaGrille().grille().photos().isEmpty(); }))
        << "the grid shows every photo, not the exported ones";
    EXPECT_TRUE(colonne.modele().index(ligne).data(ModeleDeLaColonne::roleSelectionnee).toBool());
}

namespace {

// Runs `action` before whatever else the loop already holds for its next turn.
struct EnTeteDeLaBoucle : QObject {
    std::function<void()> action;
    void poster() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority); }
    bool event(QEvent* evenement) override
    {
        if (evenement->type() != QEvent::User)
            return QObject::event(evenement);
        action();
        return true;
    }
};

} // namespace

// The program let go in the turn its list comes, before the start's passes over the library have
// begun: their end, come later through the loop, finds nothing to tell and touches nothing.
TEST_F(DemarrageDeLaFenetre, canBeLetGoBeforeTheStartsPassesHaveRun)
{
    remplirLaBibliotheque(20);
    lancer();
    ASSERT_FALSE(HasFatalFailure());
    QSignalSpy migrations(&app(), &PictavoApp::migrationsFinies);
    EnTeteDeLaBoucle lacher;
    bool laisse = false;
    lacher.action = [&] {
        laisse = true;
        laisserAller(Tour::aucun);
    };
    QObject::connect(&app(), &PictavoApp::bibliothequeLue, &lacher, &EnTeteDeLaBoucle::poster);
    ASSERT_TRUE(attendre([&] { return laisse; }));
    EXPECT_EQ(migrations.count(), 0);
    QThreadPool::globalInstance()->waitForDone();
    tourner();
}
