// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "support/MagasinDeTest.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// The properties a fetch leaves in the store until they are read, with a value for each; the
// thumbnail is large enough to live in the support folder.
const QList<std::pair<QString, QVariant>>& valeursDifferees()
{
    static const QList<std::pair<QString, QVariant>> valeurs = {
        {QStringLiteral("bookmark"), QByteArray("\x00signet\xff", 8)},
        {QStringLiteral("thumbnailData"), QByteArray(150 * 1024, 'T')},
        {QStringLiteral("autresLangues"), QByteArray(R"({"de":{"titre":"Hafen"}})")},
        {QStringLiteral("copyright"), QStringLiteral("© Jeanne Photographe")},
        {QStringLiteral("urlDroits"), QStringLiteral("https://exemple.fr/droits")},
        {QStringLiteral("contactEmail"), QStringLiteral("jeanne@exemple.fr")},
        {QStringLiteral("contactSite"), QStringLiteral("https://exemple.fr")},
        {QStringLiteral("contactTelephone"), QStringLiteral("+33 1 23 45 67 89")},
    };
    return valeurs;
}

struct ADeferredProperty : ::testing::Test {
    QTemporaryDir dossier;
    // The identifier of the photo saved by SetUp, kept so that a record remade later can be
    // checked against it.
    QUuid identifiant;

    QString chemin() const { return dossier.path() + QStringLiteral("/default.store"); }
    std::shared_ptr<ModelContainer> ouvrir()
    {
        return ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin()));
    }

    // Saves one photo holding all the deferred values. The container is local and closes on
    // return, so a test that opens the store and fetches gets a new record that has read none of
    // them yet.
    void SetUp() override
    {
        auto conteneur = ouvrir();
        auto photo
            = std::make_shared<Photo>(QStringLiteral("a.jpg"), QStringLiteral("/p/a.jpg"), QStringLiteral("jpg"));
        for (const auto& [nom, valeur] : valeursDifferees())
            photo->setValeur(nom, valeur);
        identifiant = photo->identifier();
        conteneur->mainContext().insert(photo);
        conteneur->mainContext().save();
    }

    // Gives a null pointer when the store has no photo. The fetch asks for no order, so this suits
    // a store that holds a single one.
    static std::shared_ptr<Photo> premiere(ModelContext& contexte) { return contexte.fetch<Photo>().value(0); }

    // Changes the first photo from a context made on a worker thread. The captures by reference
    // hold because get() waits for the worker. The event loop is then run so that the main context
    // has merged the change before the caller looks at its records.
    static void changerEnFond(ModelContainer& conteneur, const QString& propriete, const QVariant& valeur)
    {
        std::async(std::launch::async, [&] {
            auto fond = conteneur.nouveauContexte();
            premiere(*fond)->setValeur(propriete, valeur);
            fond->save();
        }).get();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
};

} // namespace

TEST_F(ADeferredProperty, readsAtFirstAccessWhatAnEagerReadOfTheRowGives)
{
    auto conteneur = ouvrir();
    QStringList noms;
    for (const auto& [nom, valeur] : valeursDifferees())
        noms.push_back(nom);
    // The row's values come back in the order of the names asked for, so one index serves for the
    // names, the row and the expected values.
    const auto ligne = conteneur->mainContext().fetchValues<Photo>(noms).value(0);
    auto photo = premiere(conteneur->mainContext());
    ASSERT_TRUE(photo);
    for (qsizetype i = 0; i < noms.size(); ++i) {
        EXPECT_EQ(photo->valeur(noms[i]), ligne.value(i)) << noms[i].toStdString();
        // Comparing with the row alone would pass if both reads were wrong in the same way; this
        // compares with what SetUp wrote.
        EXPECT_EQ(photo->valeur(noms[i]), valeursDifferees()[i].second) << noms[i].toStdString();
    }
}

TEST_F(ADeferredProperty, isReadFromTheRowAsItIsAtTheFirstAccessNotAsItWasAtTheFetch)
{
    auto conteneur = ouvrir();
    auto photo = premiere(conteneur->mainContext());
    {
        // The block closes this second access to the file before the photo reads its value.
        MagasinDeTest magasin(chemin());
        magasin.executer("UPDATE ZPHOTO SET ZCOPYRIGHT = '© plus tard'");
    }
    EXPECT_EQ(photo->copyright(), QStringLiteral("© plus tard"));
    // Read once: the value stays with the record.
    {
        MagasinDeTest magasin(chemin());
        magasin.executer("UPDATE ZPHOTO SET ZCOPYRIGHT = '© encore'");
    }
    EXPECT_EQ(photo->copyright(), QStringLiteral("© plus tard"));
}

