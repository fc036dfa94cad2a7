// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Referentiels/CodePaysISO.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
struct Cas {
    QString entree;
    std::optional<QString> code;
};

void verifier(const std::vector<Cas>& cas)
{
    for (const Cas& c : cas)
        EXPECT_EQ(codePaysISO(c.entree), c.code) << c.entree.toStdString();
}

TEST(CodePaysISO, givesTheCodeOfACountryNamedInAnyOfTheFiveLanguages)
{
    verifier({
        {u"France"_s, u"FR"_s}, {u"france"_s, u"FR"_s}, {u"FRANCE"_s, u"FR"_s}, {u"France\n"_s, u"FR"_s},
        {u"  Allemagne "_s, u"DE"_s}, // français
        {u"Germany"_s, u"DE"_s},      // anglais
        {u"Deutschland"_s, u"DE"_s},  // allemand
        {u"Alemania"_s, u"DE"_s},     // espagnol
        {u"德国"_s, u"DE"_s},         // chinois
        {u"Suiza"_s, u"CH"_s}, {u"Schweiz"_s, u"CH"_s}, {u"日本"_s, u"JP"_s}, {u"Japón"_s, u"JP"_s},
        {u"japon"_s, u"JP"_s}, {u"Royaume-Uni"_s, u"GB"_s}, {u"United Kingdom"_s, u"GB"_s},
        {u"Vereinigtes Königreich"_s, u"GB"_s}, {u"États-Unis"_s, u"US"_s}, {u"Etats-Unis"_s, u"US"_s},
        {u"United States"_s, u"US"_s}, {u"Corée du Sud"_s, u"KR"_s},
        {u"Côte d’Ivoire"_s, u"CI"_s}, // l'apostrophe typographique reste
    });
}

TEST(CodePaysISO, readsTheAliasesWhateverTheNamesOfTheLocaleData)
{
    verifier({
        {u"USA"_s, u"US"_s},
        {u"usa"_s, u"US"_s},
        {u"Turkey"_s, u"TR"_s},
        {u"Turquie"_s, u"TR"_s},
        {u"Angleterre"_s, u"GB"_s},
        {u"England"_s, u"GB"_s},
        {u"Écosse"_s, u"GB"_s},
        {u"Scotland"_s, u"GB"_s},
        {u"Holland"_s, u"NL"_s},
        {u"Hollande"_s, u"NL"_s},
        {u"South Korea"_s, u"KR"_s},
        {u"COREE DU SUD"_s, u"KR"_s},
    });
}

TEST(CodePaysISO, readsATwoLetterCodeWithoutTheTable)
{
    verifier({
        {u"fr"_s, u"FR"_s}, {u"Fr"_s, u"FR"_s}, {u" FR "_s, u"FR"_s}, {u"gb"_s, u"GB"_s},
        {u"xq"_s, std::nullopt}, // aucune région de ce code
    });
}

TEST(CodePaysISO, givesNothingForAnEmptyOrUnknownText)
{
    verifier({
        {QString(), std::nullopt}, {u"   "_s, std::nullopt}, {u"\n\t"_s, std::nullopt}, {u"Atlantide"_s, std::nullopt},
        {u"Etats Unis"_s, std::nullopt}, // les traits d'union intérieurs comptent
    });
}

TEST(CodePaysISO, foldsCaseAndAccentsAndTrimsOnlyTheEnds)
{
    EXPECT_EQ(normaliserNomDePays(u"  États-Unis\n"_s), u"etats-unis"_s);
    EXPECT_EQ(normaliserNomDePays(u"E\u0301COSSE"_s), u"ecosse"_s);
    EXPECT_EQ(normaliserNomDePays(u"Côte d'Ivoire"_s), u"cote d'ivoire"_s);
}

TEST(CodePaysISO, buildsItsTableOnceUnderSeveralThreads)
{
    std::vector<std::thread> fils;
    std::vector<std::optional<QString>> resultats(8);
    for (size_t i = 0; i < resultats.size(); ++i)
        fils.emplace_back([&resultats, i] { resultats[i] = codePaysISO(u"Espagne"_s); });
    for (auto& fil : fils)
        fil.join();
    for (const auto& resultat : resultats)
        EXPECT_EQ(resultat, u"ES"_s);
    EXPECT_EQ(&codesPaysParNom(), &codesPaysParNom());
}
} // namespace
