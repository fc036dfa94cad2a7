// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo as the user reaches them in the program's main window: the "Annuler" and
// "Rétablir" items at the top of the Édition menu and their keys, over the steps of every
// operation the window records.
#include "FenetreDuProgramme.h"

#include "App/PictavoApp.h"
#include "Library/Photos/Bibliotheque.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Inspector/DescriptionDeLaPhoto.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/LignesDeLangue.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Inspector/SinglePhotoInspector.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/MainWindow/Barre/BarreDeLaFenetre.h"
#include "Views/MainWindow/Barre/TravauxDeLaFenetre.h"
#include "Views/MainWindow/FenetreDeLApplication.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "Views/MainWindow/Presentation/BandeauDeLaFenetre.h"
#include "Views/MainWindow/Presentation/PresentateurDeLaFenetre.h"
#include "Views/MainWindow/RootView.h"
#include "Views/Scenes/BarreDesMenus.h"
#include "platform/Store/ModelContext.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

using namespace Qt::Literals::StringLiterals;

namespace {

struct UnUsage : FenetreDuProgramme {
    // The photos of the case, in the order it added them.
    QList<std::shared_ptr<Photo>> lesPhotos;

    [[nodiscard]] QUuid id(qsizetype i = 0) const { return lesPhotos.at(i)->identifier(); }
    QUndoStack& pile() const { return contenu().annulations(); }
    QMenu* edition() const { return fenetre().menus().edition(); }

