// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/AnalysisProgressBar.h"
#include "Views/Kit/Bandeaux/FermetureDeBarre.h"
#include "Views/Kit/Bandeaux/TraductionProgressBar.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Survol.h"
#include "Views/support/Instantanes.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Runs/AnalysisCoordinator.h"
#include "Runs/TraductionCoordinator.h"
#include "Service/PVAccount.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "support/HorlogeFactice.h"

#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The change feeds deliver on the next turn of the event loop.
void tourDeBoucle()
{
    // Handles what is pending and returns without waiting. Tests call it after the coordinator's
    // setters and before reading the strip, which still shows its former state until then.
    QCoreApplication::processEvents();
}

// An analysis coordinator over settings and an account of the test's own, and its strip.
class AnAnalysisStrip : public ::testing::Test {
protected:
    // The strip goes first, so that it is no longer there to react when the run is marked as over.
    // The language is global and goes back to French for the next test.
    void TearDown() override
    {
        barre.reset();
        coordinateur->setIsRunning(false);
        definirLangueCourante(LangueInterface::francais);
    }

    // Built on first use, so that a test can put the coordinator in the wanted state beforehand
    // and see what the strip shows from the start. Later calls return the same strip.
    AnalysisProgressBar& strip()
    {
        if (!barre)
            barre = std::make_unique<AnalysisProgressBar>(
                coordinateur, [this] { ++ouvertures; }, horloge);
        return *barre;
    }

    // A run under way: `faites` analysed and `echecs` failed of `total`.
    void enCours(qint64 total, qint64 faites, qint64 echecs)
    {
        // Each simulated run gets its own stop flag, not yet raised, which the stop button needs
        // to act on. The setters alone make up the run: no analysis is started.
        coordinateur->setArret(std::make_shared<DrapeauDArret>());
        coordinateur->setIsRunning(true);
        coordinateur->setTotal(total);
        coordinateur->setCompleted(faites);
        coordinateur->setFailed(echecs);
    }

    // Members are initialised in the order of their declaration and destroyed in reverse. The
    // folder must precede the settings stored in it, and the settings, account and clock must
    // precede the coordinator that receives them.
    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    AppSettings reglages{defaults, {u"fr-FR"_s}};
    RangementEnMemoire trousseau;
    PVAccount compte{defaults, trousseau, [] { return QUrl(u"https://127.0.0.1:9/"_s); }};
    // Time moves only when a test calls avancer, so delays of many seconds are checked exactly and
    // without waiting.
    HorlogeFactice horloge;
    // The work given to the coordinator ends at once: the tests play the part of the run by
    // setting its state themselves.
    std::shared_ptr<AnalysisCoordinator> coordinateur = std::make_shared<AnalysisCoordinator>(
        [](AnalysisCoordinator&, AnalysisCoordinator::Lancement, std::stop_token) -> QCoro::Task<void> { co_return; },
        reglages, compte, horloge);
    std::unique_ptr<AnalysisProgressBar> barre;
    int ouvertures = 0;
};

} // namespace

