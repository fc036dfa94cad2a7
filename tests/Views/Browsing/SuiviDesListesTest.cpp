// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "platform/Observation/SuiviContinu.h"

#include <QDeadlineTimer>
#include <QSignalSpy>

#include <functional>
#include <future>

using namespace Qt::Literals::StringLiterals;

namespace {

// In `missingLocation`, with F selected, F is given a city; then `ensuite`.
struct CasCollant {
    const char* nom;
    std::function<void(PhotosDeLaListe&, EntreesDeLaListe&)> ensuite;
    const char* attendu;
};

const CasCollant casCollants[] = {
    {"stays in place while selected", [](PhotosDeLaListe&, EntreesDeLaListe&) {}, "FB"},
    {"leaves when another photo is selected",
        [](PhotosDeLaListe& t, EntreesDeLaListe& e) {
            e.selection = {t.ids.value(QStringLiteral("B"))};
            EXPECT_TRUE(t.memo->apresChangementDeSelection(e.selection));
        },
        "B"},
    {"stays when the selection grows",
        [](PhotosDeLaListe& t, EntreesDeLaListe& e) {
            e.selection.insert(t.ids.value(QStringLiteral("B")));
            EXPECT_FALSE(t.memo->apresChangementDeSelection(e.selection));
        },
        "FB"},
    {"leaves when the filter changes",
        [](PhotosDeLaListe& t, EntreesDeLaListe& e) {
            e.filter = LibraryFilter::missingDate();
            t.visibles(e);
            e.filter = LibraryFilter::missingLocation();
        },
        "B"},
    {"leaves when the search changes", [](PhotosDeLaListe&, EntreesDeLaListe& e) { e.debouncedSearch = u"img"_s; },
        "B"},
    {"leaves when removed from the library",
        [](PhotosDeLaListe& t, EntreesDeLaListe&) {
            t.contexte().remove(t.photo(QStringLiteral("F")));
            t.contexte().save();
            PhotosDeLaListe::tourner();
        },
        "B"},
};

class UnePhotoGardee : public PhotosDeLaListe, public ::testing::WithParamInterface<CasCollant> {};

} // namespace

TEST_P(UnePhotoGardee, suitLaSelectionLeFiltreEtLaRecherche)
{
    EntreesDeLaListe entrees;
    entrees.filter = LibraryFilter::missingLocation();
    entrees.selection = {ids.value(QStringLiteral("F"))};
    ASSERT_EQ(visibles(entrees), QStringLiteral("FB"));
    photo(QStringLiteral("F"))->setCity(QStringLiteral("Brest"));
    tourner();
    ASSERT_EQ(visibles(entrees), QStringLiteral("FB"));
    EXPECT_EQ(memo->collantes(), QSet<QUuid>{ids.value(QStringLiteral("F"))});
    GetParam().ensuite(*this, entrees);
    EXPECT_EQ(visibles(entrees), QString::fromUtf8(GetParam().attendu));
}

INSTANTIATE_TEST_SUITE_P(Cas, UnePhotoGardee, ::testing::ValuesIn(casCollants),
    [](const ::testing::TestParamInfo<CasCollant>& info) { return "cas" + std::to_string(info.index); });

TEST_F(PhotosDeLaListe, withNothingSelectedAnEditedPhotoLeavesTheFilterAtOnce)
{
    EntreesDeLaListe entrees;
    entrees.filter = LibraryFilter::missingLocation();
    ASSERT_EQ(visibles(entrees), QStringLiteral("FB"));
    photo(QStringLiteral("F"))->setCity(QStringLiteral("Brest"));
    tourner();
    EXPECT_EQ(visibles(entrees), QStringLiteral("B"));
}

TEST_F(PhotosDeLaListe, keepsASelectedPhotoThatNoLongerMatchesTheSearchAtItsPlace)
{
    EntreesDeLaListe entrees;
    entrees.debouncedSearch = QStringLiteral("rouge");
    entrees.selection = {ids.value(QStringLiteral("D"))};
    ASSERT_EQ(visibles(entrees), QStringLiteral("FDA"));
    photo(QStringLiteral("D"))->setFileName(QStringLiteral("Vert.jpg"));
    tourner();
    EXPECT_EQ(visibles(entrees), QStringLiteral("FDA"));
    // The selection lists hidden photos out and the kept one in.
    entrees.selection.insert(ids.value(QStringLiteral("E")));
    EXPECT_EQ(lettres(memo->selectionAffichee(entrees)), QStringLiteral("D"));
}

