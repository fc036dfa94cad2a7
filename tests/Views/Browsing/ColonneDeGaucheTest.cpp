// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Models/Vocabulaires/ListeDesEtiquettes.h"
#include "Views/Browsing/AjoutAuTag.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/DelegueDeLaColonne.h"
#include "Views/Browsing/DepartDuGlisser.h"
#include "Views/Browsing/ModeleDeLaColonne.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"
#include "platform/Defaults/UserDefaults.h"

#include "Views/support/Encre.h"
#include "Views/support/Instantanes.h"

#include "support/SousLInterface.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>

using namespace Qt::Literals::StringLiterals;

namespace {

// The lines of the column as one text: "title count" per row, headers as shown, the hint as "…".
QString lignes(const ModeleDeLaColonne& modele)
{
    QStringList resultat;
    for (int i = 0; i < modele.rowCount(); ++i) {
        const QModelIndex index = modele.index(i);
        const auto genre = EntreeDeColonne::Genre(index.data(ModeleDeLaColonne::roleGenre).toInt());
        // The hint is reduced to a sign, so expectations do not depend on its wording.
        if (genre == EntreeDeColonne::Genre::indication) {
            resultat << u"…"_s;
            continue;
        }
        // Formatted by the delegate's own function, so the text compared is the one the column
        // displays. A row without a count gives an empty text, and then no trailing space is
        // added.
        const QString compte
            = DelegueDeLaColonne::texteDuCompte(index.data(ModeleDeLaColonne::roleCompte).toLongLong());
        resultat << (index.data().toString() + (compte.isEmpty() ? QString() : u" "_s + compte));
    }
    return resultat.join(u" | "_s);
}

// The six photos of PhotosDeLaListe, the tags "Favoris" (red) and "Été", and the column over them.
struct UneColonne : PhotosDeLaListe {
    // The order of these members matters: each object is built on the ones above it, and members
    // are destroyed from the last to the first.
    QTemporaryDir dossierDesReglages;
    std::unique_ptr<UserDefaults> defauts;
    std::unique_ptr<ListeDesEtiquettes> liste;
    std::unique_ptr<ColonneDeGauche> colonne;
    // Read at each drag by the rule installed in SetUp, so a test can change it between two drops.
    bool glisserDeLaGrille = true;

    void SetUp() override
    {
        // The base comes first because it provides the memo that the column is built on.
        PhotosDeLaListe::SetUp();
        // The settings live in a temporary folder, so each test starts with unfolded sections and
        // leaves no flag behind for the next.
        defauts = std::make_unique<UserDefaults>(dossierDesReglages.path() + u"/preferences.json"_s);
        liste = std::make_unique<ListeDesEtiquettes>(defauts.get());
        liste->ajouter(u"Favoris"_s, CouleurDeTag::rouge);
        liste->ajouter(u"Été"_s);
        colonne = std::make_unique<ColonneDeGauche>(*memo, *liste, *defauts);
        // Replaces the column's own rule: the drags of these tests are synthetic events that leave
        // no grid, so the fixture decides whether they count as grid drags.
        colonne->setGlisserDeLaGrille([this](const QDropEvent&) { return glisserDeLaGrille; });
        colonne->resize(240, 720);
        disposer(*colonne);
        tourner();
    }

    void TearDown() override
    {
        // The column refers to the memo and must go before the base takes its own objects down.
        colonne.reset();
        PhotosDeLaListe::TearDown();
    }

    ModeleDeLaColonne& modele() const { return colonne->modele(); }

    // The rectangle is in viewport coordinates, the ones that cliquer and deposer send their
    // events in. It is read afresh at each call, since rows move when a section folds or a count
    // brings a row in.
    QRect rectDe(const LibraryFilter& filtre) const
    {
        return colonne->vue()->visualRect(modele().index(modele().ligneDe(filtre)));
    }

