// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Views/Browsing/ModeleDeLaGrille.h"

#include <QAbstractItemModelTester>

#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// The failures the model tester reports (as warnings of its own category).
class EchecsDuTesteur {
public:
    // Installing a handler replaces the one in force for the whole process, so the previous one is
    // kept and put back on destruction. Declare this before the model tester, as the tests do, so
    // that the tester's very first checks are already captured.
    EchecsDuTesteur() { precedent = qInstallMessageHandler(&EchecsDuTesteur::recevoir); }
    ~EchecsDuTesteur() { qInstallMessageHandler(precedent); }
    EchecsDuTesteur(const EchecsDuTesteur&) = delete;
    EchecsDuTesteur& operator=(const EchecsDuTesteur&) = delete;

    static QString lire()
    {
        // The handler runs on whichever thread logs a message, and one test below has a worker
        // thread, so reading the list takes the same lock as filling it.
        std::lock_guard garde(verrou);
        return messages.join(u'\n');
    }

private:
    // Qt takes a plain function pointer here, with no object attached, which is why this method
    // and the list it fills are static. It does not pass messages on to the previous handler, so
    // other warnings stay silent while an instance is alive.
    static void recevoir(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg && qstrcmp(contexte.category, "qt.modeltest") == 0) {
            std::lock_guard garde(verrou);
            messages.push_back(message);
        }
    }
    static inline std::mutex verrou;
    // Shared by the instances and not emptied between them, so a recorded message remains readable
    // for the rest of the process.
    static inline QStringList messages;
    QtMessageHandler precedent = nullptr;
};

// What the model announced.
struct Annonces {
    // Counts of signals, not of rows: removing a run of two rows in one announcement adds 1 to
    // retraits.
    int remises = 0, insertions = 0, retraits = 0, deplacements = 0, changements = 0;
    explicit Annonces(const QAbstractItemModel& modele)
    {
        // The lambdas capture this and the connections have no context object, so they last as
        // long as the model. The model must emit none of these signals once the counter is gone,
        // and the counter must stay at its address.
        QObject::connect(&modele, &QAbstractItemModel::modelReset, [this] { ++remises; });
        QObject::connect(&modele, &QAbstractItemModel::rowsInserted, [this] { ++insertions; });
        QObject::connect(&modele, &QAbstractItemModel::rowsRemoved, [this] { ++retraits; });
        QObject::connect(&modele, &QAbstractItemModel::rowsMoved, [this] { ++deplacements; });
        QObject::connect(&modele, &QAbstractItemModel::dataChanged, [this] { ++changements; });
    }
    // Leaves out changements, since dataChanged marks rows without adding, removing or reordering
    // them.
    [[nodiscard]] int structure() const { return remises + insertions + retraits + deplacements; }
};

struct UneGrille : PhotosDeLaListe {
    // The list of the letters; `avecPositions`: with their positions in the library's list, as the
    // visible list gives them.
    ListeAffichee liste(const QString& lettresVoulues, bool avecPositions = false) const
    {
        // The photos, identifiers and optional positions are appended together, so index i means
        // the same photo in each list. Positions index the library list stored beside them, which
        // is why both are filled or both left out.
        ListeAffichee l;
        for (const QChar lettre : lettresVoulues) {
            l.photos.append(photo(QString(lettre)));
            l.ids.append(ids.value(QString(lettre)));
            if (avecPositions)
                l.positions.append(bibliotheque->photos().indexOf(l.photos.last()));
        }
        if (avecPositions)
            l.bibliotheque = bibliotheque->photos();
        return l;
    }
    // Turns the rows back into letters by looking up each identifier in ids. A photo whose
    // identifier was not registered there shows as "?", which the background save tests rely on
    // for their new photos.
    QString lignes(const ModeleDeLaGrille& modele) const
    {
        QString resultat;
        for (int i = 0; i < modele.rowCount(); ++i)
            resultat += ids.key(
                modele.data(modele.index(i), ModeleDeLaGrille::roleIdentifiant).toUuid(), QStringLiteral("?"));
        return resultat;
    }
};

