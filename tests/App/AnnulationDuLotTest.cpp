// SPDX-License-Identifier: GPL-3.0-or-later
// The undo of a batch edit in the main window as the program makes it: every photo selected with
// Ctrl+A, a keyword added in the batch inspector by Return, then Ctrl+Z. The batch page applies its
// batches and makes its summaries a slice at a time, as for a selection of thousands of photos.
#include "FenetreDuProgramme.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/FileDesLots.h"
#include "Models/Records/Photo.h"
#include "Views/Inspector/ChampsDuLot.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/Inspector/MultiPhotoInspector.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"
#include "Views/Kit/Tags/PastilleDeMotCle.h"
#include "Views/Kit/Tags/TagEditor.h"
#include "Views/MainWindow/FenetrePrincipale.h"
#include "platform/Store/ModelContext.h"

#include <QLineEdit>
#include <QTest>
#include <QUndoStack>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct UnLotAnnule : FenetreDuProgramme {
    static constexpr int nombre = 6;

    // Six photos of Lyon with the keyword "harbour", all selected by Ctrl+A; the batch page shows
    // their summary. With `horsDuLot`, a seventh photo is left out of the selection (click, then
    // Ctrl+click on each of the six).
    void toutSelectionner(bool horsDuLot = false)
    {
        demarrer();
        for (int i = 0; i < nombre; ++i)
            photos << ajouterPhoto(u"P%1.jpg"_s.arg(i));
        for (const auto& photo : std::as_const(photos)) {
            photo->setCity(u"Lyon"_s);
            photo->setTagsEN({u"harbour"_s});
        }
        contexte().save();
        if (horsDuLot) {
            autre = ajouterPhoto(u"Q.jpg"_s);
            QList<QUuid> ids;
            for (const auto& photo : std::as_const(photos))
                ids << photo->identifier();
            selectionner(ids);
        } else {
            selectionner({photos.front()->identifier()});
            touche(QKeySequence::SelectAll);
        }
        ASSERT_TRUE(attendre([&] {
            page = qobject_cast<MultiPhotoInspector*>(contenu().inspecteur().lot());
            return page != nullptr && page->isVisible() && page->photos().size() == nombre;
        })) << "the batch page does not show";
        page->setCalculImmediatAuPlus(1);
        page->setAppliqueeAuPlus(1);
        ASSERT_TRUE(attendre([&] { return auRepos() && pastilles() == QStringList{u"harbour"_s}; }));
    }

    TagEditor* motsCles() const { return page->champs()->motsCles(MetadataLanguage::anglais); }
    // The words of the English keyword chips the page shows.
    QStringList pastilles() const
    {
        QStringList mots;
        if (TagEditor* liste = motsCles())
            for (const PastilleDeMotCle* pastille : liste->pastilles())
                if (pastille->isVisible())
                    mots << pastille->mot();
        return mots;
    }
    QLineEdit* ville() const { return qobject_cast<QLineEdit*>(page->champs()->champ(u"Ville"_s)->editeur()); }
    void ajouterLeMotCle(const QString& mot)
    {
        cliquer(motsCles()->champ());
        taper(mot);
        touche(Qt::Key_Return);
    }
    // No batch work left, the summary shown and everything saved.
    bool auRepos() const { return FileDesLots::estVide() && !page->enAttenteDuResume() && !contexte().hasChanges(); }
    // Ctrl+Z, the focus still in the keyword field where the word was added.
    void annuler()
    {
        const int avant = contenu().annulations().index();
        touche(QKeySequence::Undo);
        ASSERT_EQ(contenu().annulations().index(), avant - 1) << "Ctrl+Z undoes the batch's step";
        ASSERT_TRUE(attendre([&] { return auRepos(); }));
        tourner();
    }

    QList<std::shared_ptr<Photo>> photos;
    std::shared_ptr<Photo> autre;
    MultiPhotoInspector* page = nullptr;
};