    // Sent straight to the viewport, which is where an item view receives its mouse events. This
    // bypasses any widget lying over the rows; see the test of the + button for a click routed by
    // the window.
    void cliquer(QPoint point) const { QTest::mouseClick(colonne->vue()->viewport(), Qt::LeftButton, {}, point); }

    // A drag of `texte` over the row of the tag, then dropped on it.
    bool deposer(const QString& tag, const QString& texte, Qt::DropActions actions = Qt::CopyAction)
    {
        // The events keep only a pointer to this data, so it has to live until the drop has been
        // delivered.
        QMimeData donnees;
        donnees.setText(texte);
        const QPoint point = rectDe(LibraryFilter::etiquette(tag)).center();
        QWidget* viewport = colonne->vue()->viewport();
        QDragEnterEvent entree(point, actions, &donnees, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &entree);
        QDragMoveEvent mouvement(point, actions, &donnees, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &mouvement);
        // Read between the last move and the drop, because the outline is cleared once the drop is
        // done.
        survoleAvantLeDepot = colonne->tagSurvole();
        QDropEvent depot(point, actions, &donnees, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &depot);
        return depot.isAccepted();
    }
    // Written anew by each call of deposer. Empty means that no tag was outlined under the
    // pointer.
    std::optional<QString> survoleAvantLeDepot;
};

} // namespace