// Every visible photo selected: the selection's list is the visible list itself, and the same set
// selected again, after another selection or once the list changed, lists what is visible then.
TEST_F(PhotosDeLaListe, listsASelectionOfEveryVisiblePhotoAsTheListShownThenFollowsTheList)
{
    EntreesDeLaListe entrees;
    entrees.filter = LibraryFilter::missingLocation();
    const QString tout = visibles(entrees);
    ASSERT_GE(tout.size(), 2);
    const ListeAffichee& liste = memo->listeAffichee(entrees);
    const QSet<QUuid> toutes(liste.ids.cbegin(), liste.ids.cend());
    entrees.selection = toutes;
    EXPECT_EQ(lettres(memo->selectionAffichee(entrees)), tout);
    EXPECT_TRUE(memo->selectionAffichee(entrees).isSharedWith(liste.photos));

    entrees.selection = {ids.value(tout.right(1))};
    EXPECT_EQ(lettres(memo->selectionAffichee(entrees)), tout.right(1));
    entrees.selection = toutes;
    EXPECT_EQ(lettres(memo->selectionAffichee(entrees)), tout);

    entrees.filter = LibraryFilter::all();
    const QString autre = visibles(entrees);
    ASSERT_GT(autre.size(), tout.size());
    QString attendu;
    for (const QChar lettre : autre)
        if (tout.contains(lettre))
            attendu += lettre;
    EXPECT_EQ(lettres(memo->selectionAffichee(entrees)), attendu);
}

namespace {

// After the first reading of the list and the counts, one photo property is written in the main
// context: which of the three values is computed again.
struct CasDInvalidation {
    const char* nom;
    std::function<void(EntreesDeLaListe&)> preparer;
    std::function<void(Photo&)> changer;
    bool liste;
    bool comptes;
    bool tags;
};

const CasDInvalidation casDInvalidation[] = {
    {"a caption keystroke with no search", [](EntreesDeLaListe&) {},
        [](Photo& p) { p.setCaptionEN(QStringLiteral("R")); }, false, false, false},
    {"a caption keystroke while searching names",
        [](EntreesDeLaListe& e) {
            e.debouncedSearch = u"img"_s;
            e.porteeRecherche = PorteeDeRecherche::nom;
        },
        [](Photo& p) { p.setCaptionEN(QStringLiteral("R")); }, false, false, false},
    {"a caption keystroke while searching captions",
        [](EntreesDeLaListe& e) {
            e.debouncedSearch = u"rouge"_s;
            e.porteeRecherche = PorteeDeRecherche::legende;
        },
        [](Photo& p) { p.setCaptionEN(QStringLiteral("R")); }, true, false, false},
    {"a German keyword while searching keywords",
        [](EntreesDeLaListe& e) {
            e.debouncedSearch = u"rouge"_s;
            e.porteeRecherche = PorteeDeRecherche::motsCles;
        },
        [](Photo& p) { p.setMotsClesAllemand({QStringLiteral("rot")}); }, true, false, false},
    {"a status with no status filter", [](EntreesDeLaListe&) {}, [](Photo& p) { p.setStatus(PhotoStatus::exporte); },
        false, true, false},
    {"a status under a status filter", [](EntreesDeLaListe& e) { e.filter = LibraryFilter::status(PhotoStatus::pret); },
        [](Photo& p) { p.setStatus(PhotoStatus::exporte); }, true, true, false},
    {"a status under the progress order", [](EntreesDeLaListe& e) { e.tri = TriGrille::etat; },
        [](Photo& p) { p.setStatus(PhotoStatus::exporte); }, true, true, false},
    {"a file name under the name order", [](EntreesDeLaListe& e) { e.tri = TriGrille::nom; },
        [](Photo& p) { p.setFileName(QStringLiteral("a.jpg")); }, true, false, false},
    {"a tag", [](EntreesDeLaListe&) {}, [](Photo& p) { p.setEtiquettes({QStringLiteral("Nouveau")}); }, false, false,
        true},
    {"a tag under a tag filter", [](EntreesDeLaListe& e) { e.filter = LibraryFilter::etiquette(u"Favoris"_s); },
        [](Photo& p) { p.setEtiquettes({}); }, true, false, true},
    {"an uncertain date", [](EntreesDeLaListe& e) { e.filter = LibraryFilter::missingDate(); },
        [](Photo& p) { p.setDateIsUncertain(true); }, true, true, false},
};

class UnChangement : public PhotosDeLaListe, public ::testing::WithParamInterface<CasDInvalidation> {};

} // namespace

