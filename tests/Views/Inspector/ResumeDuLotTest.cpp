// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ResumeDuLot.h"

#include "Models/Records/Photo.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

using Photos = QList<std::shared_ptr<Photo>>;

std::shared_ptr<Photo> photo(const std::function<void(Photo&)>& remplir = {})
{
    auto p = std::make_shared<Photo>(u"a.jpg"_s, u"/photos/a.jpg"_s, u"jpg"_s);
    if (remplir)
        remplir(*p);
    return p;
}

QByteArray allemand(const QString& titre)
{
    return FicheDeLangue::fusionnerDansAutresLangues({titre, QString(), {}}, MetadataLanguage::allemand, {});
}

TEST(ASelectionSummary, OfNoPhotoIsEmpty)
{
    const ResumeDuLot r = ResumeDuLot::resumer({});
    EXPECT_TRUE(r.textes.isEmpty());
    EXPECT_TRUE(r.booleens.isEmpty());
    EXPECT_EQ(r.jour, (ResumeDuLot::Jour{false, std::nullopt}));
    EXPECT_TRUE(r.autresSansRien);
    EXPECT_TRUE(r.ids.isEmpty());
    EXPECT_FALSE(r.commune.imposerDate);
    EXPECT_TRUE(r.commune.date.isValid());
    EXPECT_EQ(r.differe(&Photo::city), std::nullopt);
    EXPECT_EQ(r.differe(&Photo::titreAllemand), std::nullopt);
}

TEST(ASelectionSummary, OfOnePhotoSharesAllItsValues)
{
    const QDateTime date(QDate(2024, 3, 2), QTime(9, 30));
    const auto p = photo([&](Photo& x) {
        x.setCity(u"Lyon"_s);
        x.setTagsEN({u"sea"_s, u"Sea"_s});
        x.setModelRelease(true);
        x.setDateTaken(date);
        x.setAutresLangues(allemand(u"Hafen"_s));
    });
    const ResumeDuLot r = ResumeDuLot::resumer({p});
    EXPECT_EQ(r.commune.ville, u"Lyon"_s);
    EXPECT_EQ(r.commune.motsClesEN, (QStringList{u"sea"_s, u"Sea"_s}));
    EXPECT_EQ(r.commune.modele, true);
    EXPECT_EQ(r.commune.date, date);
    EXPECT_TRUE(r.commune.imposerDate);
    EXPECT_EQ(r.commune.titreDansLaLangue(MetadataLanguage::allemand), u"Hafen"_s);
    EXPECT_EQ(r.ids, QSet<QUuid>{p->identifier()});
    EXPECT_TRUE(r.languesPortees.contains(MetadataLanguage::allemand));
}

struct CasDeResume {
    const char* nom;
    std::function<void(Photo&)> premiere;
    std::function<void(Photo&)> seconde;
    std::function<void(const ResumeDuLot&)> verifier;
};

