// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QTemporaryDir>

#include "support/Ecoute.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

// Exercises the language sheets of a photo, from the setters to the bytes kept in the store.
// German, Spanish and Chinese share one JSON object in autresLangues, while English and French
// have properties of their own. The tests write whole sheets or single fields, then read them back
// through fiche, fiches or the raw bytes. Ecoute counts the changes to what its function reads,
// which shows when a write was skipped. PrintTo lets GoogleTest spell out a sheet when a
// comparison fails.
static void PrintTo(const FicheDeLangue& fiche, std::ostream* flux)
{
    *flux << "{titre: " << fiche.titre.toStdString() << ", legende: " << fiche.legende.toStdString() << ", motsCles: ["
          << fiche.motsCles.join(u'|').toStdString() << "]}";
}

namespace {

std::shared_ptr<Photo> unePhoto()
{
    return std::make_shared<Photo>(u"a.jpg"_s, u"/p/a.jpg"_s, u"jpg"_s);
}

// Title, caption and keywords are all filled, so a field lost on the way to the store makes the
// comparison fail.
const FicheDeLangue ficheAllemande{u"Hafen / Abend"_s, u"Boote im Hafen"_s, {u"Boot"_s, u"Meer"_s}};

} // namespace

TEST(PhotoSheets, keepAGermanSheetAcrossASaveAndASecondContainer)
{
    // Declared outside the block below, so the store file outlives the first container.
    QTemporaryDir dossier;
    const QString chemin = dossier.path() + u"/default.store"_s;
    {
        // The block releases this container and the photo before the same path is opened again, so
        // the sheet has to come back from the file.
        auto conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
        auto photo = unePhoto();
        photo->enregistrerFiche(ficheAllemande, MetadataLanguage::allemand);
        // A single-field write after a whole sheet has to add "zh" beside "de" without touching
        // the German text.
        photo->setTitreChinois(u"港口"_s);
        conteneur->mainContext().insert(photo);
        conteneur->mainContext().save();
    }
    auto relu = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
    const auto photos = relu->mainContext().fetch<Photo>();
    // ASSERT ends the test here, since photos[0] would be out of range on an empty list.
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos[0]->fiche(MetadataLanguage::allemand), ficheAllemande);
    EXPECT_EQ(photos[0]->titreChinois(), u"港口"_s);
    // The bytes are compact JSON with sorted keys, and empty fields are left out: "zh" holds just
    // its title.
    EXPECT_EQ(photos[0]->autresLangues(),
        QByteArray(R"({"de":{"legende":"Boote im Hafen","motsCles":["Boot","Meer"],"titre":"Hafen / Abend"},)"
                   R"("zh":{"titre":"港口"}})"));
    EXPECT_EQ(
        photos[0]->languesRemplies(), (QList<MetadataLanguage>{MetadataLanguage::allemand, MetadataLanguage::chinois}));
}

TEST(PhotoSheets, readEmptyDataAsEmptySheetsAndListOnlyTheFilledLanguages)
{
    auto photo = unePhoto();
    const auto toutes = photo->fiches();
    // A language without any text still has its entry, so the five sheets are there on a new
    // photo.
    ASSERT_EQ(toutes.size(), 5);
    for (const FicheDeLangue& fiche : toutes)
        EXPECT_TRUE(fiche.estVide());
    EXPECT_TRUE(photo->languesRemplies().isEmpty());

    photo->setTagsFR({QString()}); // one empty keyword is not an empty list
    photo->setTitre(u"Harbour"_s);
    EXPECT_EQ(
        photo->languesRemplies(), (QList<MetadataLanguage>{MetadataLanguage::anglais, MetadataLanguage::francais}));
    EXPECT_EQ(photo->fiche(MetadataLanguage::anglais), (FicheDeLangue{u"Harbour"_s, {}, {}}));
    // The empty keyword comes back as it was set, which is why French counts as filled above.
    EXPECT_EQ(photo->fiches().value(MetadataLanguage::francais), (FicheDeLangue{{}, {}, {QString()}}));
}

