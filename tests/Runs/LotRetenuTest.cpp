// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/LotRetenu.h"
#include "Runs/DrapeauDArret.h"
#include "Runs/TravauxEnCours.h"
#include "platform/Defaults/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Checks how held batches are kept as a JSON list in the user defaults, and how a stop flag is
// seen across threads. The record tests convert one LotRetenu with versJSON and depuisJSON. The
// list tests call the static functions of LotRetenu on a defaults file in a temporary folder, then
// compare what tous() reads with the raw array stored. Holding a batch also enters it in
// TravauxEnCours::lotsEnCours(), a set shared by the whole process, which the fixture empties
// after each test.
const QUuid photoA = QUuid::fromString(u"6f1c2a3b-1d2e-4f50-8a9b-0c1d2e3f4a5b"_s);
const QUuid photoB = QUuid::fromString(u"00112233-4455-6677-8899-aabbccddeeff"_s);

// 2025-01-02 03:04:05.250 UTC.
const QDateTime ouverture = QDateTime::fromMSecsSinceEpoch(1735787045250, Qt::UTC);

// Two calls with the same arguments give equal records, which lets tests compare whole lists. The
// language and the cap of 12 differ from the values a migrated batch gets, so a record overwritten
// by the migration would show.
LotRetenu lot(const QString& id, bool ferme = false, QList<QUuid> enVol = {})
{
    return {id, LotRetenu::Sorte::analyse, u"ana@example.org"_s, ouverture, u"francais"_s, true, 12, ferme,
        std::move(enVol)};
}

// versJSON gives nothing for a record without a date, and value() would then throw: pass dated
// records only.
QJsonObject objetDe(const LotRetenu& l)
{
    return l.versJSON().value();
}

class AHeldBatchList : public ::testing::Test {
protected:
    // Without this, ids entered by retenir would still count as in use in the next test.
    void TearDown() override { TravauxEnCours::lotsEnCours().clear(); }

    // Writes the array directly, without marking anything as in use; this is how tests store
    // duplicates and entries that retenir would not produce.
    void stocker(const QJsonArray& tableau)
    {
        defaults.set(LotRetenu::cle(), QJsonDocument(tableau).toJson(QJsonDocument::Compact));
    }
    // Shows the raw entries, unreadable ones included. A missing key or bytes that are not JSON
    // give an empty array.
    QJsonArray stocke() const
    {
        return QJsonDocument::fromJson(defaults.data(LotRetenu::cle()).value_or(QByteArray())).array();
    }
    // Goes through tous(), so it lists only readable batches, in stored order, and also triggers
    // the migration of the old key.
    QList<QString> ids()
    {
        QList<QString> resultat;
        for (const LotRetenu& l : LotRetenu::tous(defaults))
            resultat.append(l.id);
        return resultat;
    }

    // Declared before defaults, whose file lies in it, and therefore removed after it.
    QTemporaryDir dossier;
    UserDefaults defaults{dossier.filePath(u"defaults.json"_s)};
};

} // namespace

TEST(AHeldBatchRecord, isStoredWithItsNineKeysDatesFrom2001AndUpperCaseIdentifiers)
{
    const LotRetenu l = lot(u"lot-1"_s, true, {photoA, photoB});
    const QJsonObject objet = objetDe(l);
    // QJsonObject returns its keys sorted, so this checks the set of names, not an order of
    // writing.
    EXPECT_EQ(objet.keys(),
        (QStringList{u"compte"_s, u"enVol"_s, u"ferme"_s, u"id"_s, u"langue"_s, u"ouvertLe"_s, u"plafondMotsCles"_s,
            u"remplacer"_s, u"sorte"_s}));
    // Seconds since 2001-01-01 UTC: 1735787045.25 - 978307200 = 757479845.25.
    EXPECT_DOUBLE_EQ(objet.value(u"ouvertLe").toDouble(), 757479845.25);
    EXPECT_EQ(objet.value(u"sorte").toString(), u"analyse"_s);
    EXPECT_EQ(objet.value(u"enVol").toArray(),
        (QJsonArray{u"6F1C2A3B-1D2E-4F50-8A9B-0C1D2E3F4A5B"_s, u"00112233-4455-6677-8899-AABBCCDDEEFF"_s}));
    EXPECT_EQ(LotRetenu::depuisJSON(objet), l);

    // A record without an opening date cannot be written at all.
    LotRetenu sansDate = l;
    sansDate.ouvertLe = {};
    EXPECT_FALSE(sansDate.versJSON().has_value());
}

