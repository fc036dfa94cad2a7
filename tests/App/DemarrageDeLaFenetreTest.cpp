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
#include "Views/Browsing/BarreDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Kit/Indicateurs/EmptyLibraryView.h"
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
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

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
    EXPECT_TRUE(app().container()->configuration().enMemoire());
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