    // The title field of the inspector's first language, once the inspector shows the photo.
    ChampDeSaisie* champDuTitre()
    {
        SinglePhotoInspector* inspecteur = nullptr;
        EXPECT_TRUE(attendre([&] {
            inspecteur = contenu().inspecteur().inspecteurDUnePhoto();
            return inspecteur != nullptr && inspecteur->photo() && inspecteur->photo()->identifier() == id()
                && !inspecteur->description()->blocs().isEmpty();
        }));
        return inspecteur ? inspecteur->description()->blocs().front()->titre() : nullptr;
    }
    // The program started over one photo, selected, whose title the user typed and left with Tab:
    // the title's text control, once the edit made its step.
    QWidget* titreTapeSurUnePhoto(const QString& titre)
    {
        demarrer();
        lesPhotos << ajouterPhoto(u"IMG_1.jpg"_s);
        selectionner({id()});
        ChampDeSaisie* champ = champDuTitre();
        if (champ == nullptr)
            return nullptr;
        cliquer(champ->editeur());
        taper(titre);
        touche(Qt::Key_Tab);
        EXPECT_TRUE(attendre([this] { return pile().count() == 1; })) << "the edit made no step";
        return champ->editeur();
    }
    // The title the store holds in the inspector's first language.
    QString titreEnBase()
    {
        if (champDuTitre() == nullptr)
            return u"(no inspector)"_s;
        const auto photo = enBase(id());
        const MetadataLanguage langue
            = contenu().inspecteur().inspecteurDUnePhoto()->description()->blocs().front()->langue();
        return photo ? photo->fiche(langue).titre : u"(absente)"_s;
    }
    // The items at the top of the Édition menu, as it shows them now.
    std::pair<QString, QString> items() const
    {
        const QList<QAction*> actions = edition()->actions();
        return {actions.at(0)->text().section(u'\t', 0, 0), actions.at(1)->text().section(u'\t', 0, 0)};
    }
    // A tag of the user's list on the photo, in the store.
    void etiqueter(const QString& tag)
    {
        (void)ListeDesEtiquettes::shared().ajouter(tag);
        lesPhotos.front()->setEtiquettes({tag});
        contexte().save();
        tourner();
    }
    // A right click on the tag's row in the left column, then the item `texte` of its menu.
    void choisirDansLeMenuDuTag(const QString& tag, const QString& texte)
    {
        ColonneDeGauche& colonne = contenu().colonne();
        int ligne = -1;
        ASSERT_TRUE(attendre([&] {
            ligne = colonne.modele().ligneDe(LibraryFilter::etiquette(tag));
            return ligne >= 0;
        })) << "the column shows no row for the tag";
        clicDroit(colonne.vue()->viewport(), colonne.vue()->visualRect(colonne.modele().index(ligne)).center());
        cliquerDansLeMenu(menuSurgi(), texte);
        revenirALaFenetre();
    }
    // The items at the top of the Édition menu and whether they can be chosen, as the menu shows
    // them opened with the mouse; the menu is then closed with Escape.
    struct Items {
        QString annuler;
        bool annulerActif;
        QString retablir;
        bool retablirActif;
    };
    Items ouvrirEtFermerLeMenu()
    {
        QTest::mouseClick(
            &fenetre().menus(), Qt::LeftButton, {}, fenetre().menus().actionGeometry(edition()->menuAction()).center());
        EXPECT_TRUE(attendre([this] { return edition()->isVisible(); })) << "the menu did not open";
        const auto [annuler, retablir] = items();
        const Items lus{
            annuler, edition()->actions().at(0)->isEnabled(), retablir, edition()->actions().at(1)->isEnabled()};
        touche(Qt::Key_Escape);
        EXPECT_TRUE(attendre([this] { return !edition()->isVisible(); }));
        revenirALaFenetre();
        return lus;
    }
    static QString texte(QWidget* editeur)
    {
        if (auto* zone = qobject_cast<QPlainTextEdit*>(editeur))
            return zone->toPlainText();
        return qobject_cast<QLineEdit*>(editeur)->text();
    }
    QStringList etiquettesEnBase() { return enBase(id())->etiquettes(); }
    bool dansLaListe(const QString& tag) const { return ListeDesEtiquettes::shared().noms().contains(tag); }
};

// One operation of the window: what the case sets up, the operation as the user makes it, the
// state of the store and the files before it (again after Ctrl+Z) and after it (again after
// Ctrl+Shift+Z), and the name of its step.
struct Operation {
    const char* nom;
    QString etape;
    std::function<void(UnUsage&)> preparer;
    std::function<void(UnUsage&)> faire;
    std::function<void(UnUsage&)> avant;
    std::function<void(UnUsage&)> apres;
};

void PrintTo(const Operation& operation, std::ostream* sortie)
{
    *sortie << operation.nom;
}

const Operation operations[] = {
    {"fieldEdit", u"Modification du titre"_s,
        [](UnUsage& u) {
            u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s);
            u.selectionner({u.id()});
        },
        [](UnUsage& u) {
            ChampDeSaisie* champ = u.champDuTitre();
            ASSERT_NE(champ, nullptr);
            u.cliquer(champ->editeur());
            u.taper(u"Phare"_s);
            u.touche(Qt::Key_Tab); // the field ends its edit as the focus leaves it
        },
        [](UnUsage& u) { EXPECT_EQ(u.titreEnBase(), QString()); },
        [](UnUsage& u) { EXPECT_EQ(u.titreEnBase(), u"Phare"_s); }},

