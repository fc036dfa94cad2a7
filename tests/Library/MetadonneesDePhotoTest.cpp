// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/MetadonneesDePhoto.h"
#include "Models/Records/Photo.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "support/ValeursInhabituelles.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The names of the 49 properties the snapshot covers.
QSet<QString> proprietesCouvertes()
{
    // A set, so a name listed by two tables, or twice by one, counts once and the total falls
    // short of 49.
    QSet<QString> noms;
    const auto& proprietes = Photo::entite().proprietes;
    for (const auto cle : MetadonneesDePhoto::champsTexte())
        noms.insert(proprietes[int(cle)].nom);
    for (const auto cle : MetadonneesDePhoto::champsListe())
        noms.insert(proprietes[int(cle)].nom);
    for (const auto cle : MetadonneesDePhoto::champsBooleen())
        noms.insert(proprietes[int(cle)].nom);
    // These five are named by hand because they are in none of the three tables, yet the snapshot
    // clears and restores them too.
    for (const char* nom : {"peopleCountRaw", "autresLangues", "statusRaw", "lastAnalyzedAt", "analysisError"})
        noms.insert(QLatin1String(nom));
    return noms;
}

// Whether running `ecrire` writes the property (every record write is announced, equal or not).
bool ecrit(const Photo& photo, Photo::Cle cle, const std::function<void()>& ecrire)
{
    // The tracker outlives this call when nothing is written: it must not hold this frame.
    auto annonce = std::make_shared<bool>(false);
    // Reading the property inside the first closure is what ties the tracker to it; the second
    // closure runs when that property is written. A write to another property leaves the flag
    // false.
    suivreLesChangements([&] { (void)photo.valeur(int(cle)); }, [annonce] { *annonce = true; });
    ecrire();
    return *annonce;
}

struct APhotoFullOfMetadata : ::testing::Test {
    std::shared_ptr<Photo> photo
        = std::make_shared<Photo>(QStringLiteral("a.jpg"), QStringLiteral("/p/a.jpg"), QStringLiteral("jpg"));
    // Indexed like the entity's property table, so a Photo::Cle cast to int finds its value here.
    QList<QVariant> avant;

    void SetUp() override
    {
        const auto& proprietes = Photo::entite().proprietes;
        for (int i = 0; i < proprietes.size(); ++i) {
            photo->setValeur(i, valeurInhabituelle(proprietes[i], i));
            // Read back from the photo instead of kept from the generator, so later comparisons
            // are with the value as the photo returns it.
            avant.push_back(photo->valeur(i));
        }
    }
};

} // namespace

TEST(MetadonneesDePhotoTables, coverFortyNinePropertiesWithoutRepeatingOne)
{
    EXPECT_EQ(proprietesCouvertes().size(), 49);
    // With the 49 covered ones this makes 82 properties in all. A property added to Photo breaks
    // this count until someone decides whether the snapshot covers it.
    EXPECT_EQ(Photo::entite().proprietes.size() - proprietesCouvertes().size(), 33);
}

TEST_F(APhotoFullOfMetadata, clearsExactlyTheFortyNinePropertiesAndRestoresEveryOne)
{
    const QSet<QString> couvertes = proprietesCouvertes();
    const auto& proprietes = Photo::entite().proprietes;
    // Taken before the clearing, since it is the only source the restoring below has for the old
    // values.
    const MetadonneesDePhoto instantane(*photo);
    EXPECT_EQ(instantane.identifiant, photo->identifier());

    MetadonneesDePhoto::effacer(*photo);
    for (int i = 0; i < proprietes.size(); ++i) {
        const QString& nom = proprietes[i].nom;
        // Both directions matter: a covered property must lose its unusual value, and one outside
        // the snapshot must keep it.
        if (couvertes.contains(nom))
            EXPECT_NE(photo->valeur(i), avant[i]) << nom.toStdString() << " was not cleared";
        else
            EXPECT_EQ(photo->valeur(i), avant[i]) << nom.toStdString() << " was touched";
    }
    // Clearing does not mean empty everywhere: these two go back to a named starting value.
    EXPECT_EQ(photo->statusRaw(), QStringLiteral("aTraiter"));
    EXPECT_EQ(photo->peopleCountRaw(), QStringLiteral("aucune"));
    EXPECT_TRUE(photo->autresLangues().isEmpty());
    EXPECT_FALSE(photo->lastAnalyzedAt().has_value());
    EXPECT_FALSE(photo->analysisError().has_value());
    EXPECT_FALSE(photo->geocodeAttempted());
    EXPECT_FALSE(photo->visageIdentifiable());
    EXPECT_FALSE(photo->plaqueIdentifiable());
    EXPECT_TRUE(photo->personnes().isEmpty());

    instantane.restaurer(*photo);
    for (int i = 0; i < proprietes.size(); ++i)
        EXPECT_EQ(photo->valeur(i), avant[i]) << proprietes[i].nom.toStdString();
}

TEST_F(APhotoFullOfMetadata, writesTheOtherLanguagesOnlyWhenTheirBytesChange)
{
    // Clearing twice: the second time the bytes are already empty.
    MetadonneesDePhoto::effacer(*photo);
    EXPECT_FALSE(ecrit(*photo, Photo::Cle::autresLangues, [&] { MetadonneesDePhoto::effacer(*photo); }));

    // Restoring over equal bytes leaves them unwritten; the other captured values are written.
    photo->setAutresLangues(avant[int(Photo::Cle::autresLangues)].toByteArray());
    // Taken while all covered fields but the other languages are cleared, so restoring writes
    // values equal to those already there. The title and the status are still announced, as a
    // record write is announced even when equal; only the other languages are compared first.
    const MetadonneesDePhoto instantane(*photo);
    EXPECT_FALSE(ecrit(*photo, Photo::Cle::autresLangues, [&] { instantane.restaurer(*photo); }));
    EXPECT_TRUE(ecrit(*photo, Photo::Cle::titre, [&] { instantane.restaurer(*photo); }));
    EXPECT_TRUE(ecrit(*photo, Photo::Cle::statusRaw, [&] { instantane.restaurer(*photo); }));
}

TEST_F(APhotoFullOfMetadata, restoresAsFarAsTheShorterOfTableAndValues)
{
    MetadonneesDePhoto instantane(*photo);
    // One value for the whole text table: it goes to the table's first field, the title, and the
    // text fields after it are left as the clearing made them. The empty list of keyword values
    // restores no keywords, while the flags and the status, whose values were not cut, come back.
    instantane.valeursTexte = {QStringLiteral("seul titre")};
    instantane.valeursListe.clear();
    MetadonneesDePhoto::effacer(*photo);
    instantane.restaurer(*photo);
    EXPECT_EQ(photo->titre(), QStringLiteral("seul titre"));
    EXPECT_TRUE(photo->titreFR().isEmpty());
    EXPECT_TRUE(photo->tagsEN().isEmpty());
    EXPECT_TRUE(photo->modelRelease());
    EXPECT_EQ(photo->statusRaw(), avant[int(Photo::Cle::statusRaw)].toString());
}
