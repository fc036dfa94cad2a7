// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotosDeLaListe.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Views/Browsing/CiblesDuTravail.h"
#include "Views/Browsing/DemandeDAnalyse.h"

#include <QElapsedTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The account and the two coordinators as the work commands see them; the language check answers
// when the test says so.
struct CompteFactice {
    bool connecte = true;
    bool analyse = false;
    bool traduction = false;
    // An empty optional means the account has announced no list of languages, which the commands
    // treat differently from a list that lacks the language.
    std::optional<QList<MetadataLanguage>> annoncees;
    struct Attente {
        QList<MetadataLanguage> demandes;
        std::optional<Resultat<MetadataLanguage, PVError>> reponse;
    };
    // Shared with the running checks rather than owned alone: a suspended coroutine may still read
    // it after the request that started it is gone.
    std::shared_ptr<Attente> attente = std::make_shared<Attente>();

    // Static, with parameters taken by value: the coroutine frame keeps its own copies and holds
    // no pointer to the account.
    static QCoro::Task<Resultat<MetadataLanguage, PVError>> repondre(
        std::shared_ptr<Attente> attente, MetadataLanguage langue, std::stop_token arret)
    {
        // Noted before the first suspension. A QCoro task starts running when it is called, so a
        // test can read the question without turning the event loop.
        attente->demandes.append(langue);
        while (!attente->reponse && !arret.stop_requested())
            co_await ceder();
        // Tested before the answer is read: a stop can end the loop with no answer to dereference,
        // and it wins when both have arrived.
        if (arret.stop_requested())
            co_return PVError::cancelled();
        co_return *attente->reponse;
    }

    // The lambdas read the fields through this at each call, so a test may change a flag after
    // building its DemandeDAnalyse. The account must stay in place for as long as the returned
    // state is used.
    EtatDesCommandes etat()
    {
        EtatDesCommandes e;
        e.compteConnecte = [this] { return connecte; };
        e.analyseEnCours = [this] { return analyse; };
        e.traductionEnCours = [this] { return traduction; };
        e.languesAnnoncees = [this] { return annoncees; };
        // Captures the shared pointer instead of this and hands copies to the coroutine, so the
        // check depends on neither the account nor this lambda once started.
        e.langueUtilisable = [a = attente](MetadataLanguage langue, std::stop_token arret) {
            return repondre(a, langue, std::move(arret));
        };
        return e;
    }
};

// Counts what a request raises, so that a test can tell one call from two. It must outlive the
// request it is bound to, since the lambdas hold this.
struct Drapeaux {
    int feuille = 0;
    int rienACompleter = 0;
    int remplacer = 0;
    DrapeauxDAnalyse lier()
    {
        // A false adds nothing to the first two counters. For remplacer it subtracts 1, which
        // makes a single call with false (-1) distinct from no call at all (0).
        return {[this](bool v) { feuille += v; }, [this](bool v) { rienACompleter += v; },
            [this](bool v) { remplacer += v ? 1 : -1; }};
    }
};

// Fills title, caption and keyword in one language only, so the photo stays incomplete in the
// others. The categories are set without a language, and a photo with its place emptied still
// counts as complete in the tests below.
void rendreComplete(Photo& photo, MetadataLanguage langue)
{
    photo.enregistrerFiche({QStringLiteral("Titre"), QStringLiteral("Légende"), {QStringLiteral("mot")}}, langue);
    photo.setPrimaryCategory(QStringLiteral("medtop:01000000"));
    photo.setSecondaryCategory(QStringLiteral("medtop:02000000"));
    photo.setCity({});
    photo.setRegion({});
    photo.setCountry({});
}

struct DesCibles : PhotosDeLaListe {
    CompteFactice compte;
    Drapeaux drapeaux;