TEST(PhotoSheets, readUnreadableSharedDataAsEmptyAndReplaceItOnlyWhenASharedLanguageIsWritten)
{
    // The first value is valid JSON but an array instead of an object; the second is not JSON at
    // all.
    for (const QByteArray& illisible : {QByteArray("[]"), QByteArray("texte libre")}) {
        auto photo = unePhoto();
        photo->setAutresLangues(illisible);
        EXPECT_TRUE(photo->fiche(MetadataLanguage::espagnol).estVide());
        EXPECT_EQ(photo->fiches().size(), 5);

        // French lives outside the shared data, so this write leaves the unreadable bytes as they
        // were.
        photo->enregistrerFiche({u"Titre"_s, {}, {}}, MetadataLanguage::francais);
        EXPECT_EQ(photo->autresLangues(), illisible);
        EXPECT_EQ(photo->titreFR(), u"Titre"_s);

        // There is nothing to merge with, so the new object replaces the old bytes entirely.
        photo->setTitreAllemand(u"Titel"_s);
        EXPECT_EQ(photo->autresLangues(), QByteArray(R"({"de":{"titre":"Titel"}})"));
    }
}

TEST(PhotoSheets, keepForeignMembersAndDropEmptySharedLanguagesOnWrite)
{
    auto photo = unePhoto();
    // "note" and "otro" are not sheet fields and "x" is not a language, yet they have to survive a
    // write. The empty "zh" does not.
    photo->setAutresLangues(R"({"zh":{},"de":{"note":1},"x":[1,2],"es":{"titre":"Viejo","otro":true}})");
    photo->setLegendeEspagnol(u"Nueva"_s);
    EXPECT_EQ(photo->autresLangues(),
        QByteArray(R"({"de":{"note":1},"es":{"legende":"Nueva","otro":true,"titre":"Viejo"},"x":[1,2]})"));
    EXPECT_EQ(photo->fiche(MetadataLanguage::espagnol), (FicheDeLangue{u"Viejo"_s, u"Nueva"_s, {}}));

    // Clearing the sheet takes out its title and caption, but "es" stays because "otro" is still
    // in it.
    photo->enregistrerFiche({}, MetadataLanguage::espagnol);
    EXPECT_EQ(photo->autresLangues(), QByteArray(R"({"de":{"note":1},"es":{"otro":true},"x":[1,2]})"));
}

TEST(PhotoSheets, writeSharedDataOnlyWhenItsBytesChange)
{
    auto photo = unePhoto();
    // Reading autresLangues in the function is what ties the count to it; the cast just discards
    // the value.
    Ecoute ecoute([&] { (void)photo->autresLangues(); });

    // An empty sheet added to empty data gives empty bytes, not "{}", so there is no change to
    // report.
    photo->enregistrerFiche({}, MetadataLanguage::allemand);
    EXPECT_EQ(ecoute.changements, 0);
    EXPECT_TRUE(photo->autresLangues().isEmpty());

    photo->enregistrerFiche({u"标题"_s, u"说明"_s, {u"港口"_s}}, MetadataLanguage::chinois);
    EXPECT_EQ(ecoute.changements, 1);
    // The whole sheet, the title alone and the keywords alone each lead to the bytes already
    // stored, so the count stays at 1.
    photo->enregistrerFiche({u"标题"_s, u"说明"_s, {u"港口"_s}}, MetadataLanguage::chinois);
    photo->setTitreChinois(u"标题"_s);
    photo->setMotsClesChinois({u"港口"_s});
    EXPECT_EQ(ecoute.changements, 1);

    photo->setTitreChinois(u"新标题"_s);
    EXPECT_EQ(ecoute.changements, 2);
    EXPECT_EQ(photo->fiche(MetadataLanguage::chinois), (FicheDeLangue{u"新标题"_s, u"说明"_s, {u"港口"_s}}));

    // Removing the last language brings the data back to empty bytes, which is the third change.
    photo->enregistrerFiche({}, MetadataLanguage::chinois);
    EXPECT_EQ(ecoute.changements, 3);
    EXPECT_TRUE(photo->autresLangues().isEmpty());
}

