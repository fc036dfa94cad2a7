// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Browsing/EtatVide.h"

#include <QDeadlineTimer>

#include <functional>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the table below: five fields copied into an EntreesDeLaListe, a custom order spelled
// in letters, and the letters of the photos expected, in the order they are shown. A letter stands
// for one photo of the fixture, through its ids map.
struct CasDeListe {
    const char* nom;
    LibraryFilter filtre;
    QString recherche;
    PorteeDeRecherche portee;
    TriGrille tri;
    bool croissant;
    // Left empty, the row sets no custom order at all, which is not the same as setting an empty
    // one.
    const char* ordre; // letters; "?" an identifier of no photo
    // Compared whole, so a photo missing, added or out of place fails the row; empty means that no
    // photo is kept.
    const char* attendu;
};

using F = LibraryFilter;
using P = PorteeDeRecherche;
using T = TriGrille;

// The rows change one input or combine a few. Identifiers in a custom order come first, then the
// other photos in the order of the sort: "ACA?" over FEDCBA gives A, C, then FEDB, the second A
// and the unknown one adding nothing. A custom order brings in no photo the search left out: "AC"
// within "rouge" (FDA) gives AFD, without C. In a sort by date taken, F and B, undated, stay at
// the end in both directions.
const CasDeListe casDeListe[] = {
    {"everything, newest import first", F::all(), {}, P::tout, T::importe, false, "", "FEDCBA"},
    {"oldest import first", F::all(), {}, P::tout, T::importe, true, "", "ABCDEF"},
    {"an unknown status counts as to do", F::status(PhotoStatus::aTraiter), {}, P::tout, T::importe, false, "", "DB"},
    {"status ready", F::status(PhotoStatus::pret), {}, P::tout, T::importe, false, "", "A"},
    {"status error", F::status(PhotoStatus::erreur), {}, P::tout, T::importe, false, "", "E"},
    {"a batch by its stored name", F::batch(u"Mariage"_s), {}, P::tout, T::importe, false, "", "A"},
    {"a folder batch", F::batch(u"/Users/me/Voyage"_s), {}, P::tout, T::importe, false, "", "B"},
    {"a tag, case counting", F::etiquette(u"Favoris"_s), {}, P::tout, T::importe, false, "", "DA"},
    {"a tag in decomposed form", F::etiquette(QStringLiteral(u"E\u0301te\u0301")), {}, P::tout, T::importe, false, "",
        "E"},
    {"no city, region or country", F::missingLocation(), {}, P::tout, T::importe, false, "", "FB"},
    {"no date, or an uncertain one", F::missingDate(), {}, P::tout, T::importe, false, "", "FCB"},
    {"file missing", F::missingFile(), {}, P::tout, T::importe, false, "", "C"},
    {"identifiable face", F::visageIdentifiable(), {}, P::tout, T::importe, false, "", "C"},
    {"identifiable plate", F::plaqueIdentifiable(), {}, P::tout, T::importe, false, "", "D"},
    {"Rouge", F::all(), u"Rouge"_s, P::tout, T::importe, false, "", "FDA"},
    {"rouge", F::all(), u"rouge"_s, P::tout, T::importe, false, "", "FDA"},
    {"ete does not find été", F::all(), u"ete"_s, P::tout, T::importe, false, "", ""},
    {"été", F::all(), u"été"_s, P::tout, T::importe, false, "", "EB"},
    {"two spaces are a query", F::all(), u"  "_s, P::tout, T::importe, false, "", "C"},
    {"search within the filter", F::status(PhotoStatus::aTraiter), u"rouge"_s, P::tout, T::importe, false, "", "D"},
    {"scope name: file names only", F::all(), u"rouge"_s, P::nom, T::importe, false, "", "D"},
    {"scope name: a caption word finds nothing", F::all(), u"gorge"_s, P::nom, T::importe, false, "", ""},
    {"scope place", F::all(), u"bretagne"_s, P::lieu, T::importe, false, "", "D"},
    {"taken, newest first, undated last", F::all(), {}, P::tout, T::prise, false, "", "CADEFB"},
    {"taken, oldest first, undated last", F::all(), {}, P::tout, T::prise, true, "", "EADCFB"},
    {"name A to Z, IMG_9 before IMG_10", F::all(), {}, P::tout, T::nom, true, "", "FBACDE"},
    {"name Z to A", F::all(), {}, P::tout, T::nom, false, "", "EDCABF"},
    {"progress, unknown status with to do", F::all(), {}, P::tout, T::etat, true, "", "BDFACE"},
    {"custom order, repeated and unknown identifiers", F::all(), {}, P::tout, T::importe, false, "ACA?", "ACFEDB"},
    {"custom order over a name sort", F::all(), {}, P::tout, T::nom, true, "ED", "EDFBAC"},
    {"custom order within a search", F::all(), u"rouge"_s, P::tout, T::importe, false, "AC", "AFD"},
};

