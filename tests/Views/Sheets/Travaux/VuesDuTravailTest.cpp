// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/EtatDuTravail.h"
#include "Views/Sheets/Travaux/ModeleDesEchecs.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/RangeeDeTuiles.h"
#include "Views/Sheets/Travaux/SectionDesEchecs.h"
#include "Views/Sheets/Travaux/TuileDeStat.h"
#include "Views/Sheets/Travaux/VueDeFin.h"
#include "Views/Sheets/Travaux/VueDeProgression.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/support/Instantanes.h"
#include "support/SousLInterface.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the widgets that show a job's progress, tiles, end and failures without running any job.
// The tests fill in a state or a list of failures by hand, pass it to the widget's setter and read
// back texts, tints and visibility; several call the setter twice on the same widget, to see it
// follow a change. The helper below builds a running state whose figures agree: a total of 3 with
// 1 success and 1 failure leaves 1 remaining and a progress of 2/3. The total must not be zero, as
// it is the divisor.
EtatDuTravail enCours(qint64 total, qint64 reussies, qint64 echecs)
{
    EtatDuTravail etat;
    etat.enCours = true;
    etat.total = total;
    etat.completed = reussies;
    etat.failed = echecs;
    etat.remaining = total - reussies - echecs;
    etat.progress = double(reussies + echecs) / double(total);
    return etat;
}

} // namespace

TEST(TheProgressView, countsTheHandledPhotosAndListsTheLastSixFilesInFlight)
{
    const SousLInterface francais(LangueInterface::francais);
    VueDeProgression vue;
    EtatDuTravail etat = enCours(3, 1, 1);
    // Eight names for six places: the view has to drop photo-1 and photo-2, the oldest, which is
    // what mid(2) expresses below.
    for (int i = 1; i <= 8; ++i)
        etat.currentFileNames.append(u"photo-%1.jpg"_s.arg(i));
    vue.setEtat(etat);
    disposer(vue);
    // Handled means succeeded or failed: 1 + 1 out of 3.
    EXPECT_EQ(vue.compteur()->text(), u"2 sur 3"_s);
    // The bar counts in thousandths, and 2/3 is rounded to 667 rather than cut to 666.
    EXPECT_EQ(vue.barre()->value(), 667);
    EXPECT_EQ(vue.tuiles()->enEchec()->valeur()->text(), u"1"_s);
    EXPECT_EQ(vue.tuiles()->enEchec()->couleur(), Teinte::orange);
    EXPECT_EQ(vue.tuiles()->restantes()->valeur()->text(), u"1"_s);
    EXPECT_EQ(vue.nomsEnCours(), etat.currentFileNames.mid(2));
    EXPECT_FALSE(vue.tempsRestant()->isVisible()) << "no estimate before a success";
    EXPECT_FALSE(vue.ralentissement()->isVisible());

    // The second state goes to the same view, already on screen: the two optional notes have to
    // appear, and the list of names has to go once it is empty.
    etat.remainingTimeText = u"environ 12 s restantes"_s;
    etat.throttleNotice = u"Le service ralentit l'analyse."_s;
    etat.currentFileNames.clear();
    vue.setEtat(etat);
    EXPECT_TRUE(vue.tempsRestant()->isVisible());
    EXPECT_TRUE(vue.ralentissement()->isVisible());
    EXPECT_FALSE(vue.enCours()->isVisible());
    enregistrerInstantanes(vue, u"VueDeProgression"_s);
}