    // Gives up after five seconds, so a condition that never comes true ends in failed
    // expectations and not in a hang. It does not report the timeout itself: check the outcome
    // after calling it.
    void tournerJusqua(const std::function<bool()>& fini)
    {
        QElapsedTimer chrono;
        chrono.start();
        while (!fini() && !chrono.hasExpired(5000))
            QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(DesCibles, areTheVisibleSelectionOrEveryVisiblePhotoNeverAMissingFile)
{
    EntreesDeLaListe entrees;
    memo->nouveauPassage();
    // C is absent even without a selection: its file is missing.
    EXPECT_EQ(lettres(photosCibles(*memo, entrees)), QStringLiteral("FEDBA"));
    entrees.selection
        = {ids.value(QStringLiteral("A")), ids.value(QStringLiteral("C")), ids.value(QStringLiteral("F"))};
    // The result follows the order of the list, F before A, and not the order in which the
    // selection was written. C is selected here and still dropped.
    EXPECT_EQ(lettres(photosCibles(*memo, entrees)), QStringLiteral("FA"));
    // Selected photos that the filter hides give no target, and nothing falls back to the list.
    entrees.filter = LibraryFilter::status(PhotoStatus::aTraiter);
    // A new pass is begun after the filter changes, before the memo is read again.
    memo->nouveauPassage();
    EXPECT_TRUE(photosCibles(*memo, entrees).isEmpty());
    EXPECT_TRUE(analyseDesactivee(compte.etat(), photosCibles(*memo, entrees)));
}

TEST_F(DesCibles, givesThePanelTheSelectionsListWhenBothSetsAgree)
{
    EntreesDeLaListe entrees;
    entrees.tri = TriGrille::nom;
    entrees.triCroissant = true;
    entrees.selection = {ids.value(QStringLiteral("E")), ids.value(QStringLiteral("B"))};
    const auto& selection = memo->selectionAffichee(entrees);
    // Sorted by name, ascending, so B precedes E although the selection names E first.
    EXPECT_EQ(lettres(selection), QStringLiteral("BE"));
    EXPECT_EQ(lettres(memo->photosDuPanneau(entrees, entrees.selection)), QStringLiteral("BE"));
    // A set that differs from the selection of the list gives its own photos, here A alone.
    EXPECT_EQ(lettres(memo->photosDuPanneau(entrees, {ids.value(QStringLiteral("A"))})), QStringLiteral("A"));
}

TEST(LesCommandesDeTravail, sontDisponiblesSelonLeCompteLesCiblesEtLesTravauxEnCours)
{
    // The first four flags are the situation, the last two the expected state of each command.
    // Compare rows four and seven: a missing target disables Translate, except while a translation
    // runs.
    struct Cas {
        bool connecte, analyse, traduction, sansCible;
        bool analyseDesactivee, traductionDesactivee;
    } const cas[] = {
        {true, false, false, false, false, false},
        {false, false, false, false, true, true},
        {false, false, true, false, true, true},
        {true, false, false, true, true, true},
        {true, true, false, false, true, true},
        // While a translation runs, Translate stays available and Analyse does not.
        {true, false, true, false, true, false},
        {true, false, true, true, true, false},
    };
    const QList<std::shared_ptr<Photo>> une{std::make_shared<Photo>(QStringLiteral("a.jpg"), QString(), QString())};
    for (const Cas& c : cas) {
        CompteFactice compte;
        compte.connecte = c.connecte;
        compte.analyse = c.analyse;
        compte.traduction = c.traduction;
        const auto cibles = c.sansCible ? QList<std::shared_ptr<Photo>>{} : une;
        EXPECT_EQ(analyseDesactivee(compte.etat(), cibles), c.analyseDesactivee)
            << c.connecte << c.analyse << c.traduction << c.sansCible;
        EXPECT_EQ(traductionDesactivee(compte.etat(), cibles), c.traductionDesactivee)
            << c.connecte << c.analyse << c.traduction << c.sansCible;
    }
}

TEST_F(DesCibles, opensTheSheetAtOnceWhileAnAnalysisRunsOrWithoutTarget)
{
    compte.analyse = true;
    DemandeDAnalyse demande(compte.etat(), drapeaux.lier());
    // A is made complete so that the running analysis is what decides: with none running, a
    // complete target would raise the notice instead of the sheet.
    rendreComplete(*photo(QStringLiteral("A")), MetadataLanguage::anglais);
    demande.demanderAnalyse({photo(QStringLiteral("A"))}, MetadataLanguage::anglais);
    EXPECT_EQ(drapeaux.feuille, 1);
    // The sheet opens with replacement switched off: one call with false leaves -1.
    EXPECT_EQ(drapeaux.remplacer, -1);
    compte.analyse = false;
    // No target is not the same as every target complete: an empty list must open the sheet and
    // leave the notice alone.
    demande.demanderAnalyse({}, MetadataLanguage::anglais);
    EXPECT_EQ(drapeaux.feuille, 2);
    EXPECT_EQ(drapeaux.rienACompleter, 0);
}

TEST_F(DesCibles, raisesTheNothingToCompleteNoticeWhenEveryTargetIsComplete)
{
    DemandeDAnalyse demande(compte.etat(), drapeaux.lier());
    const QList<std::shared_ptr<Photo>> cibles{photo(QStringLiteral("A")), photo(QStringLiteral("D"))};
    for (const auto& p : cibles)
        rendreComplete(*p, MetadataLanguage::francais);
    // Without an announced list, English and French count as offered: no question to the account.
    demande.demanderAnalyse(cibles, MetadataLanguage::francais);
    EXPECT_EQ(drapeaux.rienACompleter, 1);
    EXPECT_EQ(drapeaux.feuille, 0);
    // One target incomplete in that language opens the sheet.
    demande.demanderAnalyse(cibles, MetadataLanguage::anglais);
    EXPECT_EQ(drapeaux.feuille, 1);
    EXPECT_TRUE(compte.attente->demandes.isEmpty());
}

TEST_F(DesCibles, asksTheAccountForAnUnannouncedLanguageAndFallsBackToTheDefault)
{
    // The field feuille tells the outcome: true for the sheet, false for the notice. German is
    // neither English nor French, nor in the announced list of the second case, so both cases ask
    // the account.
    struct Cas {
        const char* nom;
        std::optional<QList<MetadataLanguage>> annoncees;
        Resultat<MetadataLanguage, PVError> reponse;
        bool feuille;
    } const cas[] = {
        // The German sheets are filled, not the English ones.
        {"the check fails: the default language", std::nullopt, PVError::transport(QStringLiteral("hors ligne")),
            false},
        {"the account gives English", QList<MetadataLanguage>{MetadataLanguage::francais}, MetadataLanguage::anglais,
            true},
    };
    const QList<std::shared_ptr<Photo>> cibles{photo(QStringLiteral("A")), photo(QStringLiteral("B"))};
    for (const auto& p : cibles)
        rendreComplete(*p, MetadataLanguage::allemand);
    for (const Cas& c : cas) {
        CompteFactice compteDuCas;
        compteDuCas.annoncees = c.annoncees;
        // Declared before the request, and so destroyed after it, because the request calls back
        // into these counters.
        Drapeaux vus;
        DemandeDAnalyse demande(compteDuCas.etat(), vus.lier());
        demande.demanderAnalyse(cibles, MetadataLanguage::allemand);
        EXPECT_EQ(compteDuCas.attente->demandes, QList<MetadataLanguage>{MetadataLanguage::allemand}) << c.nom;
        EXPECT_TRUE(demande.attendUneLangue());
        tourner();
        // While the answer is pending nothing may be raised, even after the event loop has turned.
        EXPECT_EQ(vus.feuille + vus.rienACompleter, 0) << c.nom;
        compteDuCas.attente->reponse = c.reponse;
        tournerJusqua([&] { return !demande.attendUneLangue(); });
        // After a failed check German is kept, in which both photos are complete, hence the
        // notice. When the account answers English, they are judged in English and the sheet
        // opens.
        EXPECT_EQ(vus.feuille, c.feuille ? 1 : 0) << c.nom;
        EXPECT_EQ(vus.rienACompleter, c.feuille ? 0 : 1) << c.nom;
    }
}

TEST_F(DesCibles, dropsAPendingLanguageCheckWithItsOwner)
{
    auto demande = std::make_unique<DemandeDAnalyse>(compte.etat(), drapeaux.lier());
    demande->demanderAnalyse({photo(QStringLiteral("A"))}, MetadataLanguage::chinois);
    // Without a check under way, the destruction below would prove nothing.
    ASSERT_TRUE(demande->attendUneLangue());
    demande.reset();
    // The answer comes after the request is destroyed. The loop is then turned so that the
    // suspended check can resume, and it must reach neither counter.
    compte.attente->reponse = MetadataLanguage::chinois;
    tourner(10);
    EXPECT_EQ(drapeaux.feuille + drapeaux.rienACompleter, 0);
}
