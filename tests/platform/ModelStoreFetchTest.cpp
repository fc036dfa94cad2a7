// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Memoire/PlacePrete.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "support/MagasinDeTest.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <future>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using P = PredicatDeRecherche;

// Noon in UTC keeps the instant the same on any machine, so a date that is written, stored and
// compared, as in the "date equality" case, doesn't depend on the local time zone.
QDateTime jour(int j)
{
    return QDateTime(QDate(2026, 3, j), QTime(12, 0), Qt::UTC);
}

// Six photos whose values cover every kind a predicate looks at, with ties for the sorts.
struct Rangee {
    // Held as UTF-8 bytes and decoded with QString::fromUtf8 in SetUp, because one of the names
    // starts with a letter outside ASCII.
    const char* nom;
    const char* statut;
    qint64 taille;
    // An empty optional stands for a row with no value. It must stay distinct from the 0.0 of
    // d.jpg, which the predicates have to treat as a real latitude.
    std::optional<double> latitude;
    std::optional<QDateTime> prise;
    bool raw;
    const char* lot;
};
// The order here is the insertion order, and the tests below take it as the storage order, with
// rows 1 to 6. The ties are deliberate: b.nef and d.jpg share size 100 and a date, c.jpg and
// ab.jpg share size 200. Adding or moving an entry changes the expected lists, the counts of 6 and
// the row extents used further down.
const Rangee rangees[] = {
    {"a.jpg", "pret", 300, 47.5, jour(1), false, "Lot 1"},
    {"b.nef", "aTraiter", 100, std::nullopt, jour(2), true, "Lot 1"},
    {"c.jpg", "pret", 200, -3.25, std::nullopt, false, "Lot 2"},
    {"d.jpg", "erreur", 100, 0.0, jour(2), false, ""},
    {"École.jpg", "pret", 500, 12.0, jour(5), false, "Lot 2"},
    {"ab.jpg", "aTraiter", 200, std::nullopt, jour(3), true, "Lot 1"},
};

// Each test gets its own directory with a freshly written store. The directory is declared before
// the container, so on destruction the container goes first and the file is still in place while
// it closes.
struct AFetchingStore : ::testing::Test {
    QTemporaryDir dossier;
    std::shared_ptr<ModelContainer> conteneur;
    // File name to identifier, filled by SetUp. The identifiers belong to the records created
    // there, so no expected value can be written down in advance.
    QHash<QString, QUuid> identifiants;

    QString chemin() const { return dossier.path() + QStringLiteral("/default.store"); }
    // Each call asks for a container on the same file. Tests use a second one to check what a save
    // really wrote, apart from what the fixture's own context holds in memory.
    std::shared_ptr<ModelContainer> ouvrir()
    {
        return ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin()));
    }

    void SetUp() override
    {
        {
            // The writer lives in this inner block alone, so that it is let go before the
            // container under test is opened.
            auto ecrivain = ouvrir();
            for (const auto& r : rangees) {
                auto photo = std::make_shared<Photo>(
                    QString::fromUtf8(r.nom), QStringLiteral("/photos/") + QString::fromUtf8(r.nom), QString());
                photo->setStatusRaw(QString::fromUtf8(r.statut));
                photo->setFileSize(r.taille);
                photo->setLatitude(r.latitude);
                photo->setDateTaken(r.prise);
                photo->setIsRaw(r.raw);
                photo->setImportBatchName(QString::fromUtf8(r.lot));
                // Noted from the record itself, so the key is the decoded file name that the tests
                // look up.
                identifiants.insert(photo->fileName(), photo->identifier());
                ecrivain->mainContext().insert(photo);
            }
            ecrivain->mainContext().save();
        }
        // Read back by a container that has registered nothing yet.
        conteneur = ouvrir();
    }

    ModelContext& contexte() { return conteneur->mainContext(); }

    // Keeps the order of the records, so a direct comparison also checks the sort. Tests where
    // order is beside the point pass the result through tries.
    static QStringList noms(const QList<std::shared_ptr<Photo>>& photos)
    {
        QStringList resultat;
        for (const auto& p : photos)
            resultat.push_back(p->fileName());
        return resultat;
    }
    // Takes the first projected value of each row. value(0) gives an invalid QVariant for an empty
    // row, which turns into an empty string and fails the comparison instead of crashing.
    static QStringList premiers(const QList<QList<QVariant>>& lignes)
    {
        QStringList resultat;
        for (const auto& l : lignes)
            resultat.push_back(l.value(0).toString());
        return resultat;
    }
    // Takes its list by value and sorts that copy. Applied to both the result and the expectation,
    // it compares them without regard to order but still notices duplicates.
    static QStringList tries(QStringList liste)
    {
        liste.sort();
        return liste;
    }
};

// The predicate is a function of the fixture's identifiers, so the table of cases can refer to a
// photo's UUID through its file name.
struct CasDePredicat {
    const char* quoi;
    std::function<PredicatDeRecherche(const QHash<QString, QUuid>&)> predicat;
    QStringList attendus;
};

} // namespace

