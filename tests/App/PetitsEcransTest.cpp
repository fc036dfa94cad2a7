// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the screens of laptops, at their usual scales: it fits the screen, its three
// columns show whole side by side, no control of its bar covers another, even with a title
// unrolled under the pointer, and a banner stays over the pane it reports on.
#include "FenetreDuProgramme.h"

#include "Models/Records/Photo.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/EtatDeLaBarre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/Presentation/BandeauDeLaFenetre.h"
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "support/CheminsDesTests.h"
#include "support/EcranDeTest.h"

#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Ecran {
    const char* nom;
    QSize pixels;
    int echelle;
};

// Each case runs in a new process of this program, on an offscreen screen of that size at that
// scale (both are fixed when the platform starts).
class SurUnEcranPortable : public FenetreDuProgramme, public ::testing::WithParamInterface<Ecran> {
protected:
    static bool dansLEnfant() { return dansLEnfantDeLEcran("PICTAVO_ECRAN_PORTABLE"); }

    // False in this process: the case ran in the child.
    static bool surLEcran(const Ecran& ecran)
    {
        return surUnEcranDeTest("PICTAVO_ECRAN_PORTABLE", ecran.pixels, ecran.echelle);
    }

    // The rectangle of `w` in its window's coordinates.
    static QRect dansLaFenetre(const QWidget* w) { return {w->mapTo(w->window(), QPoint(0, 0)), w->size()}; }

    static QString texte(const QRect& r)
    {
        return u" [%1+%2, %3+%4]"_s.arg(r.x()).arg(r.width()).arg(r.y()).arg(r.height());
    }

    // Every pair of rectangles that overlap, by their names.
    static QStringList chevauchements(const QList<std::pair<QString, QRect>>& rectangles)
    {
        QStringList paires;
        for (qsizetype i = 0; i < rectangles.size(); ++i)
            for (qsizetype j = i + 1; j < rectangles.size(); ++j)
                if (rectangles[i].second.intersects(rectangles[j].second))
                    paires << rectangles[i].first + texte(rectangles[i].second) + u" / "_s + rectangles[j].first
                            + texte(rectangles[j].second);
        return paires;
    }

    // The controls of the bar as the window shows them.
    QList<std::pair<QString, QRect>> controlesDeLaBarre() const
    {
        BarreDeLaFenetre& barre = contenu().travaux().barre();
        QList<std::pair<QString, QWidget*>> controles;
        for (int b = 0; b < 6; ++b)
            controles.append({barre.bouton(BoutonDeTravail(b))->accessibleName(), barre.bouton(BoutonDeTravail(b))});
        controles.append({u"recherche"_s, barre.champ()});
        controles.append({u"tri"_s, barre.boutonDeTri()});
        controles.append({u"réglages"_s, barre.boutonDesReglages()});
        if (barre.symbole()->isVisible())
            controles.append({u"symbole"_s, barre.symbole()});
        QList<std::pair<QString, QRect>> rectangles;
        for (const auto& [nom, w] : controles) {
            EXPECT_TRUE(w->isVisible()) << nom.toStdString() << " is not shown";
            const QRect r = dansLaFenetre(w);
            EXPECT_TRUE(fenetre().rect().contains(r))
                << nom.toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "×" << r.height()
                << " lies outside the window of " << fenetre().width() << "×" << fenetre().height();
            rectangles.append({nom, r});
        }
        return rectangles;
    }

    void SetUp() override
    {
        if (dansLEnfant())
            FenetreDuProgramme::SetUp();
    }
    void TearDown() override
    {
        if (dansLEnfant())
            FenetreDuProgramme::TearDown();
    }
};

} // namespace