TEST_F(ADeferredProperty, readsTheValueAnotherContextSavedAfterTheMerge)
{
    // Both rounds work on the same file, the unread case first. Each writes an address of its own,
    // so the second round is a real change from what the first one left in the store.
    for (bool luAvant : {false, true}) {
        SCOPED_TRACE(luAvant ? "read before the change" : "never read before the change");
        auto conteneur = ouvrir();
        auto photo = premiere(conteneur->mainContext());
        int annonces = 0;
        // Watching reads the address, which is also its first access. In the other round nothing
        // reads it before the merge.
        if (luAvant)
            suivreLesChangements([&] { (void)photo->contactEmail(); }, [&] { ++annonces; });
        const QString nouvelle = luAvant ? QStringLiteral("lu@exemple.fr") : QStringLiteral("jamais@exemple.fr");
        changerEnFond(*conteneur, QStringLiteral("contactEmail"), nouvelle);
        EXPECT_EQ(photo->contactEmail(), nouvelle);
        // A change of a value that was read is announced once; nothing watches in the first round,
        // so the count stays at 0.
        EXPECT_EQ(annonces, luAvant ? 1 : 0);
    }
}

TEST_F(ADeferredProperty, staysReadableOnceItsRecordIsDeletedOrItsContextCloses)
{
    auto conteneur = ouvrir();
    std::shared_ptr<Photo> supprimee;
    std::shared_ptr<Photo> survivante;
    {
        auto fond = conteneur->nouveauContexte();
        // The record outlives its context, which closes at the end of this block with none of the
        // deferred values read by the test.
        survivante = premiere(*fond);
    }
    supprimee = premiere(conteneur->mainContext());
    conteneur->mainContext().remove(supprimee);
    // Both records lose their way to the store before the first read: one by its deletion, the
    // other by the end of its context.
    conteneur->mainContext().save();
    ASSERT_TRUE(supprimee->estSupprime());
    ASSERT_TRUE(survivante->estSupprime());
    // The expected values are those SetUp stored, the large thumbnail included, although the row
    // has been deleted by now.
    for (const auto& [nom, valeur] : valeursDifferees()) {
        EXPECT_EQ(supprimee->valeur(nom), valeur) << nom.toStdString();
        EXPECT_EQ(survivante->valeur(nom), valeur) << nom.toStdString();
    }
}

TEST_F(ADeferredProperty, keepsAWriteMadeBeforeTheFirstReadAndTheOthersStoredValues)
{
    auto conteneur = ouvrir();
    auto photo = premiere(conteneur->mainContext());
    // Written before anything deferred has been read. The read of the telephone number two lines
    // below must bring in the stored value without replacing this one.
    photo->setContactSite(QStringLiteral("https://neuf.fr"));
    EXPECT_EQ(photo->contactSite(), QStringLiteral("https://neuf.fr"));
    EXPECT_EQ(photo->contactTelephone(), QStringLiteral("+33 1 23 45 67 89"));
    conteneur->mainContext().save();
    // A second container reads the file, not the record above.
    auto relu = ouvrir();
    auto autre = premiere(relu->mainContext());
    EXPECT_EQ(autre->contactSite(), QStringLiteral("https://neuf.fr"));
    EXPECT_EQ(autre->copyright(), QStringLiteral("© Jeanne Photographe"));
}

namespace {

// A store of photos with and without the deferred values, read by two containers: one whose photos
// read them together, one whose photos read them one by one at their first access.
struct DeferredPropertiesReadTogether : ADeferredProperty {
    // More photos than one statement reads, beside the fixture's.
    static constexpr int nombre = 540;

    void SetUp() override
    {
        // The fixture's own photo is saved first, which brings the store to 541 photos.
        ADeferredProperty::SetUp();
        auto conteneur = ouvrir();
        for (int i = 0; i < nombre; ++i) {
            const QString nom = QStringLiteral("p%1.jpg").arg(i);
            auto photo = std::make_shared<Photo>(nom, QStringLiteral("/p/") + nom, QStringLiteral("jpg"));
            // One in three has none of them; a few keep a thumbnail in the support folder.
            if (i % 3 != 0)
                for (const auto& [propriete, valeur] : valeursDifferees())
                    if (propriete != QStringLiteral("thumbnailData") || i % 100 == 1)
                        photo->setValeur(propriete, valeur);
            if (i % 3 == 1)
                photo->setCopyright(QStringLiteral("© photo %1").arg(i));
            conteneur->mainContext().insert(photo);
        }
        conteneur->mainContext().save();
    }

