// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreAuxOperations.h"

#include "Models/Vocabulaires/TriGrille.h"
#include "Views/Browsing/ColonneDeGauche.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"

#include <QDeadlineTimer>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace {

// Five photos A to E, shown by name in that order.
struct DesEtiquettes : FenetreAuxOperations {
    // The sort is set after `ouvrir` because it belongs to the window's state. It has to be
    // explicit: by default the grid sorts by import, in descending order, and the expected orders
    // below all start from ABCDE.
    void SetUp() override
    {
        FenetreAuxOperations::SetUp();
        for (const QString& lettre : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s})
            ajouter(lettre, lettre + u".jpg"_s, false);
        ouvrir();
        etat().setTri(TriGrille::nom);
        etat().setTriCroissant(true);
    }

    // Turns letters into ids and keeps their order, which matters where a test checks that the
    // order of a drag is kept or ignored. An unknown letter gives a null id.
    QList<QUuid> les(const QString& lettres) const
    {
        QList<QUuid> resultat;
        for (const QChar lettre : lettres)
            resultat.push_back(ids.value(lettre));
        return resultat;
    }

    // The custom order as letters: empty when none is set, with "?" for an id that belongs to no
    // photo of the fixture.
    QString ordre() const
    {
        QString resultat;
        for (const QUuid& id : etat().ordrePerso().value_or(QList<QUuid>()))
            resultat += ids.key(id, u"?"_s);
        return resultat;
    }

    // Saves at once, so the tags are already in the library before the step under test runs.
    void poser(const QString& lettre, const QStringList& etiquettes)
    {
        photo(lettre)->setEtiquettes(etiquettes);
        contexte().save();
    }
};

} // namespace

TEST_F(DesEtiquettes, putOnWhereMissingComparedExactlyWithOneStep)
{
    poser(u"A"_s, {u"mer"_s});
    poser(u"B"_s, {u"Mer"_s});
    // The random id must be passed over without stopping the others, and the whole call makes a
    // single undo step. "mer" does not count as "Mer", so A ends with both.
    fenetre->operations().etiqueter(les(u"ABC"_s) << QUuid::createUuid(), u"Mer"_s, true);

    EXPECT_EQ(photo(u"A"_s)->etiquettes(), (QStringList{u"mer"_s, u"Mer"_s}));
    EXPECT_EQ(photo(u"B"_s)->etiquettes(), QStringList{u"Mer"_s}) << "no double entry";
    EXPECT_EQ(photo(u"C"_s)->etiquettes(), QStringList{u"Mer"_s});
    ASSERT_EQ(pile().count(), 1);
    EXPECT_EQ(pile().undoText(), u"Ajout au tag"_s);
    pile().undo();
    EXPECT_EQ(photo(u"A"_s)->etiquettes(), QStringList{u"mer"_s});
    EXPECT_EQ(photo(u"C"_s)->etiquettes(), QStringList());
}

TEST_F(DesEtiquettes, takeOffEveryEntryAndUndoBringsBackADeletedTag)
{
    // The tag is listed and then put twice on A, around another one. Taking it off removes both
    // entries, and the undo must restore the double entry at its old places.
    etiquettes->ajouter(u"Favoris"_s);
    poser(u"A"_s, {u"Favoris"_s, u"Été"_s, u"Favoris"_s});
    fenetre->operations().etiqueter(les(u"AB"_s), u"Favoris"_s, false);
    EXPECT_EQ(photo(u"A"_s)->etiquettes(), QStringList{u"Été"_s});
    EXPECT_EQ(pile().undoText(), u"Retrait du tag"_s) << "registered even for B, which had no such tag";

    // Deleted from the list between the step and its undo, so the undo has to list the tag again
    // as well as put it back on the photo.
    etiquettes->supprimer(u"Favoris"_s, {});
    ASSERT_FALSE(etiquettes->noms().contains(u"Favoris"_s));
    pile().undo();
    EXPECT_EQ(photo(u"A"_s)->etiquettes(), (QStringList{u"Favoris"_s, u"Été"_s, u"Favoris"_s}));
    EXPECT_TRUE(etiquettes->noms().contains(u"Favoris"_s));
    pile().redo();
    EXPECT_EQ(photo(u"A"_s)->etiquettes(), QStringList{u"Été"_s});
}

