// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/RepereDeBarre.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/AncresDuTutoriel.h"
#include "Views/Tutoriel/AnneauDeBarre.h"

#include "Views/support/Instantanes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window with a row of bar buttons labelled as given.
struct UnRepereDeBarre : ::testing::Test {
    // Read when the fixture is built, before a test body can change the language. The language is
    // global to the process, so TearDown puts this value back and the next test starts from the
    // same one.
    LangueInterface avant = langueCourante();
    QWidget fenetre;
    // Members are initialised in declaration order, so fenetre has to stay declared above this
    // line. The window owns the layout.
    QHBoxLayout* rangee = new QHBoxLayout(&fenetre);

    // The title is used as given, so a caller who wants another language translates it first.
    // Adding the button to the layout makes it a child of fenetre, which deletes it.
    BoutonDeBarre* bouton(const QString& titre)
    {
        auto* b = new BoutonDeBarre(titre, std::nullopt, true, false, {}, new QWidget);
        rangee->addWidget(b);
        return b;
    }

    // Showing the window and processing events gives the buttons their visibility and final
    // geometry. Lookups and ring comparisons made before this would read unsettled sizes.
    void montrer()
    {
        fenetre.resize(900, 80);
        fenetre.show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the ring goes while its
        // parent window still exists.
        RepereDeBarre::retirerAnneau();
        definirLangueCourante(avant);
    }
};

TEST_F(UnRepereDeBarre, findsImportWhateverTheLanguageOfItsLabelAndOfTheInterface)
{
    const LangueInterface langues[] = {LangueInterface::francais, LangueInterface::anglais, LangueInterface::allemand,
        LangueInterface::espagnol, LangueInterface::chinois};
    bouton(u"Analyser"_s);
    QList<BoutonDeBarre*> parLangue;
    for (LangueInterface langue : langues) {
        auto* b = bouton(traduireEn(langue, u"Importer"_s));
        parLangue.append(b);
        // An explicit hide() survives the parent's show(), so each of these buttons stays hidden
        // until the loop below picks it.
        b->hide();
    }
    montrer();
    for (qsizetype etiquette = 0; etiquette < parLangue.size(); ++etiquette) {
        // Exactly one import button is visible in each pass, and its label keeps the language it
        // was built with. Five labels under five interface languages make 25 lookups, and the null
        // anchors leave only the label to go by.
        for (BoutonDeBarre* b : parLangue)
            b->setVisible(b == parLangue.at(etiquette));
        for (LangueInterface interface : langues) {
            definirLangueCourante(interface);
            EXPECT_EQ(
                parLangue.at(etiquette), RepereDeBarre::cibleDansLaBarre(EtapeTutoriel::importer, &fenetre, nullptr))
                << "label " << etiquette << ", interface " << int(interface);
        }
    }
}

TEST_F(UnRepereDeBarre, takesTheAnchorFirstAndFindsNothingWithoutLabelOrAnchor)
{
    auto* importer = bouton(u"Importer"_s);
    auto* autre = bouton(u"Autre"_s);
    auto* supprimer = bouton(u"Supprimer"_s);
    montrer();
    AncresDuTutoriel ancres;
    EXPECT_EQ(importer, RepereDeBarre::cibleDansLaBarre(EtapeTutoriel::importer, &fenetre, &ancres));
    // The anchor is put on a button whose label does not match the step, so only the anchor can
    // explain the result.
    ancres.inscrire(EtapeTutoriel::importer, autre);
    EXPECT_EQ(autre, RepereDeBarre::cibleDansLaBarre(EtapeTutoriel::importer, &fenetre, &ancres));
    // A hidden anchor reads as none: the label takes over.
    autre->hide();
    EXPECT_EQ(importer, RepereDeBarre::cibleDansLaBarre(EtapeTutoriel::importer, &fenetre, &ancres));
    EXPECT_EQ(supprimer, RepereDeBarre::cibleDansLaBarre(EtapeTutoriel::supprimer, &fenetre, &ancres));
    // The sort control has no label, the window steps point at nothing.
    EXPECT_EQ(nullptr, RepereDeBarre::cibleDansLaBarre(EtapeTutoriel::tri, &fenetre, &ancres));
    EXPECT_EQ(nullptr, RepereDeBarre::cibleDansLaBarre(EtapeTutoriel::traduire, &fenetre, &ancres));
    EXPECT_EQ(nullptr, RepereDeBarre::cibleDansLaBarre(EtapeTutoriel::fenetreAnalyse, &fenetre, &ancres));
    EXPECT_EQ(std::nullopt, RepereDeBarre::placerAnneau(EtapeTutoriel::traduire, &fenetre, &ancres, &fenetre));
    EXPECT_EQ(nullptr, RepereDeBarre::anneau());
}