// Runs each predicate three ways, as records, as a count and as a projected column, and wants the
// same rows from all three. A condition translated differently on one path shows up as a mismatch
// under the name of its case.
TEST_F(AFetchingStore, selectsTheSameRowsInAFetchACountAndAProjectionForEveryKindOfCondition)
{
    const QString ecole = QStringLiteral("École.jpg");
    const std::vector<CasDePredicat> cas = {
        {"everything", [](auto&) { return P(); }, {u"a.jpg"_s, u"b.nef"_s, u"c.jpg"_s, u"d.jpg"_s, ecole, u"ab.jpg"_s}},
        {"text equality", [](auto&) { return P::egal(u"statusRaw"_s, u"pret"_s); }, {u"a.jpg"_s, u"c.jpg"_s, ecole}},
        {"text difference", [](auto&) { return P::different(u"statusRaw"_s, u"pret"_s); },
            {u"b.nef"_s, u"d.jpg"_s, u"ab.jpg"_s}},
        {"set of texts",
            [](auto&) {
                // The texts are given in another order than the rows hold them, which doesn't
                // matter here since the results are sorted before being compared.
                return P::dans(u"statusRaw"_s, {u"erreur"_s, u"aTraiter"_s});
            },
            {u"b.nef"_s, u"d.jpg"_s, u"ab.jpg"_s}},
        {"empty set", [](auto&) { return P::dans(u"statusRaw"_s, {}); }, {}},
        {"uuid equality", [](auto& ids) { return P::egal(u"identifier"_s, ids.value(u"c.jpg"_s)); }, {u"c.jpg"_s}},
        {"set of uuids",
            [](auto& ids) {
                // The third identifier is new and matches no row: a value unknown to the store
                // must simply add nothing to the result.
                return P::dans(u"identifier"_s, {ids.value(u"a.jpg"_s), ids.value(u"d.jpg"_s), QUuid::createUuid()});
            },
            {u"a.jpg"_s, u"d.jpg"_s}},
        {"flag", [](auto&) { return P::egal(u"isRaw"_s, true); }, {u"b.nef"_s, u"ab.jpg"_s}},
        {"integer below", [](auto&) { return P::inferieur(u"fileSize"_s, 200); }, {u"b.nef"_s, u"d.jpg"_s}},
        {"integer at most", [](auto&) { return P::inferieurOuEgal(u"fileSize"_s, 200); },
            {u"b.nef"_s, u"c.jpg"_s, u"d.jpg"_s, u"ab.jpg"_s}},
        {"integer above", [](auto&) { return P::superieur(u"fileSize"_s, 200); }, {u"a.jpg"_s, ecole}},
        {"integer at least", [](auto&) { return P::superieurOuEgal(u"fileSize"_s, 300); }, {u"a.jpg"_s, ecole}},
        {"real below, nothing left out", [](auto&) { return P::inferieur(u"latitude"_s, 1.0); },
            {u"c.jpg"_s, u"d.jpg"_s}},
        {"real zero is a value", [](auto&) { return P::egal(u"latitude"_s, 0.0); }, {u"d.jpg"_s}},
        {"optional real missing", [](auto&) { return P::estNul(u"latitude"_s); }, {u"b.nef"_s, u"ab.jpg"_s}},
        {"optional real present", [](auto&) { return P::nonNul(u"latitude"_s); },
            {u"a.jpg"_s, u"c.jpg"_s, u"d.jpg"_s, ecole}},
        {"date equality", [](auto&) { return P::egal(u"dateTaken"_s, jour(2)); }, {u"b.nef"_s, u"d.jpg"_s}},
        {"date after", [](auto&) { return P::superieur(u"dateTaken"_s, jour(2)); }, {ecole, u"ab.jpg"_s}},
        {"optional date missing", [](auto&) { return P::estNul(u"dateTaken"_s); }, {u"c.jpg"_s}},
        {"text prefix", [](auto&) { return P::commencePar(u"fileName"_s, u"a"_s); }, {u"a.jpg"_s, u"ab.jpg"_s}},
        {"text prefix beyond ASCII", [](auto&) { return P::commencePar(u"fileName"_s, u"Éc"_s); }, {ecole}},
        {"prefix with wildcard characters", [](auto&) { return P::commencePar(u"fileName"_s, u"%"_s); }, {}},
        {"prefix is case-sensitive", [](auto&) { return P::commencePar(u"fileName"_s, u"A"_s); }, {}},
        {"empty text", [](auto&) { return P::egal(u"importBatchName"_s, u""_s); }, {u"d.jpg"_s}},
        {"always-valued property is never missing", [](auto&) { return P::estNul(u"statusRaw"_s); }, {}},
        {"conjunction",
            [](auto&) {
                // Each condition narrows the one before: "pret" keeps a.jpg, c.jpg and École.jpg,
                // a size above 250 drops c.jpg (200), and "Lot 2" drops a.jpg, leaving one photo.
                return P::egal(u"statusRaw"_s, u"pret"_s)
                    .et(P::superieur(u"fileSize"_s, 250))
                    .et(P::egal(u"importBatchName"_s, u"Lot 2"_s));
            },
            {ecole}},
        {"a value that looks like SQL", [](auto&) { return P::egal(u"fileName"_s, u"a.jpg' OR '1'='1"_s); }, {}},
    };
    // Rows without a value take no part in comparisons: latitude below 1.0 gives c.jpg (-3.25) and
    // d.jpg (0.0) but not b.nef or ab.jpg, and a date after day 2 leaves out c.jpg.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // One predicate object serves all three calls, so using it must not change it.
        const auto predicat = c.predicat(identifiants);
        const auto photos = contexte().fetch<Photo>(DescripteurDeRecherche{predicat, {}, {}});
        EXPECT_EQ(tries(noms(photos)), tries(c.attendus));
        EXPECT_EQ(contexte().fetchCount<Photo>(predicat), c.attendus.size());
        // The projected column is the file name whatever property the condition is on, so
        // filtering has to work on columns that aren't part of the projection.
        EXPECT_EQ(
            tries(premiers(contexte().fetchValues<Photo>({u"fileName"_s}, {predicat, {}, {}}))), tries(c.attendus));
    }
    EXPECT_EQ(contexte().fetchCount<Photo>(), 6) << "the table is intact";
}