TEST_P(UnChangement, recalculeSeulementCeQuiLeLit)
{
    const CasDInvalidation& cas = GetParam();
    EntreesDeLaListe entrees;
    cas.preparer(entrees);
    const QString avant = visibles(entrees);
    (void)memo->statistiques();
    (void)memo->comptesDesTags();
    QSignalSpy perimees(memo.get(), &MemoListes::visiblesPerimees);

    cas.changer(*photo(QStringLiteral("A")));
    tourner();
    visibles(entrees);
    (void)memo->statistiques();
    (void)memo->comptesDesTags();

    EXPECT_EQ(memo->visiblesGardees().calculs(), cas.liste ? 2 : 1);
    EXPECT_EQ(perimees.count(), cas.liste ? 1 : 0);
    // The counts and the tag counts follow one photo's change without counting the library again.
    EXPECT_EQ(memo->statsGardees().calculs(), 1);
    EXPECT_EQ(memo->statsGardees().version(), cas.comptes ? 2 : 1);
    EXPECT_EQ(memo->tagsGardes().calculs(), 1);
    EXPECT_EQ(memo->tagsGardes().version(), cas.tags ? 2 : 1);
    // What is kept is what a fresh computation gives.
    MemoListes neuf(*bibliotheque);
    neuf.nouveauPassage();
    EXPECT_EQ(lettres(memo->listeAffichee(entrees).photos), lettres(neuf.listeAffichee(entrees).photos))
        << avant.toStdString();
    EXPECT_EQ(memo->statistiques(), neuf.statistiques());
    EXPECT_EQ(memo->comptesDesTags(), neuf.comptesDesTags());
}

INSTANTIATE_TEST_SUITE_P(Cas, UnChangement, ::testing::ValuesIn(casDInvalidation),
    [](const ::testing::TestParamInfo<CasDInvalidation>& info) { return "cas" + std::to_string(info.index); });

TEST_F(PhotosDeLaListe, countsATagListedTwiceTwiceAndNamesAsExactTexts)
{
    const QHash<QString, qint64> attendus{
        {QStringLiteral("Favoris"), 3}, {QStringLiteral("favoris"), 1}, {QStringLiteral("Été"), 1}};
    EXPECT_EQ(memo->comptesDesTags(), attendus);
    const LibraryStats& stats = memo->statistiques();
    EXPECT_EQ(stats.total, 6);
    EXPECT_EQ(stats.missingLocation, 2);
    EXPECT_EQ(stats.byStatus.value(QStringLiteral("inconnu")), 1);
}

TEST_F(PhotosDeLaListe, followsPhotosThatAnotherContextInsertsAndRemoves)
{
    EntreesDeLaListe entrees;
    entrees.tri = TriGrille::nom;
    entrees.triCroissant = true;
    ASSERT_EQ(visibles(entrees), QStringLiteral("FBACDE"));
    (void)memo->statistiques();
    auto fond = conteneur->nouveauContexte();
    auto nouvelle
        = std::make_shared<Photo>(QStringLiteral("IMG_2.JPG"), QStringLiteral("/p/IMG_2.JPG"), QStringLiteral("jpg"));
    ids.insert(QStringLiteral("G"), nouvelle->identifier());
    fond->insert(nouvelle);
    for (const auto& p : fond->fetch<Photo>(QSet<QUuid>{ids.value(QStringLiteral("C"))}))
        fond->remove(p);
    fond->save();
    tourner();
    EXPECT_EQ(visibles(entrees), QStringLiteral("FGBADE"));
    EXPECT_EQ(memo->statistiques().total, 6);
    // The background save is taken in by the shares of the photos it inserted and removed, not by
    // counting the library again, and the counts are those of a full count.
    EXPECT_EQ(memo->statsGardees().calculs(), 1);
    EXPECT_EQ(memo->statistiques(), LibraryStats::compute(bibliotheque->photos()));
}