TEST(ASelectionSummary, SharesWhatEveryPhotoHas)
{
    const QDate jour(2024, 7, 14);
    const CasDeResume cas[] = {
        {"the same city", [](Photo& p) { p.setCity(u"Lyon"_s); }, [](Photo& p) { p.setCity(u"Lyon"_s); },
            [](const ResumeDuLot& r) {
                EXPECT_EQ(r.commune.ville, u"Lyon"_s);
                EXPECT_EQ(r.differe(&Photo::city), false);
            }},
        {"an empty city and a city", [](Photo&) {}, [](Photo& p) { p.setCity(u"Lyon"_s); },
            [](const ResumeDuLot& r) {
                EXPECT_EQ(r.commune.ville, QString());
                EXPECT_EQ(r.differe(&Photo::city), true);
            }},
        {"Port and port", [](Photo& p) { p.setTitre(u"Port"_s); }, [](Photo& p) { p.setTitre(u"port"_s); },
            [](const ResumeDuLot& r) { EXPECT_EQ(r.differe(&Photo::titre), true); }},
        {"keywords Port and port", [](Photo& p) { p.setTagsEN({u"Port"_s}); },
            [](Photo& p) { p.setTagsEN({u"port"_s}); },
            [](const ResumeDuLot& r) { EXPECT_EQ(r.commune.motsClesEN, QStringList{u"Port"_s}); }},
        {"a, b, c and C, a",
            [](Photo& p) {
                p.setTagsFR({u"a"_s, u"b"_s, u"c"_s});
            },
            [](Photo& p) {
                p.setTagsFR({u"C"_s, u"a"_s});
            },
            [](const ResumeDuLot& r) {
                EXPECT_EQ(r.commune.motsClesFR, (QStringList{u"a"_s, u"c"_s}));
            }},
        {"08:00 and 22:00 of one day", [&](Photo& p) { p.setDateTaken(QDateTime(jour, QTime(8, 0))); },
            [&](Photo& p) { p.setDateTaken(QDateTime(jour, QTime(22, 0))); },
            [&](const ResumeDuLot& r) {
                EXPECT_TRUE(r.commune.imposerDate);
                EXPECT_EQ(r.commune.date, QDateTime(jour, QTime(8, 0)));
            }},
        {"two days", [&](Photo& p) { p.setDateTaken(QDateTime(jour, QTime(8, 0))); },
            [&](Photo& p) { p.setDateTaken(QDateTime(jour.addDays(1), QTime(8, 0))); },
            [](const ResumeDuLot& r) {
                EXPECT_TRUE(r.jour.differents);
                EXPECT_FALSE(r.commune.imposerDate);
            }},
        {"an uncertain date and none",
            [&](Photo& p) {
                p.setDateTaken(QDateTime(jour, QTime(8, 0)));
                p.setDateIsUncertain(true);
            },
            [](Photo&) {},
            [](const ResumeDuLot& r) {
                EXPECT_EQ(r.jour, (ResumeDuLot::Jour{false, std::nullopt}));
                EXPECT_FALSE(r.commune.imposerDate);
            }},
        {"no German sheet and a German title", [](Photo&) {},
            [](Photo& p) { p.setAutresLangues(allemand(u"Hafen"_s)); },
            [](const ResumeDuLot& r) {
                EXPECT_EQ(r.differe(&Photo::titreAllemand), true);
                EXPECT_TRUE(r.languesPortees.contains(MetadataLanguage::allemand));
            }},
        {"no German sheet on either", [](Photo&) {}, [](Photo&) {},
            [](const ResumeDuLot& r) {
                EXPECT_EQ(r.differe(&Photo::titreAllemand), false);
                EXPECT_FALSE(r.commune.autres.contains(MetadataLanguage::allemand));
                EXPECT_EQ(r.differe(&Photo::contextNote), std::nullopt);
            }},
        {"one English caption", [](Photo&) {}, [](Photo& p) { p.setCaptionEN(u" "_s); },
            [](const ResumeDuLot& r) {
                EXPECT_TRUE(r.languesPortees.contains(MetadataLanguage::anglais));
                EXPECT_FALSE(r.languesPortees.contains(MetadataLanguage::francais));
            }},
        {"a mixed flag", [](Photo& p) { p.setEditorialOnly(true); }, [](Photo&) {},
            [](const ResumeDuLot& r) { EXPECT_EQ(r.commune.editorial, std::nullopt); }},
    };
    for (const CasDeResume& c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier(ResumeDuLot::resumer({photo(c.premiere), photo(c.seconde)}));
    }
}

