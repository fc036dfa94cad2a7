// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Ouverture/MigrationsDeLangue.h"
#include "Library/Annulations/Annulations.h"
#include "Library/Annulations/Restauration.h"
#include "Library/Ouverture/ReconnaissancesPrealables.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "support/MagasinDeTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the three passes that move text out of the English fields into the fields of its own
// language, against a store file in a temporary folder. The fixture fills the library by index, so
// the language and the extras of each photo can be worked out again after a pass, and it records
// every save notification. The 1.6.7 and 1.8.3 passes finish within their call, while the 1.7 pass
// reports through a callback and needs the event loop to turn. The tests then compare the flags in
// the defaults, the size of each save and the content of the store, also after failed saves, edits
// made meanwhile and an undo.
const QStringList legendesAllemandes{
    u"Die Kinder spielen am Strand mit dem Hund"_s,
    u"Ein alter Fischer flickt seine Netze am Hafen"_s,
    u"Die Sonne geht über dem See unter"_s,
};
const QStringList legendesEspagnoles{
    u"Los niños juegan en la playa con el perro"_s,
    u"Un pescador repara sus redes en el muelle"_s,
    u"El sol se pone sobre el puerto viejo"_s,
};
const QStringList legendesChinoises{
    u"一位渔民在码头上修补渔网，海鸥在他头顶盘旋。"_s,
    u"大雨落在市中心空荡荡的街道上。"_s,
};
const QString titreFrancais = u"Coucher de soleil sur le vieux port"_s;
const QStringList motsClesAnglais{u"harbour"_s, u"sunset"_s, u"lighthouse"_s, u"fishing boat"_s};
const QStringList motsClesChinois{u"海滩"_s, u"日落"_s};

// A library on disk whose photos all carry a German, Spanish or Chinese caption in the English
// field; every fourth one also has a French title in the English title, a keyword list kept twice
// in English and French, or Chinese keywords read from its file among the English ones.
class AnOldLibrary : public ::testing::Test {
protected:
    // Declared first because the defaults and the store path are built from it, and so destroyed
    // after the container that has its file in this folder.
    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
    QString chemin = dossier.filePath(u"Pictavo.store"_s);
    std::shared_ptr<ModelContainer> conteneur;
    QList<NotificationDeSauvegarde> sauvegardes;

    void SetUp() override
    {
        // The passes keep their done flags in the standard defaults, so these are pointed at the
        // fixture's own file; otherwise one test's flags would stop the passes of the next.
        // TearDown takes the pointer back before the object is destroyed.
        UserDefaults::setStandard(&defaults);
        ouvrir();
    }
    void TearDown() override { UserDefaults::setStandard(nullptr); }

    // Also called in the middle of a test after the container is reset: the connection belongs to
    // one container, so each new one must be connected again for its saves to be recorded.
    void ouvrir()
    {
        conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
        QObject::connect(&conteneur->sauvegardes(), &SauvegardesDuConteneur::contexteEnregistre, &garde,
            [this](const NotificationDeSauvegarde& n) { sauvegardes.push_back(n); });
    }
    ModelContext& contexte() { return conteneur->mainContext(); }

    static QString legendeDe(int i)
    {
        // The remainder picks the language and the quotient the caption in it: photo 7 gives 7 % 3
        // = 1, Spanish, and 7 / 3 = 2, the third Spanish caption.
        switch (i % 3) {
        case 0: return legendesAllemandes.at((i / 3) % legendesAllemandes.size());
        case 1: return legendesEspagnoles.at((i / 3) % legendesEspagnoles.size());
        default: return legendesChinoises.at((i / 3) % legendesChinoises.size());
        }
    }

    void remplir(int nombre)
    {
        for (int i = 0; i < nombre; ++i) {
            auto photo = std::make_shared<Photo>(u"p%1.jpg"_s.arg(i), u"/photos/p%1.jpg"_s.arg(i), u"jpg"_s);
            photo->setCaptionEN(legendeDe(i));
            // Independent of the language cycle of three, so every pairing of language and extra
            // comes back each 12 photos. Photos with remainder 3 have nothing but their caption.
            switch (i % 4) {
            case 0: photo->setTitre(titreFrancais); break;
            case 1:
                photo->setTagsEN(motsClesAnglais);
                photo->setTagsFR(motsClesAnglais);
                break;
            case 2:
                photo->setTagsEN(QStringList{u"sea"_s} + motsClesChinois);
                // The same words as imported tags mark them as read from the file, which sets them
                // apart from "sea".
                photo->setImportedTags(motsClesChinois);
                break;
            default: break;
            }
            contexte().insert(photo);
        }
        contexte().save();
        // The save that filled the library is forgotten, so that the tests count only what the
        // passes save.
        sauvegardes.clear();
    }