// Two saves of other threads waiting together in the main thread's queue, the second editing a
// photo of the first, and an edit on the main thread before they come: the counts kept follow
// them all, and are those of a full count.
TEST_F(PhotosDeLaListe, countsBackgroundSavesQueuedTogetherAndAnEditMadeBeforeTheyCameAsAFullCountWould)
{
    (void)memo->statistiques();
    (void)memo->comptesDesTags();
    const auto enFond = [&](const std::function<void(ModelContext&)>& travail) {
        std::async(std::launch::async, [&] {
            auto fond = conteneur->nouveauContexte();
            travail(*fond);
            fond->save();
        }).get();
    };
    QUuid nouvelle;
    enFond([&](ModelContext& fond) {
        auto g = std::make_shared<Photo>(QStringLiteral("G.jpg"), QStringLiteral("/p/G.jpg"), QStringLiteral("jpg"));
        g->setStatusRaw(QStringLiteral("exporte"));
        g->setEtiquettes({QStringLiteral("Favoris")});
        g->setImportBatchName(QStringLiteral("Mariage"));
        nouvelle = g->identifier();
        fond.insert(g);
        for (const auto& p : fond.fetch<Photo>(QSet<QUuid>{ids.value(QStringLiteral("E"))}))
            fond.remove(p);
    });
    enFond([&](ModelContext& fond) {
        for (const auto& p : fond.fetch<Photo>(QSet<QUuid>{nouvelle})) {
            p->setStatusRaw(QStringLiteral("pret"));
            p->setEtiquettes({QStringLiteral("Été")});
        }
        fond.insert(std::make_shared<Photo>(QStringLiteral("H.jpg"), QStringLiteral("/p/H.jpg"), QStringLiteral("jpg")));
    });
    photo(QStringLiteral("A"))->setEtiquettes({QStringLiteral("Nouveau")});
    tourner();

    EXPECT_EQ(bibliotheque->photos().size(), 7);
    EXPECT_EQ(memo->statsGardees().calculs(), 1);
    EXPECT_EQ(memo->tagsGardes().calculs(), 1);
    MemoListes neuf(*bibliotheque);
    EXPECT_EQ(memo->statistiques(), neuf.statistiques());
    EXPECT_EQ(memo->comptesDesTags(), neuf.comptesDesTags());
    EXPECT_EQ(memo->statistiques().byStatus.value(QStringLiteral("pret")), 2);
    EXPECT_EQ(memo->comptesDesTags().value(QStringLiteral("Été")), 1);
    EXPECT_EQ(memo->comptesDesTags().value(QStringLiteral("Nouveau")), 1);
}

namespace {

// Another context saves two new photos (one ready, one to do, imported between D and C) and
// removes A and C: the visible list of these entries follows in place (`suivie`), or is computed
// again at the next reading.
struct CasDeSuivi {
    const char* nom;
    std::function<void(EntreesDeLaListe&)> preparer;
    bool suivie;
};

const CasDeSuivi casDeSuivi[] = {
    {"the import order", [](EntreesDeLaListe&) {}, true},
    {"the import order, oldest first", [](EntreesDeLaListe& e) { e.triCroissant = true; }, true},
    {"a status filter", [](EntreesDeLaListe& e) { e.filter = LibraryFilter::status(PhotoStatus::pret); }, true},
    {"a tag filter, oldest first",
        [](EntreesDeLaListe& e) {
            e.filter = LibraryFilter::etiquette(u"Favoris"_s);
            e.triCroissant = true;
        },
        true},
    {"the name order", [](EntreesDeLaListe& e) { e.tri = TriGrille::nom; }, false},
    {"a search",
        [](EntreesDeLaListe& e) {
            e.debouncedSearch = u"img"_s;
            e.porteeRecherche = PorteeDeRecherche::nom;
        },
        false},
};

class UnEnregistrementDeFond : public PhotosDeLaListe, public ::testing::WithParamInterface<CasDeSuivi> {};

} // namespace