TEST_F(DesEtiquettes, photosDroppedOnATagRowAreTagged)
{
    Q_EMIT fenetre->colonne().photosDeposeesSurTag(les(u"DE"_s), u"Voyage"_s);
    EXPECT_EQ(photo(u"D"_s)->etiquettes(), QStringList{u"Voyage"_s});
    EXPECT_EQ(pile().undoText(), u"Ajout au tag"_s);

    // A drop's text is decoded off the main thread, then handed back to it.
    auto ops = operations();
    QMimeData sansTexte;
    // Without text there is nothing to decode: the answer is false at once and the callback has no
    // part in the result.
    EXPECT_FALSE(ops->chargerLesPhotosGlissees(sansTexte, [](const QList<QUuid>&) {}));
    QMimeData glissees;
    glissees.setText(encoderPhotosGlissees(les(u"BA"_s)));
    QList<QUuid> recues;
    EXPECT_TRUE(ops->chargerLesPhotosGlissees(glissees, [&recues](const QList<QUuid>& p) { recues = p; }));
    // The callback comes through the main event loop, so the loop must run until the ids arrive or
    // a minute has passed. They arrive in the order of the drag, B then A.
    const QDeadlineTimer limite(60'000);
    while (recues.isEmpty() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(recues, les(u"BA"_s));
}

// The dragged photos are taken out and put back as one block in display order, whatever the order
// of the drag. Moving "DB" after E leaves ACE and then adds BD, which gives ACEBD. There is no new
// order when C is dropped before D, where it already stands, or when the target D is itself part
// of the block.
TEST_F(DesEtiquettes, reorderTheDraggedBlockAroundTheTarget)
{
    struct Cas {
        QString deplaces;
        QChar cible;
        bool apres;
        QString ordre; // empty: no new order
    };
    const QList<Cas> cas{
        {u"DB"_s, u'E', true, u"ACEBD"_s},
        {u"DB"_s, u'A', false, u"BDACE"_s},
        {u"C"_s, u'D', false, QString()},
        {u"BD"_s, u'D', true, QString()},
    };
    for (const Cas& c : cas) {
        // Cleared for every case, so that each starts from the order by name and not from the
        // result of the case before.
        etat().setOrdrePerso(std::nullopt);
        EXPECT_EQ(fenetre->operations().deplacer(les(c.deplaces), ids.value(c.cible), c.apres), !c.ordre.isEmpty())
            << c.deplaces.toStdString();
        EXPECT_EQ(ordre(), c.ordre) << c.deplaces.toStdString();
    }
    // The grid's hook is the window's reorder.
    etat().setOrdrePerso(std::nullopt);
    ASSERT_TRUE(fenetre->panneauDeLaGrille().grille().onDeplacer);
    EXPECT_TRUE(fenetre->panneauDeLaGrille().grille().onDeplacer(les(u"A"_s), ids[u"E"_s], true));
    EXPECT_EQ(ordre(), u"BCDEA"_s);
}

// Drops on the grid shown: its rows move (no reset), its layout follows, and the window's next
// evaluation finds the list kept for the new order instead of computing it.
TEST_F(DesEtiquettes, aDropOnTheShownGridMovesItsRowsWithoutComputingTheList)
{
    // Lets the grid take its first list before anything is counted; otherwise that first fill
    // could pass for a reset or a computation caused by the drop.
    tourner();
    auto& grille = fenetre->panneauDeLaGrille().grille();
    auto& modele = fenetre->panneauDeLaGrille().modele();
    int remises = 0;
    QObject::connect(&modele, &QAbstractItemModel::modelReset, [&] { ++remises; });
    const auto lettresDe = [this](const QList<std::shared_ptr<Photo>>& photos) {
        QString resultat;
        for (const auto& p : photos)
            resultat += ids.key(p->identifier(), u"?"_s);
        return resultat;
    };
    const auto lettresDesLignes = [&] {
        QList<std::shared_ptr<Photo>> photos;
        for (const auto& ligne : grille.suivi().lignes)
            photos += ligne.photos.toList();
        return lettresDe(photos);
    };
    // Read before the drops and compared at the end: an equal count shows that the list was found
    // and not computed again.
    const qint64 calculs = etat().memo().visiblesGardees().calculs();

    ASSERT_TRUE(grille.onDeplacer(les(u"DB"_s), ids[u"A"_s], false));
    tourner();
    EXPECT_EQ(ordre(), u"BDACE"_s);
    EXPECT_EQ(lettresDe(modele.liste().photos), u"BDACE"_s);
    EXPECT_EQ(lettresDe(grille.photos()), u"BDACE"_s);
    EXPECT_EQ(lettresDesLignes(), u"BDACE"_s);

    // Starts from the order left by the first drop: BDACE without A is BDCE, and A after E gives
    // BDCEA. The model, the grid and its laid-out rows are read separately, since each could lag
    // behind the others.
    ASSERT_TRUE(grille.onDeplacer(les(u"A"_s), ids[u"E"_s], true));
    tourner();
    EXPECT_EQ(ordre(), u"BDCEA"_s);
    EXPECT_EQ(lettresDe(grille.photos()), u"BDCEA"_s);
    EXPECT_EQ(lettresDesLignes(), u"BDCEA"_s);
    EXPECT_EQ(remises, 0);
    EXPECT_EQ(etat().memo().visiblesGardees().calculs(), calculs);
}

TEST_F(DesEtiquettes, reorderWhileASearchHidesPhotosKeepsThemInTheOrder)
{
    photo(u"C"_s)->setCaptionEN(u"sunset"_s);
    photo(u"E"_s)->setCaptionEN(u"sunset"_s);
    contexte().save();
    // Sets the applied search directly, which avoids the typing delay.
    etat().setDebouncedSearch(u"sunset"_s);
    tourner();
    ASSERT_EQ(fenetre->panneauDeLaGrille().modele().rowCount(), 2);
    // Just C and E are shown, but the move is made in the full order: ABCDE without E is ABCD, and
    // E before C gives ABECD. An order built from the shown photos alone would lose A, B and D.
    EXPECT_TRUE(fenetre->operations().deplacer(les(u"E"_s), ids[u"C"_s], false));
    EXPECT_EQ(ordre(), u"ABECD"_s);
}
