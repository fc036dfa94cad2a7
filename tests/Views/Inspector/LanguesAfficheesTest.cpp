// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LanguesAffichees.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/Inspector/LanguesDejaMontrees.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using L = MetadataLanguage;

struct CasDeLangues {
    const char* nom;
    LangueInterface interface;
    L parDefaut;
    // A set has no order, so the order in `attendues` has to come from the function under test.
    QSet<L> remplies;
    QList<L> attendues;
};

class LanguagesShown : public testing::TestWithParam<CasDeLangues> {};

} // namespace

TEST_P(LanguagesShown, putTheInterfaceLanguageFirstAndAlwaysShowTheDefaultOne)
{
    const CasDeLangues& c = GetParam();
    // Both sides are lists, so a right set of languages in the wrong order fails too.
    EXPECT_EQ(c.attendues, languesAffichees(c.interface, c.parDefaut, c.remplies));
}

// In the first case German leads as the interface language though nothing is filled in it, then
// come English, the default French, also unfilled, and the filled Spanish. With a Chinese
// interface and a Spanish default, the unfilled Spanish precedes the filled German. English has no
// place as of right: frenchOnly leaves it out. Each `nom` becomes part of a test name, so it must
// be unique here and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LanguagesShown,
    testing::Values(CasDeLangues{"germanInterfaceFrenchDefault", LangueInterface::allemand, L::francais,
                        {L::anglais, L::espagnol}, {L::allemand, L::anglais, L::francais, L::espagnol}},
        CasDeLangues{"frenchOnly", LangueInterface::francais, L::francais, {L::francais}, {L::francais}},
        CasDeLangues{"englishRightAfterTheInterface", LangueInterface::chinois, L::espagnol,
            {L::anglais, L::allemand, L::chinois}, {L::chinois, L::anglais, L::espagnol, L::allemand}},
        CasDeLangues{"nothingFilled", LangueInterface::anglais, L::allemand, {}, {L::anglais, L::allemand}},
        CasDeLangues{"allFilled", LangueInterface::espagnol, L::anglais,
            {L::anglais, L::francais, L::allemand, L::espagnol, L::chinois},
            {L::espagnol, L::anglais, L::francais, L::allemand, L::chinois}}),
    [](const testing::TestParamInfo<CasDeLangues>& info) { return info.param.nom; });

TEST(LanguagesAlreadyShown, keepALanguageForTheSamePhotosOnlyAndAreReplacedAsAWhole)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    LanguesDejaMontrees memoire;
    EXPECT_TRUE(memoire.languesPour({a}).isEmpty());
    memoire.retenir({{a}, {L::francais, L::allemand}});
    // The German fields emptied: German stays while the same photo is shown.
    const QSet<L> pourA = memoire.languesPour({a});
    // German is neither the interface language nor the default here, so only the remembered set
    // can bring it into the list.
    EXPECT_EQ((QList<L>{L::francais, L::allemand}), languesAffichees(LangueInterface::francais, L::francais, pourA));
    // Another selection starts from its own languages.
    EXPECT_TRUE(memoire.languesPour({b}).isEmpty());
    // The whole selection must match: sharing photo a with the remembered one is not enough.
    EXPECT_TRUE(memoire.languesPour({a, b}).isEmpty());
    memoire.retenir({{b}, {L::francais}});
    EXPECT_EQ((QSet<QUuid>{b}), memoire.pour);
    EXPECT_EQ((QSet<L>{L::francais}), memoire.langues);
    // Retaining b dropped what was held for a, since one selection is remembered at a time.
    EXPECT_TRUE(memoire.languesPour({a}).isEmpty());
}