    {"batch", u"Application au lot"_s,
        [](UnUsage& u) {
            u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s) << u.ajouterPhoto(u"IMG_2.jpg"_s);
            u.selectionner({u.id(0), u.id(1)});
        },
        [](UnUsage& u) { u.accorderAuLotLaPremiereAutorisation(2); },
        [](UnUsage& u) {
            EXPECT_FALSE(u.enBase(u.id(0))->modelRelease());
            EXPECT_FALSE(u.enBase(u.id(1))->modelRelease());
        },
        [](UnUsage& u) {
            EXPECT_TRUE(u.enBase(u.id(0))->modelRelease());
            EXPECT_TRUE(u.enBase(u.id(1))->modelRelease());
        }},

    {"tagMade", u"Ajout au tag"_s, [](UnUsage& u) { u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s); },
        [](UnUsage& u) {
            u.choisirDansLeMenuDeLaPhoto(u.id(), {u"Associer à un tag"_s, u"Nouveau tag…"_s});
            ASSERT_NE(u.ligneFocalisee(), nullptr);
            u.taper(u"Voyage"_s);
            u.cliquer(u"Créer"_s);
        },
        [](UnUsage& u) { EXPECT_EQ(u.etiquettesEnBase(), QStringList()); },
        [](UnUsage& u) { EXPECT_EQ(u.etiquettesEnBase(), QStringList{u"Voyage"_s}); }},

    {"tagRenamed", u"Renommage du tag"_s,
        [](UnUsage& u) {
            u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s);
            u.etiqueter(u"Mer"_s);
        },
        [](UnUsage& u) {
            u.choisirDansLeMenuDuTag(u"Mer"_s, u"Renommer le tag…"_s);
            ASSERT_NE(u.ligneFocalisee(), nullptr);
            u.touche(QKeySequence::SelectAll);
            u.taper(u"Ocean"_s);
            u.cliquer(u"Renommer"_s);
        },
        [](UnUsage& u) {
            EXPECT_EQ(u.etiquettesEnBase(), QStringList{u"Mer"_s});
            EXPECT_TRUE(u.dansLaListe(u"Mer"_s));
            EXPECT_FALSE(u.dansLaListe(u"Ocean"_s));
        },
        [](UnUsage& u) {
            EXPECT_EQ(u.etiquettesEnBase(), QStringList{u"Ocean"_s});
            EXPECT_FALSE(u.dansLaListe(u"Mer"_s));
            EXPECT_TRUE(u.dansLaListe(u"Ocean"_s));
        }},

    {"tagDeleted", u"Suppression du tag"_s,
        [](UnUsage& u) {
            u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s);
            u.etiqueter(u"Montagne"_s);
        },
        [](UnUsage& u) {
            u.choisirDansLeMenuDuTag(u"Montagne"_s, u"Supprimer le tag « Montagne »"_s);
            u.cliquer(u"Supprimer"_s);
        },
        [](UnUsage& u) {
            EXPECT_EQ(u.etiquettesEnBase(), QStringList{u"Montagne"_s});
            EXPECT_TRUE(u.dansLaListe(u"Montagne"_s));
        },
        [](UnUsage& u) {
            EXPECT_EQ(u.etiquettesEnBase(), QStringList());
            EXPECT_FALSE(u.dansLaListe(u"Montagne"_s));
        }},

    {"remove", u"Retrait d'une photo"_s,
        [](UnUsage& u) {
            u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s, u"Phare"_s);
            u.selectionner({u.id()});
        },
        [](UnUsage& u) {
            u.choisir(u.edition(), u"Retirer de la bibliothèque"_s);
            u.cliquer(u"Retirer"_s);
        },
        [](UnUsage& u) {
            const auto photo = u.enBase(u.id());
            ASSERT_NE(photo, nullptr);
            EXPECT_EQ(photo->titre(), u"Phare"_s);
            EXPECT_TRUE(QFileInfo::exists(u.chemin(u"IMG_1.jpg"_s)));
        },
        [](UnUsage& u) {
            EXPECT_EQ(u.enBase(u.id()), nullptr);
            EXPECT_TRUE(QFileInfo::exists(u.chemin(u"IMG_1.jpg"_s))) << "a removal leaves the file";
        }},

    {"trash", u"Suppression d'une photo"_s,
        [](UnUsage& u) {
            u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s, u"Phare"_s);
            u.selectionner({u.id()});
        },
        [](UnUsage& u) {
            u.cliquer(u.contenu().travaux().barre().bouton(BoutonDeTravail::supprimer));
            u.cliquer(u"Mettre à la Corbeille"_s);
        },
        [](UnUsage& u) {
            const auto photo = u.enBase(u.id());
            ASSERT_NE(photo, nullptr);
            EXPECT_EQ(photo->titre(), u"Phare"_s);
            EXPECT_EQ(photo->filePath(), u.chemin(u"IMG_1.jpg"_s));
            EXPECT_TRUE(QFileInfo::exists(u.chemin(u"IMG_1.jpg"_s))) << "the file is back in its place";
            EXPECT_EQ(u.dansLaCorbeille(), QStringList());
        },
        [](UnUsage& u) {
            EXPECT_EQ(u.enBase(u.id()), nullptr);
            EXPECT_FALSE(QFileInfo::exists(u.chemin(u"IMG_1.jpg"_s)));
            EXPECT_EQ(u.dansLaCorbeille(), QStringList{u.chemin(u"IMG_1.jpg"_s)});
        }},

    {"erase", u"Effacement des métadonnées"_s,
        [](UnUsage& u) {
            u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s, u"Phare"_s);
            u.selectionner({u.id()});
        },
        [](UnUsage& u) {
            u.choisir(u.edition(), u"Effacer les métadonnées…"_s);
            u.cliquer(u"Effacer"_s);
        },
        [](UnUsage& u) { EXPECT_EQ(u.enBase(u.id())->titre(), u"Phare"_s); },
        [](UnUsage& u) { EXPECT_EQ(u.enBase(u.id())->titre(), QString()); }},

    {"inlineRename", u"Renommage"_s,
        [](UnUsage& u) {
            u.lesPhotos << u.ajouterPhoto(u"IMG_1.jpg"_s);
            u.selectionner({u.id()});
        },
        [](UnUsage& u) {
            u.choisir(u.edition(), u"Renommer…"_s);
            ASSERT_NE(u.ligneFocalisee(), nullptr);
            u.touche(QKeySequence::SelectAll);
            u.taper(u"Phare"_s);
            u.touche(Qt::Key_Return);
        },
        [](UnUsage& u) {
            EXPECT_EQ(u.enBase(u.id())->filePath(), u.chemin(u"IMG_1.jpg"_s));
            EXPECT_TRUE(QFileInfo::exists(u.chemin(u"IMG_1.jpg"_s)));
            EXPECT_FALSE(QFileInfo::exists(u.chemin(u"Phare.jpg"_s)));
        },
        [](UnUsage& u) {
            EXPECT_EQ(u.enBase(u.id())->filePath(), u.chemin(u"Phare.jpg"_s));
            EXPECT_TRUE(QFileInfo::exists(u.chemin(u"Phare.jpg"_s)));
            EXPECT_FALSE(QFileInfo::exists(u.chemin(u"IMG_1.jpg"_s)));
        }},
};

