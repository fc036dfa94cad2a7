// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/TraductionSheet.h"

#include "Runs/TraductionAuStandIn.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Indicateurs/LigneDeCout.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/RangeeDeTuiles.h"
#include "Views/Sheets/Travaux/SectionDesEchecs.h"
#include "Views/Sheets/Travaux/TuileDeStat.h"
#include "Views/Sheets/Travaux/VueDeFin.h"
#include "Views/Sheets/Travaux/VueDeProgression.h"
#include "Views/support/Instantanes.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {

// The settings of the fixture read an English system; the sheets' texts are checked in French, the
// language the process starts in, which the fixture gives back at its end.
class ATranslationSheet : public ATranslationAgainstTheStandIn {
protected:
    // French is set after the base set-up, so that it holds whatever language that set-up leaves
    // behind.
    void SetUp() override
    {
        ATranslationAgainstTheStandIn::SetUp();
        definirLangueCourante(LangueInterface::francais);
    }
    // The base goes first here too, which makes French the last language set before the next test.
    void TearDown() override
    {
        ATranslationAgainstTheStandIn::TearDown();
        definirLangueCourante(LangueInterface::francais);
    }
    void recharger(qint64 credits)
    {
        ASSERT_EQ(
            standIn->envoyer("POST", u"test/accounts"_s, {{u"email"_s, email}, {u"credits"_s, credits}}).statut, 200);
        finDe(compte->refresh());
        QTest::qWait(0);
    }
    // Returns a sheet that is laid out and has finished reading its photos. The wait matters
    // because the counts, the proposed language and the state of the button are checked straight
    // afterwards.
    std::unique_ptr<TraductionSheet> feuille(const QList<std::shared_ptr<Photo>>& photos)
    {
        auto f = std::make_unique<TraductionSheet>(
            coordinateur, photos, &pile, EnvironnementDesFeuilles{reglages, *compte, conteneur, [](const QString&) {}});
        disposer(*f);
        attendre([&] { return !f->annonceEnLecture(); });
        return f;
    }
    // The sheet and the coordinator receive the address of this stack. As a fixture member it
    // outlives the sheets, which are locals of the test bodies.
    QUndoStack pile;
};

} // namespace

// The count sorts the photos for the proposed target, the balance holds the start until a top-up,
// and the start hands the photos to translate to the presenter, whose run ends in the end view.
TEST_F(ATranslationSheet, countsThePhotosForTheTargetThenFollowsTheRunToItsEnd)
{
    // Two credits against three photos to translate leave the account exactly one short.
    recharger(2);
    QList<std::shared_ptr<Photo>> photos;
    // Five photos cover the three groups: three with English only, to be translated; one with
    // French only, the proposed target; and one with no text at all.
    for (const QString& nom : {u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s})
        photos.append(photo(nom, {{MetadataLanguage::anglais, {u"Harbour"_s, {}, {}}}}));
    photos.append(photo(u"fr.jpg"_s, {{MetadataLanguage::francais, {u"Port"_s, {}, {}}}}));
    photos.append(photo(u"vide.jpg"_s, {}));

    auto f = feuille(photos);
    EXPECT_EQ(f->proposee(), MetadataLanguage::francais);
    EXPECT_EQ(f->menuDesLangues()->selection(), QVariant(int(MetadataLanguage::francais)));
    EXPECT_EQ(f->titre()->text(), u"Traduire les métadonnées"_s);
    // One credit per photo: the French photo and the empty one add nothing to the cost.
    EXPECT_EQ(f->cout()->textePlein(), u"3 photos à traduire (3 crédits seront utilisés)"_s);
    EXPECT_EQ(teinteDe(f->solde()), Teinte::orange);
    EXPECT_EQ(f->manque()->texte(), u"Il manque 1 crédit. Rechargez votre compte depuis les réglages."_s);
    EXPECT_FALSE(f->boutonLancer()->isEnabled());
    EXPECT_TRUE(f->rien()->isHidden());
    EXPECT_TRUE(f->deja()->isHidden());
    EXPECT_EQ(f->inverses()->texte(),
        u"1 photo n'a de métadonnées qu'en français : choisissez une autre langue pour la traduire."_s);
    EXPECT_EQ(f->vides()->texte(), u"1 photo n'a ni titre, ni légende, ni mot-clé : rien à traduire."_s);
    enregistrerInstantanes(*f, u"TraductionSheet-configuration"_s);

    // The top-up comes while the sheet is open. With 10 credits for a cost of 3, the same sheet
    // has to change its tint and free the button without being rebuilt.
    recharger(10);
    EXPECT_EQ(teinteDe(f->solde()), Teinte::accent);
    ASSERT_TRUE(f->boutonLancer()->isEnabled());
    EXPECT_EQ(f->boutonLancer()->text(), u"Lancer la traduction — 3 crédits"_s);

    QSignalSpy departs(f.get(), &TraductionSheet::onStart);
    // The sheet announces the start and leaves the run to whoever listens; this lambda plays that
    // part. With the sheet as context object, the connection ends when the sheet is destroyed.
    QObject::connect(f.get(), &TraductionSheet::onStart, f.get(),
        [this](const QList<std::shared_ptr<Photo>>& liste, MetadataLanguage langue) {
            coordinateur->start(liste, langue, conteneur, &pile);
        });
    QTest::keyClick(f.get(), Qt::Key_Return);
    ASSERT_EQ(departs.size(), 1);
    // mid(0, 3) is the three English photos in their original order, so the other two were not
    // handed over.
    EXPECT_EQ(departs.first().at(0).value<QList<std::shared_ptr<Photo>>>(), photos.mid(0, 3));
    EXPECT_EQ(departs.first().at(1).value<MetadataLanguage>(), MetadataLanguage::francais);

    // The end of the run and its display are two steps: once the coordinator has stopped, one more
    // turn of the event loop lets the sheet move to its end view.
    attendre([&] { return !coordinateur->isRunning(); });
    QTest::qWait(0);
    EXPECT_FALSE(f->configuration()->isVisible());
    EXPECT_TRUE(f->fin()->isVisible());
    EXPECT_EQ(f->fin()->message()->texte(), u"Traduction terminée."_s);
    EXPECT_EQ(f->fin()->tuiles()->reussies()->valeur()->text(), u"3"_s);
    EXPECT_EQ(f->fin()->tuiles()->restantes()->valeur()->text(), u"0"_s);
    EXPECT_EQ(f->fin()->tuiles()->depense()->valeur()->text(), u"3 crédits"_s);
    EXPECT_FALSE(f->echecs()->isVisible());
    EXPECT_FALSE(f->boutonLancer()->isVisible());
    // This photo started with English text alone, so a French title shows that the result reached
    // the photo itself and not just the tiles.
    EXPECT_FALSE(photos[0]->titreFR().isEmpty());
    enregistrerInstantanes(*f, u"TraductionSheet-fin"_s);
}