// Follows one run from its middle to its end. The title and the bar count failures along with
// successes while it runs; once it is over, the title gives only the failures and the close button
// replaces the stop button.
TEST_F(AnAnalysisStrip, followsTheRunThroughItsChangeFeed)
{
    enCours(10, 2, 1);
    coordinateur->setCurrentFileNames({u"a.jpg"_s});
    AnalysisProgressBar& b = strip();
    // isHidden() rather than isVisible(): the strip itself is never shown in this test, so
    // isVisible() would be false for every child, whatever the strip decided.
    EXPECT_FALSE(b.progression()->isHidden());
    EXPECT_TRUE(b.avertissement()->isHidden());
    EXPECT_EQ(u"Analyse 3 / 10"_s, b.titre()->text());
    // Brought to thousandths, so the check does not depend on the bar's own maximum: 2 analysed
    // and 1 failed of 10 give 300.
    EXPECT_EQ(300, b.progression()->value() * 1000 / b.progression()->maximum());
    EXPECT_TRUE(b.credits()->isHidden()) << "no credits line while none was used";
    EXPECT_FALSE(b.arreter()->isHidden());
    EXPECT_TRUE(b.fermeture()->boutonDeFermeture()->isHidden());

    // With the failure still counted, 6 + 1 = 7 of 10 are done, hence the 7 in the title and 700
    // thousandths.
    coordinateur->setCompleted(6);
    coordinateur->setCreditsUsed(1);
    EXPECT_EQ(u"Analyse 3 / 10"_s, b.titre()->text()) << "changes show on the next turn of the loop";
    tourDeBoucle();
    EXPECT_EQ(u"Analyse 7 / 10"_s, b.titre()->text());
    EXPECT_EQ(700, b.progression()->value() * 1000 / b.progression()->maximum());
    EXPECT_FALSE(b.credits()->isHidden());
    EXPECT_EQ(u"1 crédit"_s, b.credits()->text());
    coordinateur->setCreditsUsed(6);
    tourDeBoucle();
    EXPECT_EQ(u"6 crédits"_s, b.credits()->text());

    coordinateur->setIsRunning(false);
    tourDeBoucle();
    EXPECT_TRUE(b.progression()->isHidden());
    EXPECT_FALSE(b.avertissement()->isHidden());
    EXPECT_EQ(u"exclamationmark.triangle.fill"_s, b.avertissement()->nom());
    EXPECT_EQ(u"1 photo en échec"_s, b.titre()->text());
    EXPECT_TRUE(b.arreter()->isHidden());
    EXPECT_FALSE(b.fermeture()->boutonDeFermeture()->isHidden());
    EXPECT_EQ(u"6 crédits"_s, b.credits()->text());
}

TEST_F(AnAnalysisStrip, showsItsTextsInTheNewLanguageAfterAChange)
{
    enCours(10, 2, 0);
    AnalysisProgressBar& b = strip();
    EXPECT_EQ(u"Arrêter"_s, b.arreter()->text());
    definirLangueCourante(LangueInterface::anglais);
    // Sent by hand and delivered synchronously, so the texts can be read without a turn of the
    // event loop.
    QEvent changement(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&b, &changement);
    EXPECT_EQ(traduireEn(LangueInterface::anglais, u"Arrêter"_s), b.arreter()->text());
    EXPECT_EQ(traduireEn(LangueInterface::anglais, u"Détails"_s), b.details()->text());
    // Should the English translation be missing and the French text come back unchanged, the
    // comparison with traduireEn could still pass; this one would not.
    EXPECT_NE(u"Arrêter"_s, b.arreter()->text());
    EXPECT_FALSE(b.titre()->text().startsWith(u"Analyse "_s)) << b.titre()->text().toStdString();
}