TEST_P(SurUnEcranPortable, showsTheWholeWindowWithItsThreeColumnsAndABarWhoseControlsNeverOverlap)
{
    const Ecran ecran = GetParam();
    if (!surLEcran(ecran))
        return;
    demarrer();
    const QRect zone = fenetre().screen()->availableGeometry();
    ASSERT_EQ(zone.size(), ecran.pixels / ecran.echelle) << "the screen of the test";
    const auto a = ajouterPhoto(u"A.jpg"_s, u"Premier"_s);
    ajouterPhoto(u"B.jpg"_s);
    selectionner({a->identifier()});
    tourner();

    // The window as the program opens it fits the screen.
    EXPECT_LE(fenetre().frameGeometry().width(), zone.width());
    EXPECT_LE(fenetre().frameGeometry().height(), zone.height());

    // The columns side by side, whole, without a scroll bar across the window.
    auto* defilement = fenetre().findChild<QScrollArea*>(u"defilementDuContenu"_s);
    ASSERT_NE(defilement, nullptr);
    EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible()) << "the content scrolls sideways";
    const QRect vue = dansLaFenetre(defilement->viewport());
    const QList<std::pair<QString, QRect>> colonnes{{u"colonne"_s, dansLaFenetre(&contenu().colonne())},
        {u"grille"_s, dansLaFenetre(&contenu().panneauDeLaGrille())},
        {u"inspecteur"_s, dansLaFenetre(&contenu().inspecteur())}};
    for (const auto& [nom, r] : colonnes)
        EXPECT_TRUE(vue.contains(r)) << nom.toStdString() << " is cut: " << r.x() << "+" << r.width() << " in "
                                     << vue.x() << "+" << vue.width();
    EXPECT_TRUE(chevauchements(colonnes).isEmpty()) << chevauchements(colonnes).join(u", "_s).toStdString();
    // The inspector's content takes the inspector's width, not more (it would be cut on the right).
    for (const QScrollArea* zone : contenu().inspecteur().findChildren<QScrollArea*>())
        if (zone->isVisible() && zone->widget() != nullptr) {
            EXPECT_LE(zone->widget()->width(), zone->viewport()->width()) << "the inspector's content is cut";
        }

    // The bar: every control inside the window, none over another.
    const QStringList auRepos = chevauchements(controlesDeLaBarre());
    EXPECT_TRUE(auRepos.isEmpty()) << auRepos.join(u", "_s).toStdString();
    const QString dossier = QString::fromUtf8(CheminsDesTests::instantanes());
    QDir().mkpath(dossier);
    fenetre().grab().save(dossier + u"/FenetreDeLApplication-"_s + QString::fromLatin1(ecran.nom) + u".png"_s);

    // Each title unrolled under the pointer still covers nothing.
    BarreDeLaFenetre& barre = contenu().travaux().barre();
    QList<BoutonDeBarre*> deroulants;
    for (int b = 0; b < 6; ++b)
        deroulants << barre.bouton(BoutonDeTravail(b));
    deroulants << barre.boutonDeTri();
    for (BoutonDeBarre* bouton : std::as_const(deroulants)) {
        const QString nom = bouton->accessibleName();
        QTest::mouseMove(bouton, bouton->rect().center());
        ASSERT_TRUE(attendre([&] { return bouton->ouvert() >= 1; })) << nom.toStdString() << " does not unroll";
        tourner();
        const QStringList deroule = chevauchements(controlesDeLaBarre());
        EXPECT_TRUE(deroule.isEmpty()) << nom.toStdString() << " unrolled: " << deroule.join(u", "_s).toStdString();
        QTest::mouseMove(&contenu().panneauDeLaGrille(), contenu().panneauDeLaGrille().rect().center());
        ASSERT_TRUE(attendre([&] { return bouton->ouvert() <= 0; }));
    }
}

// The banner of a removal, over the library it reports on: over the grid while it shows, over the
// empty library's side once the last photo went; never across the left column or the inspector,
// as wide as it may be there, its title whole.
TEST_P(SurUnEcranPortable, keepsTheBannerOfARemovalWithinItsPane)
{
    const Ecran ecran = GetParam();
    if (!surLEcran(ecran))
        return;
    demarrer();
    const auto a = ajouterPhoto(u"A.jpg"_s);
    const auto b = ajouterPhoto(u"B.jpg"_s);
    BandeauDeLaFenetre& bandeau = contenu().presentateur().bandeau();
    const auto retirer = [&](const std::shared_ptr<Photo>& photo, const QWidget& panneau, const char* quand) {
        SCOPED_TRACE(quand);
        selectionner({photo->identifier()});
        tourner();
        contenu().etat().setBanner(std::nullopt);
        choisir(fenetre().menus().edition(), u"Retirer de la bibliothèque"_s);
        cliquer(u"Retirer"_s);
        ASSERT_TRUE(attendre([&] { return bandeau.isVisible() && bandeau.presence() == 1; })) << "the removal's banner";
        ASSERT_EQ(bandeau.titre()->text(), u"Photo retirée"_s);
        tourner();
        ASSERT_TRUE(panneau.isVisible());
        const QRect carte = dansLaFenetre(&bandeau);
        const QRect zone = dansLaFenetre(&panneau);
        EXPECT_GE(carte.left(), zone.left())
            << "over the left column:" << texte(carte).toStdString() << " in" << texte(zone).toStdString();
        EXPECT_LE(carte.right(), zone.right())
            << "over the inspector:" << texte(carte).toStdString() << " in" << texte(zone).toStdString();
        EXPECT_EQ(carte.width(), std::min(BandeauDeLaFenetre::largeurMaximale, zone.width()));
        const QLabel* titre = bandeau.titre();
        EXPECT_GE(titre->width(), titre->minimumSizeHint().width()) << "the title is cut";
        EXPECT_GE(titre->height(), titre->heightForWidth(titre->width())) << "the title is cut";
    };
    retirer(a, contenu().panneauDeLaGrille(), "one photo left");
    const QString dossier = QString::fromUtf8(CheminsDesTests::instantanes());
    QDir().mkpath(dossier);
    fenetre().grab().save(dossier + u"/BandeauDeLaFenetre-"_s + QString::fromLatin1(ecran.nom) + u".png"_s);
    retirer(b, contenu().detail(), "the library empty");
}

INSTANTIATE_TEST_SUITE_P(EcransDePortables, SurUnEcranPortable,
    ::testing::Values(Ecran{"1366x768-1x", {1366, 768}, 1}, Ecran{"1600x1000-2x", {1600, 1000}, 2},
        Ecran{"1920x1080-2x", {1920, 1080}, 2}),
    [](const ::testing::TestParamInfo<Ecran>& info) {
        return QString::fromLatin1(info.param.nom).replace(u'-', u'_').toStdString();
    });