// Common keywords compared with and without folding: the same spelling, another case, another
// encoding of the same accented letter, and a keyword one photo lacks.
TEST(ASelectionSummary, KeepsTheFirstPhotosSpellingOfEachKeywordAllPhotosCarry)
{
    struct Cas {
        const char* nom;
        QStringList premiere;
        QStringList seconde;
        QStringList communs;
    };
    const Cas cas[] = {
        {"the same spelling", {u"port"_s, u"mer"_s}, {u"mer"_s, u"port"_s}, {u"port"_s, u"mer"_s}},
        {"another case", {u"Port"_s, u"mer"_s}, {u"port"_s, u"MER"_s}, {u"Port"_s, u"mer"_s}},
        {"one spelt the same, one in another case", {u"Sea"_s, u"sea"_s}, {u"sea"_s}, {u"Sea"_s, u"sea"_s}},
        {"é precomposed and decomposed", {u"\u00e9t\u00e9"_s}, {u"e\u0301te\u0301"_s}, {u"\u00e9t\u00e9"_s}},
        {"é and e", {u"\u00e9t\u00e9"_s}, {u"ete"_s}, {}},
        {"one lacking", {u"a"_s, u"b"_s, u"c"_s}, {u"c"_s, u"A"_s, u"d"_s}, {u"a"_s, u"c"_s}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const ResumeDuLot r = ResumeDuLot::resumer({photo([&](Photo& p) { p.setTagsEN(c.premiere); }),
            photo([&](Photo& p) { p.setTagsEN(c.seconde); }), photo([&](Photo& p) { p.setTagsEN(c.seconde); })});
        EXPECT_EQ(r.commune.motsClesEN, c.communs);
    }
}

TEST(ASelectionSummary, ListsOnlyThePhotosWhoseFileIsMissing)
{
    const auto absente = photo([](Photo& p) { p.setFileIsMissing(true); });
    const auto presente = photo();
    const ResumeDuLot r = ResumeDuLot::resumer({presente, absente});
    EXPECT_EQ(r.introuvables, QSet<const Photo*>{absente.get()});
}

// A photo drawn from small sets of values, so that random selections share some and differ on others.
std::shared_ptr<Photo> photoAuHasard(QRandomGenerator& hasard)
{
    const auto un = [&hasard](const QStringList& valeurs) { return valeurs.at(hasard.bounded(valeurs.size())); };
    return photo([&](Photo& p) {
        p.setCity(un({u"Lyon"_s, u"Lyon"_s, u"Paris"_s}));
        p.setTitre(un({u"Port"_s, u"port"_s, u"Port"_s}));
        p.setTagsEN(QStringList{u"mer"_s, un({u"Plage"_s, u"plage"_s, u"sable"_s}), un({u"sel"_s, u"Mer"_s})});
        p.setModelRelease(hasard.bounded(4) != 0);
        p.setFileIsMissing(hasard.bounded(5) == 0);
        p.setDateTaken(QDateTime(QDate(2024, 1, 1 + int(hasard.bounded(2))), QTime(int(hasard.bounded(20)), 0)));
        if (hasard.bounded(3) != 0)
            p.setAutresLangues(FicheDeLangue::fusionnerDansAutresLangues(
                {un({u"Hafen"_s, u"Hafen"_s, QString()}), QString(), {un({u"Meer"_s, u"meer"_s})}},
                MetadataLanguage::allemand, {}));
        if (hasard.bounded(6) == 0)
            p.setTagsFR({u"port"_s});
    });
}

TEST(ASelectionSummary, GivesTheSameSummaryWhateverTheOrderAfterTheFirstAndWhenGrownByOne)
{
    QRandomGenerator hasard(56);
    for (int essai = 0; essai < 200; ++essai) {
        Photos photos;
        const int nombre = 2 + int(hasard.bounded(6));
        for (int i = 0; i < nombre; ++i)
            photos.append(photoAuHasard(hasard));
        const ResumeDuLot reference = ResumeDuLot::resumer(photos);

        Photos melangees = photos;
        std::shuffle(melangees.begin() + 1, melangees.end(), std::mt19937(essai));
        EXPECT_TRUE(ResumeDuLot::resumer(melangees).memesValeurs(reference)) << essai;

        // One photo folded into the summary of the others, anywhere but first.
        const qsizetype place = 1 + hasard.bounded(photos.size() - 1);
        Photos sansElle = photos;
        sansElle.removeAt(place);
        ResumeDuLot plie = ResumeDuLot::resumer(sansElle);
        plie.ajouter(*photos.at(place));
        plie.commune = plie.calculerCommune();
        EXPECT_TRUE(plie.memesValeurs(reference)) << essai;
        EXPECT_EQ(plie.commune.signature(), reference.commune.signature()) << essai;
    }
}

} // namespace