struct UneOperation : UnUsage, ::testing::WithParamInterface<Operation> {};

} // namespace

// Ctrl+Z puts the store and the files back as they were before the operation, Ctrl+Shift+Z
// makes it again, and the menu names the step each time.
TEST_P(UneOperation, isUndoneByCtrlZAndRedoneByCtrlShiftZ)
{
    const Operation& operation = GetParam();
    demarrer();
    operation.preparer(*this);
    {
        SCOPED_TRACE("before");
        operation.avant(*this);
    }
    EXPECT_EQ(items(), std::pair(u"Annuler"_s, u"Rétablir"_s));
    EXPECT_FALSE(edition()->actions().at(0)->isEnabled());

    operation.faire(*this);
    ASSERT_TRUE(attendre([&] { return QApplication::activeWindow() == &fenetre() && pile().count() == 1; }))
        << "no step, or the window did not come back";
    {
        SCOPED_TRACE("done");
        operation.apres(*this);
    }
    EXPECT_EQ(items().first, QString(u"Annuler "_s + operation.etape));

    touche(QKeySequence::Undo);
    {
        SCOPED_TRACE("after Ctrl+Z");
        operation.avant(*this);
    }
    EXPECT_EQ(items(), std::pair(u"Annuler"_s, QString(u"Rétablir "_s + operation.etape)));

    touche(QKeySequence::Redo);
    {
        SCOPED_TRACE("after Ctrl+Shift+Z");
        operation.apres(*this);
    }
    EXPECT_EQ(items(), std::pair(QString(u"Annuler "_s + operation.etape), u"Rétablir"_s));
}

INSTANTIATE_TEST_SUITE_P(, UneOperation, ::testing::ValuesIn(operations),
    [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.nom); });

namespace {

// The operations that report in the window's banner.
std::vector<Operation> operationsAnnoncees()
{
    std::vector<Operation> annoncees;
    for (const Operation& operation : operations)
        if (std::string_view(operation.nom) == "remove" || std::string_view(operation.nom) == "trash"
            || std::string_view(operation.nom) == "erase" || std::string_view(operation.nom) == "inlineRename")
            annoncees.push_back(operation);
    return annoncees;
}

struct UneOperationAnnoncee : UnUsage, ::testing::WithParamInterface<Operation> {};

} // namespace