// Unlike the predicate test, this one compares the lists unsorted, because the order is what is
// being checked, for records and projected values alike.
TEST_F(AFetchingStore, sortsOnSeveralPropertiesKeepsStorageOrderForTiesAndCutsAtTheLimit)
{
    struct Cas {
        const char* quoi;
        // Sorts in order of priority; the flag is true for ascending. An empty list means storage
        // order.
        QList<TriDeRecherche> tris;
        // No value means no limit, whereas 0 is a real limit that gives an empty result. Confusing
        // the two would make the "limit zero" case return all six photos.
        std::optional<qsizetype> limite;
        QStringList attendus;
    };
    const QString ecole = QStringLiteral("École.jpg");
    // Descending isn't the ascending list reversed: at size 200, c.jpg still comes before ab.jpg,
    // their row order. By name, É (U+00C9) comes after the ASCII letters. Missing values count as
    // smallest, so c.jpg leads by ascending date, followed by a.jpg and b.nef; the limit of 3 then
    // cuts off d.jpg, which ties with b.nef. By descending latitude, b.nef and ab.jpg come last.
    const std::vector<Cas> cas = {
        {"storage order", {}, {}, {u"a.jpg"_s, u"b.nef"_s, u"c.jpg"_s, u"d.jpg"_s, ecole, u"ab.jpg"_s}},
        {"storage order, limited", {}, 2, {u"a.jpg"_s, u"b.nef"_s}},
        {"size ascending, ties in storage order", {{u"fileSize"_s, true}}, {},
            {u"b.nef"_s, u"d.jpg"_s, u"c.jpg"_s, u"ab.jpg"_s, u"a.jpg"_s, ecole}},
        {"size descending, ties still in storage order", {{u"fileSize"_s, false}}, {},
            {ecole, u"a.jpg"_s, u"c.jpg"_s, u"ab.jpg"_s, u"b.nef"_s, u"d.jpg"_s}},
        {"size then name descending", {{u"fileSize"_s, true}, {u"fileName"_s, false}}, {},
            {u"d.jpg"_s, u"b.nef"_s, u"c.jpg"_s, u"ab.jpg"_s, u"a.jpg"_s, ecole}},
        {"names by code point", {{u"fileName"_s, true}}, {},
            {u"a.jpg"_s, u"ab.jpg"_s, u"b.nef"_s, u"c.jpg"_s, u"d.jpg"_s, ecole}},
        {"missing dates first", {{u"dateTaken"_s, true}}, 3, {u"c.jpg"_s, u"a.jpg"_s, u"b.nef"_s}},
        {"missing latitudes last going down", {{u"latitude"_s, false}}, {},
            {u"a.jpg"_s, ecole, u"d.jpg"_s, u"c.jpg"_s, u"b.nef"_s, u"ab.jpg"_s}},
        {"limit zero", {{u"fileSize"_s, true}}, 0, {}},
        {"limit beyond the rows", {{u"fileSize"_s, false}}, 50,
            {ecole, u"a.jpg"_s, u"c.jpg"_s, u"ab.jpg"_s, u"b.nef"_s, u"d.jpg"_s}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The same descriptor goes to both calls, so records and projected rows must agree on the
        // ties and on where the limit cuts.
        const DescripteurDeRecherche descripteur{{}, c.tris, c.limite};
        EXPECT_EQ(noms(contexte().fetch<Photo>(descripteur)), c.attendus);
        EXPECT_EQ(premiers(contexte().fetchValues<Photo>({u"fileName"_s}, descripteur)), c.attendus);
    }
}

// Checks that queries merge the stored rows with work that hasn't been saved. Until the save
// further down, the file still holds the six original photos, so answers taken from the rows alone
// would be wrong in each of these expectations.
TEST_F(AFetchingStore, seesPendingInsertsChangesAndDeletionsOfTheContext)
{
    auto ajoutee = std::make_shared<Photo>(QStringLiteral("0-new.jpg"), QString(), QString());
    ajoutee->setStatusRaw(QStringLiteral("pret"));
    ajoutee->setFileSize(50);
    // Not saved yet, so this photo has no row and can be found through the context's pending work
    // alone.
    contexte().insert(ajoutee);
    // c.jpg leaves u"pret"_s and becomes the largest; a.jpg goes.
    auto pretes = contexte().fetch<Photo>(DescripteurDeRecherche{P::egal(u"statusRaw"_s, u"pret"_s), {}, {}});
    // The loop visits a.jpg, c.jpg and École.jpg, the photos whose stored status is "pret". The
    // list is the test's own, so removing a record from the context while iterating doesn't
    // disturb it.
    for (const auto& photo : pretes) {
        if (photo->fileName() == QLatin1String("c.jpg")) {
            photo->setStatusRaw(QStringLiteral("erreur"));
            photo->setFileSize(900);
        }
        if (photo->fileName() == QLatin1String("a.jpg"))
            contexte().remove(photo);
    }
    const auto pret = P::egal(u"statusRaw"_s, u"pret"_s);
    // With no sort, stored rows come first and the pending insert after them, although "0-new.jpg"
    // would lead by name.
    const QStringList attendus{QStringLiteral("École.jpg"), QStringLiteral("0-new.jpg")};
    EXPECT_EQ(noms(contexte().fetch<Photo>(DescripteurDeRecherche{pret, {}, {}})), attendus);
    // The rows alone would give 3. Less a.jpg (deleted) and c.jpg (changed status), plus the
    // inserted photo, the count is 2.
    EXPECT_EQ(contexte().fetchCount<Photo>(pret), 2);
    EXPECT_EQ(premiers(contexte().fetchValues<Photo>({u"fileName"_s}, {pret, {}, {}})), attendus);
    // The largest first, limited: the changed record outranks every stored one.
    const DescripteurDeRecherche plusGrandes{{}, {{u"fileSize"_s, false}}, 2};
    // In the file the two largest are École.jpg (500) and a.jpg (300), and c.jpg is at 200.
    // Applying the limit to the stored rows before the pending changes would therefore miss c.jpg,
    // now at 900, and pick the deleted a.jpg.
    EXPECT_EQ(noms(contexte().fetch<Photo>(plusGrandes)), (QStringList{u"c.jpg"_s, u"École.jpg"_s}));
    EXPECT_EQ(premiers(contexte().fetchValues<Photo>({u"fileName"_s}, plusGrandes)),
        (QStringList{u"c.jpg"_s, u"École.jpg"_s}));
    // Six stored rows, less one deletion, plus one insertion.
    EXPECT_EQ(contexte().fetchCount<Photo>(), 6);

    contexte().save();
    // A separate container gives the same list in the same order, so saving has turned the pending
    // state into rows without moving the inserted photo ahead.
    EXPECT_EQ(noms(ouvrir()->mainContext().fetch<Photo>(DescripteurDeRecherche{pret, {}, {}})), attendus);
}

// Compares the projected values with those read through the records, property by property. The
// projection has to run first: once records are registered, the values could come from them and
// not from the rows.
TEST_F(AFetchingStore, projectsTheRecordsValuesWithoutRegisteringRecords)
{
    // A mix of kinds: a UUID, a text, an optional real, an optional date, a flag and large bytes.
    // b.nef and c.jpg lack a latitude or a date, so missing values are compared too.
    const QStringList proprietes{
        u"identifier"_s, u"fileName"_s, u"latitude"_s, u"dateTaken"_s, u"isRaw"_s, u"thumbnailData"_s};
    const auto lignes = contexte().fetchValues<Photo>(proprietes, {{}, {{u"fileName"_s, true}}, {}});
    // Nothing was registered: the records fetched next are read from their rows.
    const auto photos = contexte().fetch<Photo>(TriDeRecherche{QStringLiteral("fileName")});
    // Stops the test here on a mismatch, because the loops index both lists with the same
    // positions. The names are all different, so sorting by name pairs each projected row with its
    // own record.
    ASSERT_EQ(lignes.size(), photos.size());
    for (qsizetype i = 0; i < photos.size(); ++i)
        for (qsizetype k = 0; k < proprietes.size(); ++k)
            EXPECT_EQ(lignes[i][k], photos[i]->valeur(proprietes[k])) << proprietes[k].toStdString() << " of " << i;
}

// Each descriptor must be refused with ErreurDeStockage by both the record and the projection
// paths. Property names have to be checked as names: text that would mean something in SQL is just
// an unknown property here.
TEST_F(AFetchingStore, refusesUnknownPropertiesAndConditionsThatTheKindLacks)
{
    // Besides unknown names, the table covers operations that the property's kind doesn't offer,
    // such as a prefix on a number or an ordering on a text, and an equality with an invalid
    // QVariant, for which estNul is the condition to use.
    const std::vector<std::pair<const char*, DescripteurDeRecherche>> cas = {
        {"unknown property", {P::egal(u"ZFILENAME = 1 OR 1"_s, 1), {}, {}}},
        {"unknown sort", {{}, {{u"fileName DESC; DROP TABLE ZPHOTO"_s, true}}, {}}},
        {"comparison on a text", {P::inferieur(u"fileName"_s, u"b"_s), {}, {}}},
        {"prefix of a number", {P::commencePar(u"fileSize"_s, u"1"_s), {}, {}}},
        {"value of large bytes", {P::egal(u"thumbnailData"_s, QByteArray("x")), {}, {}}},
        {"missing value", {P::egal(u"fileName"_s, QVariant()), {}, {}}},
        {"sort on a list", {{}, {{u"tagsEN"_s, true}}, {}}},
    };
    for (const auto& [quoi, descripteur] : cas) {
        SCOPED_TRACE(quoi);
        EXPECT_THROW(contexte().fetch<Photo>(descripteur), ErreurDeStockage);
        EXPECT_THROW(contexte().fetchValues<Photo>({u"fileName"_s}, descripteur), ErreurDeStockage);
    }
    // Here the unknown name is in the list of projected columns, with no predicate or sort
    // involved.
    EXPECT_THROW(contexte().fetchValues<Photo>({u"nope"_s}), ErreurDeStockage);
    // All rows are still there, so none of the refused texts was run as a statement.
    EXPECT_EQ(contexte().fetchCount<Photo>(), 6);
}

TEST_F(AFetchingStore, countsRowsOfAnOlderStoreThatHoldNothingAsTheirDefault)
{
    {
        // Changes the row directly in the file, since a record's own status setter isn't used to
        // store nothing. The block ends this access before the store is opened again.
        MagasinDeTest magasin(chemin());
        magasin.executer("UPDATE ZPHOTO SET ZSTATUSRAW = NULL WHERE ZFILENAME = 'd.jpg'");
    }
    auto relu = ouvrir();
    const auto aTraiter = P::egal(u"statusRaw"_s, u"aTraiter"_s);
    // b.nef and ab.jpg hold the status themselves; d.jpg, whose column is now NULL, must be
    // counted with them because that is the value its record reads. A plain SQL equality never
    // matches NULL and would give 2.
    EXPECT_EQ(relu->mainContext().fetchCount<Photo>(aTraiter), 3);
    const auto photos = relu->mainContext().fetch<Photo>(DescripteurDeRecherche{aTraiter, {}, {}});
    EXPECT_EQ(tries(noms(photos)), (QStringList{u"ab.jpg"_s, u"b.nef"_s, u"d.jpg"_s}));
    for (const auto& photo : photos)
        EXPECT_EQ(photo->statusRaw(), QStringLiteral("aTraiter"));
    // d.jpg was the one photo with this status, so nothing is left under its former value.
    EXPECT_EQ(relu->mainContext().fetchCount<Photo>(P::egal(u"statusRaw"_s, u"erreur"_s)), 0);
}

// Uses enough identifiers for the lookups to be split, and checks that the split can't be seen in
// the result: no row twice, none lost, and the sort and limit applied to the whole.
TEST_F(AFetchingStore, readsManyRowsByIdentifierAndByRowInBatches)
{
    QList<PersistentIdentifier> ids;
    QSet<QUuid> uuids;
    {
        auto ecrivain = ouvrir();
        // These 1100 photos join the six from SetUp, so a condition that let everything through
        // would count 1106.
        for (int i = 0; i < 1100; ++i) {
            auto photo = std::make_shared<Photo>(QStringLiteral("n%1").arg(i), QString(), QString());
            ecrivain->mainContext().insert(photo);
            uuids.insert(photo->identifier());
        }
        ecrivain->mainContext().save();
    }
    auto relu = ouvrir();
    auto& ctx = relu->mainContext();
    // Every identifier once, in several pieces, plus duplicates and strangers in the set.
    QList<QVariant> valeurs;
    for (const auto& u : uuids)
        valeurs.push_back(u);
    // Repeats 40 identifiers, at the end of the list and so far from their first occurrence. With
    // the unknown one added next, 1141 values must still select 1100 rows.
    valeurs += valeurs.mid(0, 40);
    valeurs.push_back(QUuid::createUuid());
    const auto predicat = P::dans(u"identifier"_s, valeurs);
    EXPECT_EQ(ctx.fetchCount<Photo>(predicat), 1100);
    // The limit of 1050 is below the number of matches, and holds for the whole result after
    // sorting: pieces merely read one after the other would not start with "n0" or stop at the
    // right place.
    const auto photos = ctx.fetch<Photo>(DescripteurDeRecherche{predicat, {{u"fileName"_s, true}}, 1050});
    ASSERT_EQ(photos.size(), 1050);
    EXPECT_EQ(photos.first()->fileName(), QStringLiteral("n0"));
    for (const auto& p : photos) {
        EXPECT_TRUE(uuids.contains(p->identifier()));
        ids.push_back(p->persistentModelID());
    }
    // The same rows by row number in another context.
    auto autre = relu->nouveauContexte();
    // A new context has none of these records registered, so it has to find them from their
    // persistent identifiers.
    const auto parLigne = autre->models(ids);
    ASSERT_EQ(parLigne.size(), ids.size());
    QSet<QUuid> vus;
    for (const auto& r : parLigne)
        vus.insert(r->valeur(QStringLiteral("identifier")).toUuid());
    // A set drops duplicates, so 1050 distinct values mean that each requested row came back once.
    EXPECT_EQ(vus.size(), 1050);
}

TEST_F(AFetchingStore, givesAnOlderStoreItsIndexesAndLooksUpThroughThem)
{
    // Lets go of the fixture's container before its file is altered; it is opened again once the
    // indexes are gone.
    conteneur.reset();
    {
        // A store as older versions left it: without the import date's index either.
        MagasinDeTest magasin(chemin());
        magasin.executer("DROP INDEX ZPHOTO_ZIDENTIFIER_INDEX; DROP INDEX ZPHOTO_ZSTATUSRAW_INDEX;"
                         " DROP INDEX ZPHOTO_ZFILEPATH_INDEX; DROP INDEX ZPHOTO_ZIMPORTBATCHNAME_INDEX;"
                         " DROP INDEX IF EXISTS ZPHOTO_ZIMPORTEDAT_INDEX");
        // Makes sure the starting point is right: with no index left on the table, those found
        // later can only come from reopening the store. An index added to the schema must also be
        // dropped above, or this check fails.
        EXPECT_EQ(magasin.valeur("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ZPHOTO'"),
            QStringLiteral("0"));
    }
    conteneur = ouvrir();
    // A plain SQLite connection, because the question is how the engine would run a query on this
    // file, not what the store's own classes return.
    sqlite3* base = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(chemin()).constData(), &base), SQLITE_OK);
    // Gives SQLite's plan for a statement, one step per line. EXPLAIN QUERY PLAN describes the
    // query without running it, so the "?" can stay unbound. Column 3 of each row holds the
    // readable text.
    const auto plan = [base](const QByteArray& sql) {
        const QByteArray demande = "EXPLAIN QUERY PLAN " + sql;
        sqlite3_stmt* requete = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(base, demande.constData(), -1, &requete, nullptr), SQLITE_OK);
        QString details;
        while (sqlite3_step(requete) == SQLITE_ROW)
            details += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 3))) + u'\n';
        // Each statement has to be finalized before the connection is closed, since sqlite3_close
        // refuses while one is still open.
        sqlite3_finalize(requete);
        return details;
    };
    for (const char* colonne : {"ZIDENTIFIER", "ZFILEPATH", "ZSTATUSRAW", "ZIMPORTBATCHNAME", "ZIMPORTEDAT"}) {
        const QString details = plan("SELECT Z_PK FROM ZPHOTO WHERE " + QByteArray(colonne) + " = ?");
        // The name follows from table and column, so ZFILEPATH must be served by
        // ZPHOTO_ZFILEPATH_INDEX. If SQLite chose a full scan, no index name would appear in the
        // plan.
        EXPECT_TRUE(details.contains(QStringLiteral("ZPHOTO_%1_INDEX").arg(QLatin1String(colonne))))
            << details.toStdString();
    }
    // The library's first photos, newest first: read along the index, not by sorting every row.
    const QString premieres = plan("SELECT Z_PK FROM ZPHOTO ORDER BY ZIMPORTEDAT DESC, Z_PK LIMIT 1000");
    EXPECT_TRUE(premieres.contains(u"ZPHOTO_ZIMPORTEDAT_INDEX"_s)) << premieres.toStdString();
    // SQLite uses these words when it has to sort the whole result in a temporary structure, which
    // would mean reading the table to its end despite the LIMIT.
    EXPECT_FALSE(premieres.contains(u"USE TEMP B-TREE FOR ORDER BY"_s)) << premieres.toStdString();
    sqlite3_close(base);
    // The rows read the same through it: newest first, ties by row.
    const QHash<QString, int> jours{
        {u"a.jpg"_s, 3}, {u"b.nef"_s, 5}, {u"c.jpg"_s, 3}, {u"d.jpg"_s, 1}, {u"École.jpg"_s, 5}, {u"ab.jpg"_s, 2}};
    for (const auto& photo : contexte().fetch<Photo>())
        photo->setImportedAt(jour(jours.value(photo->fileName())));
    // Saved before the detached read below, which goes through another context and sees stored
    // rows, not this context's pending changes.
    contexte().save();
    const TriDeRecherche parDate{u"importedAt"_s, false};
    EXPECT_EQ(noms(contexte().fetch<Photo>(parDate)),
        (QStringList{u"b.nef"_s, u"École.jpg"_s, u"a.jpg"_s, u"c.jpg"_s, u"ab.jpg"_s, u"d.jpg"_s}));
    // The lambda captures by reference, which holds because get() waits for the thread to finish
    // before this statement ends. The portion asks for the first three records of the sorted read.
    const LectureDetachee lue = std::async(std::launch::async, [&] {
        return conteneur->nouveauContexte()->lireDetachee(Photo::entite(), parDate, PortionDeLecture{3});
    }).get();
    QStringList premieresLues;
    for (const auto& record : lue.records)
        premieresLues.push_back(record->valeur(u"fileName"_s).toString());
    // The first three of the full order checked above: day 5 twice, in row order, then the earlier
    // row of the two from day 3.
    EXPECT_EQ(premieresLues, (QStringList{u"b.nef"_s, u"École.jpg"_s, u"a.jpg"_s}));
}

