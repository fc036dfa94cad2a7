// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/EntretienDeLaListe.h"
#include "Models/Records/Photo.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Photos = EntretienDeLaListe::Photos;
constexpr qsizetype tranche = EntretienDeLaListe::tranche;

Photos nouvelles(qsizetype taille)
{
    Photos photos;
    photos.reserve(taille);
    for (qsizetype i = 0; i < taille; ++i)
        photos.append(std::make_shared<Photo>(QString::number(i), QString(), QString()));
    return photos;
}

// A list of its own, of photos made once.
Photos liste(qsizetype taille)
{
    static const Photos faites = nouvelles(2 * tranche + 10);
    return faites.mid(0, taille);
}

// Quiet turns until the upkeep has nothing left to do; how many it took.
int auRepos(EntretienDeLaListe& entretien, const Photos& photos, qint64 numero)
{
    int tours = 0;
    while (entretien.aFaire(photos, numero)) {
        entretien.avancer(photos, numero);
        ++tours;
    }
    return tours;
}

} // namespace

// A long list that a listener shares: its copy is made on quiet turns, a slice each, and the next
// change takes it, leaving the listener's list alone; a copy is never taken for another list.
TEST(TheUpkeepOfAList, givesTheNextChangeACopyMadeAheadOfTheListItWasMadeFrom)
{
    struct Cas {
        const char* quoi;
        int toursAvant; // quiet turns before the change (-1: until the upkeep rests)
        qint64 numeroDuChangement;
        bool copieDonnee;
    };
    const Cas cas[] = {
        {"copy whole", -1, 7, true},
        {"copy under way", 1, 7, false},
        {"the list changed since its copy was made", -1, 8, false},
    };
    for (const Cas& c : cas) {
        EntretienDeLaListe entretien;
        Photos photos = liste(2 * tranche + 10);
        const Photos ecouteur = photos;
        if (c.toursAvant < 0)
            EXPECT_EQ(auRepos(entretien, photos, 7), 3) << c.quoi;
        else
            for (int i = 0; i < c.toursAvant; ++i)
                entretien.avancer(photos, 7);

        Photos aChanger = entretien.prendre(photos, c.numeroDuChangement);
        EXPECT_TRUE(photos.isEmpty()) << c.quoi;
        EXPECT_EQ(aChanger, ecouteur) << c.quoi;
        EXPECT_EQ(aChanger.isSharedWith(ecouteur), !c.copieDonnee) << c.quoi;
        if (c.copieDonnee) {
            // Edited in place, with room for the next photos: the listener's list stays as it was.
            EXPECT_TRUE(aChanger.isDetached()) << c.quoi;
            EXPECT_GT(aChanger.capacity(), aChanger.size()) << c.quoi;
            aChanger.insert(0, std::make_shared<Photo>(QStringLiteral("nouvelle"), QString(), QString()));
            EXPECT_EQ(ecouteur.size(), 2 * tranche + 10) << c.quoi;
            EXPECT_EQ(ecouteur.first()->fileName(), QStringLiteral("0")) << c.quoi;
        }
    }
}

// No work for a list nobody shares, or a short one: a change edits it in place as it is.
TEST(TheUpkeepOfAList, leavesAListNobodySharesOrAShortOneAsItIs)
{
    EntretienDeLaListe entretien;
    Photos seule = liste(tranche + 1);
    EXPECT_FALSE(entretien.aFaire(seule, 1));
    const auto donnees = seule.constData();
    EXPECT_EQ(entretien.prendre(seule, 1).constData(), donnees);

    Photos courte = liste(10);
    const Photos ecouteur = courte;
    EXPECT_FALSE(entretien.aFaire(courte, 1));
    EXPECT_TRUE(entretien.prendre(courte, 1).isSharedWith(ecouteur));
    EXPECT_FALSE(entretien.aFaire(courte, 1));
}

// A list let go of is ended a slice per quiet turn, from the back; a copy no longer needed (its
// listener let go) is let go of the same way.
TEST(TheUpkeepOfAList, endsTheListsLetGoOfASliceATime)
{
    EntretienDeLaListe entretien;
    Photos photos = nouvelles(2 * tranche + 10);
    const std::weak_ptr<Photo> premiere = photos.first();
    const std::weak_ptr<Photo> derniere = photos.last();
    entretien.laisser(std::exchange(photos, {}));
    ASSERT_TRUE(entretien.aFaire(photos, 1));
    entretien.avancer(photos, 1);
    EXPECT_TRUE(derniere.expired());
    EXPECT_FALSE(premiere.expired());
    EXPECT_EQ(auRepos(entretien, photos, 1), 2);
    EXPECT_TRUE(premiere.expired());

    Photos gardee = nouvelles(tranche + 10);
    std::optional<Photos> ecouteur = gardee;
    auRepos(entretien, gardee, 2);
    const std::weak_ptr<Photo> photo = gardee.first();
    ecouteur.reset();
    gardee = {};
    // The copy was the last share of the photos.
    EXPECT_FALSE(photo.expired());
    auRepos(entretien, gardee, 2);
    EXPECT_TRUE(photo.expired());
}