    std::optional<int> passe17(int taille)
    {
        // Kept apart from the result because an empty result is a valid outcome: it cannot tell a
        // pass that ended without a count from one still running.
        bool termine = false;
        std::optional<int> resultat;
        rangerLesLanguesDesImports17(contexte(), taille, [&](std::optional<int> r) {
            resultat = r;
            termine = true;
        });
        // A guard against a pass that never ends, not a measure of its speed.
        const QDeadlineTimer limite(120'000);
        // The pass needs this thread's event loop to go on, so the wait turns the loop instead of
        // blocking.
        while (!termine && !limite.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        EXPECT_TRUE(termine);
        return resultat;
    }

    // A flag never written counts as not set, which is the state before the first launch.
    bool drapeau(const QString& cle) const { return defaults.boolean(cle).value_or(false); }

    // One entry per save, in order, with the number of photos it modified: this shows how a pass
    // cuts its work into chunks.
    QList<qsizetype> photosParSauvegarde() const
    {
        QList<qsizetype> tailles;
        for (const NotificationDeSauvegarde& n : sauvegardes)
            tailles.push_back(n.modifies.size());
        return tailles;
    }

    // Context object of the connection made when the store opens. Declared last, it is destroyed
    // first, which cuts the connection before the list the slot fills goes away.
    QObject garde;
};

TEST_F(AnOldLibrary, runsTheThreePassesOnceAndChangesNothingOnTheSecondOpening)
{
    // A multiple of 12, so each pairing of caption language and extra occurs exactly 100 times,
    // and each kind of extra 300 times.
    remplir(1200);
    rangerLesLanguesDesImports167(contexte());
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau167));
    rangerLesDoublonsDeLangue183(contexte());
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau183));
    // One save per pass: first the 300 photos with a French title, then the 300 whose English
    // keywords were repeated in French. The German, Spanish and Chinese captions wait for the next
    // pass.
    ASSERT_EQ(photosParSauvegarde(), (QList<qsizetype>{300, 300}));
    sauvegardes.clear();

    // Every photo still has a caption to move, so the count is the whole library.
    EXPECT_EQ(passe17(500), 1200);
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau17));
    // A save after candidates 500, 1000 and 1200; the last save finds nothing left to write.
    EXPECT_EQ(photosParSauvegarde(), (QList<qsizetype>{500, 500, 200}));

    // What the store holds once opened again.
    sauvegardes.clear();
    // The old container goes first, so the photos checked below are read from the file and not
    // from objects the passes changed in memory.
    conteneur.reset();
    ouvrir();
    const QList<std::shared_ptr<Photo>> photos = contexte().fetch<Photo>({TriDeRecherche{u"fileName"_s, true}});
    ASSERT_EQ(photos.size(), 1200);
    for (const auto& photo : photos) {
        // The position in the sorted result is not the index, as names sort as text; the index is
        // read from the name instead: "p12.jpg" gives 12.
        const int i = photo->fileName().mid(1).section(u'.', 0, 0).toInt();
        SCOPED_TRACE(i);
        EXPECT_TRUE(photo->captionEN().isEmpty());
        switch (i % 3) {
        case 0: EXPECT_EQ(photo->legendeAllemand(), legendeDe(i)); break;
        case 1: EXPECT_EQ(photo->legendeEspagnol(), legendeDe(i)); break;
        default: EXPECT_EQ(photo->legendeChinois(), legendeDe(i)); break;
        }
        switch (i % 4) {
        case 0:
            EXPECT_TRUE(photo->titre().isEmpty());
            EXPECT_EQ(photo->titreFR(), titreFrancais);
            break;
        case 1:
            // Of the two equal lists the English one is kept, since the words are English, and the
            // French one is emptied.
            EXPECT_EQ(photo->tagsEN(), motsClesAnglais);
            EXPECT_TRUE(photo->tagsFR().isEmpty());
            break;
        case 2:
            EXPECT_EQ(photo->tagsEN(), QStringList{u"sea"_s});
            EXPECT_EQ(photo->motsClesChinois(), motsClesChinois);
            break;
        default: EXPECT_TRUE(photo->tagsFR().isEmpty()); break;
        }
    }

    rangerLesLanguesDesImports167(contexte());
    rangerLesDoublonsDeLangue183(contexte());
    // No count at all, unlike the 0 of an empty library: with its flag set, the pass does not run.
    EXPECT_EQ(passe17(500), std::nullopt);
    EXPECT_TRUE(sauvegardes.isEmpty());
    EXPECT_FALSE(contexte().hasChanges());
}