// Records of one read keep their stored texts in shared memory, consecutive rows of equal values
// sharing their bytes: each record's writes stay its own, an empty or missing value written over
// a stored one hides it, and a record outlives the others of its read and its context.
TEST_F(AFetchingStore, keepsEachRecordsStoredValuesItsOwnWhenRowsShareThemAndOutliveTheirRead)
{
    {
        auto ecrivain = ouvrir();
        for (const auto& photo : ecrivain->mainContext().fetch<Photo>()) {
            // The same values go on all six photos, so neighbouring rows are equal and the sharing
            // of bytes really takes place in the next read.
            photo->setTagsEN({u"port"_s, u"aube"_s});
            photo->setAutresLangues(QByteArrayLiteral("{\"de\":{\"titre\":\"Hafen\"}}"));
            photo->setCaptionEN(u"Même légende"_s);
        }
        ecrivain->mainContext().save();
    }
    // A new container reads the values just written from their rows.
    conteneur = ouvrir();
    std::shared_ptr<Photo> gardee;
    {
        auto photos = contexte().fetch<Photo>(TriDeRecherche{u"fileName"_s, true});
        ASSERT_EQ(
            noms(photos), (QStringList{u"a.jpg"_s, u"ab.jpg"_s, u"b.nef"_s, u"c.jpg"_s, u"d.jpg"_s, u"École.jpg"_s}));
        // References into records owned by the list, which lives until the end of the block. The
        // names checked just above fix the positions: 0 is a.jpg, 2 is b.nef and 4 is d.jpg.
        auto& a = *photos[0];
        auto& b = *photos[2];
        // a and b were stored one after the other with the same batch name.
        ASSERT_EQ(a.importBatchName(), u"Lot 1"_s);
        b.setImportBatchName(u"Lot 9"_s);
        b.setTagsEN({u"harbour"_s});
        // An empty text is a written value. If it were taken for "nothing written", the stored
        // caption would show through again.
        b.setCaptionEN(QString());
        EXPECT_EQ(a.importBatchName(), u"Lot 1"_s);
        EXPECT_EQ(b.importBatchName(), u"Lot 9"_s);
        EXPECT_EQ(a.tagsEN(), (QStringList{u"port"_s, u"aube"_s}));
        EXPECT_EQ(b.tagsEN(), QStringList{u"harbour"_s});
        EXPECT_EQ(a.captionEN(), u"Même légende"_s);
        EXPECT_TRUE(b.captionEN().isEmpty());
        // An optional value set to nothing, then to a value again.
        a.setAnalysisError(u"délai dépassé"_s);
        // Clearing must hide the text set just before, and the next write must replace the cleared
        // state.
        a.setAnalysisError(std::nullopt);
        EXPECT_FALSE(a.analysisError().has_value());
        a.setAnalysisError(u"refusée"_s);
        EXPECT_EQ(a.analysisError(), u"refusée"_s);
        contexte().save();
        // Keeps d.jpg alone. The list and its other records go at the end of the block, and the
        // context follows with the reset.
        gardee = photos[4];
    }
    conteneur.reset();
    // Detached, alone of its read: every stored value still reads.
    EXPECT_EQ(gardee->fileName(), u"d.jpg"_s);
    EXPECT_EQ(gardee->filePath(), u"/photos/d.jpg"_s);
    EXPECT_EQ(gardee->statusRaw(), u"erreur"_s);
    EXPECT_EQ(gardee->tagsEN(), (QStringList{u"port"_s, u"aube"_s}));
    EXPECT_EQ(gardee->captionEN(), u"Même légende"_s);
    EXPECT_EQ(gardee->autresLangues(), QByteArrayLiteral("{\"de\":{\"titre\":\"Hafen\"}}"));
    EXPECT_EQ(gardee->fileSize(), 100);

    // What the save wrote reads back in a new container.
    conteneur = ouvrir();
    const auto relues = contexte().fetch<Photo>(TriDeRecherche{u"fileName"_s, true});
    EXPECT_EQ(relues[0]->importBatchName(), u"Lot 1"_s);
    EXPECT_EQ(relues[2]->importBatchName(), u"Lot 9"_s);
    EXPECT_EQ(relues[2]->tagsEN(), QStringList{u"harbour"_s});
    // The empty caption was saved as such and not skipped as an unchanged value, which would have
    // left the stored caption in the row.
    EXPECT_TRUE(relues[2]->captionEN().isEmpty());
    EXPECT_EQ(relues[0]->analysisError(), u"refusée"_s);
}