// One change of list and what it should announce: whether there is a single reset, and how many
// rowsMoved signals. Removals and insertions are not counted here; the final rows prove them.
struct Transition {
    const char* depuis;
    const char* vers;
    bool remise;
    int deplacements;
};

} // namespace

TEST_F(UneGrille, announcesANewListAsRemovalsMovesAndInsertionsOrAResetWhenMostRowsChange)
{
    // Filling an empty grid or emptying it is not a reset, although the whole content changes.
    // FEDCBA to DFEA removes C and B, then needs one move to bring D to the front. FEDCBA to AF
    // drops four rows of six and swaps the two left, so a reset is expected.
    const Transition transitions[] = {
        {"", "FED", false, 0},
        {"FEDCBA", "FEDCAB", false, 1},
        {"FEDCBA", "EDCBAF", false, 1},
        {"FEDCBA", "BFEDCA", false, 1},
        {"FEDCBA", "FEDC", false, 0},
        {"FDB", "FEDCB", false, 0},
        {"EDCBA", "FEDCBA", false, 0},
        {"FEDCB", "FEDCBA", false, 0},
        {"FDCA", "FEDCBA", false, 0},
        {"FEDCBA", "EDCBA", false, 0},
        {"FEDCBA", "FEDCB", false, 0},
        {"FEDCBA", "FECA", false, 0},
        {"FEDCB", "EDCBA", false, 0},
        {"FECBA", "FEDCA", false, 0},
        {"FEDCBA", "DFEA", false, 1},
        {"FEDCBA", "ABCDEF", true, 0},
        {"FEDCBA", "AF", true, 0},
        {"FED", "", false, 0},
    };
    // Lists that say their library positions are told the same way as by identifiers.
    for (const bool avecPositions : {false, true})
        for (const Transition& t : transitions) {
            // A new memo per case keeps anything from the previous one out of the result. The
            // previous model went out of scope with its iteration, so no model is alive over the
            // memo being replaced.
            memo = std::make_unique<MemoListes>(*bibliotheque);
            ModeleDeLaGrille modele(*memo);
            // The starting list is shown before the tester and the counters exist, so its own
            // announcements are not counted.
            modele.afficher(liste(QString::fromLatin1(t.depuis), avecPositions));
            EchecsDuTesteur echecs;
            // In Warning mode a broken model rule is logged instead of ending the program, which
            // lets the handler collect it and the expectation below report it.
            QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
            Annonces annonces(modele);
            modele.afficher(liste(QString::fromLatin1(t.vers), avecPositions));
            const std::string quoi = std::string(t.depuis) + " -> " + t.vers + (avecPositions ? " by positions" : "");
            EXPECT_EQ(lignes(modele), QString::fromLatin1(t.vers)) << quoi;
            EXPECT_EQ(annonces.remises, t.remise ? 1 : 0) << quoi;
            EXPECT_EQ(annonces.deplacements, t.deplacements) << quoi;
            EXPECT_TRUE(echecs.lire().isEmpty()) << echecs.lire().toStdString();
        }
}

