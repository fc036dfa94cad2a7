// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/PlanDeTraduction.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Runs/TraductionCoordinator.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using L = MetadataLanguage;
// Checks the steps around a translation request: choosing what to ask, refusing what is too large
// and reading the answer. PlanDeTraduction::pour looks at a photo's sheets, the target and the
// offered languages, and gives either a request or the reason there is none. depassement then
// measures a request and returns a message for the first limit broken, or nothing.
// TraductionCoordinator::ficheDepuisReponse turns the answer's JSON into a sheet. The cases are
// tables, each row naming itself in the failure message.
const QList<L> toutes = toutesLesLangues();
// A service offering less than the program knows: German, Spanish and Chinese are then no sources.
const QList<L> anglaisEtFrancais{L::anglais, L::francais};

// A photo holding these sheets.
std::unique_ptr<Photo> photoAvec(const QMap<L, FicheDeLangue>& fiches)
{
    auto photo = std::make_unique<Photo>(u"a.jpg"_s, u"/photos/a.jpg"_s, u"jpg"_s);
    // QMap walks its keys in ascending order, so sheets are entered in language order however a
    // case lists them.
    for (auto it = fiches.cbegin(); it != fiches.cend(); ++it)
        photo->enregistrerFiche(it.value(), it.key());
    return photo;
}

// Source first, then target. An absent field is one the service is not asked for, which is not the
// same as an empty text.
DemandeDeTraduction demande(
    L de, L vers, std::optional<QString> titre, std::optional<QString> legende, std::optional<QStringList> motsCles)
{
    return {de, vers, std::move(titre), std::move(legende), std::move(motsCles)};
}

} // namespace

TEST(TranslationPlan, picksTheSourceThatFillsMostOfTheTargetAndAsksOnlyForTheTargetsEmptyFields)
{
    const FicheDeLangue complete{u"Titre"_s, u"Légende"_s, {u"mer"_s}};
    // A source counts by the empty target fields it can fill. For an empty German sheet, an
    // English title fills one and a full Spanish sheet three, so Spanish wins; French and Spanish
    // with a title each fill one, and French comes first. When French already has its title,
    // English is asked for the caption alone, though it has a title too.
    const struct {
        const char* cas;
        QMap<L, FicheDeLangue> fiches;
        L vers;
        QList<L> offertes;
        // The outcomes without a request are kept apart: no usable text anywhere, text in the
        // target alone, or a target with no empty field even though a source is full.
        PlanDeTraduction attendu;
    } cas[] = {
        {"nothing anywhere", {}, L::allemand, toutes, PlanDeTraduction::Vide{}},
        {"text only in the target", {{L::allemand, {u"Titel"_s, {}, {}}}}, L::allemand, toutes,
            PlanDeTraduction::SeulementDansLaCible{}},
        {"the target already holds every field", {{L::anglais, complete}, {L::allemand, {u"T"_s, u"L"_s, {u"k"_s}}}},
            L::allemand, toutes, PlanDeTraduction::DejaTraduite{}},
        {"a tie goes to the earlier language",
            {{L::espagnol, {u"Título"_s, {}, {}}}, {L::francais, {u"Titre"_s, {}, {}}}}, L::allemand, toutes,
            demande(L::francais, L::allemand, u"Titre"_s, std::nullopt, std::nullopt)},
        {"the fuller source wins over the earlier one",
            {{L::anglais, {u"Title"_s, {}, {}}}, {L::espagnol, {u"Título"_s, u"Leyenda"_s, {u"mar"_s}}}}, L::allemand,
            toutes, demande(L::espagnol, L::allemand, u"Título"_s, u"Leyenda"_s, QStringList{u"mar"_s})},
        {"a target with a title asks only for the caption",
            {{L::anglais, {u"Title"_s, u"Caption"_s, {}}}, {L::francais, {u"Titre"_s, {}, {}}}}, L::francais, toutes,
            demande(L::anglais, L::francais, std::nullopt, u"Caption"_s, std::nullopt)},
        {"a language the service does not offer is no source", {{L::allemand, complete}}, L::francais,
            anglaisEtFrancais, PlanDeTraduction::Vide{}},
        {"texts are taken as stored, spaces included", {{L::anglais, {u" Title "_s, {}, {}}}}, L::chinois, toutes,
            demande(L::anglais, L::chinois, u" Title "_s, std::nullopt, std::nullopt)},
    };
    for (const auto& c : cas) {
        const auto photo = photoAvec(c.fiches);
        EXPECT_EQ(PlanDeTraduction::pour(*photo, c.vers, c.offertes), c.attendu) << c.cas;
    }
}

TEST(TranslationPlan, tellsWhenAPhotoHasTextOnlyInALanguageTheServiceDoesNotOffer)
{
    // Keywords alone are enough to count as text.
    const auto allemand = photoAvec({{L::allemand, {{}, {}, {u"Meer"_s}}}});
    EXPECT_TRUE(aDuTexteNonServi(*allemand, L::francais, anglaisEtFrancais));
    // With German offered, the same photo could be translated, so there is nothing to report.
    EXPECT_FALSE(aDuTexteNonServi(*allemand, L::francais, toutes));
    EXPECT_FALSE(aDuTexteNonServi(*allemand, L::allemand, anglaisEtFrancais)) << "the target itself does not count";
}

