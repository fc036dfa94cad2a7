// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EtatAvantLot.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "platform/Observation/ObservationRegistrar.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/BibliothequeTemporaire.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// Checks EtatAvantLot, a snapshot of a photo's editable values used to put them back. capturer()
// takes the values chosen by a bit mask, restaurerDans() writes them to one photo, and restaurer()
// does so for a table of snapshots by identifier, then saves. The tests compare the photo in
// memory with the one enBase() reads from the store. Later ones go through the tables of keys, so
// a value added to a table is covered without a new test.
struct ASnapshotBeforeABatch : ::testing::Test, BibliothequeTemporaire {
    std::shared_ptr<Photo> nouvellePhoto(const QString& nom)
    {
        auto p = std::make_shared<Photo>(nom, u"/photos/"_s + nom, u"jpg"_s);
        contexte().insert(p);
        // Saved at once, because enBase() reads through another context and finds only what is
        // stored.
        contexte().save();
        return p;
    }
    // The photo as stored, read by a context of its own.
    std::shared_ptr<Photo> enBase(const std::shared_ptr<Photo>& p)
    {
        // Kept in a member so that the context outlives this call and the photo it returned. The
        // next call replaces it, so finish with one result before asking for another.
        lecteur = conteneur->nouveauContexte();
        const auto photos = lecteur->fetch<Photo>(QSet<QUuid>{p->identifier()});
        return photos.isEmpty() ? nullptr : photos.front();
    }
    std::unique_ptr<ModelContext> lecteur;
};