// Scattered rows, beyond a few dozen runs, are announced as one reset: each run makes the grid lay
// out every row again, and every tenth of 100,000 photos removed would freeze the window.
TEST_F(UneGrille, announcesManyScatteredChangesAsOneReset)
{
    // These photos are not inserted in the library; the model gets them directly through afficher.
    ListeAffichee grande;
    for (int i = 0; i < 400; ++i) {
        auto p = std::make_shared<Photo>(
            QStringLiteral("P%1.jpg").arg(i), QStringLiteral("/photos/P%1.jpg").arg(i), QStringLiteral("jpg"));
        grande.photos.append(p);
        grande.ids.append(p->identifier());
    }
    // Gives the large list without the rows whose index is a multiple of pas, row 0 included, so
    // the rows removed are isolated from one another and each forms a run of its own.
    const auto sans = [&grande](int pas) {
        ListeAffichee l;
        for (qsizetype i = 0; i < grande.ids.size(); ++i)
            if (i % pas != 0) {
                l.photos.append(grande.photos[i]);
                l.ids.append(grande.ids[i]);
            }
        return l;
    };
    struct Cas {
        int pas;
        int remises;
        int retraits;
    };
    // With a step of 100, rows 0, 100, 200 and 300 go: four runs, four removals. With a step of 4,
    // a hundred single rows go, hence one reset. Three quarters of the rows stay in that second
    // case, so it is the number of runs that matters there, not the share of rows changed.
    for (const Cas c : {Cas{100, 0, 4}, Cas{4, 1, 0}}) {
        ModeleDeLaGrille modele(*memo);
        modele.afficher(grande);
        Annonces annonces(modele);
        modele.afficher(sans(c.pas));
        EXPECT_EQ(modele.rowCount(), sans(c.pas).ids.size());
        EXPECT_EQ(annonces.remises, c.remises) << "every " << c.pas << "th row removed";
        EXPECT_EQ(annonces.retraits, c.retraits) << "every " << c.pas << "th row removed";
    }
}

TEST_F(UneGrille, marksAnEditedRowAndLeavesTheListAloneWhenNothingItReadsChanged)
{
    EntreesDeLaListe entrees;
    entrees.debouncedSearch = QStringLiteral("img");
    entrees.porteeRecherche = PorteeDeRecherche::nom;
    visibles(entrees);
    // No call to afficher here: the model takes its rows from the memo, whose visible list was
    // computed just above.
    ModeleDeLaGrille modele(*memo);
    ASSERT_EQ(lignes(modele), QStringLiteral("FBA"));
    // Plays the window's part: when the memo says its visible list is stale, the list is asked for
    // again with the same inputs.
    QObject::connect(memo.get(), &MemoListes::visiblesPerimees, [&] { visibles(entrees); });
    Annonces annonces(modele);
    // Holds the first and last row of each dataChanged, in pairs, so one mark of one row gives two
    // equal numbers.
    QList<int> marquees;
    QObject::connect(&modele, &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& debut, const QModelIndex& fin) { marquees << debut.row() << fin.row(); });

    // Neither the search, which reads names, nor the order depends on the caption. B is row 1 of
    // FBA, so the expected pair is 1, 1, and the count of computations stays at the one made
    // before the edit.
    photo(QStringLiteral("B"))->setCaptionEN(QStringLiteral("une légende"));
    tourner();
    EXPECT_EQ(marquees, (QList<int>{1, 1}));
    EXPECT_EQ(annonces.structure(), 0);
    EXPECT_EQ(memo->visiblesGardees().calculs(), 1);

    // A name the search reads: the row leaves.
    photo(QStringLiteral("B"))->setFileName(QStringLiteral("vacances.jpg"));
    // The new name no longer contains "img", so B must go as one removal rather than through a
    // reset.
    tourner();
    EXPECT_EQ(lignes(modele), QStringLiteral("FA"));
    EXPECT_EQ(annonces.retraits, 1);
    EXPECT_EQ(annonces.remises, 0);
}

