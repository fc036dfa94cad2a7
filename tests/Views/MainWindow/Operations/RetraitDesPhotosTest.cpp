// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreAuxOperations.h"

#include "Library/Annulations/CopieDePhoto.h"
#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/RetraitEnFond.h"
#include "Models/Formats/Formats.h"
#include "Views/Browsing/LibraryFilter.h"
#include "Views/Browsing/ModeleDeLaGrille.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "platform/Store/ModelContainer.h"
#include "support/MagasinDeTest.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

struct UnRetrait : FenetreAuxOperations {
    // Ten photos A to J on disk; A and B in the batch "Lot".
    void dixPhotos()
    {
        for (char c = 'A'; c <= 'J'; ++c) {
            const QString lettre(QLatin1Char{c});
            auto p = ajouter(lettre, lettre + u".jpg"_s);
            if (c <= 'B')
                p->setImportBatchName(u"Lot"_s);
        }
    }

    // Every stored value of a photo, by property.
    static QHash<QString, QVariant> valeurs(const Photo& photo)
    {
        QHash<QString, QVariant> resultat;
        for (const auto& capture : CopieDePhoto::captures())
            resultat.insert(capture.propriete, photo.valeur(capture.propriete));
        return resultat;
    }

    // A batch "Lot" of more photos than a removal writes on the main thread, L0 to Ln, between Y
    // and Z, on disk; the window opened.
    QList<std::shared_ptr<Photo>> unGrandLotEntreYEtZ()
    {
        QList<std::shared_ptr<Photo>> lot;
        ajouter(u"Y"_s, u"Y.jpg"_s, false);
        for (int i = 0; i < int(RetraitEnFond::seuil) + 5; ++i) {
            auto p = ajouter(u"L%1"_s.arg(i), u"L%1.jpg"_s.arg(i), false);
            p->setImportBatchName(u"Lot"_s);
            lot.push_back(p);
        }
        ajouter(u"Z"_s, u"Z.jpg"_s, false);
        ouvrir();
        return lot;
    }

    // The identifiers of the library's list, in its order.
    QList<QUuid> listeDesIds() const
    {
        QList<QUuid> liste;
        for (const auto& p : bibliotheque->photos())
            liste.push_back(p->identifier());
        return liste;
    }

    // The photos the store holds, read by a connection of their own.
    qsizetype dansLeMagasin() const { return conteneur->nouveauContexte()->fetchCount<Photo>(); }