// The fixture already brings the GoogleTest base class, so only the parameter interface is added
// here; TestWithParam would bring that base in a second time.
class UneListeVisible : public PhotosDeLaListe, public ::testing::WithParamInterface<CasDeListe> {};

} // namespace

// Turns a row into the memo's inputs, then checks two things on them: the list shown, and the list
// computed when the search is to be left aside.
TEST_P(UneListeVisible, gardeTrieEtOrdonneLesPhotos)
{
    const CasDeListe& cas = GetParam();
    EntreesDeLaListe entrees;
    entrees.filter = cas.filtre;
    entrees.debouncedSearch = cas.recherche;
    entrees.porteeRecherche = cas.portee;
    entrees.tri = cas.tri;
    entrees.triCroissant = cas.croissant;
    if (*cas.ordre) {
        QList<QUuid> ordre;
        // A letter absent from ids falls back on a UUID made on the spot, which no photo has.
        // "ACA?" thus gives four identifiers: A, C, A again and one unknown.
        for (const QChar lettre : QString::fromLatin1(cas.ordre))
            ordre.append(ids.value(QString(lettre), QUuid::createUuid()));
        entrees.ordrePerso = ordre;
    }
    EXPECT_EQ(visibles(entrees), QString::fromLatin1(cas.attendu));
    // The reorder after a drop reads the list without the search.
    EntreesDeLaListe sansRecherche = entrees;
    sansRecherche.debouncedSearch.clear();
    // With false the text in the inputs must count for nothing, as if it had been cleared. In the
    // "Rouge" row both sides therefore hold the photos of the filter alone, not just FDA. The
    // custom order and the sort still apply to both.
    EXPECT_EQ(lettres(memo->calculerVisibles(entrees, false)), lettres(memo->calculerVisibles(sansRecherche, true)));
}

// GoogleTest takes only letters, digits and underscores in these names, so the row's index is used
// instead of its descriptive text. A row inserted in the middle renames the cases after it.
INSTANTIATE_TEST_SUITE_P(Cas, UneListeVisible, ::testing::ValuesIn(casDeListe),
    [](const ::testing::TestParamInfo<CasDeListe>& info) { return "cas" + std::to_string(info.index); });

TEST_F(PhotosDeLaListe, anAbsentFilterCountsAsAll)
{
    EntreesDeLaListe entrees;
    EXPECT_EQ(visibles(entrees), QStringLiteral("FEDCBA"));
    // The key holds the filter all() where none was set, so going from no filter to all() leaves
    // the key as it was and asks for no new list.
    EXPECT_EQ(memo->cleDesVisibles(entrees).filtre, LibraryFilter::all());
}

// Counts the computations to tell a list kept from one made again, which the letters alone would
// not show.
TEST_F(PhotosDeLaListe, isComputedOncePerEvaluationAndOnlyWhenItsKeyChanges)
{
    EntreesDeLaListe entrees;
    visibles(entrees);
    visibles(entrees);
    // Two evaluations with the same inputs give the same key: the second takes the list kept, and
    // the count stays at 1.
    EXPECT_EQ(memo->visiblesGardees().calculs(), 1);
    // Between two evaluations a new state is not looked at.
    entrees.tri = TriGrille::nom;
    // listeAffichee is called here without opening a new evaluation, so it still gives the list by
    // import although the inputs now ask for names.
    EXPECT_EQ(lettres(memo->listeAffichee(entrees).photos), QStringLiteral("FEDCBA"));
    // The direction was left at its default, which is descending: the names come from Z to A.
    EXPECT_EQ(visibles(entrees), QStringLiteral("EDCABF"));
    EXPECT_EQ(memo->visiblesGardees().calculs(), 2);
}