// The banner that reports the operation goes as Ctrl+Z undoes its step; the redo does not bring it
// back, and a banner that has come since stays through an undo.
TEST_P(UneOperationAnnoncee, takesItsBannerAwayWhenItsStepIsUndone)
{
    const Operation& operation = GetParam();
    demarrer();
    operation.preparer(*this);
    operation.faire(*this);
    ASSERT_TRUE(attendre([&] { return QApplication::activeWindow() == &fenetre() && pile().count() == 1; }));
    BandeauDeLaFenetre& bandeau = contenu().presentateur().bandeau();
    ASSERT_TRUE(attendre([&] { return bandeau.isVisible(); })) << "the operation's banner";
    const QString titre = bandeau.titre()->text();

    // At once, well before the banner's own 6 s are over.
    touche(QKeySequence::Undo);
    operation.avant(*this);
    tourner();
    EXPECT_FALSE(bandeau.isVisible()) << "still shown: " << titre.toStdString();
    EXPECT_FALSE(contenu().etat().banner().has_value());

    touche(QKeySequence::Redo);
    operation.apres(*this);
    tourner();
    EXPECT_FALSE(bandeau.isVisible());

    // Another banner shown meanwhile stays through the undo.
    const RootView::Banner autre{QUuid::createUuid(), u"Analyse terminée"_s, {}, false};
    contenu().etat().setBanner(autre);
    touche(QKeySequence::Undo);
    EXPECT_EQ(pile().index(), 0);
    EXPECT_EQ(contenu().etat().banner(), std::optional(autre));
}

INSTANTIATE_TEST_SUITE_P(, UneOperationAnnoncee, ::testing::ValuesIn(operationsAnnoncees()),
    [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.nom); });

namespace {

// The menu's items in one interface language: with a step to undo, then to redo.
struct Langue {
    LangueInterface langue;
    QString annuler;
    QString retablir;
    QString annulerRien;
    QString retablirRien;
};

void PrintTo(const Langue& langue, std::ostream* sortie)
{
    *sortie << rawValue(langue.langue).toStdString();
}

struct UnMenu : UnUsage, ::testing::WithParamInterface<Langue> {};

} // namespace