TEST(TranslationLimits, letRequestsUpToEachLimitThroughAndNameTheFirstLimitBroken)
{
    // Exactly at the limit; the cases add white space around it to see what is counted.
    const QString motCle100 = QString(100, u'a');
    // Each "e" with its combining accent is two UTF-16 units but one character: 202 units, 101
    // characters. The message must cut after 40 whole characters, here 80 units, never between a
    // letter and its accent.
    const QString motCleLong = u"e\u0301"_s.repeated(101);
    // Spaces and tabs around a keyword are not counted, but a line break is: 100 letters and a
    // break make 101. Titles are measured without the line breaks around them, so 300 letters
    // between two breaks still pass.
    const struct {
        const char* cas;
        DemandeDeTraduction demande;
        // Absent when the request is within every limit. Otherwise it carries the measured size
        // before the limit, as in 81 and 80, except for a keyword, where the limit is followed by
        // the start of the word.
        std::optional<QString> message;
    } cas[] = {
        {"80 keywords", demande(L::anglais, L::francais, std::nullopt, std::nullopt, QStringList(80, u"k"_s)),
            std::nullopt},
        {"81 keywords", demande(L::anglais, L::francais, std::nullopt, std::nullopt, QStringList(81, u"k"_s)),
            formaterTraduit(u"Trop de mots-clés pour la traduction : %d, le service en accepte %d au plus. "
                            u"Retirez-en, puis relancez."_s,
                {81, 80})},
        {"a keyword of 100 characters, spaces and tabs around it",
            demande(L::anglais, L::francais, std::nullopt, std::nullopt, QStringList{u" \t"_s + motCle100 + u"\t "_s}),
            std::nullopt},
        {"a keyword of 100 characters and a line break",
            demande(L::anglais, L::francais, std::nullopt, std::nullopt, QStringList{motCle100 + u"\n"_s}),
            formaterTraduit(
                u"Un mot-clé dépasse %d caractères : « %@ »."_s, {100, QString(QString(40, u'a') + u"…"_s)})},
        {"101 characters, each a letter and its accent",
            demande(L::anglais, L::francais, std::nullopt, std::nullopt, QStringList{motCleLong}),
            formaterTraduit(
                u"Un mot-clé dépasse %d caractères : « %@ »."_s, {100, QString(u"e\u0301"_s.repeated(40) + u"…"_s)})},
        {"a caption of 2500 characters",
            demande(L::anglais, L::francais, std::nullopt, QString(2500, u'c'), std::nullopt), std::nullopt},
        {"a caption of 2501 characters",
            demande(L::anglais, L::francais, std::nullopt, QString(2501, u'c'), std::nullopt),
            formaterTraduit(u"Légende trop longue pour la traduction : %d caractères, %d au plus."_s, {2501, 2500})},
        {"a title of 300 characters and line breaks",
            demande(L::anglais, L::francais, u"\n"_s + QString(300, u't') + u"\n"_s, std::nullopt, std::nullopt),
            std::nullopt},
        {"a title of 301 characters", demande(L::anglais, L::francais, QString(301, u't'), std::nullopt, std::nullopt),
            formaterTraduit(u"Titre trop long pour la traduction : %d caractères, %d au plus."_s, {301, 300})},
        {"the keywords are checked before the title",
            demande(L::anglais, L::francais, QString(301, u't'), std::nullopt, QStringList(81, u"k"_s)),
            formaterTraduit(u"Trop de mots-clés pour la traduction : %d, le service en accepte %d au plus. "
                            u"Retirez-en, puis relancez."_s,
                {81, 80})},
    };
    for (const auto& c : cas)
        EXPECT_EQ(depassement(c.demande), c.message) << c.cas;
}

TEST(TranslationAnswer, trimsTitleAndCaptionAndKeepsLineBreaksInsideKeywordsOnly)
{
    // Among the keywords, " mer\t" loses its spaces and tab, the blank one disappears, "plage\n"
    // keeps its break and the second "mer" stays: duplicates are not merged.
    const QJsonObject champs{{u"title"_s, u"\n Titre \n"_s}, {u"caption"_s, u" Légende\t"_s},
        {u"keywords"_s, QJsonArray{u" mer\t"_s, u" \t "_s, u"plage\n"_s, u"mer"_s}}};
    const FicheDeLangue fiche = TraductionCoordinator::ficheDepuisReponse(champs);
    EXPECT_EQ(fiche.titre, u"Titre"_s);
    EXPECT_EQ(fiche.legende, u"Légende"_s);
    EXPECT_EQ(fiche.motsCles, (QStringList{u"mer"_s, u"plage\n"_s, u"mer"_s}));

    // One number among the keywords empties the whole list, "mer" included, and a numeric title or
    // a missing caption reads as empty too.
    const FicheDeLangue autre
        = TraductionCoordinator::ficheDepuisReponse({{u"title"_s, 3}, {u"keywords"_s, QJsonArray{u"mer"_s, 4}}});
    EXPECT_TRUE(autre.estVide()) << "members of another type read as empty";
}