TEST_P(UnEnregistrementDeFond, suitLesPhotosNouvellesEtRetireesSansRecalculerLaListeDansLOrdreDImport)
{
    const CasDeSuivi& cas = GetParam();
    EntreesDeLaListe entrees;
    cas.preparer(entrees);
    const QString avant = visibles(entrees);
    QSignalSpy recalculees(memo.get(), &MemoListes::visiblesRecalculees);
    {
        auto fond = conteneur->nouveauContexte();
        for (const auto& [nom, statut] : {std::pair{u"IMG_7.JPG"_s, u"pret"_s}, {u"IMG_8.JPG"_s, u"aTraiter"_s}}) {
            auto nouvelle = std::make_shared<Photo>(nom, u"/p/"_s + nom, u"jpg"_s);
            nouvelle->setStatusRaw(statut);
            nouvelle->setEtiquettes({u"Favoris"_s});
            nouvelle->setImportedAt(QDateTime::fromMSecsSinceEpoch(1'700'000'003'500, Qt::UTC));
            fond->insert(nouvelle);
        }
        for (const auto& p : fond->fetch<Photo>(QSet<QUuid>{ids.value(u"A"_s), ids.value(u"C"_s)}))
            fond->remove(p);
        fond->save();
    }
    tourner();
    // Followed at once, the grid told; else stale until read.
    EXPECT_EQ(memo->visiblesGardees().juste(), cas.suivie) << cas.nom;
    EXPECT_EQ(recalculees.count(), cas.suivie ? 1 : 0) << cas.nom;
    memo->nouveauPassage();
    const ListeAffichee lue = memo->listeAffichee(entrees);
    MemoListes neuf(*bibliotheque);
    neuf.nouveauPassage();
    const ListeAffichee& attendue = neuf.listeAffichee(entrees);
    EXPECT_EQ(lettres(lue.photos), lettres(attendue.photos)) << cas.nom << ", before: " << avant.toStdString();
    EXPECT_EQ(lue.ids, attendue.ids) << cas.nom;
    EXPECT_EQ(memo->visiblesGardees().calculs(), 2) << cas.nom << ": a list followed counts as a new one";
    // Read again at the next evaluation: the list followed stands for the library's new revision.
    const qint64 version = memo->visiblesGardees().version();
    (void)visibles(entrees);
    EXPECT_EQ(memo->visiblesGardees().version(), version) << cas.nom;
}

INSTANTIATE_TEST_SUITE_P(Cas, UnEnregistrementDeFond, ::testing::ValuesIn(casDeSuivi),
    [](const ::testing::TestParamInfo<CasDeSuivi>& info) { return "cas" + std::to_string(info.index); });

// A save's new photos, first in the import order and last in the reverse, go into the kept list in
// the room it was built with: the photos already shown stay where they are in memory, so that the
// first save after a list of every photo came does not copy it.
TEST_F(PhotosDeLaListe, putsASavesNewPhotosIntoTheRoomTheKeptListWasBuiltWith)
{
    for (const bool croissant : {false, true}) {
        EntreesDeLaListe entrees;
        entrees.triCroissant = croissant;
        (void)visibles(entrees);
        const ListeAffichee& gardee = memo->listeAffichee(entrees);
        const auto* premiere = &*gardee.photos.cbegin();
        const auto* premierId = &*gardee.ids.cbegin();
        const qsizetype avant = gardee.photos.size();
        {
            auto fond = conteneur->nouveauContexte();
            const QString nom = croissant ? u"IMG_9.JPG"_s : u"IMG_8.JPG"_s;
            auto nouvelle = std::make_shared<Photo>(nom, u"/p/"_s + nom, u"jpg"_s);
            nouvelle->setImportedAt(QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC));
            fond->insert(nouvelle);
            fond->save();
        }
        tourner();
        ASSERT_TRUE(memo->visiblesGardees().juste()) << croissant;
        const ListeAffichee& suivie = *memo->visiblesGardees().gardee();
        ASSERT_EQ(suivie.photos.size(), avant + 1) << croissant;
        const qsizetype decalage = croissant ? 0 : 1;
        EXPECT_EQ(&*suivie.photos.cbegin() + decalage, premiere) << croissant;
        EXPECT_EQ(&*suivie.ids.cbegin() + decalage, premierId) << croissant;
    }
}