TEST_P(UnMenu, namesTheStepInTheInterfaceLanguageAndGreysThePlainItems)
{
    const Langue& attendu = GetParam();
    demarrer(attendu.langue);
    lesPhotos << ajouterPhoto(u"IMG_1.jpg"_s);
    selectionner({id()});
    ChampDeSaisie* champ = champDuTitre();
    ASSERT_NE(champ, nullptr);
    cliquer(champ->editeur());
    taper(u"Phare"_s);
    touche(Qt::Key_Tab);
    ASSERT_TRUE(attendre([this] { return pile().count() == 1; }));

    // As the menu shows them, opened with the mouse.
    QTest::mouseClick(
        &fenetre().menus(), Qt::LeftButton, {}, fenetre().menus().actionGeometry(edition()->menuAction()).center());
    ASSERT_TRUE(attendre([this] { return edition()->isVisible(); }));
    EXPECT_EQ(items(), std::pair(attendu.annuler, attendu.retablirRien));
    EXPECT_TRUE(edition()->actions().at(0)->isEnabled());
    EXPECT_FALSE(edition()->actions().at(1)->isEnabled());
    EXPECT_TRUE(edition()->actions().at(2)->isSeparator());
    // Chosen in the menu.
    QTest::mouseClick(edition(), Qt::LeftButton, {}, edition()->actionGeometry(edition()->actions().at(0)).center());
    tourner();
    EXPECT_EQ(titreEnBase(), QString());
    EXPECT_EQ(items(), std::pair(attendu.annulerRien, attendu.retablir));
    EXPECT_FALSE(edition()->actions().at(0)->isEnabled());
    EXPECT_TRUE(edition()->actions().at(1)->isEnabled());
    EXPECT_EQ(edition()->actions().at(0)->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    EXPECT_EQ(edition()->actions().at(1)->shortcuts(), QKeySequence::keyBindings(QKeySequence::Redo));
}

INSTANTIATE_TEST_SUITE_P(, UnMenu,
    ::testing::Values(Langue{LangueInterface::francais, u"Annuler Modification du titre"_s,
                          u"Rétablir Modification du titre"_s, u"Annuler"_s, u"Rétablir"_s},
        Langue{LangueInterface::anglais, u"Undo Edit title"_s, u"Redo Edit title"_s, u"Undo"_s, u"Redo"_s},
        Langue{LangueInterface::allemand, u"Rückgängig: Titel bearbeiten"_s, u"Wiederholen: Titel bearbeiten"_s,
            u"Rückgängig"_s, u"Wiederholen"_s}),
    [](const ::testing::TestParamInfo<Langue>& info) { return rawValue(info.param.langue).toStdString(); });

// In a field being typed in, Ctrl+Z first takes back the typing, with the stored step left alone;
// past it, the step the field committed before; the field keeps the focus all along.
TEST_F(UnUsage, undoesTheTypingOfAFieldBeforeTheStepsOfTheWindow)
{
    QWidget* ligne = titreTapeSurUnePhoto(u"Phare"_s);
    ASSERT_NE(ligne, nullptr);
    ASSERT_EQ(titreEnBase(), u"Phare"_s);

    cliquer(ligne);
    touche(Qt::Key_End);
    taper(u" Nord"_s);
    EXPECT_EQ(texte(ligne), u"Phare Nord"_s);
    EXPECT_EQ(items().first, u"Annuler Saisie"_s);

    touche(QKeySequence::Undo);
    EXPECT_EQ(texte(ligne), u"Phare"_s) << "the typing goes first";
    EXPECT_EQ(pile().count(), 1);
    EXPECT_EQ(pile().index(), 1) << "the step stays done";
    EXPECT_TRUE(ligne->hasFocus());
    EXPECT_EQ(items(), std::pair(u"Annuler Modification du titre"_s, u"Rétablir Saisie"_s));

    touche(QKeySequence::Undo);
    EXPECT_EQ(pile().index(), 0) << "then the step the field committed";
    EXPECT_EQ(pile().count(), 1) << "the field's edit made no step of its own";
    EXPECT_EQ(titreEnBase(), QString());
    EXPECT_EQ(texte(ligne), QString());
    EXPECT_TRUE(ligne->hasFocus());

    touche(QKeySequence::Redo);
    EXPECT_EQ(titreEnBase(), u"Phare"_s);
    EXPECT_EQ(texte(ligne), u"Phare"_s);
    EXPECT_EQ(pile().index(), 1);
}

// The Édition menu names the step that Ctrl+Z takes back, also once the menu bar has held the keys
// for another field: a menu opened with the mouse and closed with Escape leaves the menu bar the
// keyboard, and a click into the title takes it from there.
TEST_F(UnUsage, namesTheStepThatCtrlZTakesBackAfterTheMenuBarHeldTheKeys)
{
    QWidget* ligne = titreTapeSurUnePhoto(u"Alpha"_s);
    ASSERT_NE(ligne, nullptr);
    (void)ouvrirEtFermerLeMenu();

    cliquer(ligne);
    touche(Qt::Key_End);
    taper(u" beta"_s);
    const Items pendant = ouvrirEtFermerLeMenu();
    EXPECT_EQ(pendant.annuler, u"Annuler Saisie"_s);
    EXPECT_TRUE(pendant.annulerActif);
    EXPECT_EQ(pendant.retablir, u"Rétablir"_s);
    EXPECT_FALSE(pendant.retablirActif);

    touche(QKeySequence::Undo);
    EXPECT_EQ(texte(ligne), u"Alpha"_s) << "Ctrl+Z takes back the typing alone";
    EXPECT_EQ(pile().index(), 1);
    const Items apres = ouvrirEtFermerLeMenu();
    EXPECT_EQ(apres.annuler, u"Annuler Modification du titre"_s);
    EXPECT_EQ(apres.retablir, u"Rétablir Saisie"_s);
    EXPECT_TRUE(apres.retablirActif);
}

// Another window keeps its own keys: in the settings, Ctrl+Z does not reach the main window's
// steps.
TEST_F(UnUsage, leavesTheStepsOfTheMainWindowToItWhileAnotherWindowIsActive)
{
    demarrer();
    lesPhotos << ajouterPhoto(u"IMG_1.jpg"_s, u"Phare"_s);
    selectionner({id()});
    choisir(edition(), u"Effacer les métadonnées…"_s);
    cliquer(u"Effacer"_s);
    ASSERT_TRUE(attendre([&] { return QApplication::activeWindow() == &fenetre() && pile().count() == 1; }));

    choisir(edition(), u"Réglages…"_s);
    ASSERT_TRUE(attendre(
        [&] { return QApplication::activeWindow() != nullptr && QApplication::activeWindow() != &fenetre(); }));
    QWidget* reglages = QApplication::activeWindow();
    touche(QKeySequence::Undo);
    EXPECT_EQ(pile().index(), 1);
    EXPECT_EQ(enBase(id())->titre(), QString());
    reglages->close();

    fenetre().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre()));
    touche(QKeySequence::Undo);
    EXPECT_EQ(pile().index(), 0);
    EXPECT_EQ(enBase(id())->titre(), u"Phare"_s);
}

