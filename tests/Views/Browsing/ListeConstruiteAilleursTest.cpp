// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Views/Browsing/CiblesDuTravail.h"
#include "Views/Browsing/ConstructionDeLaListe.h"
#include "Views/Browsing/JustifiedRows.h"

#include <QDeadlineTimer>
#include <QSignalSpy>

#include <sys/resource.h>

#include <atomic>
#include <functional>
#include <memory>
#include <numeric>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

// The six photos of PhotosDeLaListe in a library whose new visible lists are built off the main
// thread, every list the memo hands to the grid noted in order.
struct UneListeConstruiteAilleurs : PhotosDeLaListe {
    QStringList montrees;
    // The memo's word that its list is stale, given when a list is built (at once when it was built
    // before the call that asked it returned).
    std::unique_ptr<QSignalSpy> perimees;

    void SetUp() override
    {
        PhotosDeLaListe::SetUp();
        memo->setConstructionEnArrierePlanDes(1);
        QObject::connect(memo.get(), &MemoListes::visiblesRecalculees,
            [this](const ListeAffichee& liste) { montrees.append(lettres(liste.photos)); });
        // The first list is computed at once: there is none to show meanwhile.
        EXPECT_EQ(visibles({}), u"FEDCBA"_s);
        EXPECT_FALSE(memo->constructionEnCours());
        perimees = std::make_unique<QSignalSpy>(memo.get(), &MemoListes::visiblesPerimees);
    }

    void TearDown() override
    {
        attendreLaFinDesConstructions();
        PhotosDeLaListe::TearDown();
    }