TEST_F(PhotosDeLaListe, takesTheSharesOfPhotosThatTheMainContextInsertsAndRemovesInAndOut)
{
    (void)memo->statistiques();
    auto nouvelle = std::make_shared<Photo>(QStringLiteral("n.jpg"), QStringLiteral("/p/n.jpg"), QStringLiteral("jpg"));
    nouvelle->setStatusRaw(QStringLiteral("erreur"));
    nouvelle->setImportBatchName(QStringLiteral("Mariage"));
    contexte().insert(nouvelle);
    contexte().remove(photo(QStringLiteral("B")));
    contexte().save();
    tourner();
    const LibraryStats& stats = memo->statistiques();
    EXPECT_EQ(memo->statsGardees().calculs(), 1);
    EXPECT_EQ(stats.byStatus.value(QStringLiteral("erreur")), 2);
    EXPECT_FALSE(stats.byStatus.contains(QStringLiteral("inconnu")));
    EXPECT_EQ(stats.batches.value(QStringLiteral("Mariage")), 2);
    MemoListes neuf(*bibliotheque);
    EXPECT_EQ(stats, neuf.statistiques());
}

TEST_F(PhotosDeLaListe, wakesAContinuousReaderForWhatItsListReadsOnly)
{
    // The main window's evaluation: it reads the list and the counts under a tracker; the photos
    // it reads through them are not tracked one by one.
    EntreesDeLaListe entrees;
    entrees.filter = LibraryFilter::status(PhotoStatus::pret);
    QObject fenetre;
    QString vue;
    SuiviContinu* suivi = suivreEnContinu(&fenetre, [&] {
        memo->nouveauPassage();
        vue = lettres(memo->listeAffichee(entrees).photos);
        (void)memo->statistiques();
    });
    ASSERT_EQ(vue, QStringLiteral("A"));
    photo(QStringLiteral("D"))->setCaptionEN(QStringLiteral("une légende"));
    tourner();
    EXPECT_EQ(suivi->executions(), 1);
    photo(QStringLiteral("D"))->setStatus(PhotoStatus::pret);
    tourner();
    EXPECT_GE(suivi->executions(), 2);
    EXPECT_EQ(vue, QStringLiteral("DA"));
}

// A search of another scope lets go of the former scope's texts over the following turns of the
// event loop: a photo removed from the library since, which only those texts still held, goes.
TEST_F(PhotosDeLaListe, letsGoOfTheFormerScopesTextsOverTheFollowingTurns)
{
    EntreesDeLaListe entrees;
    entrees.porteeRecherche = PorteeDeRecherche::legende;
    entrees.debouncedSearch = QStringLiteral("rouge");
    ASSERT_EQ(visibles(entrees), QStringLiteral("FA"));
    std::weak_ptr<Photo> retiree = photo(QStringLiteral("A"));
    contexte().remove(retiree.lock());
    contexte().save();
    tourner();
    ASSERT_EQ(visibles(entrees), QStringLiteral("F"));

    entrees.porteeRecherche = PorteeDeRecherche::nom;
    entrees.debouncedSearch = QStringLiteral("IMG");
    EXPECT_EQ(visibles(entrees), QStringLiteral("FB"));
    // A guard against texts never let go, not a measure of their speed.
    const QDeadlineTimer limite(60'000);
    while (!retiree.expired() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(retiree.expired());
}