// Sorting by name relies on a ranking of the whole library's file names. The test counts how often
// that ranking is made, and compares the lists with a plain sort that uses none.
TEST_F(PhotosDeLaListe, sortsByNamesRankedOnceUntilANameOrTheListChanges)
{
    EntreesDeLaListe entrees;
    entrees.tri = TriGrille::nom;
    entrees.triCroissant = true;
    // The order the grid's sort gives on its own, file names compared at each sort.
    const auto reference = [&] {
        // Reads entrees by reference, so each call follows the filter and the direction set just
        // before it. The photos are taken in the library's order, which settles the place of equal
        // names.
        QList<std::shared_ptr<Photo>> filtrees;
        for (const auto& p : bibliotheque->photos())
            if (TestDeFiltre(entrees.filtre())(*p))
                filtrees.append(p);
        return lettres(trier(filtrees, entrees.triCroissant, TriGrille::nom));
    };
    EXPECT_EQ(visibles(entrees), QStringLiteral("FBACDE"));
    entrees.triCroissant = false;
    EXPECT_EQ(visibles(entrees), QStringLiteral("EDCABF"));
    entrees.filter = LibraryFilter::status(PhotoStatus::aTraiter);
    EXPECT_EQ(visibles(entrees), QStringLiteral("DB"));
    // Three lists so far (ascending, descending, then one filter) for a single ranking: neither
    // the direction nor the filter calls for another.
    EXPECT_EQ(memo->classementsDesNoms(), 1);

    // Two equal names keep the library's order in both directions, as the sort does.
    entrees.filter = LibraryFilter::all();
    // C now ties with B, and A goes to the far end of the order.
    photo(QStringLiteral("C"))->setFileName(QStringLiteral("img_9.jpg"));
    photo(QStringLiteral("A"))->setFileName(QStringLiteral("zz.jpg"));
    tourner();
    for (const bool croissant : {true, false}) {
        entrees.triCroissant = croissant;
        EXPECT_EQ(visibles(entrees), reference());
    }
    // The loop ended on the descending direction. C still stands before B, as in the library's
    // FEDCBA, which simply reversing the ascending list would not give.
    EXPECT_EQ(visibles(entrees), QStringLiteral("AEDCBF"));
    // Two names changed before the next evaluation cost one new ranking, and the two directions
    // share it.
    EXPECT_EQ(memo->classementsDesNoms(), 2);

    // A photo more in the library.
    auto g = std::make_shared<Photo>(QStringLiteral("IMG_5.JPG"), QStringLiteral("/photos/IMG_5.JPG"), u"jpg"_s);
    g->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC));
    // Gives the new photo its letter, which the expected string below needs.
    ids.insert(QStringLiteral("G"), g->identifier());
    contexte().insert(g);
    contexte().save();
    tourner();
    EXPECT_EQ(visibles(entrees), reference());
    // IMG_5 falls between F and the two names in 9, so in descending order G comes after C and B
    // and before F.
    EXPECT_EQ(visibles(entrees), QStringLiteral("AEDCBGF"));
    EXPECT_EQ(memo->classementsDesNoms(), 3);
}

