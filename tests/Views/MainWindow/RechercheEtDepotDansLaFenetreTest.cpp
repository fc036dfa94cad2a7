// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/DeplacementDeLignes.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/GrilleDesPhotos.h"
#include "Views/Browsing/JustifiedRows.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/MainWindow/RootView.h"
#include "Views/MainWindow/SansCorveesDeDemarrage.h"
#include "Views/support/EntourageDeFenetre.h"
#include "Views/support/Instantanes.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"
#include "support/BibliothequeTemporaire.h"
#include "support/HorlogeFactice.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The main window over a library too large for its search texts to be read at once (they are read
// ahead a slice at a time as the user types), whose new lists are built off the main thread.
// Photo i: "IMG_i.JPG", the title "Aube i", the keyword "mot i % 10", the status i % 6, imported one
// second after the previous one (shown first).
struct UneGrandeFenetre : ::testing::Test, BibliothequeTemporaire, EntourageDeFenetre {
    static constexpr qsizetype nombre = MemoListes::preparationImmediateAuPlus + 3'000;
    LangueInterface langueAvant = langueCourante();
    std::unique_ptr<Bibliotheque> bibliotheque;
    HorlogeFactice horloge;
    std::unique_ptr<FenetrePrincipale> fenetre;

    UneGrandeFenetre() : BibliothequeTemporaire(enMemoire) {}