    // The deferred values of each photo, by identifier, read through its getters.
    static QHash<QUuid, QList<QVariant>> valeursDe(const QList<std::shared_ptr<Photo>>& photos)
    {
        // Keyed by identifier so that two containers can be compared whatever order their fetches
        // return. Each inner list follows the order of valeursDifferees(). Reading is not neutral:
        // a photo whose values are still deferred loads them here.
        QHash<QUuid, QList<QVariant>> lues;
        for (const auto& photo : photos) {
            QList<QVariant> valeurs;
            for (const auto& [nom, valeur] : valeursDifferees())
                valeurs.push_back(photo->valeur(nom));
            lues.insert(photo->identifier(), valeurs);
        }
        return lues;
    }

    static QList<ModelRecord*> records(const QList<std::shared_ptr<Photo>>& photos)
    {
        // The pointers own nothing, so the caller's list of photos must outlive their use.
        QList<ModelRecord*> liste;
        for (const auto& photo : photos)
            liste.push_back(photo.get());
        return liste;
    }

    void changerLeMagasin(const char* sql) const
    {
        // The helper is closed on return, so the change is made before the caller reads again.
        MagasinDeTest magasin(chemin());
        magasin.executer(sql);
    }
};

} // namespace

TEST_F(DeferredPropertiesReadTogether, giveEachPhotoWhatItsFirstAccessGivesWithOrWithoutValuesOrRow)
{
    // Two containers give two separate records for each photo, so reading the values on one side
    // does not fill in the other.
    auto ensemble = ouvrir();
    const auto photos = ensemble->mainContext().fetch<Photo>();
    auto unParUn = ouvrir();
    const auto temoins = unParUn->mainContext().fetch<Photo>();
    ASSERT_EQ(photos.size(), nombre + 1);
    // A row gone after both reads: its record reads its values as a row that is gone.
    changerLeMagasin("DELETE FROM ZPHOTO WHERE Z_PK = 7");

    // From here on these photos hold their values, whereas those of the other container have read
    // nothing yet.
    ensemble->mainContext().chargerLesDiffereesDe(records(photos));
    const QHash<QUuid, QList<QVariant>> attendues = valeursDe(temoins);
    // Read together already: what the store holds from now on plays no part.
    changerLeMagasin("UPDATE ZPHOTO SET ZCOPYRIGHT = '© plus tard', ZBOOKMARK = NULL");
    EXPECT_EQ(valeursDe(photos), attendues);

    // The comparison covers each case: values of their own, none at all, and a row gone.
    QSet<QString> copyrights;
    int sansValeurs = 0;
    for (const QList<QVariant>& valeurs : attendues) {
        copyrights.insert(valeurs.at(3).toString());
        // Index 0 is the bookmark and 4 is urlDroits. A photo with neither counts as having no
        // values.
        sansValeurs += valeurs.at(0).isNull() && valeurs.at(4).toString().isEmpty() ? 1 : 0;
    }
    // Guards against a comparison that passes because the photos are all alike: those with i % 3
    // == 1 each bring a different text.
    EXPECT_GT(copyrights.size(), 3);
    EXPECT_TRUE(copyrights.contains(QStringLiteral("© Jeanne Photographe")));
    // 540 / 3 gives the 180 photos saved without values, and the deleted row adds one, making 181.
    // This supposes that the row with key 7 belonged to a photo that had values.
    EXPECT_EQ(sansValeurs, nombre / 3 + 1);
}