    // Waits until the list asked is built.
    void attendreLaConstruction()
    {
        if (perimees->isEmpty()) {
            ASSERT_TRUE(perimees->wait(120'000));
        }
    }

    void attendreLaFinDesConstructions()
    {
        // A guard against a list that never comes, not a measure of its speed.
        const QDeadlineTimer limite(120'000);
        while (memo->constructionEnCours() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // Evaluates as the main window does (again when told the list is stale) until the list shown
    // is that of `entrees`.
    QString attendreLaListe(const EntreesDeLaListe& entrees)
    {
        const QDeadlineTimer limite(120'000);
        QString liste = visibles(entrees);
        while ((memo->constructionEnCours() || !memo->visiblesGardees().juste()
                   || memo->visiblesGardees().cle() != memo->cleDesVisibles(entrees))
            && !limite.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            liste = visibles(entrees);
        }
        return liste;
    }

    static EntreesDeLaListe parNom(bool croissant)
    {
        EntreesDeLaListe entrees;
        entrees.tri = TriGrille::nom;
        entrees.triCroissant = croissant;
        return entrees;
    }
};

} // namespace

TEST_F(UneListeConstruiteAilleurs, montreLaPrecedenteJusquaCeQuElleSoitFaite)
{
    const EntreesDeLaListe entrees = parNom(true);
    EXPECT_EQ(visibles(entrees), u"FEDCBA"_s);
    EXPECT_TRUE(memo->constructionEnCours());
    attendreLaConstruction();
    EXPECT_EQ(visibles(entrees), u"FBACDE"_s);
    EXPECT_FALSE(memo->constructionEnCours());
    EXPECT_EQ(montrees, QStringList({u"FEDCBA"_s, u"FBACDE"_s}));
    // Taken as computed, as a list of this key made on the main thread would be.
    MemoListes neuf(*bibliotheque);
    neuf.nouveauPassage();
    const ListeAffichee& attendue = neuf.listeAffichee(entrees);
    EXPECT_EQ(memo->visibles().ids, attendue.ids);
    EXPECT_EQ(memo->visibles().positions, attendue.positions);
}

// A list built off the main thread carries its photos' aspects in its order, so that the grid reads
// none; a photo's new pixel size is in the next list built.
TEST_F(UneListeConstruiteAilleurs, porteLesProportionsDeSesPhotosTellesQuEllesSont)
{
    const auto verifier = [this](const char* quand) {
        const ListeAffichee& liste = memo->visibles();
        QList<const Photo*> photos;
        QList<double> proportions;
        for (const auto& photo : liste.photos) {
            photos.append(photo.get());
            proportions.append(photo->aspectRatio());
        }
        EXPECT_EQ(liste.photosDesAspects, photos) << quand;
        EXPECT_EQ(liste.aspects, proportions) << quand;
        EXPECT_EQ(liste.generationDesAspects, dimensionsGeneration) << quand;
    };
    EXPECT_EQ(attendreLaListe(parNom(true)), u"FBACDE"_s);
    verifier("at first");
    photo(u"C"_s)->setPixelWidth(4000);
    photo(u"C"_s)->setPixelHeight(1000);
    contexte().save();
    tourner();
    EXPECT_EQ(attendreLaListe(parNom(false)), u"EDCABF"_s);
    EXPECT_EQ(memo->visibles().aspects.value(2), 4.0);
    verifier("after a new pixel size");
}

// The identifiers and aspects the lists built off the main thread carry follow the library's
// changes photo by photo: after another context's save that inserts two photos, then one that
// removes a photo and inserts another, the next list carries those of the photos it shows.
TEST_F(UneListeConstruiteAilleurs, porteLesIdentifiantsEtProportionsApresDesEnregistrementsDeFond)
{
    EXPECT_EQ(attendreLaListe(parNom(true)), u"FBACDE"_s);
    const auto enregistrer = [this](const QList<std::tuple<QString, QString, int, int>>& nouvelles,
                                 const QString& retiree) {
        auto fond = conteneur->nouveauContexte();
        if (!retiree.isEmpty())
            for (const auto& p : fond->fetch<Photo>(QSet<QUuid>{ids.value(retiree)}))
                fond->remove(p);
        for (const auto& [lettre, nom, largeur, ordre] : nouvelles) {
            auto nouvelle = std::make_shared<Photo>(nom, u"/photos/"_s + nom, u"jpg"_s);
            nouvelle->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'000 + ordre, Qt::UTC));
            nouvelle->setPixelWidth(largeur);
            nouvelle->setPixelHeight(2000);
            ids.insert(lettre, nouvelle->identifier());
            fond->insert(nouvelle);
        }
        fond->save();
    };
    const auto verifier = [this](const EntreesDeLaListe& entrees, const QString& attendue, int photos) {
        const QDeadlineTimer limite(120'000);
        while (bibliotheque->photos().size() != photos && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(attendreLaListe(entrees), attendue);
        const ListeAffichee& liste = memo->visibles();
        QList<QUuid> identifiants;
        QList<const Photo*> adresses;
        QList<double> proportions;
        for (const auto& photo : liste.photos) {
            identifiants.append(photo->identifier());
            adresses.append(photo.get());
            proportions.append(photo->aspectRatio());
        }
        EXPECT_EQ(liste.ids, identifiants) << attendue.toStdString();
        EXPECT_EQ(liste.photosDesAspects, adresses) << attendue.toStdString();
        EXPECT_EQ(liste.aspects, proportions) << attendue.toStdString();
    };
    // New photos alone, one first and one last of the library's list.
    enregistrer({{u"G"_s, u"IMG_5.JPG"_s, 1000, 100}, {u"H"_s, u"a.jpg"_s, 3000, -1}}, {});
    verifier(parNom(false), u"EDCABGFH"_s, 8);
    EXPECT_EQ(memo->visibles().aspects.value(5), 0.5);
    // A photo removed and one inserted in the middle.
    enregistrer({{u"I"_s, u"b.jpg"_s, 4000, 3}}, u"C"_s);
    verifier(parNom(true), u"HIFGBADE"_s, 8);
    EXPECT_EQ(memo->visibles().aspects.value(1), 2.0);
}

// Texts already read are searched off the main thread, and a longer text then searches within what
// that search found.
TEST_F(UneListeConstruiteAilleurs, chercheDansLesTextesLusPuisDansCeQuElleATrouve)
{
    memo->preparerLesTextes(PorteeDeRecherche::tout);
    ASSERT_FALSE(memo->preparationEnCours());
    EntreesDeLaListe entrees;
    for (const auto& [texte, attendue, parcourues] :
        {std::tuple(u"rouge"_s, u"FDA"_s, 6), std::tuple(u"rouge h"_s, u"F"_s, 3), std::tuple(u"été"_s, u"EB"_s, 6)}) {
        entrees.debouncedSearch = texte;
        EXPECT_EQ(attendreLaListe(entrees), attendue) << texte.toStdString();
        EXPECT_EQ(memo->photosParcourues(), parcourues) << texte.toStdString();
    }
    MemoListes neuf(*bibliotheque);
    neuf.nouveauPassage();
    EXPECT_EQ(memo->visibles().ids, neuf.listeAffichee(entrees).ids);
}

// A command on the visible photos (analyse, write) given while the new list is built acts on that
// list, never on the former one shown meanwhile.
TEST_F(UneListeConstruiteAilleurs, donneAUneCommandeLaListeDemandeeMemePendantQuElleSeConstruit)
{
    memo->preparerLesTextes(PorteeDeRecherche::tout);
    ASSERT_FALSE(memo->preparationEnCours());
    EntreesDeLaListe entrees;
    entrees.debouncedSearch = u"rouge"_s;
    EXPECT_EQ(visibles(entrees), u"FEDCBA"_s);
    ASSERT_TRUE(memo->constructionEnCours());
    EXPECT_EQ(lettres(photosCibles(*memo, entrees)), u"FDA"_s);
    EXPECT_FALSE(memo->constructionEnCours());
    EXPECT_EQ(montrees.last(), u"FDA"_s);
    // Asked again in the same evaluation, the same list, with no second computation.
    EXPECT_EQ(lettres(photosCibles(*memo, entrees)), u"FDA"_s);
    EXPECT_EQ(montrees.size(), 2);

    // A sort asked since: the command has the photos in the new order.
    entrees.tri = TriGrille::nom;
    EXPECT_EQ(visibles(entrees), u"FDA"_s);
    ASSERT_TRUE(memo->constructionEnCours());
    EXPECT_EQ(lettres(photosCibles(*memo, entrees)), u"DAF"_s);
    EXPECT_EQ(attendreLaListe(entrees), u"DAF"_s);
}

namespace {

// A sort by name asked (its list under construction), then `pendant`: the list that ends shown
// is `attendue`, and the list of the sort by name, never once it no longer is the one asked.
struct Course {
    const char* nom;
    std::function<void(UneListeConstruiteAilleurs&, EntreesDeLaListe&)> pendant;
    const char* attendue;
};

const Course courses[] = {
    {"another sort asked while it is built",
        [](UneListeConstruiteAilleurs& f, EntreesDeLaListe& e) {
            e.triCroissant = false;
            EXPECT_EQ(f.visibles(e), u"FEDCBA"_s);
        },
        "EDCABF"},
    {"another sort asked once it is built",
        [](UneListeConstruiteAilleurs& f, EntreesDeLaListe& e) {
            f.attendreLaConstruction();
            e.triCroissant = false;
            EXPECT_EQ(f.visibles(e), u"FEDCBA"_s);
        },
        "EDCABF"},
    {"the list shown asked again once it is built",
        [](UneListeConstruiteAilleurs& f, EntreesDeLaListe& e) {
            f.attendreLaConstruction();
            e = {};
            EXPECT_EQ(f.visibles(e), u"FEDCBA"_s);
            EXPECT_FALSE(f.memo->constructionEnCours());
        },
        "FEDCBA"},
    {"a name changed while it is built",
        [](UneListeConstruiteAilleurs& f, EntreesDeLaListe&) {
            f.photo(u"C"_s)->setFileName(u"aaa.jpg"_s);
            PhotosDeLaListe::tourner();
        },
        "CFBADE"},
    {"a photo saved while it is built",
        [](UneListeConstruiteAilleurs& f, EntreesDeLaListe&) {
            auto g = std::make_shared<Photo>(u"IMG_5.JPG"_s, u"/photos/IMG_5.JPG"_s, u"jpg"_s);
            g->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC));
            f.ids.insert(u"G"_s, g->identifier());
            f.contexte().insert(g);
            f.contexte().save();
            const QDeadlineTimer limite(120'000);
            while (f.bibliotheque->photos().size() < 7 && !limite.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        },
        "FGBACDE"},
};

class UneCourseDeListes : public UneListeConstruiteAilleurs, public ::testing::WithParamInterface<Course> {};

} // namespace

TEST_P(UneCourseDeListes, finitSurLaListeDemandeeEnDernier)
{
    const Course& course = GetParam();
    EntreesDeLaListe entrees = parNom(true);
    EXPECT_EQ(visibles(entrees), u"FEDCBA"_s);
    ASSERT_TRUE(memo->constructionEnCours());
    course.pendant(*this, entrees);
    const QString attendue = QString::fromLatin1(course.attendue);
    EXPECT_EQ(attendreLaListe(entrees), attendue);
    ASSERT_FALSE(montrees.isEmpty());
    EXPECT_EQ(montrees.last(), attendue);
    EXPECT_FALSE(montrees.contains(u"FBACDE"_s)) << montrees.join(u' ').toStdString();
    MemoListes neuf(*bibliotheque);
    neuf.nouveauPassage();
    EXPECT_EQ(lettres(neuf.listeAffichee(entrees).photos), attendue);
}

INSTANTIATE_TEST_SUITE_P(Cas, UneCourseDeListes, ::testing::ValuesIn(courses),
    [](const ::testing::TestParamInfo<Course>& info) { return "cas" + std::to_string(info.index); });

namespace {

// The same library with its counts and tag counts kept, as the left column keeps them: a new
// filter's photos are then chosen off the main thread, on what the counts keep of each photo.
struct UnFiltreChoisiAilleurs : UneListeConstruiteAilleurs {
    void SetUp() override
    {
        UneListeConstruiteAilleurs::SetUp();
        garderLesComptes();
    }

    void garderLesComptes()
    {
        (void)memo->statistiques();
        (void)memo->comptesDesTags();
    }

    static EntreesDeLaListe filtre(const LibraryFilter& filtre)
    {
        EntreesDeLaListe entrees;
        entrees.filter = filtre;
        return entrees;
    }

    // The list of `entrees` as the main thread alone computes it, in a memo of its own.
    QString surLeFilPrincipal(const EntreesDeLaListe& entrees)
    {
        MemoListes neuf(*bibliotheque);
        neuf.nouveauPassage();
        return lettres(neuf.listeAffichee(entrees).photos);
    }
};

} // namespace

TEST_F(UnFiltreChoisiAilleurs, donneLesPhotosDeChaqueFiltreCommeLeFilPrincipal)
{
    const std::pair<LibraryFilter, const char*> cas[] = {
        {LibraryFilter::status(PhotoStatus::aTraiter), "DB"}, // an unknown stored status counts as aTraiter
        {LibraryFilter::status(PhotoStatus::exporte), "C"},
        {LibraryFilter::batch(u"Mariage"_s), "A"},
        {LibraryFilter::etiquette(u"Favoris"_s), "DA"},
        {LibraryFilter::etiquette(u"E\u0301te\u0301"_s), "E"}, // the same name in another Unicode form
        {LibraryFilter::missingLocation(), "FB"},
        {LibraryFilter::missingDate(), "FCB"},
        {LibraryFilter::missingFile(), "C"},
        {LibraryFilter::visageIdentifiable(), "C"},
        {LibraryFilter::plaqueIdentifiable(), "D"},
        {LibraryFilter::all(), "FEDCBA"},
    };
    for (const auto& [filtre, attendue] : cas) {
        const EntreesDeLaListe entrees = UnFiltreChoisiAilleurs::filtre(filtre);
        EXPECT_EQ(attendreLaListe(entrees), QString::fromUtf8(attendue)) << filtre.description().toStdString();
        EXPECT_EQ(memo->visibles().ids.size(), memo->visibles().photos.size());
        EXPECT_EQ(surLeFilPrincipal(entrees), QString::fromUtf8(attendue)) << filtre.description().toStdString();
    }
}

// The kept values follow the photos: a status, a tag or a new photo changed while a filter's list is
// built, or before the next one, is in the list that ends shown.
TEST_F(UnFiltreChoisiAilleurs, suitLesPhotosChangeesPendantEtEntreLesConstructions)
{
    const EntreesDeLaListe exportees = filtre(LibraryFilter::status(PhotoStatus::exporte));
    const EntreesDeLaListe favoris = filtre(LibraryFilter::etiquette(u"Favoris"_s));
    EXPECT_EQ(visibles(exportees), u"FEDCBA"_s);
    ASSERT_TRUE(memo->constructionEnCours());
    photo(u"E"_s)->setStatus(PhotoStatus::exporte);
    tourner();
    garderLesComptes();
    EXPECT_EQ(attendreLaListe(exportees), u"EC"_s);

    // Another row chosen while the list of the first is built: the second ends shown.
    EXPECT_EQ(visibles(favoris), u"EC"_s);
    ASSERT_TRUE(memo->constructionEnCours());
    EXPECT_EQ(visibles(exportees), u"EC"_s);
    EXPECT_EQ(visibles(favoris), u"EC"_s);
    photo(u"F"_s)->setEtiquettes({u"Favoris"_s});
    contexte().save();
    tourner();
    garderLesComptes();
    EXPECT_EQ(attendreLaListe(favoris), u"FDA"_s);
    EXPECT_EQ(montrees.last(), u"FDA"_s);

    // A photo saved by another context, with the tag.
    auto g = std::make_shared<Photo>(u"IMG_5.JPG"_s, u"/photos/IMG_5.JPG"_s, u"jpg"_s);
    g->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC));
    g->setEtiquettes({u"Favoris"_s});
    g->setStatus(PhotoStatus::exporte);
    ids.insert(u"G"_s, g->identifier());
    {
        auto fond = conteneur->nouveauContexte();
        fond->insert(g);
        fond->save();
    }
    const QDeadlineTimer limite(120'000);
    while (bibliotheque->photos().size() < 7 && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    garderLesComptes();
    EXPECT_EQ(attendreLaListe(exportees), u"GEC"_s);
    EXPECT_EQ(attendreLaListe(favoris), u"GFDA"_s);
    EXPECT_EQ(surLeFilPrincipal(favoris), u"GFDA"_s);
}

// The list is built below the main thread's priority: while the window handles the click that
// asked for it, the building gives the processor back to it; but not as far below as background
// work, which another program's busy thread would keep from the processor.
TEST_F(UneListeConstruiteAilleurs, seConstruitSousLaPrioriteDuFilPrincipal)
{
    const int principal = getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(attendreLaListe(parNom(true)), u"FBACDE"_s);
    std::atomic<int> gentillesse = -100;
    memo->retenirLeFilDesListes([&gentillesse] { gentillesse = getpriority(PRIO_PROCESS, 0); });
    const QDeadlineTimer limite(120'000);
    while (gentillesse == -100 && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(gentillesse, std::max(principal, 5));
    EXPECT_EQ(principal, getpriority(PRIO_PROCESS, 0)) << "the main thread was changed";
}

// At the start the user waits for the whole list, while the main thread has little else to do: the
// list thread runs at the main thread's priority until the list of the whole library is made, then
// below it.
TEST_F(UneListeConstruiteAilleurs, seConstruitALaPrioriteDuFilPrincipalJusquALaListeEntiere)
{
    memo.reset();
    bibliotheque = std::make_unique<Bibliotheque>(conteneur, Bibliotheque::Lecture::aPart);
    memo = std::make_unique<MemoListes>(*bibliotheque);
    memo->setConstructionEnArrierePlanDes(1);
    perimees = std::make_unique<QSignalSpy>(memo.get(), &MemoListes::visiblesPerimees);
    const int principal = getpriority(PRIO_PROCESS, 0);
    const auto gentillesseDuFil = [this] {
        auto gentillesse = std::make_shared<std::atomic<int>>(-100);
        memo->retenirLeFilDesListes([gentillesse] { *gentillesse = getpriority(PRIO_PROCESS, 0); });
        const QDeadlineTimer limite(120'000);
        while (*gentillesse == -100 && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return gentillesse->load();
    };
    // The first photos, shown while the list is read.
    (void)visibles({});
    EXPECT_EQ(gentillesseDuFil(), principal) << "while the list is read";
    const QDeadlineTimer limite(120'000);
    while (!bibliotheque->estLue() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(bibliotheque->estLue());
    EXPECT_EQ(attendreLaListe({}), u"FEDCBA"_s);
    EXPECT_EQ(gentillesseDuFil(), std::max(principal, 5)) << "after the whole list";
    EXPECT_EQ(attendreLaListe(parNom(true)), u"FBACDE"_s);
    EXPECT_EQ(principal, getpriority(PRIO_PROCESS, 0)) << "the main thread was changed";
}

// A large list built off the main thread with its photos' aspects brings an empty room for its
// rows, made there, which the grid lays them out in: two photos a row at least. A small list, or
// one without the aspects (laid out after reading them one by one), brings none.
TEST(UneListeConstruiteHorsDuFil, porteUnePlacePourSesLignesQuandElleEstGrande)
{
    const struct {
        const char* nom;
        qsizetype photos;
        bool avecLesAspects;
        qsizetype lignes; // the room's least size; 0: no room
    } cas[] = {
        {"a large list", JustifiedRows::placeAPartirDe, true, JustifiedRows::placeAPartirDe / 2},
        {"a small list", JustifiedRows::placeAPartirDe - 1, true, 0},
        {"a large list without its aspects", JustifiedRows::placeAPartirDe, false, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ConstructionDeLaListe construction;
        construction.toutes = QList<std::shared_ptr<Photo>>(c.photos);
        construction.ids = QList<QUuid>(c.photos);
        construction.retenues = QList<qsizetype>(c.photos);
        std::iota(construction.retenues.begin(), construction.retenues.end(), 0);
        if (c.avecLesAspects) {
            construction.aspects = QList<double>(c.photos, 1.5);
            construction.generationDesAspects = dimensionsGeneration;
        }
        const ListeAffichee liste = construction.construire();
        ASSERT_EQ(liste.ids.size(), c.photos);
        ASSERT_EQ(liste.placeDesLignes != nullptr, c.lignes > 0);
        if (liste.placeDesLignes) {
            EXPECT_TRUE(liste.placeDesLignes->isEmpty());
            EXPECT_GE(liste.placeDesLignes->capacity(), c.lignes);
        }
    }
}

// A list of every photo of the library, unfiltered, has its positions made where it is built, in
// the library's order or in that of the ranks; positions chosen beforehand are taken as they are.
TEST(UneListeConstruiteHorsDuFil, faitLesPositionsDeToutesLesPhotosLaOuElleSeConstruit)
{
    const QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
    const struct {
        const char* nom;
        bool toutes;
        QList<qsizetype> retenues;
        QList<qint32> rangs;
        QList<QUuid> attendus;
    } cas[] = {
        {"every photo", true, {}, {}, ids},
        {"every photo by rank", true, {}, {2, 0, 3, 1}, {ids[1], ids[3], ids[0], ids[2]}},
        {"the positions chosen", false, {3, 1}, {}, {ids[3], ids[1]}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ConstructionDeLaListe construction;
        construction.toutes = QList<std::shared_ptr<Photo>>(ids.size());
        construction.ids = ids;
        construction.toutesRetenues = c.toutes;
        construction.retenues = c.retenues;
        construction.rangs = c.rangs;
        const ListeAffichee liste = construction.construire();
        EXPECT_EQ(liste.ids, c.attendus);
        EXPECT_EQ(liste.positions.size(), c.attendus.size());
    }
}