// Adds or removes one source of text at a time to show their order: the service's notice wins over
// the rest, then come the file names or the time left during a run, and the hint to retry after
// it.
TEST_F(AnAnalysisStrip, showsTheFirstSecondLineThatApplies)
{
    enCours(10, 0, 0);
    // Taken from the same clock that the test moves forward, so the elapsed time is exactly what
    // avancer adds.
    coordinateur->setStartedAt(horloge.maintenant());
    coordinateur->setCurrentFileNames({u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s});
    AnalysisProgressBar& b = strip();
    EXPECT_EQ(u"b.jpg, c.jpg"_s, b.secondeLigne()->text()) << "only the last two of three names";

    // The separator between names depends on the language too: Chinese uses its own enumeration
    // comma, without a space. Setting the names again is what makes the strip refresh.
    definirLangueCourante(LangueInterface::chinois);
    coordinateur->setCurrentFileNames({u"a.jpg"_s, u"b.jpg"_s});
    tourDeBoucle();
    EXPECT_EQ(u"a.jpg、b.jpg"_s, b.secondeLigne()->text());
    definirLangueCourante(LangueInterface::francais);

    // With nothing analysed yet there is no pace from which to estimate the time left, so the line
    // stays in place but empty.
    coordinateur->setCurrentFileNames({});
    tourDeBoucle();
    EXPECT_FALSE(b.secondeLigne()->isHidden());
    EXPECT_EQ(QString(), b.secondeLigne()->text()) << "an empty list gives an empty line";

    // 3 analysed in 30 s, 7 to go: 70 s.
    horloge.avancer(30s);
    // 30 s for 3 photos is 10 s each, and the 70 s left are shown as 1 min: the text leaves out
    // the seconds.
    coordinateur->setCompleted(3);
    tourDeBoucle();
    EXPECT_EQ(u"environ 1 min restantes"_s, b.secondeLigne()->text());

    coordinateur->setThrottleNotice(u"Le service ralentit."_s);
    tourDeBoucle();
    EXPECT_EQ(u"Le service ralentit."_s, b.secondeLigne()->text()) << "the notice comes before the time left";

    coordinateur->setIsRunning(false);
    tourDeBoucle();
    EXPECT_EQ(u"Le service ralentit."_s, b.secondeLigne()->text()) << "and before the hint to retry";
    // With the notice gone and the run over, nothing comes before the hint any more.
    coordinateur->setThrottleNotice(std::nullopt);
    tourDeBoucle();
    EXPECT_EQ(u"À relancer ou à remplir à la main depuis la fenêtre d'analyse."_s, b.secondeLigne()->text());
}

TEST_F(AnAnalysisStrip, stopRaisesTheRunsStopFlagAndDetailsOpensTheRunsWindow)
{
    enCours(4, 1, 0);
    AnalysisProgressBar& b = strip();
    b.details()->click();
    EXPECT_EQ(1, ouvertures);
    // Opening the details must not stop the run; checked before the stop button is clicked, while
    // the flag can still tell the difference.
    EXPECT_FALSE(coordinateur->arret()->estLeve());
    b.arreter()->click();
    EXPECT_TRUE(coordinateur->arret()->estLeve());
    EXPECT_TRUE(coordinateur->isRunning()) << "the strip only asks; the run winds down by itself";
    EXPECT_FALSE(coordinateur->barreDesEchecsMasquee());
}