    // Turns the loop until `fini` holds (a minute at most); whether it does.
    static bool attendre(const std::function<bool()>& fini)
    {
        const QDeadlineTimer limite(60'000);
        while (!fini() && !limite.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return fini();
    }

    void comparer(const QHash<QString, QVariant>& attendu, const Photo& photo)
    {
        const auto lu = valeurs(photo);
        for (auto it = attendu.cbegin(); it != attendu.cend(); ++it)
            EXPECT_EQ(lu.value(it.key()), it.value()) << it.key().toStdString();
    }
};

} // namespace

TEST(TitreDuRetrait, namesTheConfirmationByHowManyOfTheLibrary)
{
    const LangueInterface avant = langueCourante();
    definirLangueCourante(LangueInterface::francais);
    struct Cas {
        qsizetype photos, total;
        QString titre;
    };
    for (const Cas& c : QList<Cas>{{5, 5, u"Vider la bibliothèque ?"_s},
             {1, 1, u"Retirer la photo de la bibliothèque"_s}, {3, 10, u"Retirer ces 3 photos de la bibliothèque"_s}})
        EXPECT_EQ(OperationsSurLesPhotos::titreDuRetrait(c.photos, c.total), c.titre) << c.photos << "/" << c.total;
    definirLangueCourante(avant);
}

TEST_F(UnRetrait, takesThePhotosOutLeavingTheirFilesAndUndoPutsBackEveryValue)
{
    dixPhotos();
    auto c = ajouter(u"K"_s, u"K.jpg"_s);
    ouvrir();
    // Values of every kind on one of the removed photos.
    auto a = photo(u"A"_s);
    a->setCaptionEN(u"A robin"_s);
    a->setTagsFR({u"oiseau"_s, u"jardin"_s});
    a->setEtiquettes({u"Favoris"_s, u"Mer"_s});
    a->setStatusRaw(u"pret"_s);
    a->setLatitude(48.85);
    a->setVisageIdentifiable(true);
    a->setDateTaken(QDateTime(QDate(2020, 1, 2), QTime(10, 0), Qt::UTC));
    contexte().save();
    QHash<QString, QHash<QString, QVariant>> avant;
    for (const QString& lettre : {u"A"_s, u"B"_s, u"C"_s})
        avant.insert(lettre, valeurs(*photo(lettre)));
    const QByteArray contenuDeA = [&] {
        QFile f(chemin(u"A.jpg"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    etat().setSelection({ids[u"A"_s], ids[u"D"_s]});

    fenetre->operations().retirerLesPhotos(photos(u"ABC"_s));

    EXPECT_EQ(presentes(), u"DEFGHIJK"_s);
    EXPECT_EQ(etat().selection(), QSet<QUuid>{ids[u"D"_s]});
    ASSERT_TRUE(etat().banner());
    EXPECT_EQ(etat().banner()->title, u"3 photos retirées"_s);
    EXPECT_EQ(etat().banner()->message, u"Les fichiers d'origine sont intacts sur le disque."_s);
    EXPECT_EQ(pile().undoText(), u"Retrait de 3 photos"_s);
    for (const QString& nom : {u"A.jpg"_s, u"B.jpg"_s, u"C.jpg"_s})
        EXPECT_TRUE(QFileInfo::exists(chemin(nom))) << nom.toStdString();
    QFile f(chemin(u"A.jpg"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), contenuDeA);

    // Undo, redo, undo: each time the same values, field by field.
    pile().undo();
    ASSERT_EQ(presentes(), u"ABCDEFGHIJK"_s);
    for (const QString& lettre : {u"A"_s, u"B"_s, u"C"_s})
        comparer(avant.value(lettre), *photo(lettre));
    pile().redo();
    EXPECT_EQ(presentes(), u"DEFGHIJK"_s);
    pile().undo();
    ASSERT_EQ(presentes(), u"ABCDEFGHIJK"_s);
    for (const QString& lettre : {u"A"_s, u"B"_s, u"C"_s})
        comparer(avant.value(lettre), *photo(lettre));
    EXPECT_EQ(etat().selection(), QSet<QUuid>{ids[u"D"_s]}) << "undo leaves the selection alone";
    (void)c;
}

TEST_F(UnRetrait, leavesTheBatchFilterUntilItsLastPhotoGoes)
{
    dixPhotos();
    ouvrir();
    etat().setFilter(LibraryFilter::batch(u"Lot"_s));
    fenetre->operations().retirerLesPhotos(photos(u"A"_s));
    EXPECT_EQ(etat().filter(), LibraryFilter::batch(u"Lot"_s));
    EXPECT_EQ(etat().banner()->title, u"Photo retirée"_s);
    EXPECT_EQ(pile().undoText(), u"Retrait d'une photo"_s);
    fenetre->operations().retirerLesPhotos(photos(u"B"_s));
    EXPECT_EQ(etat().filter(), LibraryFilter::all());
}

TEST_F(UnRetrait, ofManyPhotosIsWrittenOffTheMainThreadThenLeavesTheBatchFilterAndUndoPutsThemBack)
{
    // A batch of more photos than a removal writes on the main thread, and two photos beside it.
    const int nombre = int(RetraitEnFond::seuil) + 5;
    QList<std::shared_ptr<Photo>> lot;
    for (int i = 0; i < nombre; ++i) {
        auto p = ajouter(u"L%1"_s.arg(i), u"L%1.jpg"_s.arg(i), false);
        p->setImportBatchName(u"Lot"_s);
        p->setTitre(u"Titre %1"_s.arg(i));
        lot.push_back(p);
    }
    ajouter(u"Y"_s, u"Y.jpg"_s, false);
    ajouter(u"Z"_s, u"Z.jpg"_s, false);
    ouvrir();
    const auto avantDeL0 = valeurs(*lot[0]);
    etat().setFilter(LibraryFilter::batch(u"Lot"_s));
    QSet<QUuid> tous;
    for (const auto& p : lot)
        tous.insert(p->identifier());
    etat().setSelection(tous);

    fenetre->operations().retirerLesPhotos(lot);
    // The call writes nothing: the window goes on at once, its banner and undo step in place.
    EXPECT_EQ(dansLeMagasin(), nombre + 2);
    EXPECT_FALSE(contexte().hasChanges());
    EXPECT_TRUE(etat().selection().isEmpty());
    ASSERT_TRUE(etat().banner());
    EXPECT_EQ(etat().banner()->title, u"%1 photos retirées"_s.arg(nombreFormate(nombre)));
    EXPECT_EQ(pile().undoText(), u"Retrait de %1 photos"_s.arg(nombre));

    ASSERT_TRUE(attendre([&] {
        return bibliotheque->photos().size() == 2 && etat().filter() == LibraryFilter::all() && FileDesLots::estVide();
    })) << bibliotheque->photos().size();
    QCoreApplication::processEvents();
    EXPECT_EQ(dansLeMagasin(), 2);
    EXPECT_EQ(presentes(), u"YZ"_s);

    pile().undo();
    ASSERT_TRUE(attendre([&] { return bibliotheque->photos().size() == nombre + 2; }));
    EXPECT_EQ(dansLeMagasin(), nombre + 2);
    ASSERT_TRUE(photo(u"L0"_s));
    comparer(avantDeL0, *photo(u"L0"_s));
    pile().redo();
    ASSERT_TRUE(attendre([&] { return bibliotheque->photos().size() == 2; }));
    pile().undo();
    ASSERT_TRUE(attendre([&] { return bibliotheque->photos().size() == nombre + 2; }));
    comparer(avantDeL0, *photo(u"L0"_s));
}

namespace {

// The rows of the window's grid at each of its paints.
class PeinturesDeLaGrille : public QObject {
public:
    explicit PeinturesDeLaGrille(FenetrePrincipale& fenetre) : fenetre(fenetre)
    {
        fenetre.panneauDeLaGrille().grille().viewport()->installEventFilter(this);
    }
    QList<qsizetype> lignes;

protected:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            lignes.push_back(fenetre.panneauDeLaGrille().modele().rowCount());
        return false;
    }

private:
    FenetrePrincipale& fenetre;
};

// A large removal (or its redo) under the batch's filter, shown: the grid goes from the batch
// straight to the library without it; no paint shows the batch emptied before the filter is left.
enum class Geste { retrait, refaire };

struct UnGrandRetraitMontre : UnRetrait, testing::WithParamInterface<Geste> {};

} // namespace

TEST_P(UnGrandRetraitMontre, goesFromTheBatchStraightToTheLibraryWithoutIt)
{
    const QList<std::shared_ptr<Photo>> lot = unGrandLotEntreYEtZ();
    const int nombre = int(lot.size());
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    const auto auRepos = [] { return FileDesLots::estVide(); };
    if (GetParam() == Geste::refaire) {
        fenetre->operations().retirerLesPhotos(lot);
        ASSERT_TRUE(attendre([&] { return auRepos() && bibliotheque->photos().size() == 2; }));
        pile().undo();
        ASSERT_TRUE(attendre([&] { return auRepos() && bibliotheque->photos().size() == nombre + 2; }));
    }
    etat().setFilter(LibraryFilter::batch(u"Lot"_s));
    ASSERT_TRUE(attendre([&] { return fenetre->panneauDeLaGrille().modele().rowCount() == nombre; }));
    QCoreApplication::processEvents();

    PeinturesDeLaGrille peintures(*fenetre);
    if (GetParam() == Geste::retrait)
        fenetre->operations().retirerLesPhotos(lot);
    else
        pile().redo();
    ASSERT_TRUE(attendre([&] {
        return auRepos() && etat().filter() == LibraryFilter::all()
            && fenetre->panneauDeLaGrille().modele().rowCount() == 2 && !peintures.lignes.isEmpty()
            && peintures.lignes.last() == 2;
    }));
    for (const qsizetype lignes : std::as_const(peintures.lignes))
        EXPECT_TRUE(lignes == nombre || lignes == 2) << lignes << " rows painted";
}

INSTANTIATE_TEST_SUITE_P(RetraitEtRefaire, UnGrandRetraitMontre, testing::Values(Geste::retrait, Geste::refaire));

// A large removal takes its photos out of the window's list before the store has deleted them,
// leaving the batch's filter with them; a save that the store refuses leaves its photos stored, and
// they come back to the list in their places, the failure reported.
TEST_F(UnRetrait, ofManyPhotosLeavesTheListAheadOfTheStoreAndPutsBackWhatARefusedSaveLeft)
{
    const QList<std::shared_ptr<Photo>> lot = unGrandLotEntreYEtZ();
    const int nombre = int(lot.size());
    etat().setFilter(LibraryFilter::batch(u"Lot"_s));
    const QList<QUuid> avant = listeDesIds();
    MagasinDeTest(conteneur->configuration().chemin)
        .executer("CREATE TRIGGER refus BEFORE DELETE ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    fenetre->operations().retirerLesPhotos(lot);
    ASSERT_TRUE(attendre([&] { return bibliotheque->photos().size() == 2; })) << bibliotheque->photos().size();
    EXPECT_EQ(dansLeMagasin(), nombre + 2) << "out of the list before the store deleted any";
    EXPECT_TRUE(attendre([&] { return etat().filter() == LibraryFilter::all(); }));

    ASSERT_TRUE(attendre([&] { return FileDesLots::estVide() && bibliotheque->photos().size() == nombre + 2; }))
        << bibliotheque->photos().size();
    QCoreApplication::processEvents();
    EXPECT_EQ(dansLeMagasin(), nombre + 2);
    EXPECT_EQ(listeDesIds(), avant);
    ASSERT_TRUE(Enregistrement::shared().derniereErreur());
    EXPECT_TRUE(Enregistrement::shared().derniereErreur()->contains(u"refused"_s))
        << Enregistrement::shared().derniereErreur()->toStdString();
    // The undo puts back nothing that is still there.
    pile().undo();
    ASSERT_TRUE(attendre([&] { return FileDesLots::estVide(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(dansLeMagasin(), nombre + 2);
    EXPECT_EQ(listeDesIds(), avant);
}

// The redo of a large removal goes as the removal went: the photos the undo put back leave the list
// ahead of the store, the batch's filter is left with them, and a save the store refuses puts them
// back in their places; once the store takes the saves, the redo takes every photo out of the store.
TEST_F(UnRetrait, ofManyPhotosIsRedoneAheadOfTheStoreAndARefusedRedoPutsThePhotosBack)
{
    const QList<std::shared_ptr<Photo>> lot = unGrandLotEntreYEtZ();
    const int nombre = int(lot.size());
    lot[7]->setTitre(u"Titre 7"_s);
    lot[7]->setTagsFR({u"port"_s});
    contexte().save();
    const auto avantDeL7 = valeurs(*lot[7]);
    const QList<QUuid> avant = listeDesIds();
    const auto auRepos = [&] { return FileDesLots::estVide(); };

    fenetre->operations().retirerLesPhotos(lot);
    ASSERT_TRUE(attendre([&] { return auRepos() && bibliotheque->photos().size() == 2; }));
    pile().undo();
    ASSERT_TRUE(attendre([&] { return auRepos() && bibliotheque->photos().size() == nombre + 2; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(listeDesIds(), avant);

    // Back on the batch, the store now refusing every deletion.
    etat().setFilter(LibraryFilter::batch(u"Lot"_s));
    MagasinDeTest(conteneur->configuration().chemin)
        .executer("CREATE TRIGGER refus BEFORE DELETE ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    pile().redo();
    ASSERT_TRUE(attendre([&] { return bibliotheque->photos().size() == 2; })) << bibliotheque->photos().size();
    EXPECT_EQ(dansLeMagasin(), nombre + 2) << "out of the list before the store deleted any";
    EXPECT_TRUE(attendre([&] { return etat().filter() == LibraryFilter::all(); }));
    ASSERT_TRUE(attendre([&] { return auRepos() && bibliotheque->photos().size() == nombre + 2; }))
        << bibliotheque->photos().size();
    QCoreApplication::processEvents();
    EXPECT_EQ(dansLeMagasin(), nombre + 2);
    EXPECT_EQ(listeDesIds(), avant);
    ASSERT_TRUE(Enregistrement::shared().derniereErreur());
    EXPECT_TRUE(Enregistrement::shared().derniereErreur()->contains(u"refused"_s));

    // The store takes the deletions again: undo (nothing to put back), then redo takes them all out.
    MagasinDeTest(conteneur->configuration().chemin).executer("DROP TRIGGER refus;");
    pile().undo();
    ASSERT_TRUE(attendre(auRepos));
    pile().redo();
    ASSERT_TRUE(attendre([&] { return auRepos() && bibliotheque->photos().size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(dansLeMagasin(), 2);
    EXPECT_EQ(presentes(), u"YZ"_s);
    pile().undo();
    ASSERT_TRUE(attendre([&] { return auRepos() && bibliotheque->photos().size() == nombre + 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(listeDesIds(), avant);
    ASSERT_TRUE(photo(u"L7"_s));
    comparer(avantDeL7, *photo(u"L7"_s));
}