namespace {

// A field being typed in while the window has a step to redo: the title of the photo's inspector,
// or the caption of the batch's.
struct ChampEnCours {
    const char* nom;
    bool duLot;
};

void PrintTo(const ChampEnCours& champ, std::ostream* sortie)
{
    *sortie << champ.nom;
}

struct UneSaisie : UnUsage, ::testing::WithParamInterface<ChampEnCours> {};

} // namespace

// Opening the Édition menu while typing in a field leaves the field's edit open: the menu offers
// to undo the typing and nothing to redo (the typing, once committed, would end what was undone),
// and once the menu is closed one Ctrl+Z takes back the typing alone.
TEST_P(UneSaisie, staysOpenWhileTheEditMenuShowsWhatItsItemsWouldDo)
{
    demarrer();
    lesPhotos << ajouterPhoto(u"IMG_1.jpg"_s) << ajouterPhoto(u"IMG_2.jpg"_s);
    selectionner({id(0), id(1)});
    accorderAuLotLaPremiereAutorisation(2);
    ASSERT_TRUE(attendre([this] { return pile().count() == 1; }));
    touche(QKeySequence::Undo);
    ASSERT_EQ(pile().index(), 0);
    ASSERT_EQ(items(), std::pair(u"Annuler"_s, u"Rétablir Application au lot"_s));

    QWidget* editeur = nullptr;
    if (GetParam().duLot) {
        auto* lot = contenu().inspecteur().findChild<MultiPhotoInspector*>();
        ASSERT_NE(lot, nullptr);
        ChampDeSaisie* legende = lot->champs()->champ(u"Légende (français)"_s);
        ASSERT_NE(legende, nullptr);
        editeur = legende->editeur();
    } else {
        selectionner({id(0)});
        ChampDeSaisie* titre = champDuTitre();
        ASSERT_NE(titre, nullptr);
        editeur = titre->editeur();
    }
    cliquer(editeur);
    taper(u"Phare"_s);
    ASSERT_EQ(texte(editeur), u"Phare"_s);

    const Items pendant = ouvrirEtFermerLeMenu();
    EXPECT_EQ(pendant.annuler, u"Annuler Saisie"_s);
    EXPECT_TRUE(pendant.annulerActif);
    EXPECT_EQ(pendant.retablir, u"Rétablir"_s) << "the typing would end what is to redo";
    EXPECT_FALSE(pendant.retablirActif);
    EXPECT_TRUE(qobject_cast<ChampDeSaisie*>(editeur->parentWidget())->enEdition()) << "the field keeps its edit";
    EXPECT_EQ(pile().count(), 1) << "nothing committed";
    EXPECT_EQ(pile().index(), 0);

    touche(QKeySequence::Undo);
    EXPECT_EQ(texte(editeur), QString()) << "the typing goes";
    EXPECT_TRUE(editeur->hasFocus());
    EXPECT_EQ(pile().count(), 1);
    EXPECT_EQ(pile().index(), 0) << "and nothing else";
    EXPECT_EQ(pile().undoText(), QString());
    EXPECT_EQ(pile().redoText(), u"Application au lot"_s);
    EXPECT_FALSE(enBase(id(0))->modelRelease());

    // With the typing taken back, the field would commit nothing: the window's step is to redo.
    const Items apres = ouvrirEtFermerLeMenu();
    EXPECT_EQ(apres.annuler, u"Annuler"_s);
    EXPECT_FALSE(apres.annulerActif);
    EXPECT_TRUE(apres.retablirActif);

    // Leaving the field from the menu bar ends the edit: with the value as it began, no step.
    touche(Qt::Key_Escape);
    cliquer(contenu().travaux().barre().champ());
    EXPECT_FALSE(qobject_cast<ChampDeSaisie*>(editeur->parentWidget())->enEdition());
    EXPECT_EQ(pile().count(), 1);
    EXPECT_EQ(pile().redoText(), u"Application au lot"_s);
}