TEST_F(UneGrille, staysConsistentWhileABackgroundContextInsertsChangesAndRemovesPhotos)
{
    EntreesDeLaListe entrees;
    entrees.debouncedSearch = QStringLiteral("img");
    entrees.porteeRecherche = PorteeDeRecherche::nom;
    // Sorting by name while also searching names makes a rename able to do either thing: move a
    // row, or make it enter or leave the list.
    entrees.tri = TriGrille::nom;
    entrees.triCroissant = true;
    visibles(entrees);
    ModeleDeLaGrille modele(*memo);
    EchecsDuTesteur echecs;
    QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The main window's part: a stale list is read again at once.
    QObject::connect(memo.get(), &MemoListes::visiblesPerimees, [&] { visibles(entrees); });
    Annonces annonces(modele);

    // Atomic because the worker sets it while this thread polls it. It is set after the last save,
    // so the loop below keeps handling events while the saves are being made.
    std::atomic<bool> fini{false};
    std::thread travailleur([&] {
        // The context is created inside the thread that uses it, and the photos it fetches stay in
        // that thread.
        auto fond = conteneur->nouveauContexte();
        for (int tour = 0; tour < 12; ++tour) {
            // Fetched before this round's insertions, so the three new photos are not renamed,
            // captioned or removed until a later round.
            auto photos = fond->fetch<Photo>(TriDeRecherche{QStringLiteral("importedAt"), true});
            for (int k = 0; k < 3; ++k) {
                auto p = std::make_shared<Photo>(
                    QStringLiteral("IMG_%1%2.JPG").arg(tour).arg(k), QStringLiteral("/p"), QStringLiteral("jpg"));
                // Ten seconds separate the rounds and k stays below 3, so the import dates are
                // distinct and increasing: round 2 with k = 1 gives the base plus 21.
                p->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'001'000 + 10 * tour + k, Qt::UTC));
                fond->insert(p);
            }
            // Renamed (moves, and leaves or joins the search), captioned (a row to mark).
            for (qsizetype i = tour % 3; i < photos.size(); i += 4)
                photos[i]->setFileName(QStringLiteral("%1_%2.jpg").arg(tour % 2 ? u"IMG" : u"vue").arg(i));
            for (qsizetype i = 0; i < photos.size(); i += 5)
                photos[i]->setCaptionEN(QStringLiteral("tour %1").arg(tour));
            // The guard keeps the modulo away from an empty list and leaves small libraries alone.
            // The two indexes can coincide: with 11 photos in round 5, 25 % 11 and 58 % 11 are
            // both 3, and the same photo is then removed twice before the save.
            if (photos.size() > 4) {
                fond->remove(photos[(tour * 5) % photos.size()]);
                fond->remove(photos[(tour * 11 + 3) % photos.size()]);
            }
            fond->save();
        }
        fini = true;
    });
    while (!fini)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Joining comes before the last turn of events, so that what the final save sent is handled
    // before the checks.
    travailleur.join();
    tourner();

    EXPECT_TRUE(echecs.lire().isEmpty()) << echecs.lire().toStdString();
    EXPECT_GT(annonces.insertions + annonces.retraits + annonces.deplacements, 0);
    // How the busy saves above arrive (rows marked, or moved in bulk) depends on timing; a caption
    // saved alone marks its row.
    ASSERT_FALSE(modele.liste().ids.isEmpty());
    const int changementsAvant = annonces.changements;
    {
        // The inner block ends the context's life before events are handled. The photo is fetched
        // again by identifier because the edit must come from this other context, not from the
        // object the grid shows.
        auto fond = conteneur->nouveauContexte();
        const auto seule = fond->fetch<Photo>(QSet<QUuid>{modele.liste().ids.front()});
        ASSERT_EQ(seule.size(), 1);
        seule.front()->setCaptionEN(QStringLiteral("seule"));
        fond->save();
    }
    tourner();
    EXPECT_GT(annonces.changements, changementsAvant);
    // What a fresh computation over the library gives.
    MemoListes neuf(*bibliotheque);
    neuf.nouveauPassage();
    const ListeAffichee& attendue = neuf.listeAffichee(entrees);
    EXPECT_EQ(modele.liste().ids, attendue.ids);
    // An assertion rather than an expectation, because the loop below indexes the expected photos
    // by the model's row count.
    ASSERT_EQ(modele.rowCount(), attendue.ids.size());
    for (int i = 0; i < modele.rowCount(); ++i)
        EXPECT_EQ(modele.data(modele.index(i)).toString(), attendue.photos[i]->fileName());
}