// Whether the reader prepared the adoption on its thread (ModelContext::preparerLAdoption).
struct AFetchingStoreTakingInAReadOfAnotherThread : AFetchingStore, ::testing::WithParamInterface<bool> {};

// Runs each TEST_P of the suite twice, with and without the preparation. Test names in GoogleTest
// may hold letters and digits only, hence the compact suffixes.
INSTANTIATE_TEST_SUITE_P(PrepareeOuNon, AFetchingStoreTakingInAReadOfAnotherThread, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "prepared" : "asItComes"; });

// A read made by a context of another thread, taken in by the main context: the records and the
// order that the main context's own fetch gives, its pending work included, each row once; the
// deferred values read at their first access, from the row.
TEST_P(AFetchingStoreTakingInAReadOfAnotherThread, asItsOwnFetchWouldGiveIt)
{
    {
        auto c = contexte().fetch<Photo>(DescripteurDeRecherche{P::egal(u"fileName"_s, u"c.jpg"_s), {}, {}});
        ASSERT_EQ(c.size(), 1);
        c.front()->setCopyright(u"© Port-Louis"_s);
        contexte().save();
        conteneur = ouvrir();
    }
    // value(0) gives a null pointer when the name isn't found, and the uses below dereference it,
    // so the names must be those of SetUp.
    auto une = [this](const QString& nom) {
        return contexte().fetch<Photo>(DescripteurDeRecherche{P::egal(u"fileName"_s, nom), {}, {}}).value(0);
    };
    // Held by the main context: b.nef as it is, d.jpg grown past every other, a.jpg deleted; a
    // photo inserted.
    const auto tenue = une(u"b.nef"_s);
    // The returned pointer isn't kept: the context itself must hold on to a changed record until
    // it is saved, as the expected order below shows.
    une(u"d.jpg"_s)->setFileSize(999);
    contexte().remove(une(u"a.jpg"_s));
    auto ajoutee = std::make_shared<Photo>(u"0-new.jpg"_s, QString(), QString());
    ajoutee->setFileSize(50);
    contexte().insert(ajoutee);

    const TriDeRecherche parTaille{u"fileSize"_s, false};
    // Taken on this thread, so that the other one is given a reference and doesn't go through the
    // fixture to get it.
    ModelContext& principal = contexte();
    // Waiting with get() straight away keeps the captured references valid and leaves the main
    // context untouched by this thread while the adoption is being prepared.
    LectureDetachee lecture = std::async(std::launch::async, [&] {
        LectureDetachee lue = conteneur->nouveauContexte()->lireDetachee(Photo::entite(), parTaille);
        if (GetParam())
            ModelContext::preparerLAdoption(lue, principal);
        return lue;
    }).get();
    ASSERT_EQ(lecture.records.size(), 6) << "every stored row, pending work aside";
    // The preparation leaves its trace in the read itself, so this shows that the two variants of
    // the test really differ.
    ASSERT_EQ(lecture.adoption != nullptr, GetParam());
    QList<std::shared_ptr<Photo>> prises;
    for (const auto& record : contexte().adopter(std::move(lecture)))
        prises.push_back(std::static_pointer_cast<Photo>(record));

    // The detached read saw d.jpg at its stored size of 100, near the end. Adopting has to place
    // it by its pending 999, drop the deleted a.jpg and add the insertion: 999, 500, 200, 200,
    // 100, 50.
    EXPECT_EQ(
        noms(prises), (QStringList{u"d.jpg"_s, u"École.jpg"_s, u"c.jpg"_s, u"ab.jpg"_s, u"b.nef"_s, u"0-new.jpg"_s}));
    // Compares pointers, not contents: both ways must give the very same objects.
    EXPECT_EQ(prises, contexte().fetch<Photo>(DescripteurDeRecherche{{}, {parTaille}, {}}));
    // b.nef was already registered, so the adopted read must give back that object and not the
    // copy made on the other thread. Two records for one row could be changed independently.
    EXPECT_EQ(prises.value(4), tenue);
    for (const auto& photo : prises)
        EXPECT_EQ(photo->modelContext(), &contexte()) << photo->fileName().toStdString();
    // Registered: each row's record is the one found again by its identifier, the deleted one too.
    for (const auto& photo : prises) {
        // The inserted photo hasn't been saved and has no row to be found by.
        if (photo != ajoutee) {
            EXPECT_EQ(contexte().model(photo->persistentModelID()), photo) << photo->fileName().toStdString();
        }
    }
    // The read did contain a.jpg's row, yet taking it in must not bring the deleted photo back.
    EXPECT_EQ(contexte().fetch<Photo>(QSet<QUuid>{identifiants.value(u"a.jpg"_s)}), QList<std::shared_ptr<Photo>>());
    EXPECT_EQ(prises.value(2)->copyright(), u"© Port-Louis"_s);
    EXPECT_EQ(prises.value(3)->copyright(), QString());
    // Taken in, the records save like fetched ones.
    prises.value(3)->setFileSize(7);
    contexte().save();
    EXPECT_EQ(ouvrir()->mainContext().fetchCount<Photo>(P::egal(u"fileSize"_s, qint64(7))), 1);
}