TEST_F(ASnapshotBeforeABatch, PutsBackAnAbsentDateAndTheDateUncertainty)
{
    const auto p = nouvellePhoto(u"a.jpg"_s);
    p->setDateIsUncertain(true);
    // Taken with the date absent and the uncertainty set, the two values a chosen date replaces.
    const EtatAvantLot avant = EtatAvantLot::capturer(*p);
    p->setDateTaken(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    p->setDateIsUncertain(false);
    p->setCity(u"Lyon"_s);
    p->setTagsEN({u"mer"_s});
    // A second snapshot, after the edit, lets the same function go forward again, as a redo does.
    const EtatAvantLot apres = EtatAvantLot::capturer(*p);

    // The store is checked below without any save by the test: restaurer() has to make it.
    EXPECT_TRUE(EtatAvantLot::restaurer({{p->identifier(), avant}}, contexte()));
    EXPECT_EQ(p->dateTaken(), std::nullopt);
    EXPECT_TRUE(p->dateIsUncertain());
    EXPECT_EQ(p->city(), QString());
    EXPECT_TRUE(enBase(p)->tagsEN().isEmpty());

    EtatAvantLot::restaurer({{p->identifier(), apres}}, contexte());
    EXPECT_EQ(enBase(p)->dateTaken(), QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    EXPECT_FALSE(p->dateIsUncertain());
    EXPECT_EQ(EtatAvantLot::capturer(*p), apres);
}

TEST_F(ASnapshotBeforeABatch, SkipsAPhotoRemovedSinceAndSavesTheOthers)
{
    const auto gardee = nouvellePhoto(u"a.jpg"_s);
    const auto retiree = nouvellePhoto(u"b.jpg"_s);
    // Both snapshots are taken while both photos exist; one identifier then no longer matches a
    // photo.
    const QHash<QUuid, EtatAvantLot> avant{{gardee->identifier(), EtatAvantLot::capturer(*gardee)},
        {retiree->identifier(), EtatAvantLot::capturer(*retiree)}};
    gardee->setCredit(u"AFP"_s);
    contexte().remove(retiree);
    contexte().save();

    // A missing photo is not a failure: the result stays true and the other photo is still
    // restored and saved.
    EXPECT_TRUE(EtatAvantLot::restaurer(avant, contexte()));
    EXPECT_FALSE(contexte().hasChanges());
    EXPECT_EQ(enBase(gardee)->credit(), QString());
    // The removed photo must not come back through its snapshot.
    EXPECT_EQ(enBase(retiree), nullptr);
}

TEST_F(ASnapshotBeforeABatch, LeavesEqualSheetsOfOtherLanguagesUnwrittenAndPutsBackDifferentOnesWhole)
{
    const auto p = nouvellePhoto(u"a.jpg"_s);
    p->setAutresLangues(FicheDeLangue::fusionnerDansAutresLangues(
        {u"Hafen"_s, u"Ein Hafen"_s, {u"Meer"_s}}, MetadataLanguage::allemand, {}));
    contexte().save();
    const EtatAvantLot avant = EtatAvantLot::capturer(*p);
    // Gives the restore something to write besides the sheets, which stay equal to those of the
    // snapshot.
    p->setTagsEN({u"sea"_s});

    bool ecrit = false;
    // The first function reads the property and so names what is followed; the second runs when
    // that property is written. An equal value written again would set `ecrit`.
    suivreLesChangements([&] { (void)p->autresLangues(); }, [&] { ecrit = true; });
    EtatAvantLot::restaurer({{p->identifier(), avant}}, contexte());
    EXPECT_FALSE(ecrit);
    EXPECT_TRUE(p->tagsEN().isEmpty());

    // Only the title differs, but the sheets are held as one value, so the title and the keywords
    // come back together.
    p->setTitreAllemand(u"Port"_s);
    EtatAvantLot::restaurer({{p->identifier(), avant}}, contexte());
    EXPECT_EQ(enBase(p)->titreAllemand(), u"Hafen"_s);
    EXPECT_EQ(p->motsClesAllemand(), QStringList{u"Meer"_s});
}

// Every value of the tables given another value than any case below sets.
void changerTout(Photo& p)
{
    // Each key pairs a getter and a setter as member pointers, so these loops reach every value of
    // the tables without naming it.
    for (const auto& cle : EtatAvantLot::clesTextes())
        (p.*cle.poser)(u"autre"_s);
    // Inverted rather than set, so that each flag differs from its old value whatever that was.
    for (const auto& cle : EtatAvantLot::clesBooleens())
        (p.*cle.poser)(!(p.*cle.lire)());
    for (const auto& cle : EtatAvantLot::clesListes())
        (p.*cle.poser)({u"autre"_s, u"encore"_s});
    p.setDateTaken(QDateTime(QDate(1999, 1, 2), QTime(3, 4), Qt::UTC));
    p.setAutresLangues(
        FicheDeLangue::fusionnerDansAutresLangues({u"Andere"_s, {}, {}}, MetadataLanguage::allemand, {}));
}

// The values of the tables the photo holds, read through its getters.
struct ValeursDesTables {
    // Reads the photo through its getters rather than through a snapshot, so the comparisons do
    // not depend on the equality of the class under test.
    explicit ValeursDesTables(const Photo& p) : date(p.dateTaken()), autresLangues(p.autresLangues())
    {
        for (const auto& cle : EtatAvantLot::clesTextes())
            textes.append((p.*cle.lire)());
        for (const auto& cle : EtatAvantLot::clesBooleens())
            booleens.append((p.*cle.lire)());
        for (const auto& cle : EtatAvantLot::clesListes())
            listes.append((p.*cle.lire)());
    }
    QStringList textes;
    QList<bool> booleens;
    QList<QStringList> listes;
    std::optional<QDateTime> date;
    QByteArray autresLangues;
    bool operator==(const ValeursDesTables&) const = default;
};

TEST_F(ASnapshotBeforeABatch, GivesBackEveryValueItHoldsAndOnlyThose)
{
    // Longer, once in UTF-8, than a piece of a reserve.
    const QString longue = QString(600'000, u'\u00e9');
    // `champs` says which values the snapshot holds, one bit each: texts from bit 0, then flags
    // and lists from their own first bit, plus one bit for the date and one for the sheets. The
    // long text has 600,000 letters of two bytes in UTF-8, so 1,200,000 bytes.
    const struct {
        const char* nom;
        std::function<void(Photo&)> poser;
        quint32 champs;
    } cas[] = {
        {"nothing set", [](Photo&) {}, EtatAvantLot::tousLesChamps},
        {"empty texts beside others, a long one",
            [&](Photo& p) {
                p.setTitre(u""_s);
                p.setCaptionFR(longue);
                p.setCity(u"Lyon"_s);
                p.setCopyright(u"\u00a9 \u5149 \U0001F30A"_s);
            },
            EtatAvantLot::tousLesChamps},
        {"lists with an empty keyword and a long one",
            [&](Photo& p) {
                // An empty keyword is still an entry: three keywords must come back as three.
                p.setTagsEN({u"sea"_s, u""_s, longue});
                p.setTagsFR({u"mer"_s});
                p.setManualTags({});
            },
            EtatAvantLot::tousLesChamps},
        {"a date, flags set",
            [](Photo& p) {
                // A date before 1970, with milliseconds, must come back exactly.
                p.setDateTaken(QDateTime(QDate(1850, 7, 14), QTime(23, 59, 59, 999), Qt::UTC));
                p.setModelRelease(true);
                p.setDateIsUncertain(true);
            },
            EtatAvantLot::tousLesChamps},
        {"sheets of other languages",
            [](Photo& p) {
                p.setAutresLangues(FicheDeLangue::fusionnerDansAutresLangues(
                    {u"\u6E2F"_s, u"\u6E2F\u53E3"_s, {u"\u6D77"_s, u""_s}}, MetadataLanguage::chinois,
                    FicheDeLangue::fusionnerDansAutresLangues(
                        {u"Hafen"_s, {}, {u"Meer"_s}}, MetadataLanguage::allemand, {})));
            },
            EtatAvantLot::tousLesChamps},
        {"only some values held",
            [](Photo& p) {
                // The mask of this case holds the city (bit 10), the second list, the date and the
                // first flag. The other values must keep what changerTout() gives them.
                p.setCity(u"Lyon"_s);
                p.setTagsFR({u"mer"_s});
                p.setDateTaken(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
            },
            (quint32(1) << 10) | (quint32(1) << (EtatAvantLot::premiereListe + 1))
                | (quint32(1) << EtatAvantLot::bitDeLaDate) | (quint32(1) << EtatAvantLot::premierBooleen)},
        {"nothing held", [](Photo& p) { p.setCity(u"Lyon"_s); }, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto p = nouvellePhoto(u"a.jpg"_s);
        c.poser(*p);
        const ValeursDesTables avant(*p);
        const EtatAvantLot etat = EtatAvantLot::capturer(*p, c.champs);
        // The same values laid in a reserve, after another snapshot's.
        EtatAvantLot::Reserve reserve;
        (void)EtatAvantLot::capturer(*p, EtatAvantLot::tousLesChamps, &reserve);
        // Snapshots are equal by their values, wherever these are laid: this one sits behind
        // another in the reserve.
        EXPECT_EQ(EtatAvantLot::capturer(*p, c.champs, &reserve), etat);
        // Put back over the same values, which the photo still holds: nothing changes.
        etat.restaurerDans(*p);
        EXPECT_EQ(ValeursDesTables(*p), avant);
        // The result is a mask of the values that differ, so 0 means none.
        EXPECT_EQ(etat.champsDifferents(EtatAvantLot::capturer(*p, c.champs)), 0u);

        changerTout(*p);
        const ValeursDesTables changees(*p);
        // Every value has changed and the other snapshot is full, so the difference is exactly
        // what `etat` holds: a snapshot of nothing gives 0.
        EXPECT_EQ(etat.champsDifferents(EtatAvantLot::capturer(*p)), c.champs);
        etat.restaurerDans(*p);
        // Each value held is back, each other one as it was changed.
        const ValeursDesTables apres(*p);
        // Bit i stands for text i. With only bit 10 set among the texts, text 10 goes back to its
        // old value and the others stay "autre".
        for (int i = 0; i < apres.textes.size(); ++i)
            EXPECT_EQ(apres.textes[i], (c.champs & (quint32(1) << i)) ? avant.textes[i] : changees.textes[i]) << i;
        // The same rule, with the bit shifted by the position of the first flag; the lists below
        // use theirs.
        for (int i = 0; i < apres.booleens.size(); ++i)
            EXPECT_EQ(apres.booleens[i],
                (c.champs & (quint32(1) << (EtatAvantLot::premierBooleen + i))) ? avant.booleens[i]
                                                                                : changees.booleens[i])
                << i;
        for (int i = 0; i < apres.listes.size(); ++i)
            EXPECT_EQ(apres.listes[i],
                (c.champs & (quint32(1) << (EtatAvantLot::premiereListe + i))) ? avant.listes[i] : changees.listes[i])
                << i;
        EXPECT_EQ(apres.date, (c.champs & (quint32(1) << EtatAvantLot::bitDeLaDate)) ? avant.date : changees.date);
        EXPECT_EQ(apres.autresLangues,
            (c.champs & (quint32(1) << EtatAvantLot::bitDesAutresLangues)) ? avant.autresLangues
                                                                           : changees.autresLangues);
        // What was restored can be captured again as an equal snapshot.
        EXPECT_EQ(EtatAvantLot::capturer(*p, c.champs), etat);

        // And as stored, through a save.
        contexte().save();
        const auto lue = enBase(p);
        ASSERT_NE(lue, nullptr);
        // The stored copy must match on the values put back and on those left changed.
        EXPECT_EQ(ValeursDesTables(*lue), apres);
    }
}

TEST_F(ASnapshotBeforeABatch, OfAnEditHoldsOnlyTheValuesItChangedAndGivesThemBackOverTheOnesBefore)
{
    const auto p = nouvellePhoto(u"a.jpg"_s);
    p->setTitre(u"Port"_s);
    p->setCity(u"Lyon"_s);
    p->setTagsEN({u"sea"_s});
    const EtatAvantLot avant = EtatAvantLot::capturer(*p);
    // Nothing has changed since `avant`, so nothing is held.
    EXPECT_EQ(EtatAvantLot::capturerLesChangements(*p, avant).champs, 0u);

    // Writes the value already there. Changes are found by comparing values, not by noting writes,
    // so the title must not be among them.
    p->setTitre(u"Port"_s);
    p->setCity(u"Brest"_s);
    p->setTagsEN({u"sea"_s, u"quay"_s});
    const ValeursDesTables apres(*p);
    const EtatAvantLot changes = EtatAvantLot::capturerLesChangements(*p, avant);
    // Bit 10 is the city and the first list is the English keywords: the two values that really
    // changed.
    EXPECT_EQ(changes.champs, (quint32(1) << 10) | (quint32(1) << EtatAvantLot::premiereListe));
    EXPECT_LT(changes.valeurs.size(), avant.valeurs.size());

    avant.restaurerDans(*p);
    EXPECT_EQ(p->city(), u"Lyon"_s);
    EXPECT_EQ(p->tagsEN(), QStringList{u"sea"_s});
    // A later change that neither snapshot knows. The first restore, with the inverted mask,
    // covers all that the edit left alone and so brings the title back to "Port".
    p->setTitre(u"Phare"_s);
    // Every value as after the edit: those it did not change from the snapshot before it.
    avant.restaurerDans(*p, ~changes.champs);
    // Adds the two values of the edit, Brest and the keywords with "quay", to complete the state
    // after it.
    changes.restaurerDans(*p);
    EXPECT_EQ(ValeursDesTables(*p), apres);
}

TEST_F(ASnapshotBeforeABatch, OfNoPhotoOnlySaves)
{
    const auto p = nouvellePhoto(u"a.jpg"_s);
    // A pending change that no snapshot covers.
    p->setNotes(u"en attente"_s);
    // With no photo to restore, the save still takes place and takes the pending note with it.
    EXPECT_TRUE(EtatAvantLot::restaurer({}, contexte()));
    EXPECT_FALSE(contexte().hasChanges());
}

} // namespace