// A drop in the user's order moves the rows, a block at a time, without a reset or a computation of
// the list; the rows end as a computation of the new order gives them.
TEST_F(UneGrille, movesTheRowsOfADropWithoutAResetOrAComputation)
{
    // A drop on the order FEDCBA: the letters dragged, the target, whether they land after it or
    // before it, and the order that results. The dragged rows keep their order in the list, not
    // the order they are named in: CF before D leaves EDBA and gives EFCDBA.
    struct Drop {
        const char* glissees;
        char cible;
        bool apres;
        const char* attendues;
    };
    const Drop drops[] = {
        {"DB", 'F', false, "DBFECA"},
        {"FA", 'C', true, "EDCFAB"},
        {"E", 'A', true, "FDCBAE"},
        {"CF", 'D', false, "EFCDBA"},
        {"AEC", 'D', true, "FDECAB"},
    };
    // The result can be empty, so callers test it before use. It is worked out from the order in
    // force at the time of the drop, not from the starting one.
    const auto deplacementDe = [&](const Drop& d, const QList<QUuid>& ordre) {
        return DeplacementDeLignes::de(
            ordre, liste(QString::fromLatin1(d.glissees)).ids, ids.value(QString(QChar::fromLatin1(d.cible))), d.apres);
    };
    // A new memo over the user's order FEDCBA.
    const auto auDepart = [&] {
        // Replaces the fixture's memo, so it is called when no model built over the former one is
        // alive.
        memo = std::make_unique<MemoListes>(*bibliotheque);
        EntreesDeLaListe entrees;
        entrees.ordrePerso = liste(QStringLiteral("FEDCBA")).ids;
        return entrees;
    };
    for (const Drop& d : drops) {
        EntreesDeLaListe entrees = auDepart();
        ASSERT_EQ(visibles(entrees), QStringLiteral("FEDCBA"));
        ModeleDeLaGrille modele(*memo);
        EchecsDuTesteur echecs;
        QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
        Annonces annonces(modele);
        // A drop may take several rowsMoved signals, but lignesDeplacees is expected once,
        // covering the full span of rows that changed.
        QList<std::pair<int, int>> groupes;
        QObject::connect(&modele, &ModeleDeLaGrille::lignesDeplacees, [&](int premiere, int derniere) {
            groupes.append({premiere, derniere});
        });
        // Follows C through the moves, as a selection or a current row would. For DB dropped
        // before F, C goes from row 3 to row 4, and the index must still give C's identifier.
        const QPersistentModelIndex suivie = modele.index(int(modele.liste().ids.indexOf(ids.value(u"C"_s))));

        const ListeAffichee* avant = memo->listeDuDeplacement(entrees);
        ASSERT_NE(avant, nullptr);
        const auto deplacement = deplacementDe(d, avant->ids);
        ASSERT_TRUE(deplacement) << d.glissees;
        // Computed before the memo is asked to move anything, since that call rewrites
        // entrees.ordrePerso; avant is not read again afterwards.
        const QList<QUuid> attendu = deplacement->appliquer(avant->ids);
        // Moves the rows and updates the order held in entrees before it returns: the checks that
        // follow run without a turn of the event loop.
        memo->deplacerLesVisibles(entrees, *deplacement);
        EXPECT_EQ(entrees.ordrePerso, attendu) << d.glissees;

        EXPECT_EQ(lignes(modele), QString::fromLatin1(d.attendues)) << d.glissees;
        EXPECT_EQ(annonces.remises, 0) << d.glissees;
        EXPECT_GE(annonces.deplacements, 1) << d.glissees;
        EXPECT_EQ(groupes, (QList<std::pair<int, int>>{{int(deplacement->premiere()), int(deplacement->derniere())}}));
        EXPECT_EQ(suivie.data(ModeleDeLaGrille::roleIdentifiant).toUuid(), ids.value(u"C"_s)) << d.glissees;
        EXPECT_TRUE(echecs.lire().isEmpty()) << echecs.lire().toStdString();
        // The window's next evaluation finds the moved list kept for the new order.
        EXPECT_EQ(visibles(entrees), QString::fromLatin1(d.attendues)) << d.glissees;
        // The single computation is the one made before the drop. Neither the drop nor the
        // evaluation just above may add another.
        EXPECT_EQ(memo->visiblesGardees().calculs(), 1) << d.glissees;
        MemoListes neuf(*bibliotheque);
        neuf.nouveauPassage();
        EXPECT_EQ(neuf.listeAffichee(entrees).ids, modele.liste().ids) << d.glissees;
    }

    // The same drops one after another on one list, the orders held on as the window's state holds
    // them: each drop moves the rows the one before left, and an order held is never written over.
    EntreesDeLaListe entrees = auDepart();
    ASSERT_EQ(visibles(entrees), QStringLiteral("FEDCBA"));
    ModeleDeLaGrille modele(*memo);
    EchecsDuTesteur echecs;
    QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
    QList<QList<QUuid>> tenus{*entrees.ordrePerso};
    int faits = 0;
    for (const Drop& d : drops) {
        const ListeAffichee* avant = memo->listeDuDeplacement(entrees);
        ASSERT_NE(avant, nullptr);
        const auto deplacement = deplacementDe(d, avant->ids);
        if (!deplacement)
            continue;
        // Counts the drops really made, as one that yields no move is skipped. The minimum checked
        // at the end stops the test from passing with nearly everything skipped. The drops build
        // on one another: DBFECA after the first, then FA after C gives DBECFA.
        ++faits;
        const QList<QUuid> attendu = deplacement->appliquer(avant->ids);
        const QList<QList<QUuid>> copies(tenus.cbegin(), tenus.cend());
        memo->deplacerLesVisibles(entrees, *deplacement);
        EXPECT_EQ(entrees.ordrePerso, attendu) << d.glissees;
        EXPECT_EQ(modele.liste().ids, attendu) << d.glissees;
        for (qsizetype i = 0; i < tenus.size(); ++i)
            EXPECT_EQ(tenus[i], copies[i]) << d.glissees << ", order " << i;
        // The newest order goes last and trimming takes from the front, so it is kept. After an
        // odd number of drops up to two orders are held, after an even number one.
        tenus.append(*entrees.ordrePerso);
        // Every other time the order before last is let go: its room may serve the next drop.
        while (tenus.size() > 1 + faits % 2)
            tenus.removeFirst();
        QString lettres;
        for (const QUuid& id : attendu)
            lettres += ids.key(id);
        EXPECT_EQ(lignes(modele), lettres) << d.glissees;
        EXPECT_EQ(visibles(entrees), lettres) << d.glissees;
    }
    EXPECT_GE(faits, 3);
    EXPECT_TRUE(echecs.lire().isEmpty()) << echecs.lire().toStdString();
}