TEST(PhotoSheets, rewriteDataWrittenWithOtherFormattingOnceInTheCompactForm)
{
    auto photo = unePhoto();
    // Same content as the compact form, with extra spaces, so the bytes differ while the fields
    // are equal.
    photo->setAutresLangues("{ \"de\" : { \"titre\" : \"Titel\" } }");
    Ecoute ecoute([&] { (void)photo->autresLangues(); });
    photo->setTitreAllemand(u"Titel"_s); // equal field: nothing is written at all
    EXPECT_EQ(ecoute.changements, 0);
    // A whole sheet is compared by its bytes, so the spacing alone causes one rewrite. The next
    // identical call finds the compact form and writes nothing.
    photo->enregistrerFiche({u"Titel"_s, {}, {}}, MetadataLanguage::allemand);
    EXPECT_EQ(ecoute.changements, 1);
    EXPECT_EQ(photo->autresLangues(), QByteArray(R"({"de":{"titre":"Titel"}})"));
    photo->enregistrerFiche({u"Titel"_s, {}, {}}, MetadataLanguage::allemand);
    EXPECT_EQ(ecoute.changements, 1);
}

TEST(PhotoSheets, writeTheThreeEnglishOrFrenchPropertiesEvenWhenEqual)
{
    auto photo = unePhoto();
    Ecoute ecoute([&] {
        (void)photo->titre();
        (void)photo->captionEN();
        (void)photo->tagsEN();
        (void)photo->autresLangues();
    });
    // Title, caption and keywords count one change each although they were already empty; the
    // shared data adds none.
    photo->enregistrerFiche({}, MetadataLanguage::anglais);
    EXPECT_EQ(ecoute.changements, 3);
    // The function above does not read the French properties, so these writes leave the count at
    // 3.
    photo->enregistrerFiche({u"T"_s, u"C"_s, {u"k"_s}}, MetadataLanguage::francais);
    EXPECT_EQ(ecoute.changements, 3);
    EXPECT_EQ(photo->fiche(MetadataLanguage::francais), (FicheDeLangue{u"T"_s, u"C"_s, {u"k"_s}}));
    EXPECT_TRUE(photo->autresLangues().isEmpty());
}

TEST(PhotoSheets, giveEachSharedFieldItsOwnAccessor)
{
    auto photo = unePhoto();
    // Each value names its field and language, so a setter that stored into the wrong place would
    // show up below.
    photo->setTitreAllemand(u"T-de"_s);
    photo->setLegendeAllemand(u"L-de"_s);
    photo->setMotsClesAllemand({u"k-de"_s});
    photo->setTitreEspagnol(u"T-es"_s);
    photo->setLegendeEspagnol(u"L-es"_s);
    photo->setMotsClesEspagnol({u"k-es"_s});
    photo->setTitreChinois(u"T-zh"_s);
    photo->setLegendeChinois(u"L-zh"_s);
    photo->setMotsClesChinois({u"k-zh"_s});
    const auto toutes = photo->fiches();
    EXPECT_EQ(toutes.value(MetadataLanguage::allemand), (FicheDeLangue{u"T-de"_s, u"L-de"_s, {u"k-de"_s}}));
    EXPECT_EQ(toutes.value(MetadataLanguage::espagnol), (FicheDeLangue{u"T-es"_s, u"L-es"_s, {u"k-es"_s}}));
    EXPECT_EQ(toutes.value(MetadataLanguage::chinois), (FicheDeLangue{u"T-zh"_s, u"L-zh"_s, {u"k-zh"_s}}));
    EXPECT_EQ(photo->titreAllemand(), u"T-de"_s);
    EXPECT_EQ(photo->legendeEspagnol(), u"L-es"_s);
    EXPECT_EQ(photo->motsClesChinois(), QStringList{u"k-zh"_s});
    EXPECT_TRUE(photo->fiche(MetadataLanguage::anglais).estVide());
}