TEST_F(AnOldLibrary, runsAPassWhoseSaveFailedAgainAtTheNextLaunch)
{
    remplir(24);
    {
        MagasinDeTest magasin(chemin);
        // Aborts every update of a photo row, so a pass can still read and sort but none of its
        // saves goes through.
        magasin.executer("CREATE TRIGGER refus BEFORE UPDATE ON ZPHOTO BEGIN SELECT RAISE(ABORT, 'refus'); END");
    }
    rangerLesLanguesDesImports167(contexte());
    rangerLesDoublonsDeLangue183(contexte());
    EXPECT_EQ(passe17(10), std::nullopt);
    // A flag is set only once the pass has saved. Set any earlier, it would leave the texts
    // unsorted for good, because the next launch would skip the pass.
    EXPECT_FALSE(drapeau(MigrationsDeLangue::drapeau167));
    EXPECT_FALSE(drapeau(MigrationsDeLangue::drapeau183));
    EXPECT_FALSE(drapeau(MigrationsDeLangue::drapeau17));
    EXPECT_TRUE(sauvegardes.isEmpty());

    // The next start, on a writable store.
    {
        MagasinDeTest magasin(chemin);
        magasin.executer("DROP TRIGGER refus");
    }
    // A new container starts from what the file holds, without the unsaved changes of the failed
    // passes. That is why the pass below counts all 24 photos again.
    conteneur.reset();
    ouvrir();
    rangerLesLanguesDesImports167(contexte());
    rangerLesDoublonsDeLangue183(contexte());
    EXPECT_EQ(passe17(10), 24);
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau167));
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau183));
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau17));
    // Asks the file itself, so the answer does not depend on the context's objects.
    MagasinDeTest magasin(chemin);
    EXPECT_EQ(magasin.valeur("SELECT COUNT(*) FROM ZPHOTO WHERE ZCAPTIONEN <> ''"), u"0"_s);
}

TEST_F(AnOldLibrary, stopsThePassAtAChunkThatDoesNotSaveWithoutLosingTheEarlierOnes)
{
    remplir(1200);
    const QString poison = u"Die Katze schläft auf dem warmen Sofa im Wohnzimmer"_s;
    const auto photos = contexte().fetch<Photo>();
    // Position 700 falls in the second chunk of 500, so the first can be saved before the trigger
    // below refuses this row. The trigger looks at the old caption, which is why the text must be
    // in the store beforehand.
    photos.at(700)->setCaptionEN(poison);
    contexte().save();
    sauvegardes.clear();
    {
        MagasinDeTest magasin(chemin);
        magasin.executer(
            "CREATE TRIGGER refus BEFORE UPDATE ON ZPHOTO WHEN OLD.ZCAPTIONEN = "
            "'Die Katze schläft auf dem warmen Sofa im Wohnzimmer' BEGIN SELECT RAISE(ABORT, 'refus'); END");
    }
    EXPECT_EQ(passe17(500), std::nullopt);
    EXPECT_FALSE(drapeau(MigrationsDeLangue::drapeau17));
    // Only the first chunk was saved, and the pass did not go on to the last 200 photos after the
    // refusal.
    EXPECT_EQ(photosParSauvegarde(), QList<qsizetype>{500});
    {
        MagasinDeTest magasin(chemin);
        EXPECT_EQ(magasin.valeur("SELECT COUNT(*) FROM ZPHOTO WHERE ZCAPTIONEN = ''"), u"500"_s);
        magasin.executer("DROP TRIGGER refus");
    }

    // Run again: the chunk that failed is still pending in the context, the last one is sorted.
    EXPECT_EQ(passe17(500), 200);
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau17));
    MagasinDeTest magasin(chemin);
    // Zero also covers the 500 photos of the refused chunk: they are not in the count of 200, but
    // the new run's saves wrote them.
    EXPECT_EQ(magasin.valeur("SELECT COUNT(*) FROM ZPHOTO WHERE ZCAPTIONEN <> ''"), u"0"_s);
}