INSTANTIATE_TEST_SUITE_P(, UneSaisie,
    ::testing::Values(ChampEnCours{"photoTitle", false}, ChampEnCours{"batchCaption", true}),
    [](const ::testing::TestParamInfo<ChampEnCours>& info) { return std::string(info.param.nom); });

namespace {

// The Édition menu's items in one interface language, over the steps of a batch edit and of a
// photo's removal made in French.
struct NomsTraduits {
    LangueInterface langue;
    QString annulerRetrait;
    QString retablirRetrait;
    QString annulerLot;
};

void PrintTo(const NomsTraduits& noms, std::ostream* sortie)
{
    *sortie << rawValue(noms.langue).toStdString();
}

struct UnChangementDeLangue : UnUsage, ::testing::WithParamInterface<NomsTraduits> {};

} // namespace

// A step shows its name in the interface language of the moment, whatever language it was made
// in: after a switch, the menu names the steps made before it in the new language (a counted name
// with its count), and in French again once the interface is back in French.
TEST_P(UnChangementDeLangue, namesTheStepsMadeBeforeItInTheNewLanguage)
{
    const NomsTraduits& attendu = GetParam();
    demarrer();
    lesPhotos << ajouterPhoto(u"IMG_1.jpg"_s) << ajouterPhoto(u"IMG_2.jpg"_s) << ajouterPhoto(u"IMG_3.jpg"_s);
    selectionner({id(0), id(1)});
    accorderAuLotLaPremiereAutorisation(2);
    ASSERT_TRUE(attendre([this] { return pile().count() == 1; }));
    selectionner({id(2)});
    choisir(edition(), u"Retirer de la bibliothèque"_s);
    cliquer(u"Retirer"_s);
    ASSERT_TRUE(attendre([&] { return QApplication::activeWindow() == &fenetre() && pile().count() == 2; }));
    ASSERT_EQ(items().first, u"Annuler Retrait d'une photo"_s);

    AppSettings::shared().setLangueInterface(attendu.langue);
    tourner();
    EXPECT_EQ(ouvrirEtFermerLeMenu().annuler, attendu.annulerRetrait);
    touche(QKeySequence::Undo);
    ASSERT_TRUE(attendre([this] { return enBase(id(2)) != nullptr; })) << "the removal is not undone";
    const Items apres = ouvrirEtFermerLeMenu();
    EXPECT_EQ(apres.annuler, attendu.annulerLot);
    EXPECT_EQ(apres.retablir, attendu.retablirRetrait);

    AppSettings::shared().setLangueInterface(LangueInterface::francais);
    tourner();
    EXPECT_EQ(items(), std::pair(u"Annuler Application au lot"_s, u"Rétablir Retrait d'une photo"_s));
}

INSTANTIATE_TEST_SUITE_P(, UnChangementDeLangue,
    ::testing::Values(
        NomsTraduits{LangueInterface::anglais, u"Undo Remove photo"_s, u"Redo Remove photo"_s, u"Undo Apply to batch"_s},
        NomsTraduits{LangueInterface::allemand, u"Rückgängig: Foto entfernen"_s, u"Wiederholen: Foto entfernen"_s,
            u"Rückgängig: Auf Stapel anwenden"_s},
        NomsTraduits{LangueInterface::espagnol, u"Deshacer Quitar una foto"_s, u"Rehacer Quitar una foto"_s,
            u"Deshacer Aplicar al lote"_s},
        NomsTraduits{LangueInterface::chinois, u"撤销移除照片"_s, u"重做移除照片"_s, u"撤销应用到批次"_s}),
    [](const ::testing::TestParamInfo<NomsTraduits>& info) { return rawValue(info.param.langue).toStdString(); });
