// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Views/Aide/BoutonAide.h"
#include "Views/Aide/LienLegal.h"
#include "Views/Aide/LiensLegaux.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"
#include "platform/Threads/FilPrincipal.h"
#include "support/HorlogeFactice.h"
#include "support/SousLInterface.h"

#include "Views/support/EntourageDeFenetre.h"
#include "Views/support/Instantanes.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window over the six photos of PhotosDeLaListe, 1600 × 900, in French.
struct LeBasDeLaColonne : PhotosDeLaListe, EntourageDeFenetre {
    HorlogeFactice horloge;
    std::unique_ptr<FenetrePrincipale> fenetre;
    std::unique_ptr<SousLInterface> enFrancais;

    void SetUp() override
    {
        PhotosDeLaListe::SetUp();
        preparerLEntourage();
        enFrancais = std::make_unique<SousLInterface>(LangueInterface::francais);
        fenetre = std::make_unique<FenetrePrincipale>(environnementDeLaFenetre(*bibliotheque, contexte(), horloge));
        fenetre->resize(1600, 900);
        // The six photos point at no file, and no service answers: no start-up chore.
        sansCorveesDeDemarrage(*fenetre);
        disposer(*fenetre);
        tourner();
    }

    void TearDown() override
    {
        fenetre.reset();
        enFrancais.reset();
        PhotosDeLaListe::TearDown();
    }

    RootView& etat() const { return fenetre->etat(); }
    BoutonAide& bouton() const
    {
        auto* b = fenetre->colonne().placeDeLAide()->findChild<BoutonAide*>();
        EXPECT_NE(nullptr, b);
        return *b;
    }
    LiensLegaux& liens() const
    {
        auto* l = fenetre->colonne().placeDesLiens()->findChild<LiensLegaux*>();
        EXPECT_NE(nullptr, l);
        return *l;
    }
    // Narrows the left column below what its handle allows and lays it out (checked before the
    // window's next evaluation gives the column its stored width back).
    void colonneDe(int largeur) const
    {
        fenetre->colonne().setFixedWidth(largeur);
        // A change of arrangement asks for a new layout of the column, which the next pass does.
        for (int passe = 0; passe < 3; ++passe)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_EQ(largeur, fenetre->colonne().width());
    }

    // Clicks the help button with the pointer at `pointeur`; while its menu is open, records its
    // entries and where it opened, then chooses the entry `choix`.
    struct MenuVu {
        QStringList titres;
        QList<bool> actives;
        QList<bool> cochees;
        QList<bool> iconees;
        QPoint position;
    };
    MenuVu cliquer(const QPoint& pointeur, int choix)
    {
        MenuVu vu;
        QCursor::setPos(pointeur);
        FilPrincipal::plusTard([&vu, choix] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            vu.position = menu->pos();
            for (QAction* action : menu->actions()) {
                vu.titres << action->text();
                vu.actives << action->isEnabled();
                vu.cochees << action->isChecked();
                vu.iconees << !action->icon().isNull();
            }
            if (choix >= 0 && choix < menu->actions().size())
                menu->actions()[choix]->trigger();
            menu->close();
        });
        QTest::mouseClick(&bouton(), Qt::LeftButton, {}, bouton().pastille().center());
        return vu;
    }
};

TEST_F(LeBasDeLaColonne, showsTheHelpButtonWithTheLabelItsWidthAllows)
{
    BoutonAide& aide = bouton();
    EXPECT_EQ(fenetre->colonne().width(), aide.width()) << "the button takes the column's width";
    EXPECT_EQ(BoutonAide::Etiquette::complete, aide.etiquette());
    enregistrerInstantanes(fenetre->colonne(), u"ColonneDeGauche-aide"_s);

    const int marges = 2 * (BoutonAide::margeHorizontale + BoutonAide::margeDeLEtiquette);
    colonneDe(aide.largeurDe(BoutonAide::Etiquette::complete) + marges - 1);
    EXPECT_EQ(BoutonAide::Etiquette::courte, aide.etiquette());
    colonneDe(aide.largeurDe(BoutonAide::Etiquette::courte) + marges - 1);
    EXPECT_EQ(BoutonAide::Etiquette::icone, aide.etiquette());
    EXPECT_EQ(fenetre->colonne().width(), aide.width());
}

TEST_F(LeBasDeLaColonne, opensTheHelpMenuAtThePointerWithItsTwoEntries)
{
    // Near the screen's top left corner, so that the menu need not move to fit, whatever the scale.
    const QPoint pointeur = QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(16, 12);
    const MenuVu vu = cliquer(pointeur, -1);
    EXPECT_EQ((QStringList{u"Découvrir l'application"_s, u"Signaler un problème ou une idée"_s}), vu.titres);
    EXPECT_EQ((QList<bool>{true, true}), vu.actives);
    EXPECT_EQ((QList<bool>{false, false}), vu.cochees);
    EXPECT_EQ((QList<bool>{true, true}), vu.iconees);
    EXPECT_EQ(pointeur, vu.position) << "at the pointer, not under the button";
    EXPECT_FALSE(etat().etapeTutoriel().has_value()) << "dismissing the menu runs nothing";
    EXPECT_FALSE(etat().showAide());
}

TEST_F(LeBasDeLaColonne, startsTheTutorialOrAsksForTheFormFromTheMenu)
{
    const QPoint pointeur = bouton().mapToGlobal(bouton().pastille().center());
    etat().setDrapeau(RootView::cleTutorielDejaVu, false);
    cliquer(pointeur, 0);
    ASSERT_TRUE(etat().etapeTutoriel().has_value());
    EXPECT_EQ(EtapeTutoriel::colonne, *etat().etapeTutoriel());
    EXPECT_FALSE(etat().drapeau(RootView::cleTutorielDejaVu)) << "left as it was";
    EXPECT_FALSE(etat().showAide());

    cliquer(pointeur, 1);
    EXPECT_TRUE(etat().showAide());
}

TEST_F(LeBasDeLaColonne, asksForTheLegalPageOfEachLink)
{
    LiensLegaux& pied = liens();
    EXPECT_EQ(fenetre->colonne().width(), pied.width());
    EXPECT_EQ(LiensLegaux::Disposition::uneLigne, pied.disposition());
    for (const PageLegale page : {PageLegale::cgv, PageLegale::mentions, PageLegale::confidentialite}) {
        QTest::mouseClick(pied.lien(page), Qt::LeftButton);
        ASSERT_TRUE(etat().pageLegale().has_value());
        EXPECT_EQ(page, *etat().pageLegale());
    }
    // A narrow column: the short label, then two lines, the footer growing to hold them.
    colonneDe(pied.largeurNaturelle(LiensLegaux::Disposition::uneLigne) + 2 * LiensLegaux::marge - 1);
    EXPECT_EQ(LiensLegaux::Disposition::uneLigneCourte, pied.disposition());
    colonneDe(pied.largeurNaturelle(LiensLegaux::Disposition::uneLigneCourte) + 2 * LiensLegaux::marge - 1);
    EXPECT_EQ(LiensLegaux::Disposition::deuxLignes, pied.disposition());
    EXPECT_EQ(pied.heightForWidth(pied.width()), pied.height());
    EXPECT_TRUE(pied.lien(PageLegale::confidentialite)->isVisible());
}

} // namespace