TEST(AHeldBatchRecord, isReadOnlyWhenEveryKeyIsThereWithItsType)
{
    const QJsonObject bon = objetDe(lot(u"lot-1"_s, false, {photoA}));
    // Each case changes one key of a good record. The value counts, not its spelling: 12.0 passes
    // as a whole number, 12.5 does not. The nil identifier is valid, although QUuid::fromString
    // also returns it for text it cannot parse, so the two have to be told apart.
    const struct {
        const char* cas;
        QString cle;
        QJsonValue valeur; // undefined: the key is removed
        bool lu;
    } cas[] = {
        {"no enVol", u"enVol"_s, QJsonValue(QJsonValue::Undefined), false},
        {"no compte", u"compte"_s, QJsonValue(QJsonValue::Undefined), false},
        {"unknown sorte", u"sorte"_s, u"envoi"_s, false},
        {"translation sorte", u"sorte"_s, u"traduction"_s, true},
        {"date as text", u"ouvertLe"_s, u"2025-01-02"_s, false},
        {"flag as number", u"ferme"_s, 1, false},
        {"fractional cap", u"plafondMotsCles"_s, 12.5, false},
        {"cap written with a point", u"plafondMotsCles"_s, 12.0, true},
        {"identifier in lower case", u"enVol"_s, QJsonArray{u"6f1c2a3b-1d2e-4f50-8a9b-0c1d2e3f4a5b"_s}, true},
        {"identifier in braces", u"enVol"_s, QJsonArray{u"{6f1c2a3b-1d2e-4f50-8a9b-0c1d2e3f4a5b}"_s}, false},
        {"not an identifier", u"enVol"_s, QJsonArray{u"photo-1"_s}, false},
        {"nil identifier", u"enVol"_s, QJsonArray{u"00000000-0000-0000-0000-000000000000"_s}, true},
        {"unknown extra key", u"note"_s, u"x"_s, true},
    };
    for (const auto& c : cas) {
        QJsonObject objet = bon;
        if (c.valeur.isUndefined())
            objet.remove(c.cle);
        else
            objet.insert(c.cle, c.valeur);
        EXPECT_EQ(LotRetenu::depuisJSON(objet).has_value(), c.lu) << c.cas;
    }
    // The record must be an object; a good one wrapped in an array is refused.
    EXPECT_FALSE(LotRetenu::depuisJSON(QJsonArray{bon}).has_value());
}

TEST_F(AHeldBatchList, keepsTheEntriesItCannotReadAsideWhenItHoldsANewBatch)
{
    QJsonObject sansEnVol = objetDe(lot(u"ancien"_s));
    sansEnVol.remove(u"enVol"_s);
    // One readable record, one lacking a required key and one plain string.
    stocker({objetDe(lot(u"lot-1"_s, false, {photoA})), sansEnVol, u"bruit"_s});

    EXPECT_EQ(ids(), QList<QString>{u"lot-1"_s});
    LotRetenu::retenir(lot(u"lot-2"_s), defaults);

    EXPECT_EQ(ids(), (QList<QString>{u"lot-1"_s, u"lot-2"_s}));
    EXPECT_EQ(LotRetenu::trouver(u"lot-1"_s, defaults)->enVol, QList<QUuid>{photoA});
    // Readable batches come first, the new one after lot-1, then the unreadable entries in their
    // earlier order.
    const QJsonArray apres = stocke();
    ASSERT_EQ(apres.size(), 4);
    EXPECT_EQ(apres.at(2), sansEnVol);
    EXPECT_EQ(apres.at(3), u"bruit"_s);
    EXPECT_TRUE(TravauxEnCours::lotsEnCours().contains(u"lot-2"_s));

    // Forgetting every readable batch leaves the unreadable entries stored.
    LotRetenu::oublier(u"lot-1"_s, defaults);
    // The list now has no readable batch, yet its key stays because two entries remain.
    LotRetenu::oublier(u"lot-2"_s, defaults);
    EXPECT_EQ(stocke(), (QJsonArray{sansEnVol, u"bruit"_s}));
}