// A start the coordinator refuses (another run in the process) shows its reason in red.
TEST_F(ATranslationSheet, showsARefusedStartInRed)
{
    const auto p = photo(u"a.jpg"_s, {{MetadataLanguage::anglais, {u"Harbour"_s, {}, {}}}});
    auto f = feuille({p});
    // The counter comes back by reference and is shared by the process, so writing to it is enough
    // to imitate another run. It stays at 1 until the refusal has been handled and returns to 0
    // before the expectations, so that later tests can start their own runs.
    TravauxEnCours::compteurDeTravaux() = 1; // another analysis or translation runs
    QObject::connect(f.get(), &TraductionSheet::onStart, f.get(),
        [this](const QList<std::shared_ptr<Photo>>& liste, MetadataLanguage langue) {
            coordinateur->start(liste, langue, conteneur, &pile);
        });
    f->lancer();
    QTest::qWait(0);
    TravauxEnCours::compteurDeTravaux() = 0;
    EXPECT_TRUE(f->fin()->isVisible());
    EXPECT_EQ(f->fin()->message()->texte(),
        u"Une analyse ou une traduction est déjà en cours. Attendez qu'elle finisse pour en lancer une autre."_s);
    EXPECT_EQ(teinteDe(f->fin()->message()->libelle()), Teinte::rouge);
    EXPECT_EQ(f->fin()->message()->symbole()->nom(), u"xmark.octagon.fill"_s);
}

// The failures an earlier run left show under the configuration; the explanation says whether a
// retry costs credits, which one charged photo is enough for.
TEST_F(ATranslationSheet, explainsWhetherARetryCostsCredits)
{
    const auto p = photo(u"a.jpg"_s, {{MetadataLanguage::anglais, {u"Harbour"_s, {}, {}}}});
    // Set before the sheet is built, so the sheet has to pick up failures that already exist when
    // it opens. The closing false marks a photo that was not charged.
    coordinateur->setFailures({{QUuid::createUuid(), p->identifier(), u"a.jpg"_s, u"Délai dépassé."_s, false}});
    auto f = feuille({p});
    EXPECT_TRUE(f->configuration()->isVisible());
    EXPECT_TRUE(f->echecs()->isVisible());
    EXPECT_EQ(f->echecs()->explication()->text(),
        u"Ces photos n'ont pas pu être traduites, et rien ne leur a été débité. Leurs champs restent modifiables à la main."_s);
    // This is a copy, so the addition reaches the coordinator through setFailures(). The sheet is
    // already open and has to follow; one charged failure out of two is enough to change the
    // explanation.
    auto echecs = coordinateur->failures();
    echecs.append({QUuid::createUuid(), p->identifier(), u"a.jpg"_s, u"Réponse illisible (débitée)."_s, true});
    coordinateur->setFailures(echecs);
    QTest::qWait(0);
    EXPECT_TRUE(f->echecs()->explication()->text().startsWith(
        u"Ces photos n'ont pas pu être traduites. Celles dont le motif dit « débitée » ont coûté un crédit"_s));
    // Both failures concern the same photo but have their own identifiers, and they make two rows.
    EXPECT_EQ(f->echecs()->liste()->model()->rowCount(), 2);
}