// A read in parts, as the library's readers make it side by side: every stored row in exactly one
// part, whatever extent of rows the parts share (the table's own, one found before rows were added
// or deleted, none), and the parts made one in the order of the whole read.
TEST_F(AFetchingStore, readsEveryRowInExactlyOnePartAndMakesThePartsOneInTheWholeReadsOrder)
{
    // Rows 1 to 6, less 1 and 3; then 7 and 8.
    for (const auto& photo : contexte().fetch<Photo>())
        if (photo->fileName() == u"a.jpg"_s || photo->fileName() == u"c.jpg"_s)
            contexte().remove(photo);
    // The new photos take row numbers 7 and 8, in this order, after the saved rows.
    for (const auto& nom : {u"e.jpg"_s, u"f.jpg"_s})
        contexte().insert(std::make_shared<Photo>(nom, QString(), QString()));
    contexte().save();
    auto lecteur = conteneur->nouveauContexte();
    // The pair holds the lowest and highest row numbers, both included. It says nothing about
    // gaps: row 3 is inside the extent but no longer exists.
    ASSERT_EQ(lecteur->etendueDesLignes(Photo::entite()), (std::pair<qint64, qint64>{2, 8}));
    const TriDeRecherche parTaille{u"fileSize"_s, false};
    // The reference for the order: each way of splitting must join back into this sequence,
    // including the order of photos of equal size.
    const LectureDetachee entiere = lecteur->lireDetachee(Photo::entite(), parTaille);
    struct Cas {
        const char* quoi;
        int parts;
        std::optional<std::pair<qint64, qint64>> lignes;
        bool parEtendues;      // each part a span of rows, after the one before
        bool sansCles = false; // parts made one by their records' keys, not by the keys of their reads
    };
    // With the extent 3 to 4, rows 2 and 5 to 8 lie outside it, and the first and last parts have
    // to take them. With four parts over rows 5 and 6, there are fewer rows in the extent than
    // parts, so a part may come back empty.
    const Cas cas[] = {
        {"two spans of the table", 2, std::pair<qint64, qint64>{2, 8}, true},
        {"three spans of the table", 3, std::pair<qint64, qint64>{2, 8}, true},
        {"spans of an older extent, the rows past it in the end ones", 2, std::pair<qint64, qint64>{3, 4}, true},
        {"more parts than rows in the extent", 4, std::pair<qint64, qint64>{5, 6}, true},
        {"no extent: rows by number", 2, std::nullopt, false},
        {"parts without the keys of their reads", 3, std::pair<qint64, qint64>{2, 8}, true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        QList<LectureDetachee> parties;
        QList<qint64> lignes;
        // Starts at the lowest possible value, so that the first non-empty part passes whatever
        // its first row.
        qint64 derniere = std::numeric_limits<qint64>::min();
        for (int partie = 0; partie < c.parts; ++partie) {
            parties.push_back(
                lecteur->lireDetachee(Photo::entite(), parTaille, PortionDeLecture{{}, partie, c.parts, c.lignes}));
            if (c.sansCles)
                parties.back().cles.reset();
            QList<qint64> deLaPartie;
            // as_const keeps the range loop from detaching the implicitly shared list, which would
            // copy it.
            for (const auto& record : std::as_const(parties.back().records))
                deLaPartie.push_back(record->persistentModelID().ligne);
            // Records arrive by size, so the row numbers are sorted before the bounds of the part
            // are compared.
            std::sort(deLaPartie.begin(), deLaPartie.end());
            // An empty part has no front() to read and leaves the last row as it was. Without an
            // extent the parts aren't consecutive spans, so there is no such order to check.
            if (c.parEtendues && !deLaPartie.isEmpty()) {
                EXPECT_GT(deLaPartie.front(), derniere) << "part " << partie;
                derniere = deLaPartie.back();
            }
            lignes += deLaPartie;
        }
        std::sort(lignes.begin(), lignes.end());
        // The full list, compared as it is, reveals a row missing from all parts as well as one
        // read by two of them.
        EXPECT_EQ(lignes, (QList<qint64>{2, 4, 5, 6, 7, 8}));
        const LectureDetachee reunie = ModelContext::reunir(std::move(parties));
        ASSERT_EQ(reunie.records.size(), entiere.records.size());
        // Compares position by position, so a merge with the right records but ties in another
        // order fails too.
        for (qsizetype i = 0; i < reunie.records.size(); ++i)
            EXPECT_EQ(reunie.records[i]->persistentModelID(), entiere.records[i]->persistentModelID()) << i;
    }
    // An empty table has no extent.
    for (const auto& photo : contexte().fetch<Photo>())
        contexte().remove(photo);
    contexte().save();
    // The reader was created before these deletions and still sees their result, so the extent
    // isn't kept from its first call.
    EXPECT_EQ(lecteur->etendueDesLignes(Photo::entite()), std::nullopt);
}

// A record with no context cannot read a deferred value: such a sort is refused, not read as
// empty.
TEST_F(AFetchingStore, refusesADetachedReadSortedOnADeferredProperty)
{
    // Written as try and catch because the kind of the error is checked as well, not just its
    // type.
    try {
        (void)contexte().container().nouveauContexte()->lireDetachee(
            Photo::entite(), TriDeRecherche{u"copyright"_s, true});
        ADD_FAILURE() << "a sort on a deferred property was read";
    } catch (const ErreurDeStockage& erreur) {
        // The refusal must be reported as a read error.
        EXPECT_EQ(erreur.genre, ErreurDeStockage::Genre::lecture);
    }
}

// A read of another thread taken in with a room for its records made on that thread: the records
// as they come without it, in that room when it holds them all.
TEST_P(AFetchingStoreTakingInAReadOfAnotherThread, makesItsRecordsInTheRoomMadeOnThatThread)
{
    const TriDeRecherche parNom{u"fileName"_s, true};
    const auto attendues = contexte().fetch<Photo>(parNom);
    ASSERT_EQ(attendues.size(), 6);
    // Room for exactly the six records, for more than needed, and for too few.
    for (const qsizetype taille : {qsizetype(6), qsizetype(64), qsizetype(2)}) {
        SCOPED_TRACE(taille);
        // A new container for each size, so that the records are taken in afresh and aren't
        // already registered from the previous round.
        conteneur = ouvrir();
        ModelContext& principal = contexte();
        auto [lecture, place] = std::async(std::launch::async, [&] {
            LectureDetachee lue = conteneur->nouveauContexte()->lireDetachee(Photo::entite(), parNom);
            if (GetParam())
                ModelContext::preparerLAdoption(lue, principal);
            // Both results are handed over by moving, so the list keeps the memory it was given on
            // this thread.
            return std::pair{std::move(lue), placePrete<QList<std::shared_ptr<Photo>>>(taille)};
        }).get();
        // Noted before the list is moved away. constData doesn't detach, so this is the address of
        // the prepared memory itself.
        const std::shared_ptr<Photo>* memoire = place.constData();
        const auto prises = ModelContext::convertir<Photo>(contexte().adopter(std::move(lecture)), std::move(place));
        EXPECT_EQ(noms(prises), noms(contexte().fetch<Photo>(parNom)));
        EXPECT_EQ(noms(prises), noms(attendues));
        // The address stays the same when the six records fit, as with 6 and 64. With room for 2
        // the list has to be made elsewhere, and the records must still all be there.
        EXPECT_EQ(prises.constData() == memoire, taille >= 6);
    }
}