// The doubles found beforehand on a worker are the only photos the 1.8.3 pass reads, and each is
// looked at again: one that is no double any more once the pass runs is left as it is.
TEST_F(AnOldLibrary, sortsTheDoublesFoundOnAWorkerAndLeavesOneEditedSince)
{
    remplir(12);
    // Only the third pass is asked for, the one whose result is read just below.
    const ReconnaissancesPrealables prealables
        = ReconnaissancesPrealables::preparer(*conteneur, ReconnaissancesPrealables::Passes{false, false, true});
    ASSERT_TRUE(prealables.doublonsDeLangue().has_value());
    const auto photos = contexte().fetch<Photo>();
    QSet<QUuid> attendus;
    for (const auto& photo : photos)
        if (photo->tagsEN() == motsClesAnglais && photo->tagsFR() == motsClesAnglais)
            attendus.insert(photo->identifier());
    // Photos 1, 5 and 9 have the remainder 1 that gives a doubled list. Stopping here keeps the
    // search for one to edit from running on an empty set.
    ASSERT_EQ(attendus.size(), 3);
    EXPECT_EQ(*prealables.doublonsDeLangue(), attendus);

    // One double edited by the user after the read.
    const auto editee = *std::find_if(
        photos.cbegin(), photos.cend(), [&](const auto& photo) { return attendus.contains(photo->identifier()); });
    // Its identifier is still among the ones found beforehand, so only a second look at the photo
    // can spare it.
    editee->setTagsFR(QStringList{u"phare"_s});
    contexte().save();

    rangerLesDoublonsDeLangue183(contexte(), &prealables);
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau183));
    for (const auto& photo : photos) {
        if (photo == editee) {
            EXPECT_EQ(photo->tagsEN(), motsClesAnglais);
            EXPECT_EQ(photo->tagsFR(), QStringList{u"phare"_s});
        } else if (attendus.contains(photo->identifier())) {
            EXPECT_NE(photo->tagsEN(), photo->tagsFR()) << photo->fileName().toStdString();
        }
    }
}

TEST_F(AnOldLibrary, marksAnEmptyLibraryAsDone)
{
    rangerLesLanguesDesImports167(contexte());
    rangerLesDoublonsDeLangue183(contexte());
    // Zero and not an empty result: the pass did run and found no candidates, so it is finished
    // and sets its flag.
    EXPECT_EQ(passe17(500), 0);
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau167));
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau183));
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau17));
}