TEST(TheTiles, writeTheSpentCreditsByTheCountRuleAndNothingFailedInTheSecondaryColour)
{
    struct Cas {
        LangueInterface langue;
        qint64 credits;
        QString attendu;
    };
    // Zero is where the languages part: French puts it in the singular, English in the plural. One
    // is singular in both.
    for (const Cas& c :
        {Cas{LangueInterface::francais, 0, u"0 crédit"_s}, Cas{LangueInterface::francais, 1, u"1 crédit"_s},
            Cas{LangueInterface::anglais, 0, u"0 credits"_s}, Cas{LangueInterface::anglais, 1, u"1 credit"_s}}) {
        const SousLInterface interface(c.langue);
        RangeeDeTuiles tuiles(true);
        EtatDuTravail etat;
        etat.creditsUsed = c.credits;
        tuiles.setEtat(etat);
        EXPECT_EQ(tuiles.depense()->valeur()->text(), c.attendu);
        // The state reports no failure, so the tile stays in the secondary colour; the progress
        // test above sees orange with one failure.
        EXPECT_EQ(tuiles.enEchec()->couleur(), Teinte::secondaire);
        EXPECT_EQ(tuiles.reussies()->couleur(), Teinte::accent);
    }
}

TEST(TheEndView, showsTheReasonOfAStopInRedInsteadOfTheEnd)
{
    const SousLInterface francais(LangueInterface::francais);
    VueDeFin vue(u"Analyse terminée."_s, false);
    EtatDuTravail etat;
    // A state without a fatal message shows the closing sentence given to the constructor; the
    // second call has to replace both that sentence and its tint.
    vue.setEtat(etat);
    EXPECT_EQ(vue.message()->texte(), u"Analyse terminée."_s);
    EXPECT_EQ(teinteDe(vue.message()->libelle()), Teinte::accent);
    etat.fatalMessage = u"Connectez-vous à votre compte Pictavo pour lancer une analyse."_s;
    vue.setEtat(etat);
    EXPECT_EQ(vue.message()->texte(), *etat.fatalMessage);
    EXPECT_EQ(teinteDe(vue.message()->libelle()), Teinte::rouge);
    // A refusal still shows the tiles, here with nothing done.
    EXPECT_EQ(vue.tuiles()->reussies()->valeur()->text(), u"0"_s);
    enregistrerInstantanes(vue, u"VueDeFin-refus"_s);
}

// Thousands of failures go into a painted list that grows by inserted rows; the button follows the
// run.
TEST(TheFailureSection, listsThousandsOfFailuresAndDisablesTheRetryWhileRunning)
{
    const SousLInterface francais(LangueInterface::francais);
    SectionDesEchecs section;
    section.resize(520, 400);
    // Attached before any data arrives, so it watches all the changes below; in Fatal mode, a
    // breach of Qt's model rules ends the test program at once.
    QAbstractItemModelTester testeur(section.modele(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<EchecAffiche> echecs;
    for (int i = 0; i < 3000; ++i)
        echecs.append({QUuid::createUuid(), u"photo-%1.jpg"_s.arg(i),
            u"Le service n'a pas pu décrire cette photo : l'image est illisible ou trop petite pour être analysée."_s});
    section.setEchecs(echecs.mid(0, 2), u"Explication"_s, true);
    EXPECT_FALSE(section.toutRelancer()->isEnabled());
    int inserees = 0;
    // Connected after the first two rows are in, so it counts the growth alone. Both bounds are
    // inclusive, hence the + 1: rows 2 to 2999 make 2998. A model that reset itself instead would
    // emit no insertion and leave the count at 0.
    QObject::connect(section.modele(), &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int premiere, int derniere) { inserees += derniere - premiere + 1; });
    section.setEchecs(echecs, u"Explication"_s, false);
    EXPECT_EQ(inserees, 2998);
    EXPECT_EQ(section.liste()->model()->rowCount(), 3000);
    EXPECT_TRUE(section.toutRelancer()->isEnabled());
    disposer(section);
    // With 3000 rows the list has to stop at its maximum height instead of growing with its
    // content.
    EXPECT_LE(section.liste()->height(), SectionDesEchecs::hauteurMaximale);
    // A long message wraps: its row is taller than a one-line one.
    const QModelIndex premiere = section.modele()->index(0, 0);
    EXPECT_GT(section.liste()->visualRect(premiere).height(), 2 * QFontMetrics(section.font()).height());
    enregistrerInstantanes(section, u"SectionDesEchecs"_s);
}