TEST_F(AnAnalysisStrip, hidesItselfTwentySecondsAfterTheRunEndedOrThePointerLeft)
{
    enCours(4, 3, 1);
    AnalysisProgressBar& b = strip();
    // Three times the delay passes during the run, to show that the countdown does not start
    // before the end.
    horloge.avancer(60s);
    EXPECT_FALSE(coordinateur->barreDesEchecsMasquee()) << "never while the run goes on";

    coordinateur->setIsRunning(false);
    // The strip has to learn that the run ended before the clock moves; otherwise the time added
    // next would not count towards its delay.
    tourDeBoucle();
    horloge.avancer(19'999ms);
    EXPECT_FALSE(coordinateur->barreDesEchecsMasquee());
    // Arrives with 1 ms left and cancels the countdown, so the minute that follows has no effect.
    entrer(*b.fermeture());
    horloge.avancer(60s);
    EXPECT_FALSE(coordinateur->barreDesEchecsMasquee()) << "kept while the pointer is over it";

    // The delay starts again in full rather than from the 1 ms that remained: 19 999 ms are not
    // enough, and the next one completes the 20 s.
    sortir(*b.fermeture());
    horloge.avancer(19'999ms);
    EXPECT_FALSE(coordinateur->barreDesEchecsMasquee()) << "a fresh delay from the pointer leaving";
    horloge.avancer(1ms);
    EXPECT_TRUE(coordinateur->barreDesEchecsMasquee());
}

TEST_F(AnAnalysisStrip, restartsItsDelayWhenTheRunStartsAndEndsAgain)
{
    enCours(4, 3, 1);
    // The run is already over when the strip is built, so the delay counts from construction and
    // needs no turn of the loop.
    coordinateur->setIsRunning(false);
    AnalysisProgressBar& b = strip();
    horloge.avancer(15s);
    coordinateur->setIsRunning(true);
    tourDeBoucle();
    // The new run must disarm the alarm, not merely ignore it when it goes off.
    EXPECT_EQ(0, horloge.alarmesArmees());
    coordinateur->setIsRunning(false);
    tourDeBoucle();
    // 30 s have passed since the first end but only 15 since the second, so a delay kept from the
    // first would already have hidden the strip.
    horloge.avancer(15s);
    EXPECT_FALSE(coordinateur->barreDesEchecsMasquee());
    // A change of the counters alone keeps the running delay.
    coordinateur->setFailed(2);
    tourDeBoucle();
    // 15 + 5 = 20 s since the second end. Had the new failure count restarted the delay, the strip
    // would still be there.
    horloge.avancer(5s);
    EXPECT_TRUE(coordinateur->barreDesEchecsMasquee());
    EXPECT_EQ(u"2 photos en échec"_s, b.titre()->text());
}

TEST_F(AnAnalysisStrip, closesAtOnceThroughItsCloseButtonOnceTheRunIsOver)
{
    enCours(4, 4, 0);
    coordinateur->setIsRunning(false);
    AnalysisProgressBar& b = strip();
    CroixDeFermeture* fermer = b.fermeture()->boutonDeFermeture();
    EXPECT_EQ(u"Masquer ce bandeau"_s, fermer->toolTip());
    EXPECT_EQ(u"Masquer ce bandeau"_s, fermer->accessibleName());
    // Takes effect in the click itself: neither the clock nor the event loop moves before the
    // check.
    fermer->click();
    EXPECT_TRUE(coordinateur->barreDesEchecsMasquee());
}

TEST_F(AnAnalysisStrip, paintsTheSecondaryBackgroundWithADividerBelow)
{
    enCours(10, 4, 1);
    coordinateur->setCreditsUsed(5);
    AnalysisProgressBar& b = strip();
    b.resize(700, b.sizeHint().height());
    // The same strip is rendered in both appearances, so its colours must be looked up again for
    // each one.
    for (const Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        AvecApparence dans(apparence);
        const QImage image = rendu(b);
        EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fondSecondaire, apparence), couleurA(image, 3, 3)));
        EXPECT_TRUE(
            memeCouleur(Palette::couleur(CouleurDePalette::bordure, apparence), couleurA(image, 3, b.height() - 1)));
    }
    // The bar keeps its set width although the strip is 700 wide; the spare room goes elsewhere.
    EXPECT_EQ(BarreDeProgressionDuLot::largeurDeLaProgression, b.progression()->width());
    enregistrerInstantanes(b, u"AnalysisProgressBar-enCours"_s);
    coordinateur->setIsRunning(false);
    tourDeBoucle();
    enregistrerInstantanes(b, u"AnalysisProgressBar-termine"_s);
}