namespace {

// Two searches one after the other, with a change between them: the second walks the photos the
// first found when its text prolongs the first's and nothing they read changed; else every photo
// of the filter. Either way it finds what a search of its own finds.
struct DeuxRecherches {
    const char* nom;
    // Prepares the photos before the first search; it has no access to the inputs.
    std::function<void(PhotosDeLaListe&)> avant;
    QString premiere;
    // Changes a photo or the inputs between the two searches, before the second text is set.
    std::function<void(PhotosDeLaListe&, EntreesDeLaListe&)> entre;
    QString seconde;
    // True when the second search may walk only the photos the first one found.
    bool dansLaPremiere;
};

// Beginning with the first text is not enough. "spin" followed by a combining mark does begin with
// "spin", but the mark alters the last letter, so a photo the first search passed over can match
// the second. Likewise C gets its "rouge mer" only after "rouge" was searched, and must still be
// found by "rouge m".
const DeuxRecherches deuxRecherches[] = {
    {"a longer text", [](PhotosDeLaListe&) {}, u"r"_s, [](PhotosDeLaListe&, EntreesDeLaListe&) {}, u"ro"_s, true},
    {"a text typed after a space", [](PhotosDeLaListe&) {}, u"rouge"_s, [](PhotosDeLaListe&, EntreesDeLaListe&) {},
        u"rouge h"_s, true},
    {"another text", [](PhotosDeLaListe&) {}, u"rouge"_s, [](PhotosDeLaListe&, EntreesDeLaListe&) {}, u"été"_s, false},
    {"a shorter text", [](PhotosDeLaListe&) {}, u"rouge"_s, [](PhotosDeLaListe&, EntreesDeLaListe&) {}, u"roug"_s,
        false},
    {"a photo that came to match", [](PhotosDeLaListe&) {}, u"rouge"_s,
        [](PhotosDeLaListe& f, EntreesDeLaListe&) { f.photo(QStringLiteral("C"))->setCaptionEN(u"rouge mer"_s); },
        u"rouge m"_s, false},
    {"a mark that joins the last letter",
        [](PhotosDeLaListe& f) { f.photo(QStringLiteral("E"))->setCaptionEN(u"spin\u0308al"_s); }, u"spin"_s,
        [](PhotosDeLaListe&, EntreesDeLaListe&) {}, u"spin\u0308"_s, false},
    {"another filter", [](PhotosDeLaListe&) {}, u"rouge"_s,
        [](PhotosDeLaListe&, EntreesDeLaListe& e) { e.filter = LibraryFilter::all(); }, u"rouge h"_s, false},
    {"another scope", [](PhotosDeLaListe&) {}, u"rouge"_s,
        [](PhotosDeLaListe&, EntreesDeLaListe& e) { e.porteeRecherche = PorteeDeRecherche::nom; }, u"rouge."_s, false},
};

class DeuxRecherchesDeSuite : public PhotosDeLaListe, public ::testing::WithParamInterface<DeuxRecherches> {};

} // namespace