TEST_F(DeferredPropertiesReadTogether, leaveWhatIsNotTheirsToReadAsItWas)
{
    auto conteneur = ouvrir();
    ModelContext& contexte = conteneur->mainContext();
    auto photos = contexte.fetch<Photo>();
    // A value written before the read, a photo not saved yet, and a photo of another context.
    photos[1]->setContactSite(QStringLiteral("https://neuf.fr"));
    auto nouvelle = std::make_shared<Photo>(QStringLiteral("n.jpg"), QStringLiteral("/p/n.jpg"), QStringLiteral("jpg"));
    nouvelle->setCopyright(QStringLiteral("© nouvelle"));
    // Inserted but not saved, so the store has no row from which its values could be read.
    contexte.insert(nouvelle);
    // This context must stay open to the end, since its photo makes its first read from the store
    // in the last line.
    auto autreContexte = conteneur->nouveauContexte();
    auto dAilleurs = autreContexte->fetch<Photo>().value(2);
    ASSERT_TRUE(dAilleurs);

    // The list mixes one photo this context can read with three entries it must pass over, the
    // null pointer among them.
    contexte.chargerLesDiffereesDe({photos[1].get(), nouvelle.get(), dAilleurs.get(), nullptr});
    // Changing the store after the read tells the two kinds apart: what was read keeps its old
    // value, what was not shows the new one.
    changerLeMagasin("UPDATE ZPHOTO SET ZCOPYRIGHT = '© plus tard', ZCONTACTSITE = 'https://plus-tard.fr'");
    EXPECT_EQ(photos[1]->contactSite(), QStringLiteral("https://neuf.fr"));
    EXPECT_NE(photos[1]->copyright(), QStringLiteral("© plus tard"));
    EXPECT_EQ(nouvelle->copyright(), QStringLiteral("© nouvelle"));
    // Not read here: read at its first access, from the store as it is then.
    EXPECT_EQ(dAilleurs->copyright(), QStringLiteral("© plus tard"));
}

TEST_F(ADeferredProperty, isKeptByACopyOfTheValuesMadeBeforeTheRowGoesAndARecordRemadeFromItStoresTheSameRow)
{
    // Covers the properties of the type as a whole, not just the deferred ones. The names, the
    // rows fetched and indexDe() all follow this one order.
    const auto& proprietes = Photo::entite().proprietes;
    QStringList noms;
    for (const auto& propriete : proprietes)
        noms.push_back(propriete.nom);
    QList<QVariant> avant;
    {
        auto conteneur = ouvrir();
        auto photo = premiere(conteneur->mainContext());
        // Lists and texts as stored, one list read (kept decoded) and one written, an accent and a
        // character outside the basic plane.
        photo->setManualTags({QStringLiteral("Été"), QStringLiteral("quai \U0001F6A2")});
        // The empty entry checks that a list keeps its length and an item without text when stored
        // and read back.
        photo->setTagsFR({QStringLiteral("port"), QString()});
        photo->setFileName(QStringLiteral("Écluse n°3.jpg"));
        // Saved and closed here so that the container opened next starts from stored values, not
        // from those this record still holds.
        conteneur->mainContext().save();
    }
    auto conteneur = ouvrir();
    ModelContext& contexte = conteneur->mainContext();
    // Taken from the row before the record is touched, as the reference for the final comparison.
    avant = contexte.fetchValues<Photo>(noms).value(0);
    auto photo = premiere(contexte);
    // Besides checking the list, this read leaves it decoded in the record, one of the states the
    // copy has to carry over.
    EXPECT_EQ(photo->tagsFR(), (QStringList{QStringLiteral("port"), QString()}));
    // This write is not saved before the copy is made, so the row does not have it. The reference
    // is corrected by hand on the next line.
    photo->setSuperTags({QStringLiteral("écrit")});
    avant[Photo::entite().indexDe(QStringLiteral("superTags"))] = QStringList{QStringLiteral("écrit")};
    const RetenueDArene arene(AreneDeValeurs::nouvelle());
    // The copy has to be made while the row still exists, because the test has read none of the
    // deferred values on this record.
    ValeursCompactes copie = photo->copierLesValeurs(arene);
    // The row goes, and with it the thumbnail's file in the support folder.
    contexte.remove(photo);
    contexte.save();
    // With the record released and the count at zero, the copy is the one source left here for the
    // values.
    photo.reset();
    ASSERT_EQ(contexte.fetchCount<Photo>(), 0);

    const DescriptionDeType& type = Photo::entite();
    // The copy is handed over by move and must not be used after this line.
    auto refaite = type.fabriquer(type, std::move(copie));
    // Comes before the insertion and the save: the values are in the copy, and the row they were
    // read from is gone, so they must not be looked for in the store again.
    refaite->tenirLesDiffereesPourLues();
    contexte.insert(refaite);
    contexte.save();

    // Another container reads the new row from the file, so the comparison does not rest on the
    // remade record.
    auto relu = ouvrir();
    const auto apres = relu->mainContext().fetchValues<Photo>(noms).value(0);
    ASSERT_EQ(apres.size(), avant.size());
    for (qsizetype i = 0; i < avant.size(); ++i)
        EXPECT_EQ(apres[i], avant[i]) << proprietes[i].nom.toStdString();
    // The identifier is still the one noted in SetUp: the remade photo counts as the same record,
    // not as a new one.
    EXPECT_EQ(premiere(relu->mainContext())->identifier(), identifiant);
}