    void SetUp() override
    {
        for (qsizetype i = 0; i < nombre; ++i) {
            auto photo = std::make_shared<Photo>(
                u"IMG_%1.JPG"_s.arg(i), u"/photos/IMG_%1.JPG"_s.arg(i), u"jpg"_s);
            photo->setTitre(u"Aube %1"_s.arg(i));
            photo->setTagsFR({u"mot %1"_s.arg(i % 10)});
            photo->setStatus(PhotoStatus(i % 6));
            photo->setPixelWidth(i % 3 ? 300 : 200);
            photo->setPixelHeight(200);
            photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
            contexte().insert(photo);
        }
        contexte().save();
        bibliotheque = std::make_unique<Bibliotheque>(conteneur);
        preparerLEntourage();
        definirLangueCourante(LangueInterface::francais);
        fenetre = std::make_unique<FenetrePrincipale>(environnementDeLaFenetre(*bibliotheque, contexte(), horloge));
        fenetre->resize(1600, 900);
        sansCorveesDeDemarrage(*fenetre);
        etat().memo().setConstructionEnArrierePlanDes(1'000);
        disposer(*fenetre);
        attendreLaListe();
    }

    void TearDown() override
    {
        fenetre.reset();
        bibliotheque.reset();
        DepartDuGlisser::noterLeDepart(std::nullopt);
        definirLangueCourante(langueAvant);
    }

    RootView& etat() const { return fenetre->etat(); }
    PhotoGridView& grille() const { return fenetre->panneauDeLaGrille().grille(); }
    ModeleDeLaGrille& modele() const { return fenetre->panneauDeLaGrille().modele(); }
    ChampDeRecherche* champ() const { return fenetre->travaux().barre().champ(); }

    // Turns the loop until `fini` holds (a guard against a wait that never ends).
    static bool attendre(const std::function<bool()>& fini)
    {
        const QDeadlineTimer limite(120'000);
        while (!fini() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return fini();
    }
    // The grid shows the visible list of the window's state, its read-ahead over.
    void attendreLaListe()
    {
        ASSERT_TRUE(attendre([this] {
            const MemoListes& memo = etat().memo();
            const auto& gardee = memo.visiblesGardees();
            return !memo.preparationEnCours() && gardee.juste() && gardee.cle() == memo.cleDesVisibles(etat().entrees())
                && modele().liste().ids == gardee.gardee()->ids;
        }));
    }
    // The search field's wait after the last key, then the list shown.
    void laisserLaRechercheSAppliquer()
    {
        horloge.avancer(220ms);
        ASSERT_TRUE(attendre([this] { return etat().debouncedSearch() == etat().searchText(); }));
        attendreLaListe();
    }

    // The list that a memo of its own computes for the window's state at once, on the main thread.
    QList<QUuid> attendue() const
    {
        MemoListes neuve(*bibliotheque);
        neuve.nouveauPassage();
        return neuve.listeAffichee(etat().entrees()).ids;
    }
    // The photos of the grid's cells, in their order, row by row.
    QList<QUuid> cellules() const
    {
        QList<QUuid> ids;
        for (const auto& cadre : grille().suivi().cadres())
            ids.append(cadre.photo);
        return ids;
    }
    // Every photo the grid shows is found at its own row.
    bool chaqueLigneRetrouvee() const
    {
        const QList<QUuid>& ids = modele().liste().ids;
        for (const QUuid& id : ids) {
            const auto photo = grille().photoDe(id);
            if (!photo || photo->identifier() != id)
                return false;
        }
        return !grille().photoDe(QUuid::createUuid());
    }

    // The grid's rows are laid out from the aspects of the photos they show: every row but the last
    // and those held at the lowest height fills one same width.
    bool rangeesJustes() const
    {
        const auto& lignes = grille().suivi().lignes;
        std::optional<double> largeur;
        for (qsizetype r = 0; r + 1 < lignes.size(); ++r) {
            const auto& ligne = lignes[r];
            if (ligne.height <= JustifiedRows::hauteurMinimale)
                continue;
            double l = -10;
            for (const auto& photo : ligne.photos)
                l += 10 + 2 * 5 + ligne.height * photo->aspectRatio();
            if (largeur && std::abs(l - *largeur) > 0.5)
                return false;
            largeur = l;
        }
        // The aspects the list carries, when it does, are those of the photos they name.
        const ListeAffichee& liste = modele().liste();
        if (liste.aspects.size() != liste.photosDesAspects.size())
            return false;
        for (qsizetype i = 0; i < liste.aspects.size(); ++i)
            if (liste.aspects[i] != liste.photosDesAspects[i]->aspectRatio())
                return false;
        return true;
    }

    // A real click on the row of `filtre` in the left column.
    void cliquerSur(const LibraryFilter& filtre)
    {
        QListView& vue = *fenetre->colonne().vue();
        const QModelIndex index = fenetre->colonne().modele().index(fenetre->colonne().modele().ligneDe(filtre));
        vue.scrollTo(index);
        QTest::mouseClick(vue.viewport(), Qt::LeftButton, {}, vue.visualRect(index).center());
    }

    // Drops `photos` (dragged from the grid) on the left or right part of the cell of `cible`.
    bool deposer(const QList<QUuid>& photos, const QUuid& cible, bool apres)
    {
        grille().suivi().montrer(cible);
        QRectF cadre;
        for (const auto& c : grille().suivi().cadres())
            if (c.photo == cible)
                cadre = c.rectangle.translated(0, -grille().zone().haut());
        if (cadre.isEmpty())
            return false;
        QMimeData donnees;
        donnees.setText(encoderPhotosGlissees(photos));
        DepartDuGlisser::noterLeDepart(horloge.maintenant());
        const QPointF point(apres ? cadre.right() - 4 : cadre.left() + 4, cadre.center().y());
        QDragEnterEvent entree(point.toPoint(), Qt::CopyAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(grille().viewport(), &entree);
        QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, {});
        QApplication::sendEvent(grille().viewport(), &depot);
        // The landing's scroll, on a later turn; the landed photos stay outlined a while longer.
        horloge.avancer(10ms);
        QCoreApplication::processEvents();
        return depot.isAccepted();
    }

    // Chooses the sort `tri` in the sort menu, with clicks.
    void trierPar(TriGrille tri)
    {
        FilPrincipal::plusTard([titre = libelle(tri)] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == titre) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            menu->close();
            ADD_FAILURE() << "no entry " << titre.toStdString();
        });
        QTest::mouseClick(fenetre->travaux().barre().boutonDeTri(), Qt::LeftButton);
        attendreLaListe();
    }
};

// What happens while the first key's read-ahead of texts is under way, before the field's wait ends.
struct PendantLaLecture {
    const char* nom;
    PorteeDeRecherche portee;
    QString premiere; // the first key
    std::function<void(UneGrandeFenetre&)> pendant;
};

const PendantLaLecture pendantLaLecture[] = {
    {"nothing", PorteeDeRecherche::legende, u"7"_s, [](UneGrandeFenetre&) {}},
    {"a second key", PorteeDeRecherche::legende, u"1"_s,
        [](UneGrandeFenetre& f) { QTest::keyClicks(f.champ(), u"2"_s); }},
    {"a key that undoes the first", PorteeDeRecherche::motsCles, u"3"_s,
        [](UneGrandeFenetre& f) {
            QTest::keyClick(f.champ(), Qt::Key_Backspace);
            QTest::keyClicks(f.champ(), u"mot 4"_s);
        }},
    {"another scope", PorteeDeRecherche::legende, u"5"_s,
        [](UneGrandeFenetre& f) { f.etat().setPorteeRecherche(PorteeDeRecherche::nom); }},
    {"a title changed", PorteeDeRecherche::legende, u"9"_s,
        [](UneGrandeFenetre& f) {
            f.bibliotheque->photos().value(3)->setTitre(u"Crépuscule"_s);
            f.contexte().save();
            QTest::keyClick(f.champ(), Qt::Key_Backspace);
            QTest::keyClicks(f.champ(), u"cr"_s);
        }},
};

struct UnePremiereFrappe : UneGrandeFenetre, ::testing::WithParamInterface<PendantLaLecture> {};

// The first key typed in a scope whose texts are not read yet: the texts are read ahead a slice at a
// time while the field waits, and the grid then shows what a search of every text at once finds,
// whatever the user did meanwhile.
TEST_P(UnePremiereFrappe, montreCeQueTrouveUneRechercheDeTousLesTextes)
{
    const auto& cas = GetParam();
    etat().setPorteeRecherche(cas.portee);
    attendreLaListe();
    const QList<QUuid> avant = modele().liste().ids;
    QTest::keyClicks(champ(), cas.premiere);
    EXPECT_EQ(etat().searchText(), cas.premiere);
    // Read ahead between turns of the loop, not at the keystroke.
    ASSERT_TRUE(etat().memo().preparationEnCours());
    QCoreApplication::processEvents();
    EXPECT_TRUE(etat().memo().preparationEnCours()) << "a slice reads a few texts, not the library";
    cas.pendant(*this);
    laisserLaRechercheSAppliquer();
    const QList<QUuid> montree = modele().liste().ids;
    EXPECT_EQ(montree, attendue()) << etat().searchText().toStdString();
    EXPECT_FALSE(montree.isEmpty());
    EXPECT_NE(montree, avant);
    EXPECT_EQ(cellules(), montree.mid(0, cellules().size()));
    EXPECT_TRUE(chaqueLigneRetrouvee());
}

INSTANTIATE_TEST_SUITE_P(Cas, UnePremiereFrappe, ::testing::ValuesIn(pendantLaLecture),
    [](const ::testing::TestParamInfo<PendantLaLecture>& info) { return "cas" + std::to_string(info.index); });

// Many photos dropped within the user's own order land together before or after the target, in
// their order; the grid finds each photo at its new row; a second drop and the sort chosen again
// lead to the expected orders.
TEST_F(UneGrandeFenetre, deposeBeaucoupDePhotosDansLOrdreEtRevientAuTri)
{
    etat().setOrdrePerso(modele().liste().ids);
    attendreLaListe();
    const QList<QUuid> depart = modele().liste().ids;
    ASSERT_EQ(depart.size(), nombre);
    ASSERT_TRUE(chaqueLigneRetrouvee());

    // Every 7th photo from the 3rd, dropped after the 2nd photo shown, then photos at the end
    // dropped before the 1st.
    QList<QUuid> glissees;
    for (qsizetype i = 3; i < depart.size(); i += 7)
        glissees.append(depart[i]);
    const struct {
        QList<QUuid> photos;
        qsizetype cible;
        bool apres;
    } depots[] = {{glissees, 1, true}, {depart.mid(depart.size() - 40), 0, false}};
    QList<QUuid> ordre = depart;
    for (const auto& depot : depots) {
        const QUuid cible = ordre[depot.cible];
        const auto deplacement = DeplacementDeLignes::de(ordre, depot.photos, cible, depot.apres);
        ASSERT_TRUE(deplacement);
        const QList<QUuid> voulu = deplacement->appliquer(ordre);
        ASSERT_TRUE(deposer(depot.photos, cible, depot.apres));
        attendreLaListe();
        ordre = modele().liste().ids;
        EXPECT_EQ(ordre, voulu);
        EXPECT_EQ(etat().ordrePerso(), voulu);
        EXPECT_EQ(grille().photos().size(), nombre);
        EXPECT_TRUE(chaqueLigneRetrouvee());
        EXPECT_EQ(cellules(), ordre.mid(0, cellules().size()));
        EXPECT_EQ(grille().atterries(), QSet<QUuid>(depot.photos.cbegin(), depot.photos.cend()));
    }

    // The sort chosen again: the user's order goes, the import order comes back.
    trierPar(TriGrille::importe);
    EXPECT_FALSE(etat().ordrePerso());
    EXPECT_EQ(modele().liste().ids, depart);
    EXPECT_TRUE(chaqueLigneRetrouvee());
}

// A new list of the library, then at once a click on a status row, then on another: each time the
// grid shows that status's photos, each at its row, laid out from their own aspects (the aspects
// and the index of rows are those of the new list, read ahead or not).
struct UneNouvelleListe {
    const char* nom;
    std::function<void(UneGrandeFenetre&)> changer;
};

const UneNouvelleListe nouvellesListes[] = {
    {"the library read again", [](UneGrandeFenetre& f) { f.bibliotheque->recharger(); }},
    {"a photo's new pixel size",
        [](UneGrandeFenetre& f) {
            // Photo 2 ("pret"), shown among the first.
            const auto photo = f.bibliotheque->photos().value(UneGrandeFenetre::nombre - 1 - 2);
            photo->setPixelWidth(800);
            f.contexte().save();
        }},
    {"photos saved by another context",
        [](UneGrandeFenetre& f) {
            auto fond = f.conteneur->nouveauContexte();
            for (int i = 0; i < 3; ++i) {
                auto photo = std::make_shared<Photo>(u"NEW_%1.JPG"_s.arg(i), u"/photos/NEW_%1.JPG"_s.arg(i), u"jpg"_s);
                photo->setStatus(PhotoStatus::pret);
                photo->setPixelWidth(i == 1 ? 100 : 800);
                photo->setPixelHeight(200);
                photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'800'000'000 + i, Qt::UTC));
                fond->insert(photo);
            }
            fond->save();
            ASSERT_TRUE(UneGrandeFenetre::attendre(
                [&f] { return f.bibliotheque->photos().size() == UneGrandeFenetre::nombre + 3; }));
        }},
};

struct UnClicApresUneNouvelleListe : UneGrandeFenetre, ::testing::WithParamInterface<UneNouvelleListe> {};

INSTANTIATE_TEST_SUITE_P(Cas, UnClicApresUneNouvelleListe, ::testing::ValuesIn(nouvellesListes),
    [](const ::testing::TestParamInfo<UneNouvelleListe>& info) { return "cas" + std::to_string(info.index); });

TEST_P(UnClicApresUneNouvelleListe, montreLesPhotosDuStatutChacuneASaLigne)
{
    ASSERT_TRUE(chaqueLigneRetrouvee());
    GetParam().changer(*this);
    for (const PhotoStatus statut : {PhotoStatus::pret, PhotoStatus::exporte}) {
        cliquerSur(LibraryFilter::status(statut));
        attendreLaListe();
        EXPECT_EQ(etat().entrees().filtre(), LibraryFilter::status(statut)) << GetParam().nom;
        EXPECT_EQ(modele().liste().ids, attendue()) << GetParam().nom;
        EXPECT_FALSE(modele().liste().ids.isEmpty());
        EXPECT_TRUE(chaqueLigneRetrouvee()) << GetParam().nom;
        EXPECT_TRUE(rangeesJustes()) << GetParam().nom;
        // The index of rows made a slice at a time gives the same rows.
        horloge.avancer(0ms);
        EXPECT_TRUE(chaqueLigneRetrouvee()) << GetParam().nom;
    }
}

// Photos dropped as soon as the grid took a new list (its index of rows not made yet, or made for the
// list before) land where they were dropped, each found at its row; twice, on the reversed order,
// then on the photos of one status.
TEST_F(UneGrandeFenetre, deposeDesQueLaListeEstArriveeEtRetrouveChaquePhotoASaLigne)
{
    etat().setOrdrePerso(modele().liste().ids);
    attendreLaListe();
    // The index of rows of that list, made a slice at a time.
    horloge.avancer(0ms);
    ASSERT_TRUE(chaqueLigneRetrouvee());
    for (const bool parStatut : {false, true}) {
        if (parStatut) {
            cliquerSur(LibraryFilter::status(PhotoStatus::pret));
        } else {
            QList<QUuid> inverse = modele().liste().ids;
            std::reverse(inverse.begin(), inverse.end());
            etat().setOrdrePerso(inverse);
        }
        attendreLaListe();
        const QList<QUuid> avant = modele().liste().ids;
        ASSERT_GT(avant.size(), 300);
        QList<QUuid> glissees;
        for (qsizetype i = 5; i < avant.size(); i += 11)
            glissees.append(avant[i]);
        const auto deplacement = DeplacementDeLignes::de(avant, glissees, avant[2], true);
        ASSERT_TRUE(deplacement);
        const QList<QUuid> voulu = deplacement->appliquer(avant);
        ASSERT_TRUE(deposer(glissees, avant[2], true));
        attendreLaListe();
        EXPECT_EQ(modele().liste().ids, voulu) << parStatut;
        EXPECT_TRUE(chaqueLigneRetrouvee()) << parStatut;
        EXPECT_EQ(cellules(), voulu.mid(0, cellules().size())) << parStatut;
        EXPECT_TRUE(rangeesJustes()) << parStatut;
    }
}

// A drop while a search shows some photos: the new order of the search's photos comes as rows that
// the grid moves one at a time; every photo is then found at its row.
TEST_F(UneGrandeFenetre, deposeDesPhotosTrouveesEtRetrouveChacuneASaLigne)
{
    etat().setPorteeRecherche(PorteeDeRecherche::legende);
    attendreLaListe();
    QTest::keyClicks(champ(), u"aube 1"_s);
    laisserLaRechercheSAppliquer();
    etat().setOrdrePerso(modele().liste().ids);
    attendreLaListe();
    const QList<QUuid> avant = modele().liste().ids;
    ASSERT_GT(avant.size(), 400);
    ASSERT_TRUE(chaqueLigneRetrouvee());
    QList<QUuid> glissees;
    for (qsizetype i = 10; glissees.size() < 40; i += 9)
        glissees.append(avant[i]);
    ASSERT_TRUE(deposer(glissees, avant[0], false));
    attendreLaListe();
    const QList<QUuid> apres = modele().liste().ids;
    EXPECT_EQ(apres, attendue());
    EXPECT_EQ(apres.mid(0, glissees.size()), glissees);
    EXPECT_EQ(apres.size(), avant.size());
    EXPECT_TRUE(chaqueLigneRetrouvee());
    EXPECT_EQ(cellules(), apres.mid(0, cellules().size()));
}

} // namespace