TEST_F(AnOldLibrary, keepsAnEditMadeDuringThePass)
{
    remplir(6);
    // Sorted by name, so position 0 is p0, with a German caption, and position 1 is p1, with a
    // Spanish one.
    const auto photos = contexte().fetch<Photo>({TriDeRecherche{u"fileName"_s, true}});
    bool termine = false;
    std::optional<int> resultat;
    rangerLesLanguesDesImports17(contexte(), 500, [&](std::optional<int> r) {
        resultat = r;
        termine = true;
    });
    // A second call while the first runs returns at once without a count.
    std::optional<int> second = 0;
    // Starts from 0 so that the empty value proves the callback was called, and before any turn of
    // the event loop.
    rangerLesLanguesDesImports17(contexte(), 500, [&](std::optional<int> r) { second = r; });
    EXPECT_EQ(second, std::nullopt);
    // The user edits a caption before the sorted records come back.
    photos.at(0)->setCaptionEN(u"Kinder am Strand, von mir"_s);
    const QDeadlineTimer limite(120'000);
    while (!termine && !limite.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    ASSERT_TRUE(termine);
    // Five of six: the edited photo is left out of the count, and its new caption stays in the
    // English field although it is German too.
    EXPECT_EQ(resultat, 5);
    EXPECT_EQ(photos.at(0)->captionEN(), u"Kinder am Strand, von mir"_s);
    EXPECT_TRUE(photos.at(0)->legendeAllemand().isEmpty());
    EXPECT_TRUE(photos.at(1)->captionEN().isEmpty());
}

TEST_F(AnOldLibrary, keepsTheMovedTextWhenAnEarlierEditIsUndone)
{
    remplir(0);
    auto photo = std::make_shared<Photo>(u"a.jpg"_s, u"/a.jpg"_s, u"jpg"_s);
    photo->setCaptionEN(u"Avant"_s);
    contexte().insert(photo);
    contexte().save();

    // The user types a German caption into the English field: one undo step.
    QUndoStack pile;
    const QUuid id = photo->identifier();
    photo->setCaptionEN(legendesAllemandes.first());
    Enregistrement::save(contexte());
    // A pointer, because the closures capture by copy and must act on the fixture's own context
    // when the step is undone or redone.
    ModelContext* c = &contexte();
    Annulations::inscrire(
        u"Modification de la légende"_s, &pile,
        [=] {
            restaurerTexte({{id, u"Avant"_s}}, *c, &Photo::setCaptionEN);
        },
        [=] {
            restaurerTexte({{id, legendesAllemandes.first()}}, *c, &Photo::setCaptionEN);
        });

    EXPECT_EQ(passe17(500), 1);
    EXPECT_EQ(photo->legendeAllemand(), legendesAllemandes.first());
    pile.undo();
    // The undo does not bring "Avant" back into the field the pass has emptied, and the German
    // text stays where it was moved.
    EXPECT_TRUE(photo->captionEN().isEmpty());
    EXPECT_EQ(photo->legendeAllemand(), legendesAllemandes.first());
}

TEST_F(AnOldLibrary, startsTheThreePassesOnTheNextTurnAtLaunch)
{
    remplir(12);
    MigrationsDeLangue::planifier(conteneur);
    // Still unset right after the call: the passes wait for the event loop, so launch is not held
    // up by them.
    EXPECT_FALSE(drapeau(MigrationsDeLangue::drapeau167));
    const QDeadlineTimer limite(120'000);
    // Waits on the flag of the 1.7 pass, which comes last; the other two must be set by then.
    while (!drapeau(MigrationsDeLangue::drapeau17) && !limite.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau167));
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau183));
    EXPECT_TRUE(drapeau(MigrationsDeLangue::drapeau17));
    for (const auto& photo : contexte().fetch<Photo>())
        EXPECT_TRUE(photo->captionEN().isEmpty());
}

TEST_F(AnOldLibrary, movesOnlyIntoAnEmptyFrenchFieldInThe167Pass)
{
    remplir(0);
    auto libre = std::make_shared<Photo>(u"a.jpg"_s, u"/a.jpg"_s, u"jpg"_s);
    libre->setCaptionEN(u"Coucher de soleil sur le port de Marseille"_s);
    // The tags read from the file tell which English keywords are French. "bateaux de pêche" is
    // not among the English keywords, so it is not moved.
    libre->setImportedTags({u"Coucher de soleil"_s, u"vieux port"_s, u"bateaux de pêche"_s});
    libre->setTagsEN({u"coucher de soleil"_s, u"harbour"_s, u"Vieux Port"_s});
    libre->setTagsFR({u"mer"_s});
    auto occupee = std::make_shared<Photo>(u"b.jpg"_s, u"/b.jpg"_s, u"jpg"_s);
    occupee->setCaptionEN(u"Coucher de soleil sur le port de Marseille"_s);
    // The French caption is taken, so the English one must stay where it is: moving it would
    // overwrite the user's text.
    occupee->setCaptionFR(u"Le port au soir"_s);
    contexte().insert(libre);
    contexte().insert(occupee);
    contexte().save();

    rangerLesLanguesDesImports167(contexte());
    EXPECT_TRUE(libre->captionEN().isEmpty());
    EXPECT_EQ(libre->captionFR(), u"Coucher de soleil sur le port de Marseille"_s);
    EXPECT_EQ(libre->tagsEN(), QStringList{u"harbour"_s});
    // Matched without regard to case, the moved words take the spelling of the imported tags and
    // go before "mer", which was there already.
    EXPECT_EQ(libre->tagsFR(), (QStringList{u"Coucher de soleil"_s, u"vieux port"_s, u"mer"_s}));
    EXPECT_EQ(occupee->captionEN(), u"Coucher de soleil sur le port de Marseille"_s);
    EXPECT_EQ(occupee->captionFR(), u"Le port au soir"_s);
}

} // namespace