TEST_F(AHeldBatchList, removesItsKeyWhenItBecomesEmptyAndWritesNothingForAnUnknownBatch)
{
    // None of these three calls creates a record or even an empty list for an id that is not held.
    LotRetenu::ajouterEnVol(photoA, u"inconnu"_s, defaults);
    LotRetenu::marquerFerme(u"inconnu"_s, defaults);
    LotRetenu::retirerEnVol(photoA, u"inconnu"_s, defaults);
    EXPECT_FALSE(defaults.contains(LotRetenu::cle()));

    LotRetenu::retenir(lot(u"lot-1"_s), defaults);
    EXPECT_TRUE(defaults.contains(LotRetenu::cle()));
    LotRetenu::oublier(u"lot-1"_s, defaults);
    EXPECT_FALSE(defaults.contains(LotRetenu::cle()));
    // Forgetting a batch also ends its use.
    EXPECT_FALSE(TravauxEnCours::lotsEnCours().contains(u"lot-1"_s));
}

TEST_F(AHeldBatchList, notesEachPhotoInFlightOnceAndTakesEveryCopyOfItOut)
{
    LotRetenu::retenir(lot(u"lot-1"_s), defaults);
    LotRetenu::ajouterEnVol(photoA, u"lot-1"_s, defaults);
    LotRetenu::ajouterEnVol(photoB, u"lot-1"_s, defaults);
    // A second time for photoA: the list keeps it once, at its first place.
    LotRetenu::ajouterEnVol(photoA, u"lot-1"_s, defaults);
    EXPECT_EQ(LotRetenu::trouver(u"lot-1"_s, defaults)->enVol, (QList<QUuid>{photoA, photoB}));

    // Stored directly because ajouterEnVol would not add the duplicate that retirerEnVol has to
    // cope with.
    stocker({objetDe(lot(u"lot-1"_s, false, {photoA, photoB, photoA}))});
    LotRetenu::retirerEnVol(photoA, u"lot-1"_s, defaults);
    EXPECT_EQ(LotRetenu::trouver(u"lot-1"_s, defaults)->enVol, QList<QUuid>{photoB});
}

TEST_F(AHeldBatchList, actsOnTheFirstOfTwoRecordsWithOneIdAndForgetsBoth)
{
    LotRetenu second = lot(u"double"_s);
    // The language is the only difference, and tells which of the two records was found.
    second.langue = u"anglais"_s;
    stocker({objetDe(lot(u"double"_s)), objetDe(second), objetDe(lot(u"autre"_s))});

    LotRetenu::marquerFerme(u"double"_s, defaults);
    const QList<LotRetenu> lots = LotRetenu::tous(defaults);
    ASSERT_EQ(lots.size(), 3);
    EXPECT_TRUE(lots[0].ferme);
    EXPECT_FALSE(lots[1].ferme);
    EXPECT_EQ(LotRetenu::trouver(u"double"_s, defaults)->langue, u"francais"_s);

    LotRetenu::oublier(u"double"_s, defaults);
    EXPECT_EQ(ids(), QList<QString>{u"autre"_s});
}