// For zero in English, the analysis writes the singular and the translation the plural. The table
// records this difference, so merging the two counts into one rule would break it.
TEST_F(AnAnalysisStrip, countsTheFailuresByEachStripsPluralRule)
{
    const struct {
        const char* cas;
        bool analyse;
        LangueInterface langue;
        qint64 echecs;
        QString attendu;
    } cas[] = {
        {"analysis, none, French", true, LangueInterface::francais, 0, u"0 photo en échec"_s},
        {"analysis, none, English", true, LangueInterface::anglais, 0, u"0 photo failed"_s},
        {"analysis, one, English", true, LangueInterface::anglais, 1, u"1 photo failed"_s},
        {"analysis, two, German", true, LangueInterface::allemand, 2, u"2 Fotos fehlgeschlagen"_s},
        {"translation, none, English", false, LangueInterface::anglais, 0, u"0 photos failed"_s},
        {"translation, none, French", false, LangueInterface::francais, 0, u"0 photo en échec"_s},
        {"translation, one, English", false, LangueInterface::anglais, 1, u"1 photo failed"_s},
        {"translation, two, French", false, LangueInterface::francais, 2, u"2 photos en échec"_s},
    };
    for (const auto& c : cas) {
        definirLangueCourante(c.langue);
        coordinateur->setFailed(c.echecs);
        // Both functions build the state directly from their inputs, so neither a strip nor a turn
        // of the loop is needed. The translation gets its counts as arguments, with successes and
        // failures adding up to 3, while the analysis reads them from the coordinator.
        const EtatDUnLot etat
            = c.analyse ? etatDeLAnalyse(*coordinateur) : etatDeLaTraduction(false, 3, 3 - c.echecs, c.echecs, 0, 1.0);
        EXPECT_EQ(c.attendu, etat.titre) << c.cas;
    }
}

// Covers in one pass what the two strips share, and the difference in the second line, which stays
// hidden here for as long as the translation runs.
TEST(ATranslationStrip, followsItsCoordinatorStopsItAndHidesItself)
{
    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    AppSettings reglages{defaults, {u"fr-FR"_s}};
    RangementEnMemoire trousseau;
    PVAccount compte{defaults, trousseau, [] { return QUrl(u"https://127.0.0.1:9/"_s); }};
    // Declared before the coordinator and the strip that use it: locals are destroyed in reverse
    // order, so the clock outlives both.
    HorlogeFactice horloge;
    auto coordinateur = std::make_shared<TraductionCoordinator>(reglages, compte, horloge);
    coordinateur->setArret(std::make_shared<DrapeauDArret>());
    coordinateur->setIsRunning(true);
    coordinateur->setTotal(8);
    coordinateur->setCompleted(2);
    coordinateur->setFailed(1);
    int ouvertures = 0;
    TraductionProgressBar barre(
        accesALaTraduction(coordinateur), [&] { ++ouvertures; }, horloge);
    EXPECT_EQ(u"Traduction 3 / 8"_s, barre.titre()->text());
    // 2 translated and 1 failed of 8 make 3 / 8, which is 375 thousandths.
    EXPECT_EQ(375, barre.progression()->value() * 1000 / barre.progression()->maximum());
    EXPECT_TRUE(barre.secondeLigne()->isHidden()) << "no second line while running";
    EXPECT_TRUE(barre.credits()->isHidden());
    enregistrerInstantanes(barre, u"TraductionProgressBar-enCours"_s);

    barre.arreter()->click();
    // Only the flag changes: the test itself marks the run as over further down, as the
    // coordinator would once the work has wound down.
    EXPECT_TRUE(coordinateur->arret()->estLeve());
    barre.details()->click();
    EXPECT_EQ(1, ouvertures);

    // Both changes reach the strip in the same turn of the loop, which also starts the delay
    // before it hides.
    coordinateur->setCreditsUsed(2);
    coordinateur->setIsRunning(false);
    tourDeBoucle();
    EXPECT_EQ(u"1 photo en échec"_s, barre.titre()->text());
    EXPECT_EQ(u"À relancer depuis la fenêtre de traduction."_s, barre.secondeLigne()->text());
    EXPECT_EQ(u"2 crédits"_s, barre.credits()->text());
    EXPECT_TRUE(barre.arreter()->isHidden());
    enregistrerInstantanes(barre, u"TraductionProgressBar-termine"_s);

    // Saving the snapshots above does not move this clock, so the full 20 s are still to run and
    // are added in one step.
    horloge.avancer(20s);
    EXPECT_TRUE(coordinateur->barreDesEchecsMasquee());
}