// Once the keyword's batch is saved, Ctrl+Z gives the page back the summary of the photos as they
// were before it: the chips and the fields of before, with no summary made again.
TEST_F(UnLotAnnule, showsTheValuesOfBeforeFromTheSummaryOfBefore)
{
    toutSelectionner();
    ajouterLeMotCle(u"phare"_s);
    ASSERT_TRUE(attendre([&] { return auRepos() && pastilles() == QStringList({u"harbour"_s, u"phare"_s}); }));
    const qint64 calculs = page->calculs();

    annuler();
    EXPECT_EQ(pastilles(), QStringList{u"harbour"_s});
    EXPECT_EQ(ville()->text(), u"Lyon"_s);
    EXPECT_EQ(page->reprises(), 1);
    EXPECT_EQ(page->calculs(), calculs) << "no summary made again";
    for (const auto& photo : std::as_const(photos))
        EXPECT_EQ(enBase(photo->identifier())->tagsEN(), QStringList{u"harbour"_s});
}

// Return, then Ctrl+Z in the same turn of the loop, before the batch is applied: its summary is
// never read, and the page ends on the photos' keywords of before, whether it takes back the
// summary of before or, a photo outside the batch changed since that summary was read (the
// parameter), makes it again.
struct UnLotAnnuleAussitot : UnLotAnnule, ::testing::WithParamInterface<bool> {};

TEST_P(UnLotAnnuleAussitot, dropsTheKeywordUndoneBeforeTheBatchWasApplied)
{
    const bool autreChangee = GetParam();
    toutSelectionner(true);
    if (autreChangee) {
        autre->setCity(u"Brest"_s);
        contexte().save();
        tourner();
    }
    QWidget* champ = motsCles()->champ();
    cliquer(champ);
    taper(u"phare"_s);
    QTest::keyClick(champ, Qt::Key_Return);
    QTest::keyClick(champ, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(contenu().annulations().index(), 0) << "Ctrl+Z undoes the batch's step";
    ASSERT_FALSE(FileDesLots::estVide());
    ASSERT_TRUE(attendre([&] { return auRepos(); }));
    tourner();
    EXPECT_EQ(pastilles(), QStringList{u"harbour"_s});
    EXPECT_EQ(page->reprises(), autreChangee ? 0 : 1);
    for (const auto& photo : std::as_const(photos))
        EXPECT_EQ(enBase(photo->identifier())->tagsEN(), QStringList{u"harbour"_s});
}

INSTANTIATE_TEST_SUITE_P(, UnLotAnnuleAussitot, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "anotherPhotoChanged" : "nothingElse"; });

// A change of the photos between the batch and its undo that the undo does not take back: the
// summary of before no longer holds, the page shows the photos as they are.
TEST_F(UnLotAnnule, showsWhatChangedBetweenTheBatchAndItsUndo)
{
    struct Cas {
        const char* nom;
        // What changes photo 1 in between.
        std::function<void(const std::shared_ptr<Photo>&)> changer;
        QString ville;
        qsizetype introuvables;
    };
    const Cas cas[] = {
        {"a background write the undo keeps",
            [](const std::shared_ptr<Photo>& photo) {
                Annulations::suivre({photo}, [&] { photo->setCity(u"Brest"_s); });
            },
            QString(), 0},
        {"its file found missing", [](const std::shared_ptr<Photo>& photo) { photo->setFileIsMissing(true); },
            u"Lyon"_s, 1},
    };
    toutSelectionner();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ajouterLeMotCle(u"phare"_s);
        ASSERT_TRUE(attendre([&] { return auRepos() && pastilles() == QStringList({u"harbour"_s, u"phare"_s}); }));
        c.changer(photos[1]);
        contexte().save();
        tourner();
        const qint64 calculs = page->calculs();

        annuler();
        EXPECT_EQ(pastilles(), QStringList{u"harbour"_s});
        EXPECT_EQ(ville()->text(), c.ville);
        EXPECT_EQ(page->introuvables().size(), c.introuvables);
        EXPECT_EQ(page->reprises(), 0);
        EXPECT_GT(page->calculs(), calculs);
        photos[1]->setCity(u"Lyon"_s);
        photos[1]->setFileIsMissing(false);
        contexte().save();
        ASSERT_TRUE(attendre([&] { return auRepos() && ville()->text() == u"Lyon"_s; }));
    }
}

} // namespace