// Checks the result and the work done separately: the list must equal that of a memo with no past,
// and the count of photos walked tells which way was taken.
TEST_P(DeuxRecherchesDeSuite, cherchentDansLaPremiereSeulementQuandRienNeLaChange)
{
    const DeuxRecherches& cas = GetParam();
    cas.avant(*this);
    tourner();
    EntreesDeLaListe entrees;
    // Only this row starts from a narrower filter, which its change then widens to all(). It is
    // recognised by its text: if the row is renamed here or there alone, both searches run on
    // all() and the count expected no longer holds.
    if (std::string_view(cas.nom) == "another filter")
        entrees.filter = LibraryFilter::status(PhotoStatus::aTraiter);
    entrees.debouncedSearch = cas.premiere;
    // The size of the first result is the number of photos the second search should walk when it
    // stays within it: 3 for "rouge", which finds F, D and A.
    const qsizetype trouvees = memo->listeAffichee(entrees).photos.size();
    visibles(entrees);
    cas.entre(*this, entrees);
    tourner();
    entrees.debouncedSearch = cas.seconde;
    const QString seconde = visibles(entrees);

    // A new memo has no earlier search to start from, so it walks every photo of the filter and
    // serves as reference for both the list and the count.
    MemoListes neuf(*bibliotheque);
    neuf.nouveauPassage();
    EXPECT_EQ(seconde, lettres(neuf.listeAffichee(entrees).photos));
    EXPECT_EQ(memo->photosParcourues(), cas.dansLaPremiere ? trouvees : neuf.photosParcourues());
    // Two empty lists would be equal too; each row must find something for the comparison to mean
    // anything.
    EXPECT_FALSE(seconde.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cas, DeuxRecherchesDeSuite, ::testing::ValuesIn(deuxRecherches),
    [](const ::testing::TestParamInfo<DeuxRecherches>& info) { return "cas" + std::to_string(info.index); });

// A library too large for its texts to be read at once: they are read in slices between turns
// of the event loop, then the search finds them, those of photos changed meanwhile read again.
TEST(UneGrandeBibliotheque, litSesTextesParTranchesAvantLaRecherche)
{
    BibliothequeTemporaire stock(BibliothequeTemporaire::enMemoire);
    // Goes past the number of photos prepared at once, so that preparerLesTextes has to return
    // with work left. The margin follows the constant if it changes.
    const qsizetype nombre = MemoListes::preparationImmediateAuPlus + 100;
    for (qsizetype i = 0; i < nombre; ++i) {
        auto photo = std::make_shared<Photo>(
            QStringLiteral("P%1.jpg").arg(i), QStringLiteral("/photos/P%1.jpg").arg(i), QStringLiteral("jpg"));
        photo->setCaptionEN(QStringLiteral("Aube %1").arg(i));
        photo->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC));
        stock.contexte().insert(photo);
    }
    stock.contexte().save();
    Bibliotheque bibliotheque(stock.conteneur);
    MemoListes memo(bibliotheque);

    memo.preparerLesTextes(PorteeDeRecherche::legende);
    ASSERT_TRUE(memo.preparationEnCours());
    bool lus = false;
    // The callback is kept until the reading is over. It writes to a local variable, which is why
    // the loop below runs before the test returns.
    memo.apresLaPreparation([&] { lus = true; });
    EXPECT_FALSE(lus);
    // Changed while the slices are under way: whether or not this photo's text was already read,
    // the search below must find the new caption and not the old one.
    bibliotheque.photos().value(5)->setCaptionEN(u"Crépuscule"_s);
    // A guard against a read-ahead that never ends, not a measure of its speed.
    const QDeadlineTimer limite(120'000);
    // The slices advance only when the event loop turns; without these calls lus would stay false
    // until the deadline.
    while (!lus && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(lus);
    EXPECT_FALSE(memo.preparationEnCours());

    EntreesDeLaListe entrees;
    entrees.porteeRecherche = PorteeDeRecherche::legende;
    // None of these texts prolongs the one before it, so each is searched among all the photos.
    // The first finds the caption changed during the reading, whatever its capital.
    for (const QString& texte : {u"crépuscule"_s, u"aube 5"_s, u"aube 20"_s}) {
        entrees.debouncedSearch = texte;
        memo.nouveauPassage();
        const auto trouvees = memo.listeAffichee(entrees).photos;
        MemoListes neuf(bibliotheque);
        neuf.nouveauPassage();
        // Compares pointers: the same Photo objects are expected, in the same order, as from a
        // memo that prepared nothing.
        EXPECT_EQ(trouvees, neuf.listeAffichee(entrees).photos) << texte.toStdString();
        EXPECT_FALSE(trouvees.isEmpty()) << texte.toStdString();
    }
    // Once read, the texts of another scope start again.
    memo.preparerLesTextes(PorteeDeRecherche::nom);
    EXPECT_TRUE(memo.preparationEnCours());
}

TEST(UnFiltre, aSonTitreEtSonSymbole)
{
    // The language is a setting of the whole process, so each test that reads a title sets it
    // first rather than count on the one before.
    definirLangueCourante(LangueInterface::francais);
    // A batch named by a path shows its last part: "/Users/me/Voyage" becomes "Voyage". A batch
    // stored as "Import of 3 mai" is shown in the current language, "Import du 3 mai", while
    // "Mariage" and tag names are shown as they are.
    struct Cas {
        LibraryFilter filtre;
        const char* titre;
        const char* symbole;
    } const cas[] = {
        {LibraryFilter::status(PhotoStatus::exportPartiel), "Export partiel", "exclamationmark.arrow.circlepath"},
        {LibraryFilter::batch(u"/Users/me/Voyage"_s), "Voyage", "folder"},
        {LibraryFilter::batch(u"Import du 3 mai"_s), "Import du 3 mai", "folder"},
        {LibraryFilter::batch(u"Import of 3 mai"_s), "Import du 3 mai", "folder"},
        {LibraryFilter::batch(u"Mariage"_s), "Mariage", "folder"},
        {LibraryFilter::etiquette(u"Été"_s), "Été", "tag"},
        {LibraryFilter::all(), "Toutes les photos", "photo.on.rectangle.angled"},
        {LibraryFilter::missingLocation(), "Sans lieu", "mappin.slash"},
        {LibraryFilter::missingFile(), "Fichier introuvable", "questionmark.folder"},
        {LibraryFilter::plaqueIdentifiable(), "Plaque identifiable", "car"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.filtre.titre(), QString::fromUtf8(c.titre)) << c.filtre.description().toStdString();
        EXPECT_EQ(c.filtre.symbole(), QString::fromUtf8(c.symbole));
    }
    definirLangueCourante(LangueInterface::anglais);
    EXPECT_EQ(LibraryFilter::all().titre(), QStringLiteral("All photos"));
    // The same translation the other way: only the words around the date change, and "3 mai" stays
    // as stored.
    EXPECT_EQ(LibraryFilter::batch(u"Import du 3 mai"_s).titre(), QStringLiteral("Import of 3 mai"));
    // Puts French back for the tests that follow. The checks above are EXPECT, so a mismatch does
    // not skip this line.
    definirLangueCourante(LangueInterface::francais);
}

TEST(UnFiltre, estEgalParCasEtParTexteExact)
{
    EXPECT_EQ(LibraryFilter::status(PhotoStatus::pret), LibraryFilter::status(PhotoStatus::pret));
    EXPECT_NE(LibraryFilter::status(PhotoStatus::pret), LibraryFilter::status(PhotoStatus::erreur));
    EXPECT_NE(LibraryFilter::batch(u"Mariage"_s), LibraryFilter::etiquette(u"Mariage"_s));
    // Tag names compare with their case, unlike the text of a search.
    EXPECT_NE(LibraryFilter::etiquette(u"Favoris"_s), LibraryFilter::etiquette(u"favoris"_s));
    EXPECT_EQ(LibraryFilter::missingDate(), LibraryFilter::missingDate());
}

// Equal filters hash alike; a batch and a tag of one name, like every other pair of cases, stay
// apart as keys.
TEST(UnFiltre, seHacheParSonCasPuisSonContenu)
{
    // Eleven filters, all different, chosen to be close to each other: one name under two cases,
    // one name with and without its capital, one case with two statuses.
    const LibraryFilter filtres[] = {LibraryFilter::all(), LibraryFilter::status(PhotoStatus::aTraiter),
        LibraryFilter::status(PhotoStatus::pret), LibraryFilter::missingLocation(), LibraryFilter::missingDate(),
        LibraryFilter::missingFile(), LibraryFilter::visageIdentifiable(), LibraryFilter::plaqueIdentifiable(),
        LibraryFilter::batch(u"Mariage"_s), LibraryFilter::etiquette(u"Mariage"_s), LibraryFilter::batch(u"mariage"_s)};
    QSet<LibraryFilter> cles;
    QSet<size_t> hachages;
    for (const LibraryFilter& filtre : filtres) {
        LibraryFilter copie = filtre;
        // Outside the status case the statut field has no meaning, so the copy gets another value
        // there and must hash the same. A status filter keeps its own, since there it does tell
        // filters apart.
        copie.statut = filtre.cas == LibraryFilter::Cas::status ? filtre.statut : PhotoStatus::erreur;
        EXPECT_EQ(qHash(copie, 7), qHash(filtre, 7)) << filtre.description().toStdString();
        cles.insert(filtre);
        hachages.insert(qHash(filtre, 7));
    }
    EXPECT_EQ(cles.size(), std::ssize(filtres));
    // Stricter than a QSet needs, as it copes with equal hashes. It would catch a hash that left
    // out the case or the content.
    EXPECT_EQ(hachages.size(), std::ssize(filtres));
    EXPECT_NE(qHash(LibraryFilter::batch(u"Mariage"_s)), qHash(LibraryFilter::etiquette(u"Mariage"_s)));
    // The key looked up is built anew, so it is found by its value and not by being the same
    // object.
    EXPECT_TRUE(cles.contains(LibraryFilter::etiquette(u"Mariage"_s)));
}

TEST(UnEtatVide, suitLaRechercheQuelQueSoitLeFiltreSinonLeFiltre)
{
    definirLangueCourante(LangueInterface::francais);
    // Both a filter and a text are given: the text decides the symbol and the title, and is quoted
    // with the capitals it was typed with.
    const EtatVide recherche = etatVide(LibraryFilter::status(PhotoStatus::pret), QStringLiteral("Rouge Gorge"));
    EXPECT_EQ(recherche.symbole, QStringLiteral("magnifyingglass"));
    EXPECT_EQ(recherche.titre, QStringLiteral("Aucun résultat pour « Rouge Gorge »"));
    // With neither filter nor text, the state is that of an empty library and invites the user to
    // import.
    const EtatVide vide = etatVide(std::nullopt, {});
    EXPECT_EQ(vide,
        (EtatVide{QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("Aucune photo"),
            QStringLiteral("Importez des photos, ou déposez-les dans la fenêtre.")}));
    EXPECT_EQ(etatVide(LibraryFilter::status(PhotoStatus::exporte), {}).titre, QStringLiteral("Aucune photo exportée"));
    EXPECT_EQ(etatVide(LibraryFilter::etiquette(u"x"_s), {}).symbole, QStringLiteral("tag"));
    definirLangueCourante(LangueInterface::chinois);
    EXPECT_EQ(etatVide(LibraryFilter::missingDate(), {}).titre, QStringLiteral("没有无日期的照片"));
    definirLangueCourante(LangueInterface::francais);
}

// With no photo at all, the list and the counts must still be given, empty and at zero.
TEST(UneBibliothequeVide, donneUneListeVideEtAucunePhoto)
{
    BibliothequeTemporaire temporaire;
    Bibliotheque bibliotheque(temporaire.conteneur);
    MemoListes memo(bibliotheque);
    memo.nouveauPassage();
    EXPECT_TRUE(memo.listeAffichee({}).photos.isEmpty());
    EXPECT_EQ(memo.statistiques().total, 0);
}

// While the library's list is read apart, its first photos stand for it in a list whose first rows
// they are (the library's own order, filtered or not); any other list waits for the whole.
TEST_F(PhotosDeLaListe, showsTheFirstPhotosOfAListReadApartOnlyWhereTheyAreItsFirstRows)
{
    struct Cas {
        const char* nom;
        LibraryFilter filtre;
        QString recherche;
        TriGrille tri;
        bool croissant;
        // Empty when the list has to wait for the whole read, so that nothing is shown in the
        // wrong order meanwhile.
        const char* attendu;
    };
    const Cas cas[] = {
        {"newest import first", F::all(), {}, T::importe, false, "FEDCBA"},
        {"newest import first, filtered", F::status(PhotoStatus::aTraiter), {}, T::importe, false, "DB"},
        {"oldest import first", F::all(), {}, T::importe, true, ""},
        {"by name", F::all(), {}, T::nom, true, ""},
        {"with a search", F::all(), u"rouge"_s, T::importe, false, ""},
    };
    // The memo was built on the library, so it goes before the library is replaced.
    memo.reset();
    bibliotheque = std::make_unique<Bibliotheque>(conteneur, Bibliotheque::Lecture::aPart);
    memo = std::make_unique<MemoListes>(*bibliotheque);
    QStringList pendantLaLecture;
    // Connected before the event loop turns, so that the signal is not missed. The lists are asked
    // inside the handler, the moment when the first photos are known and the whole list is not;
    // they are kept as letters and compared afterwards.
    QObject::connect(bibliotheque.get(), &Bibliotheque::premieresLues, [&] {
        for (const Cas& c : cas) {
            EntreesDeLaListe entrees;
            entrees.filter = c.filtre;
            entrees.debouncedSearch = c.recherche;
            entrees.tri = c.tri;
            entrees.triCroissant = c.croissant;
            pendantLaLecture.append(visibles(entrees));
        }
        EntreesDeLaListe ordonnee;
        // One identifier is enough to make the list wait: A, the oldest of the six, would have to
        // come before the first rows.
        ordonnee.ordrePerso = QList<QUuid>{ids.value(u"A"_s)};
        pendantLaLecture.append(visibles(ordonnee));
        EXPECT_TRUE(memo->visiblesDesPremieres());
    });
    const QDeadlineTimer limite(60'000);
    while (!bibliotheque->estLue() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(bibliotheque->estLue());
    // Five rows and the custom order make six entries. This also proves that the signal came
    // exactly once, and it must hold before the entries are read by index.
    ASSERT_EQ(pendantLaLecture.size(), std::size(cas) + 1);
    for (size_t i = 0; i < std::size(cas); ++i)
        EXPECT_EQ(pendantLaLecture[qsizetype(i)], QString::fromLatin1(cas[i].attendu)) << cas[i].nom;
    EXPECT_EQ(pendantLaLecture.back(), QString()) << "a custom order";
    // Once the whole list has come, every list is made from it.
    EntreesDeLaListe parNom;
    parNom.tri = T::nom;
    parNom.triCroissant = true;
    // The same sort gave an empty list during the read; now the memo makes it in full, without
    // being told to start again.
    EXPECT_EQ(visibles(parNom), u"FBACDE"_s);
    EXPECT_FALSE(memo->visiblesDesPremieres());
}