TEST_F(UnRepereDeBarre, keepsTheLargestSearchFieldAndNeverAnEmptyOneFirst)
{
    // The empty field goes first in the row, so a search that kept the first match would return
    // it.
    auto* vide = new ChampDeRecherche(u"Rechercher une photo"_s, TailleDeControle::normale);
    vide->setFixedSize(0, 0);
    auto* petit = new ChampDeRecherche(u"Rechercher une photo"_s, TailleDeControle::petite);
    petit->setFixedWidth(120);
    auto* grand = new ChampDeRecherche(u"Rechercher une photo"_s, TailleDeControle::normale);
    grand->setFixedWidth(260);
    auto* nomme = new QLineEdit;
    nomme->setAccessibleName(u"Search"_s);
    nomme->setFixedWidth(100);
    rangee->addWidget(vide);
    rangee->addWidget(petit);
    rangee->addWidget(nomme);
    rangee->addWidget(grand);
    montrer();
    EXPECT_EQ(grand, RepereDeBarre::chercherChampDeRecherche(&fenetre));
    grand->hide();
    // A plain field named "Search" counts; the larger of the visible ones wins.
    EXPECT_EQ(petit, RepereDeBarre::chercherChampDeRecherche(&fenetre));
    petit->setFixedWidth(60);
    // The layout has to apply the new width before the search. The named field, 100 wide, then
    // beats the small one at 60, where it lost to 120 before.
    QCoreApplication::processEvents();
    EXPECT_EQ(nomme, RepereDeBarre::chercherChampDeRecherche(&fenetre));
}

TEST_F(UnRepereDeBarre, ringsTheElementAndLetsClicksThrough)
{
    bouton(u"Analyser"_s);
    auto* importer = bouton(u"Importer"_s);
    montrer();
    const auto cadre = RepereDeBarre::placerAnneau(EtapeTutoriel::importer, &fenetre, nullptr, &fenetre);
    ASSERT_TRUE(cadre.has_value());
    // The returned frame is the element's own, without the ring's margin. A button at (50, 10)
    // sized 100 × 30 gives that frame and a ring at (47, 7) sized 106 × 36.
    EXPECT_EQ(QRectF(importer->geometry()), *cadre);
    AnneauDeBarre* anneau = RepereDeBarre::anneau();
    ASSERT_NE(nullptr, anneau);
    EXPECT_EQ(&fenetre, anneau->parentWidget());
    EXPECT_EQ(importer->geometry().adjusted(-3, -3, 3, 3), anneau->geometry());
    // childAt() skips widgets that are transparent for the mouse. A ring that took clicks would be
    // found here instead of the button.
    EXPECT_EQ(importer, fenetre.childAt(importer->geometry().center()));
    enregistrerInstantanes(fenetre, u"AnneauDeBarre"_s);
    // The next step removes it before placing the next; a step without element leaves none.
    RepereDeBarre::placerAnneau(EtapeTutoriel::analyser, &fenetre, nullptr, &fenetre);
    ASSERT_NE(nullptr, RepereDeBarre::anneau());
    // No events are processed between the two placements, so an old ring merely waiting for
    // deletion would still be counted.
    EXPECT_EQ(1, fenetre.findChildren<AnneauDeBarre*>().size());
    EXPECT_EQ(std::nullopt, RepereDeBarre::placerAnneau(EtapeTutoriel::grille, &fenetre, nullptr, &fenetre));
    EXPECT_EQ(nullptr, RepereDeBarre::anneau());
    EXPECT_TRUE(fenetre.findChildren<AnneauDeBarre*>().isEmpty());
}

} // namespace