TEST_F(UneColonne, showsEachFilterWithItsCountInSectionOrder)
{
    // The status rows add up to 5 for a total of 6, so the total cannot be obtained by summing
    // them; the next test shows a status that has no row.
    EXPECT_EQ(lignes(modele()),
        u"Toutes les photos 6 | AVANCEMENT | À traiter 1 | En analyse 1 | Analysé 1 | Exporté 1 | Erreur 1 | "
        "À VÉRIFIER | Sans lieu 2 | Sans date 3 | Visage identifiable 1 | Plaque identifiable 1 | "
        "Fichier introuvable 1 | TAGS | Favoris 3 | Été 1 | DOSSIERS IMPORTÉS | Import du 3 mai 1 | Mariage 1 | "
        "Voyage 1"_s);
    // A folder batch shows its path as tooltip; other batches none.
    const auto bulle = [&](const QString& lot) {
        return modele().index(modele().ligneDe(LibraryFilter::batch(lot))).data(Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(bulle(u"/Users/me/Voyage"_s), u"/Users/me/Voyage"_s);
    EXPECT_EQ(bulle(u"Mariage"_s), QString());
    enregistrerInstantanes(*colonne, u"ColonneDeGauche"_s);
}

TEST_F(UneColonne, countsPartialExportsInTheTotalOnly)
{
    auto photo = std::make_shared<Photo>(u"p.jpg"_s, u"/photos/p.jpg"_s, u"jpg"_s);
    photo->setStatusRaw(u"exportPartiel"_s);
    contexte().insert(photo);
    contexte().save();
    tourner();
    // The total goes from 6 to 7 while the five status rows keep their 1.
    EXPECT_TRUE(lignes(modele()).startsWith(u"Toutes les photos 7 | AVANCEMENT | À traiter 1 | En analyse 1 | "
                                            "Analysé 1 | Exporté 1 | Erreur 1 | À VÉRIFIER"_s))
        << lignes(modele()).toStdString();
}

TEST_F(UneColonne, followsABackgroundSaveRowByRowWithoutReset)
{
    // Checks the consistency of the model at each of its signals. In Fatal mode the first
    // inconsistency ends the run.
    QAbstractItemModelTester testeur(&modele(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy remises(&modele(), &QAbstractItemModel::modelReset);
    QSignalSpy changees(&modele(), &QAbstractItemModel::dataChanged);
    // The change is made in a context of its own, so the column can learn of it only through the
    // save.
    auto fond = conteneur->nouveauContexte();
    for (const auto& p : fond->fetch<Photo>(QSet<QUuid>{ids.value(u"E"_s)}))
        p->setStatusRaw(u"pret"_s);
    fond->save();
    tourner();
    // E was the one photo in error. Analysé goes from 1 to 2, and the Erreur row disappears
    // instead of showing 0.
    EXPECT_TRUE(lignes(modele()).contains(u"À traiter 1 | En analyse 1 | Analysé 2 | Exporté 1 | À VÉRIFIER"_s))
        << lignes(modele()).toStdString();
    // A reset would make the view forget its scroll position and current row.
    EXPECT_EQ(remises.count(), 0);
    ASSERT_FALSE(changees.isEmpty());
    const int analyse = modele().ligneDe(LibraryFilter::status(PhotoStatus::pret));
    EXPECT_TRUE(std::any_of(changees.cbegin(), changees.cend(),
        [&](const QList<QVariant>& s) { return s.at(0).toModelIndex().row() == analyse; }));
    // Each signal is judged by the first row of its range. That is enough here, since a range
    // covering row 0 has to begin there.
    EXPECT_FALSE(std::any_of(changees.cbegin(), changees.cend(), [](const QList<QVariant>& s) {
        return s.at(0).toModelIndex().row() == 0;
    })) << "the total did not change";
}

TEST_F(UneColonne, followsTagsAndPhotosABackgroundSaveChangesWithoutCountingAgain)
{
    QSignalSpy remises(&modele(), &QAbstractItemModel::modelReset);
    // Taken before the change and compared at the end: the counts must be adjusted from the
    // changed photos, without a new computation over the library.
    const qint64 calculs = memo->statsGardees().calculs() + memo->tagsGardes().calculs();
    auto fond = conteneur->nouveauContexte();
    for (const auto& p : fond->fetch<Photo>(QSet<QUuid>{ids.value(u"D"_s), ids.value(u"A"_s)})) {
        if (p->identifier() == ids.value(u"D"_s))
            p->setEtiquettes({u"Été"_s});
        else
            fond->remove(p);
    }
    auto nouvelle = std::make_shared<Photo>(u"n.jpg"_s, u"/photos/n.jpg"_s, u"jpg"_s);
    nouvelle->setEtiquettes({u"Été"_s, u"Favoris"_s});
    nouvelle->setStatusRaw(u"erreur"_s);
    fond->insert(nouvelle);
    fond->save();
    tourner();
    // One photo removed and one inserted leave the total at 6.
    EXPECT_TRUE(lignes(modele()).startsWith(u"Toutes les photos 6 |"_s)) << lignes(modele()).toStdString();
    // Favoris goes from 3 to 1: D, which carries the tag twice, and A take away 3, and the new
    // photo adds 1. The count is thus of tag entries, not of photos. Été gains D and the new
    // photo, from 1 to 3.
    EXPECT_TRUE(lignes(modele()).contains(u"TAGS | Favoris 1 | Été 3 |"_s)) << lignes(modele()).toStdString();
    EXPECT_TRUE(lignes(modele()).contains(u"Erreur 2"_s)) << lignes(modele()).toStdString();
    EXPECT_EQ(remises.count(), 0);
    EXPECT_EQ(memo->statsGardees().calculs() + memo->tagsGardes().calculs(), calculs);
    // The adjusted figures must equal a full computation, otherwise the shortcut would drift from
    // the library unnoticed.
    EXPECT_EQ(memo->statistiques(), LibraryStats::compute(bibliotheque->photos()));
}

TEST_F(UneColonne, announcesAChangeOfSectionOnlyForAnotherRow)
{
    // The announcement goes through a centre shared by the application, the choice through the
    // column's own signal. The two have to agree on when a click changes something.
    QSignalSpy annonces(&NotificationsPictavo::centre(), &NotificationsPictavo::pictavoAvantChangementDeRubrique);
    QSignalSpy choix(colonne.get(), &ColonneDeGauche::filtreChoisi);
    // Nil counts as "Toutes les photos".
    cliquer(rectDe(LibraryFilter::all()).center());
    EXPECT_EQ(annonces.count(), 0);
    EXPECT_EQ(choix.count(), 0);
    cliquer(rectDe(LibraryFilter::missingDate()).center());
    ASSERT_EQ(annonces.count(), 1);
    ASSERT_EQ(choix.count(), 1);
    EXPECT_EQ(choix.at(0).at(0).value<LibraryFilter>(), LibraryFilter::missingDate());
    EXPECT_TRUE(modele()
                    .index(modele().ligneDe(LibraryFilter::missingDate()))
                    .data(ModeleDeLaColonne::roleSelectionnee)
                    .toBool());
    // A second click on the selected row is silent: both counts stay at 1.
    cliquer(rectDe(LibraryFilter::missingDate()).center());
    EXPECT_EQ(annonces.count(), 1);
    EXPECT_EQ(choix.count(), 1);

    // The selected row is painted on the accent background, over what lies behind the rows (read
    // beside a row that is not selected).
    const QImage image = rendu(*colonne);
    // The image is of the whole column, while row rectangles are in viewport coordinates, hence
    // the mapping.
    const auto aGauche = [&](const QRect& r) {
        return colonne->vue()->viewport()->mapTo(colonne.get(), QPoint(r.left() + 4, r.center().y()));
    };
    const QColor fond = couleurA(image, aGauche(rectDe(LibraryFilter::all())));
    // The accent is laid over the background that was read, then compared with a tolerance of 6
    // for the rounding of the blend.
    EXPECT_TRUE(memeCouleur(Palette::superposee(Palette::couleur(CouleurDePalette::accentDoux, colonne.get()), fond),
        couleurA(image, aGauche(rectDe(LibraryFilter::missingDate()))), 6));
}

// The + of "Tags" is a button of its own over the header: its tooltip and its name for assistive
// technologies are "Nouveau tag" (in the interface language), not the header's "Replier"; a click
// where it is drawn reaches it; it leaves with the folded section.
TEST_F(UneColonne, offersTheTagsPlusAsANouveauTagButton)
{
    // The language is fixed first because the texts expected below are French.
    const SousLInterface francais(LangueInterface::francais);
    // Needed by what follows: an unshown widget is never visible, and the window handle used for
    // the click exists only once the window has been created.
    colonne->show();
    tourner();
    // The kind is tested along with the section, so that only the header can match. A result of -1
    // stops the test at the assertion.
    const int tags = [&] {
        for (int i = 0; i < modele().rowCount(); ++i)
            if (modele().index(i).data(ModeleDeLaColonne::roleRubrique).toString() == u"Tags"_s
                && EntreeDeColonne::Genre(modele().index(i).data(ModeleDeLaColonne::roleGenre).toInt())
                    == EntreeDeColonne::Genre::enTete)
                return i;
        return -1;
    }();
    ASSERT_GE(tags, 0);
    QWidget* viewport = colonne->vue()->viewport();
    const QRect plus = DelegueDeLaColonne::rectDuPlus(colonne->vue()->visualRect(modele().index(tags)));
    // Finds the child widget that lies at that point of the viewport, so the + must be a real
    // widget there and not only painted by the delegate.
    auto* bouton = qobject_cast<QAbstractButton*>(viewport->childAt(plus.center()));
    ASSERT_NE(bouton, nullptr) << "a button under the +";
    EXPECT_TRUE(bouton->isVisible());
    EXPECT_EQ(bouton->geometry(), plus);
    EXPECT_EQ(bouton->toolTip(), u"Nouveau tag"_s);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bouton);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Nouveau tag"_s);
    EXPECT_EQ(accessible->role(), QAccessible::Button);

    // The tooltip the pointer gets there, and the header's own beside it.
    const auto bulle = [&](QWidget* cible, QPoint point) {
        // Any earlier tooltip is hidden first, otherwise its text could be read as the answer.
        QToolTip::hideText();
        QHelpEvent aide(QEvent::ToolTip, point, cible->mapToGlobal(point));
        QCoreApplication::sendEvent(cible, &aide);
        return QToolTip::text();
    };
    EXPECT_EQ(bulle(bouton, bouton->rect().center()), u"Nouveau tag"_s);
    EXPECT_EQ(modele().index(tags).data(Qt::ToolTipRole).toString(), u"Replier"_s);

    // A click of the pointer where the + is drawn, routed by the window.
    QSignalSpy dialogues(colonne.get(), &ColonneDeGauche::dialogueDemande);
    // Given to the window and not to a widget, so Qt itself looks for what lies under the pointer.
    // A button that is misplaced or covered would miss the click.
    QTest::mouseClick(colonne->windowHandle(), Qt::LeftButton, {}, viewport->mapTo(colonne.get(), plus.center()));
    ASSERT_EQ(dialogues.count(), 1);
    EXPECT_EQ(dialogues.at(0).at(0).value<DialogueTag>(), DialogueTag::creer());
    // A flag that was never written counts as unfolded, hence the default value.
    EXPECT_EQ(defauts->boolean(ReplisDeLaColonne::cleTags).value_or(false), false) << "the section stays open";

    // In English.
    definirLangueCourante(LangueInterface::anglais);
    // The event is delivered by hand to the button, which has to renew both its tooltip and its
    // accessible name on receiving it.
    QEvent changement(QEvent::LanguageChange);
    QCoreApplication::sendEvent(bouton, &changement);
    EXPECT_EQ(bouton->toolTip(), u"New tag"_s);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bouton)->text(QAccessible::Name), u"New tag"_s);
    definirLangueCourante(LangueInterface::francais);

    enregistrerInstantanes(*colonne, u"ColonneDeGauche-plusDesTags"_s);

    // Folded, the section has no +.
    colonne->basculer(u"Tags"_s);
    tourner();
    // The pointer obtained before the fold is used again here, so folding must hide the button and
    // not delete it.
    EXPECT_FALSE(bouton->isVisible());
}

TEST_F(UneColonne, foldsASectionAndKeepsItsFlag)
{
    QSignalSpy dialogues(colonne.get(), &ColonneDeGauche::dialogueDemande);
    // The first row of the section is its header, so the kind need not be tested here.
    const int tags = [&] {
        for (int i = 0; i < modele().rowCount(); ++i)
            if (modele().index(i).data(ModeleDeLaColonne::roleRubrique).toString() == u"Tags"_s)
                return i;
        return -1;
    }();
    ASSERT_GE(tags, 0);
    const QRect enTete = colonne->vue()->visualRect(modele().index(tags));
    // This click reaches the viewport itself, not the button above it, and must still ask for the
    // dialogue: the view handles the + area on its own as well.
    cliquer(DelegueDeLaColonne::rectDuPlus(enTete).center());
    ASSERT_EQ(dialogues.count(), 1);
    EXPECT_EQ(dialogues.at(0).at(0).value<DialogueTag>(), DialogueTag::creer());

    // Twenty pixels from the left edge is on the header but away from the +, so the click folds
    // the section.
    cliquer(QPoint(enTete.left() + 20, enTete.center().y()));
    EXPECT_EQ(defauts->boolean(ReplisDeLaColonne::cleTags), true);
    // The header stays and its tag rows go, so the next header follows directly. The row number
    // found earlier is still good, because the removed rows lie below it.
    EXPECT_TRUE(lignes(modele()).contains(u"TAGS | DOSSIERS IMPORTÉS"_s)) << lignes(modele()).toStdString();
    EXPECT_FALSE(modele().index(tags).data(ModeleDeLaColonne::roleAvecPlus).toBool());
    // Read back by the next column.
    ColonneDeGauche autre(*memo, *liste, *defauts);
    EXPECT_TRUE(autre.replis().tags);
    EXPECT_FALSE(autre.replis().avancement);
}

TEST_F(UneColonne, offersTheColoursOtherThanTheTagsOwn)
{
    // Created without a parent, so the menu belongs to the test and is freed by the pointer.
    std::unique_ptr<QMenu> menu(colonne->menuDeLigne(LibraryFilter::etiquette(u"Favoris"_s), nullptr));
    QStringList titres;
    for (QAction* action : menu->actions())
        titres << (action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(titres, (QStringList{u"Renommer le tag…"_s, u"Couleur"_s, u"-"_s, u"Supprimer le tag « Favoris »"_s}));
    const QList<QAction*> couleurs = menu->actions().at(1)->menu()->actions();
    // The positions used below depend on this order: 0 is no colour, 2 is red, 6 is blue. Adding
    // or moving an entry means changing them too.
    ASSERT_EQ(couleurs.size(), 9);
    EXPECT_TRUE(couleurs.at(0)->isEnabled());  // "Aucune couleur"
    EXPECT_FALSE(couleurs.at(2)->isEnabled()); // "Rouge", its colour
    EXPECT_TRUE(couleurs.at(3)->isEnabled());
    QSignalSpy changees(&modele(), &QAbstractItemModel::dataChanged);
    // Triggers the action without opening the menu. The new colour must reach the list and also
    // repaint the row, which is what the dataChanged check is for.
    couleurs.at(6)->trigger();
    EXPECT_EQ(liste->couleur(u"Favoris"_s), CouleurDeTag::bleu);
    tourner();
    const int favoris = modele().ligneDe(LibraryFilter::etiquette(u"Favoris"_s));
    EXPECT_TRUE(std::any_of(changees.cbegin(), changees.cend(), [&](const QList<QVariant>& s) {
        return s.at(0).toModelIndex().row() == favoris;
    })) << "the row is painted in its new colour";

    std::unique_ptr<QMenu> sansCouleur(colonne->menuDeLigne(LibraryFilter::etiquette(u"Été"_s), nullptr));
    // For a tag without a colour, "Aucune couleur" is the current choice and is therefore the
    // disabled one.
    EXPECT_FALSE(sansCouleur->actions().at(1)->menu()->actions().at(0)->isEnabled());
    // A row that is not a tag gets an empty menu, not a null pointer.
    std::unique_ptr<QMenu> autre(colonne->menuDeLigne(LibraryFilter::missingDate(), nullptr));
    EXPECT_TRUE(autre->isEmpty());
}

TEST_F(UneColonne, tagsTheDroppedPhotosThatLackTheTagInOneStep)
{
    QUndoStack pile;
    // The column only reports the drop; the change to the photos is made by whoever listens, here
    // with an undo stack.
    QObject::connect(colonne.get(), &ColonneDeGauche::photosDeposeesSurTag, colonne.get(),
        [&](const QList<QUuid>& photos, const QString& tag) { ajouterAuTag(photos, tag, contexte(), &pile); });
    // A and D already carry Favoris, while F carries it only in lower case.
    const QList<QUuid> glissees{ids.value(u"A"_s), ids.value(u"D"_s), ids.value(u"F"_s)};
    EXPECT_TRUE(deposer(u"Favoris"_s, encoderPhotosGlissees(glissees)));
    EXPECT_EQ(survoleAvantLeDepot, u"Favoris"_s);
    EXPECT_EQ(colonne->tagSurvole(), std::nullopt);
    // Three photos dropped make a single step to undo.
    ASSERT_EQ(pile.count(), 1);
    EXPECT_EQ(pile.undoText(), u"Ajout au tag"_s);
    // Tags are compared with their case, so "favoris" does not count as Favoris: F keeps the one
    // and gains the other.
    EXPECT_EQ(photo(u"F"_s)->etiquettes(), (QStringList{u"favoris"_s, u"Favoris"_s}));
    // D is left exactly as it was, its repeated tag included.
    EXPECT_EQ(photo(u"D"_s)->etiquettes(), (QStringList{u"Favoris"_s, u"Favoris"_s}));
    tourner();
    // Only F adds to the count, from 3 to 4.
    EXPECT_TRUE(lignes(modele()).contains(u"Favoris 4"_s)) << lignes(modele()).toStdString();
    pile.undo();
    EXPECT_EQ(photo(u"F"_s)->etiquettes(), QStringList{u"favoris"_s});
}

TEST_F(UneColonne, refusesWhatIsNotACopyOfGridPhotos)
{
    QSignalSpy deposees(colonne.get(), &ColonneDeGauche::photosDeposeesSurTag);
    const QString photos = encoderPhotosGlissees({ids.value(u"F"_s)});
    // Three refusals, each for one reason: a text that is not encoded photos, a drag that offers
    // only a move, and a drag that did not start in the grid.
    EXPECT_FALSE(deposer(u"Favoris"_s, u"Bonjour"_s));
    EXPECT_FALSE(deposer(u"Favoris"_s, photos, Qt::MoveAction));
    glisserDeLaGrille = false;
    EXPECT_FALSE(deposer(u"Favoris"_s, photos));
    EXPECT_EQ(survoleAvantLeDepot, std::nullopt) << "a drag from elsewhere outlines nothing";
    EXPECT_EQ(deposees.count(), 0);
}

TEST_F(UneColonne, takesByDefaultOnlyADragThatTheGridMarked)
{
    // The column as the window makes it, with its own rule: the grid's mark of a drag under way,
    // not merely a drag that started somewhere in the application.
    colonne = std::make_unique<ColonneDeGauche>(*memo, *liste, *defauts);
    colonne->resize(240, 720);
    disposer(*colonne);
    tourner();
    QSignalSpy deposees(colonne.get(), &ColonneDeGauche::photosDeposeesSurTag);
    const QString photos = encoderPhotosGlissees({ids.value(u"F"_s)});
    // Read once, so that the marks of the cases are all relative to the same instant.
    const auto maintenant = Horloge::systeme().maintenant();
    const struct {
        const char* nom;
        std::optional<Horloge::Instant> marque;
        bool pris;
    } cas[] = {
        {"no drag out of the grid", std::nullopt, false},
        {"a drag out of the grid a minute old", maintenant - std::chrono::seconds(60), false},
        {"a drag out of the grid under way", maintenant, true},
    };
    for (const auto& c : cas) {
        // The mark is shared by the whole process and not held by the column, which is why it is
        // cleared after the loop: a leftover mark could let a later test's drag pass.
        DepartDuGlisser::noterLeDepart(c.marque);
        EXPECT_EQ(deposer(u"Favoris"_s, photos), c.pris) << c.nom;
        EXPECT_EQ(survoleAvantLeDepot, c.pris ? std::optional(u"Favoris"_s) : std::nullopt) << c.nom;
    }
    DepartDuGlisser::noterLeDepart(std::nullopt);
    // Only the drag under way reaches the signal, one case out of three.
    EXPECT_EQ(deposees.count(), 1);
}

TEST(UneColonneVide, showsTheFixedRowsWithoutCountsAndTheHint)
{
    BibliothequeTemporaire bibliothequeTemporaire(BibliothequeTemporaire::enMemoire);
    Bibliotheque bibliotheque(bibliothequeTemporaire.conteneur);
    MemoListes memo(bibliotheque);
    QTemporaryDir dossier;
    UserDefaults defauts(dossier.path() + u"/preferences.json"_s);
    ListeDesEtiquettes liste(&defauts);
    ColonneDeGauche colonne(memo, liste, defauts);
    colonne.resize(240, 520);
    // With nothing to count, the rows Erreur and Fichier introuvable and the section of imported
    // folders are left out, the other rows show no 0, and the tag section holds only its hint.
    EXPECT_EQ(lignes(colonne.modele()),
        u"Toutes les photos | AVANCEMENT | À traiter | En analyse | Analysé | Exporté | À VÉRIFIER | Sans lieu | "
        "Sans date | Visage identifiable | Plaque identifiable | TAGS | …"_s);
    enregistrerInstantanes(colonne, u"ColonneDeGauche-vide"_s);
}