namespace {

// A background save that adds two photos newer than all, or removes B and C, over the import order
// (after a first save of one photo, W, as a window at work has seen): the rows of one run.
struct SauvegardeDUnePlage {
    // The case's name serves the failure messages; premiere and derniere are the first and last
    // row of the one run announced, both inclusive.
    const char* nom;
    bool croissant;
    bool retrait;
    int premiere;
    int derniere;
    const char* attendues;
};

// The rows are counted once W is in. Newest first, WFEDCBA has C and B at rows 4 and 5, and new
// photos take rows 0 and 1. Oldest first, ABCDEFW has B and C at rows 1 and 2, and new photos
// follow at rows 7 and 8.
const SauvegardeDUnePlage sauvegardesDUnePlage[] = {
    {"new photos, newest first", false, false, 0, 1, "??WFEDCBA"},
    {"new photos, oldest first", true, false, 7, 8, "ABCDEFW??"},
    {"a run removed, newest first", false, true, 4, 5, "WFEDA"},
    {"a run removed, oldest first", true, true, 1, 2, "ADEFW"},
};

class UneSauvegardeDUnePlage : public UneGrille, public ::testing::WithParamInterface<SauvegardeDUnePlage> {
protected:
    // Makes the edits in a context of its own, saves them, then lets events run, so that on return
    // the grid can be checked.
    void sauvegarder(const std::function<void(ModelContext&)>& faire)
    {
        auto fond = conteneur->nouveauContexte();
        faire(*fond);
        fond->save();
        tourner();
    }
    // ordre is a number of seconds added to a common date, so W, X and Y, made with 0, 1 and 2,
    // sort in that order. The identifier is not registered in ids; the caller does it when a
    // letter is wanted.
    static std::shared_ptr<Photo> nouvelle(const QString& nom, int ordre)
    {
        auto p = std::make_shared<Photo>(nom, u"/p/"_s + nom, u"jpg"_s);
        p->setImportedAt(QDateTime::fromSecsSinceEpoch(1'700'000'100 + ordre, Qt::UTC));
        return p;
    }
};

} // namespace

// The memo edits its kept list in place and the grid announces the run: no second list of the
// photos is made while the rows change (a photo kept is held by no more lists than at rest).
TEST_P(UneSauvegardeDUnePlage, announcesTheRunAndEditsTheOneListShown)
{
    const SauvegardeDUnePlage& cas = GetParam();
    EntreesDeLaListe entrees;
    entrees.triCroissant = cas.croissant;
    (void)visibles(entrees);
    ModeleDeLaGrille modele(*memo);
    QObject::connect(memo.get(), &MemoListes::visiblesPerimees, [&] { visibles(entrees); });
    const auto w = nouvelle(u"W.jpg"_s, 0);
    ids.insert(u"W"_s, w->identifier());
    sauvegarder([&](ModelContext& fond) { fond.insert(w); });

    EchecsDuTesteur echecs;
    QAbstractItemModelTester testeur(&modele, QAbstractItemModelTester::FailureReportingMode::Warning);
    Annonces annonces(modele);
    // A weak pointer lets the test count the owners of D without becoming one. D is neither added
    // nor removed in the four cases, so its count changes only if something else copies or drops a
    // list holding it.
    const std::weak_ptr<Photo> gardee = photo(u"D"_s);
    const long auRepos = gardee.use_count();
    QList<int> plages;
    // Starting at 0 makes the comparison with the count at rest fail if no announcement came at
    // all.
    long pendant = 0;
    // Runs while the change is under way, before the rows are announced as inserted or removed. A
    // second separate list of the photos alive at that moment would own D once more and raise the
    // count.
    const auto noter = [&](const QModelIndex&, int premiere, int derniere) {
        plages << premiere << derniere;
        pendant = std::max(pendant, gardee.use_count());
    };
    QObject::connect(&modele, &QAbstractItemModel::rowsAboutToBeInserted, noter);
    QObject::connect(&modele, &QAbstractItemModel::rowsAboutToBeRemoved, noter);
    const QSet<QUuid> retirees{ids.value(u"B"_s), ids.value(u"C"_s)};
    sauvegarder([&](ModelContext& fond) {
        if (cas.retrait) {
            for (const auto& p : fond.fetch<Photo>(retirees))
                fond.remove(p);
        } else {
            fond.insert(nouvelle(u"X.jpg"_s, 1));
            fond.insert(nouvelle(u"Y.jpg"_s, 2));
        }
    });

    EXPECT_EQ(lignes(modele), QString::fromLatin1(cas.attendues)) << cas.nom;
    EXPECT_EQ(plages, (QList<int>{cas.premiere, cas.derniere})) << cas.nom;
    // Two photos enter or leave, but as neighbours they must give one structural signal, not one
    // for each row.
    EXPECT_EQ(annonces.structure(), 1) << cas.nom;
    EXPECT_EQ(pendant, auRepos) << cas.nom;
    EXPECT_TRUE(echecs.lire().isEmpty()) << echecs.lire().toStdString();
    MemoListes neuf(*bibliotheque);
    neuf.nouveauPassage();
    EXPECT_EQ(neuf.listeAffichee(entrees).ids, modele.liste().ids) << cas.nom;
    EXPECT_EQ(memo->visibles().ids, modele.liste().ids) << cas.nom;
}

// Test names may not contain the spaces and commas found in nom, so the suffix is built from the
// index: cas0 to cas3.
INSTANTIATE_TEST_SUITE_P(Cas, UneSauvegardeDUnePlage, ::testing::ValuesIn(sauvegardesDUnePlage),
    [](const ::testing::TestParamInfo<SauvegardeDUnePlage>& info) { return "cas" + std::to_string(info.index); });