TEST_F(AHeldBatchList, releasesABatchInUseAndDropsItOnlyWhenClosedWithNothingInFlight)
{
    // One batch of each kind: still open, closed with a photo in flight, closed with nothing left
    // to do.
    LotRetenu::retenir(lot(u"ouvert"_s), defaults);
    LotRetenu::retenir(lot(u"en-vol"_s, true, {photoA}), defaults);
    LotRetenu::retenir(lot(u"fini"_s, true), defaults);

    for (const QString& id : {u"ouvert"_s, u"en-vol"_s, u"fini"_s})
        LotRetenu::liberer(id, defaults);

    EXPECT_TRUE(TravauxEnCours::lotsEnCours().isEmpty());
    // An open batch still has to be closed at the service and a photo in flight still needs
    // settling, so both records stay for a later recovery.
    EXPECT_EQ(ids(), (QList<QString>{u"ouvert"_s, u"en-vol"_s}));
}

TEST_F(AHeldBatchList, migratesTheBatchIdOfEarlierVersionsOnce)
{
    // One millisecond of slack, so that rounding of the stored date cannot put it before the
    // bound.
    const QDateTime avant = QDateTime::currentDateTimeUtc().addMSecs(-1);
    defaults.set(LotRetenu::ancienneCle(), u"vieux"_s);

    // Reading the list is what performs the migration.
    const QList<LotRetenu> lots = LotRetenu::tous(defaults);
    EXPECT_FALSE(defaults.contains(LotRetenu::ancienneCle()));
    ASSERT_EQ(lots.size(), 1);
    const LotRetenu& migre = lots.first();
    // The old key held an id and nothing more; the other fields get fixed values, and the opening
    // date is the moment of migration.
    EXPECT_EQ(migre.id, u"vieux"_s);
    EXPECT_EQ(migre.sorte, LotRetenu::Sorte::analyse);
    EXPECT_TRUE(migre.compte.isEmpty());
    EXPECT_EQ(migre.langue, u"anglais"_s);
    EXPECT_EQ(migre.plafondMotsCles, 20);
    EXPECT_FALSE(migre.remplacer || migre.ferme || !migre.enVol.isEmpty());
    EXPECT_GE(migre.ouvertLe, avant);
    EXPECT_LE(migre.ouvertLe, QDateTime::currentDateTimeUtc());

    // Already listed: the old key goes, the list stays as it was.
    stocker({objetDe(lot(u"vieux"_s))});
    defaults.set(LotRetenu::ancienneCle(), u"vieux"_s);
    // Equality of the whole record shows that the listed batch kept its own language, cap and
    // date.
    EXPECT_EQ(LotRetenu::tous(defaults), QList<LotRetenu>{lot(u"vieux"_s)});
    EXPECT_FALSE(defaults.contains(LotRetenu::ancienneCle()));

    // Beside bytes that are no list at all: the migrated batch alone.
    defaults.set(LotRetenu::cle(), QByteArray("{pas du json"));
    defaults.set(LotRetenu::ancienneCle(), u"autre"_s);
    // The unreadable bytes do not stop the migration: they count as an empty list.
    EXPECT_EQ(ids(), QList<QString>{u"autre"_s});
}

TEST(AStopFlag, raisedOnTheMainThreadIsSeenByJobsOnOtherThreadsAndStaysRaised)
{
    DrapeauDArret drapeau;
    EXPECT_FALSE(drapeau.estLeve());
    std::atomic<bool> vu = false;
    std::thread travail([&] {
        // Spins until the flag is seen; if it never were, the join below would not return.
        while (!drapeau.estLeve())
            std::this_thread::yield();
        vu = true;
    });
    drapeau.lever();
    // Raising twice leaves it raised: it is not a toggle.
    drapeau.lever();
    travail.join();
    EXPECT_TRUE(vu);
    EXPECT_TRUE(drapeau.estLeve());
}