TEST(FieldTitles, nameTheLanguageInTheInterfaceLanguage)
{
    // The label functions take only the language to name; the language they write in is state set
    // outside the call, so it has to be set before each group of checks.
    definirLangueCourante(LangueInterface::francais);
    EXPECT_EQ(u"Titre (anglais)"_s, libelleTitre(L::anglais));
    EXPECT_EQ(u"Légende (chinois simplifié)"_s, libelleLegende(L::chinois));
    EXPECT_EQ(u"Mots-clés (allemand)"_s, libelleMotsCles(L::allemand));
    EXPECT_EQ(u"Mots-clés communs (espagnol)"_s, libelleMotsClesCommuns(L::espagnol));
    definirLangueCourante(LangueInterface::anglais);
    EXPECT_EQ(u"Title (French)"_s, libelleTitre(L::francais));
    EXPECT_EQ(u"Common keywords (Simplified Chinese)"_s, libelleMotsClesCommuns(L::chinois));
    // That state outlives the test, so French is put back for whatever runs next in the process.
    // The checks above are EXPECT, which lets a failure still reach this line.
    definirLangueCourante(LangueInterface::francais);
}

namespace {

// A photo with the given parts of its sheets filled: for each language, "t", "c" and "k" for the
// title, the caption and the keywords.
std::shared_ptr<Photo> photoAvec(const QMap<L, QString>& parties)
{
    auto photo = std::make_shared<Photo>(u"a.jpg"_s, u"/a.jpg"_s, u"jpg"_s);
    for (auto partie = parties.cbegin(); partie != parties.cend(); ++partie) {
        FicheDeLangue fiche;
        if (partie->contains(u't'))
            fiche.titre = u"Titre"_s;
        if (partie->contains(u'c'))
            fiche.legende = u"Légende"_s;
        if (partie->contains(u'k'))
            fiche.motsCles = {u"mot"_s};
        photo->enregistrerFiche(fiche, partie.key());
    }
    return photo;
}

struct CasDeCible {
    const char* nom;
    QList<std::shared_ptr<Photo>> photos;
    L parDefaut;
    LangueInterface interface;
    // The languages the proposal may choose from, though English can come back without being
    // listed, as the last case shows.
    QList<L> offertes;
    L attendue;
};

class AProposedTarget : public testing::TestWithParam<CasDeCible> {};

const QList<L> lesCinq{L::anglais, L::francais, L::allemand, L::espagnol, L::chinois};

} // namespace

TEST_P(AProposedTarget, isTheLeastFilledCandidateOtherThanTheSource)
{
    const CasDeCible& c = GetParam();
    EXPECT_EQ(c.attendue, langueCibleProposee(c.photos, c.parDefaut, c.interface, c.offertes));
}

// In theLeastFilledOtherLanguage French has three parts, English two and German one, so German
// wins; Spanish and Chinese, offered but empty, are not picked. With only English and French
// offered, the same photo gives English: French, the fullest, is the source even though English is
// the default. In the first case French, the interface language, is proposed although its sheets
// are empty.
INSTANTIATE_TEST_SUITE_P(Cases, AProposedTarget,
    testing::Values(CasDeCible{"fullEnglishSheetsGiveFrench",
                        {photoAvec({{L::anglais, u"tck"_s}}), photoAvec({{L::anglais, u"tck"_s}})}, L::anglais,
                        LangueInterface::francais, lesCinq, L::francais},
        CasDeCible{"noPhotoWithTextProposesEnglish", {photoAvec({})}, L::francais, LangueInterface::francais, lesCinq,
            L::anglais},
        CasDeCible{"theLeastFilledOtherLanguage",
            {photoAvec({{L::francais, u"tck"_s}, {L::allemand, u"c"_s}, {L::anglais, u"tc"_s}})}, L::anglais,
            LangueInterface::francais, lesCinq, L::allemand},
        CasDeCible{"aLanguageNotOfferedIsNoCandidate",
            {photoAvec({{L::francais, u"tck"_s}, {L::allemand, u"c"_s}, {L::anglais, u"tc"_s}})}, L::anglais,
            LangueInterface::francais, {L::anglais, L::francais}, L::anglais},
        CasDeCible{"aSourceAloneWhenNotEnglishProposesEnglish", {photoAvec({{L::espagnol, u"c"_s}})}, L::espagnol,
            LangueInterface::espagnol, {L::espagnol}, L::anglais}),
    [](const testing::TestParamInfo<CasDeCible>& info) { return info.param.nom; });
