// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/LangueInterface.h"

#include "Models/Traductions/TableDeTraduction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Tests that change the interface language put French back, since it is process-wide.
class AnInterfaceLanguage : public ::testing::Test {
protected:
    // Runs after a failed expectation as well, so one failing test does not leave its language to
    // the next.
    void TearDown() override { definirLangueCourante(LangueInterface::francais); }
};
} // namespace

TEST(LangueInterface, startsInFrench)
{
    // Holds in a shared process only because the tests that change the language go through the
    // fixture above. One that skipped it could make this test depend on the order of execution.
    EXPECT_EQ(langueCourante(), LangueInterface::francais);
}

TEST(LangueInterface, convertsToAndFromItsRawValueExactly)
{
    for (LangueInterface langue : tousLesCas<LangueInterface>())
        EXPECT_EQ(depuisRawValue<LangueInterface>(rawValue(langue)), langue);
    EXPECT_EQ(rawValue(LangueInterface::chinois), u"chinois"_s);
    // The conversion forgives neither a capital nor an accent, and an empty value gives no
    // language rather than a default.
    EXPECT_EQ(depuisRawValue<LangueInterface>(u"Francais"_s), std::nullopt);
    EXPECT_EQ(depuisRawValue<LangueInterface>(u"français"_s), std::nullopt);
    EXPECT_EQ(depuisRawValue<LangueInterface>(QString()), std::nullopt);
}

TEST(LangueInterface, mapsSystemIdentifiersOntoInterfaceLanguages)
{
    // Case is ignored, and both "-" and "_" separate the parts; empty parts are skipped, so
    // "zh--_CN" reads as zh and CN. The language part must match whole: "fra" is not "fr". For
    // Chinese the script outranks the region, so "zh-Hant-CN" is traditional despite CN.
    // Traditional Chinese is sent to English, whereas a language without an interface, such as
    // "pt-BR", gives nothing and leaves the choice to the caller.
    const struct {
        const char16_t* identifiant;
        std::optional<LangueInterface> attendue;
    } cas[] = {
        {u"EN_us", LangueInterface::anglais},
        {u"fr", LangueInterface::francais},
        {u"de-CH", LangueInterface::allemand},
        {u"es_419", LangueInterface::espagnol},
        {u"zh-Hans-HK", LangueInterface::chinois},
        {u"zh-Hant-CN", LangueInterface::anglais},
        {u"zh_TW", LangueInterface::anglais},
        {u"zh-SG", LangueInterface::chinois},
        {u"zh-MY", LangueInterface::chinois},
        {u"zh", LangueInterface::chinois},
        {u"zh-Latn-CN", LangueInterface::chinois},
        {u"zh-Latn", LangueInterface::chinois},
        {u"zh--_CN", LangueInterface::chinois},
        {u"pt-BR", std::nullopt},
        {u"fra", std::nullopt},
        {u"", std::nullopt},
        {u"-_", std::nullopt},
    };
    for (const auto& c : cas) {
        const QString identifiant = QString::fromUtf16(c.identifiant);
        EXPECT_EQ(Langues::depuisIdentifiant(identifiant), c.attendue) << identifiant.toStdString();
    }
}

TEST_F(AnInterfaceLanguage, neverTranslatesTheOwnNamesOfTheLanguages)
{
    // Chinese is set so that a name passed through the translation tables would come out different
    // from the expected one.
    definirLangueCourante(LangueInterface::chinois);
    EXPECT_EQ(Langues::nomPropre(LangueInterface::francais), u"Français"_s);
    EXPECT_EQ(Langues::nomPropre(LangueInterface::allemand), u"Deutsch"_s);
    EXPECT_EQ(Langues::nomPropre(LangueInterface::chinois), u"简体中文"_s);
}

TEST_F(AnInterfaceLanguage, translatesTheRowsThatShowTheRulesOfTheTables)
{
    const struct {
        const char16_t* francais;
        // In the order English, German, Spanish, Chinese. The array langues below is indexed with
        // the same i and has to keep that order.
        const char16_t* traductions[4];
    } lignes[] = {
        {u"Interface", {u"Interface", u"Oberfläche", u"Interfaz", u"界面"}},
        {u"Langue de l'interface",
            {u"Interface language", u"Sprache der Oberfläche", u"Idioma de la interfaz", u"界面语言"}},
        {u"Automatique (système)",
            {u"Automatic (system)", u"Automatisch (System)", u"Automático (sistema)", u"自动（系统）"}},
        {u"Format", {u"Format", u"Format", u"Formato", u"格式"}},
        {u"%d photo importée",
            {u"%d photo imported", u"%d Foto importiert", u"%d foto importada", u"已导入 %d 张照片"}},
        {u"%d photos importées",
            {u"%d photos imported", u"%d Fotos importiert", u"%d fotos importadas", u"已导入 %d 张照片"}},
        {u"… et %d autre", {u"… and %d more", u"… und %d weitere", u"… y %d más", u"… 及另外 %d 个"}},
        {u"… et %d autres", {u"… and %d more", u"… und %d weitere", u"… y %d más", u"… 及另外 %d 个"}},
        {u"%d sur %d", {u"%d of %d", u"%d von %d", u"%d de %d", u"%d / %d"}},
        {u"%d octets", {u"%d bytes", u"%d Byte", u"%d bytes", u"%d 字节"}},
        {u"%@ — %@", {u"%@ — %@", u"%@ – %@", u"%@ — %@", u"%@——%@"}},
        {u"%d %%", {u"%d%%", u"%d %%", u"%d %%", u"%d%%"}},
        {u"Bienvenue dans Pictavo",
            {u"Welcome to Pictavo", u"Willkommen bei Pictavo", u"Le damos la bienvenida a Pictavo",
                u"欢迎使用 Pictavo"}},
        {u"Pas de connexion à Internet.",
            {u"No Internet connection.", u"Keine Internetverbindung.", u"No hay conexión a Internet.",
                u"未连接到互联网。"}},
        {u"Fichier introuvable.",
            {u"File not found.", u"Datei nicht gefunden.", u"Archivo no encontrado.", u"缺少文件。"}},
        {u"Le fichier est verrouillé.",
            {u"The file is locked.", u"Die Datei ist geschützt.", u"El archivo está bloqueado.", u"文件已锁定。"}},
    };
    const LangueInterface langues[]
        = {LangueInterface::anglais, LangueInterface::allemand, LangueInterface::espagnol, LangueInterface::chinois};
    for (const auto& ligne : lignes) {
        const QString francais = QString::fromUtf16(ligne.francais);
        // The French text is itself the key, so in French it comes back as it is. This needs
        // French to be current at the start of each row.
        EXPECT_EQ(traduire(francais), francais);
        for (int i = 0; i < 4; ++i) {
            definirLangueCourante(langues[i]);
            // traduire() looks the text up without filling it: %d and the doubled %% must come
            // through intact for a later step to handle.
            EXPECT_EQ(traduire(francais), QString::fromUtf16(ligne.traductions[i]))
                << francais.toStdString() << " in " << rawValue(langues[i]).toStdString();
            // Puts French back for the check that opens the next row; TearDown() would come too
            // late for that.
            definirLangueCourante(LangueInterface::francais);
        }
    }
}

TEST_F(AnInterfaceLanguage, givesBackATextThatIsNoKeyUnchangedInEveryLanguage)
{
    // Neither trimmed nor case-folded: a near key is no key.
    for (const QString& texte : {u"Une phrase inconnue"_s, u"interface"_s, u"Interface "_s, QString()}) {
        for (LangueInterface langue : tousLesCas<LangueInterface>()) {
            definirLangueCourante(langue);
            EXPECT_EQ(traduire(texte), texte);
        }
    }
}

TEST(TableDeTraduction, fallsBackToTheFrenchTextForAMissingOrEmptyTranslation)
{
    // "Ville" has a row but no text, and "Pays" has no row. Both fall back to the French, so an
    // unfinished translation never shows as a blank.
    const PaireDeTraduction lignes[] = {{u"Lieu", u"Place"}, {u"Ville", u""}};
    const TableDeTraduction table(lignes);
    EXPECT_EQ(table.traduire(u"Lieu"_s), u"Place"_s);
    EXPECT_EQ(table.traduire(u"Ville"_s), u"Ville"_s);
    EXPECT_EQ(table.traduire(u"Pays"_s), u"Pays"_s);
    // The row with the empty translation is counted too.
    EXPECT_EQ(table.taille(), 2);
}

TEST_F(AnInterfaceLanguage, fillsPlaceholdersOfTheTranslatedFormatInOrder)
{
    definirLangueCourante(LangueInterface::anglais);
    // The lookup comes first, with the unfilled French format as key: "%d sur %d" becomes "%d of
    // %d", then 3 and 12 go in from left to right. Filling first would look for "3 sur 12", which
    // is no key. Placeholders carry no numbers, so a translation cannot swap its arguments.
    EXPECT_EQ(formaterTraduit(u"%d sur %d"_s, {3, 12}), u"3 of 12"_s);
    EXPECT_EQ(formaterTraduit(u"%@ — %@"_s, {u"Paris"_s, u"Lyon"_s}), u"Paris — Lyon"_s);
    EXPECT_EQ(formaterTraduit(u"%d %%"_s, {40}), u"40%"_s);
    definirLangueCourante(LangueInterface::allemand);
    EXPECT_EQ(formaterTraduit(u"%d %%"_s, {40}), u"40 %"_s);
    definirLangueCourante(LangueInterface::chinois);
    // Passed as qint64 to cover 64-bit arguments beside the plain int used above.
    EXPECT_EQ(formaterTraduit(u"%d photos importées"_s, {qint64{5}}), u"已导入 5 张照片"_s);
    definirLangueCourante(LangueInterface::francais);
    EXPECT_EQ(formaterTraduit(u"Import du %@"_s, {u"2025-12-31"_s}), u"Import du 2025-12-31"_s);
}

TEST_F(AnInterfaceLanguage, printsIntegersInPlainDigitsWithoutGrouping)
{
    for (LangueInterface langue : tousLesCas<LangueInterface>()) {
        definirLangueCourante(langue);
        // Only the start is compared, because the word that follows the number changes with the
        // language.
        EXPECT_TRUE(formaterTraduit(u"%d octets"_s, {1234567}).startsWith(u"1234567"_s)) << int(langue);
        // This is -(2^53 + 1), the first whole number in that direction that a double cannot hold;
        // a detour through floating point would end in 992.
        EXPECT_EQ(remplirFormat(u"%d"_s, {qint64{-9007199254740993}}, langue), u"-9007199254740993"_s);
    }
}

TEST_F(AnInterfaceLanguage, leavesAFormatUntouchedWhenGivenNoArguments)
{
    // Without arguments even %% stays doubled, whereas filling "%d %%" with 40 leaves a single
    // sign. The result must therefore equal that of traduire().
    const QString format = u"−%d %% pour lui sur un pack de crédits, et pour vous dès son premier achat."_s;
    EXPECT_EQ(formaterTraduit(format), format);
    definirLangueCourante(LangueInterface::anglais);
    EXPECT_EQ(formaterTraduit(format), traduire(format));
    EXPECT_TRUE(formaterTraduit(format).contains(u"%d%%"_s));
}

TEST(RemplirFormat, survivesFormatsThatDoNotMatchTheirArguments)
{
    // The language is passed in, so these checks do not depend on the current one and need no
    // fixture.
    const LangueInterface fr = LangueInterface::francais;
    // Fewer arguments than placeholders: the rest stays as written.
    EXPECT_EQ(remplirFormat(u"%d sur %d"_s, {7}, fr), u"7 sur %d"_s);
    EXPECT_EQ(remplirFormat(u"%@ — %@ — %@"_s, {u"A"_s}, fr), u"A — %@ — %@"_s);
    // Arguments left over are ignored.
    EXPECT_EQ(remplirFormat(u"Retrait d'une photo"_s, {1}, fr), u"Retrait d'une photo"_s);
    // A text for %d and a number for %@ are printed as they are.
    EXPECT_EQ(remplirFormat(u"%d et %@"_s, {u"dix"_s, 10}, fr), u"dix et 10"_s);
    // A bare percent sign, unknown specifiers and a trailing percent stay.
    EXPECT_EQ(remplirFormat(u"−20 %. %s %n %x %"_s, {1}, fr), u"−20 %. %s %n %x %"_s);
    // Read from left to right, %% is taken first and gives one percent sign; the d after it is
    // plain text, and the argument 1 is left unused.
    EXPECT_EQ(remplirFormat(u"%%d"_s, {1}, fr), u"%d"_s);
    EXPECT_EQ(remplirFormat(QString(), {1}, fr), QString());
}

TEST_F(AnInterfaceLanguage, choosesTheSingularOrPluralKeyByTheRuleOfEachLanguage)
{
    const QString singulier = u"%d photo importée"_s;
    const QString pluriel = u"%d photos importées"_s;
    const struct {
        LangueInterface langue;
        qint64 nombre;
        bool plurielAttendu;
    } cas[] = {
        {LangueInterface::francais, 0, false},
        {LangueInterface::francais, 1, false},
        {LangueInterface::francais, 2, true},
        {LangueInterface::francais, -3, false},
        {LangueInterface::anglais, 0, true},
        {LangueInterface::anglais, 1, false},
        {LangueInterface::anglais, 2, true},
        {LangueInterface::allemand, 0, true},
        {LangueInterface::chinois, 1, false},
    };
    for (const auto& c : cas) {
        definirLangueCourante(c.langue);
        // Compares addresses, not texts: selonLeNombre() returns a reference to one of its two
        // arguments. A caller that keeps the reference must keep both strings alive, which is why
        // they are named variables here.
        EXPECT_EQ(&selonLeNombre(c.nombre, singulier, pluriel), c.plurielAttendu ? &pluriel : &singulier)
            << rawValue(c.langue).toStdString() << ' ' << c.nombre;
    }
    definirLangueCourante(LangueInterface::francais);
    EXPECT_EQ(formaterSelonLeNombre(0, singulier, pluriel), u"0 photo importée"_s);
    // The singular key has no %d and the plural has one. Each key is filled on its own, so the two
    // need not have the same placeholders.
    EXPECT_EQ(formaterSelonLeNombre(2, u"Retrait d'une photo"_s, u"Retrait de %d photos"_s), u"Retrait de 2 photos"_s);
    definirLangueCourante(LangueInterface::anglais);
    EXPECT_EQ(formaterSelonLeNombre(0, singulier, pluriel), u"0 photos imported"_s);
    EXPECT_EQ(formaterSelonLeNombre(1, singulier, pluriel), u"1 photo imported"_s);
}

TEST_F(AnInterfaceLanguage, usesChinesePunctuationInChinese)
{
    // The leading space belongs to the result, so callers add none. Chinese uses full-width
    // brackets and drops that space.
    EXPECT_EQ(entreParentheses(u"2"_s), u" (2)"_s);
    EXPECT_EQ(phraseDeListe({u"Paris"_s, u"Lyon"_s}), u"Paris, Lyon."_s);
    // An empty list still gives the closing full stop, in the form of the current language.
    EXPECT_EQ(phraseDeListe({}), u"."_s);
    definirLangueCourante(LangueInterface::anglais);
    EXPECT_EQ(entreParentheses(u"2"_s), u" (2)"_s);
    definirLangueCourante(LangueInterface::chinois);
    EXPECT_EQ(entreParentheses(u"2"_s), u"（2）"_s);
    EXPECT_EQ(phraseDeListe({u"巴黎"_s, u"里昂"_s}), u"巴黎，里昂。"_s);
    EXPECT_EQ(phraseDeListe({}), u"。"_s);
}

TEST_F(AnInterfaceLanguage, joinsTextsWithTheDashOfTheLanguage)
{
    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    const struct {
        LangueInterface langue;
        const char16_t* attendu;
    } cas[] = {
        {LangueInterface::francais, u"A — B — C"},
        {LangueInterface::anglais, u"A — B — C"},
        {LangueInterface::allemand, u"A – B – C"},
        {LangueInterface::espagnol, u"A — B — C"},
        {LangueInterface::chinois, u"A——B——C"},
    };
    for (const auto& c : cas) {
        definirLangueCourante(c.langue);
        EXPECT_EQ(joindreParTirets(abc), QString::fromUtf16(c.attendu));
        // No text gives an empty result, and a single text comes back without a dash and with its
        // %d untouched.
        EXPECT_EQ(joindreParTirets({}), QString());
        EXPECT_EQ(joindreParTirets({u"seul %d"_s}), u"seul %d"_s);
    }
    // Texts holding placeholders are inserted, never filled again.
    definirLangueCourante(LangueInterface::francais);
    EXPECT_EQ(joindreParTirets({u"%@"_s, u"50 %%"_s, u"%d"_s}), u"%@ — 50 %% — %d"_s);
}

TEST(LangueInterface, collectsEveryRenderingOfAText)
{
    const QSet<QString> rendus = toutesLesTraductions(u"Fichier introuvable à l'emplacement d'origine."_s);
    // The French text plus one rendering for each of the other four languages. The current
    // language plays no part, so no fixture is needed.
    EXPECT_EQ(rendus.size(), 5);
    EXPECT_TRUE(rendus.contains(u"Fichier introuvable à l'emplacement d'origine."_s));
    EXPECT_TRUE(rendus.contains(u"File not found at its original location."_s));
    // Equal renderings count once.
    EXPECT_EQ(toutesLesTraductions(u"Format"_s), (QSet<QString>{u"Format"_s, u"Formato"_s, u"格式"_s}));
    EXPECT_EQ(toutesLesTraductions(u"Pas une clé"_s), QSet<QString>{u"Pas une clé"_s});
}

TEST_F(AnInterfaceLanguage, canChangeWhileOtherThreadsTranslate)
{
    // Written out rather than read from the tables, so that in a fresh process the readers are
    // the ones that build the tables, concurrently.
    const QSet<QString> valides{u"Interface"_s, u"Oberfläche"_s, u"Interfaz"_s, u"界面"_s};
    std::atomic<bool> fini{false};
    // Counts completed rounds of all the readers together; the loop that switches languages waits
    // on it.
    std::atomic<int> lectures{0};
    // Readers count their faults instead of calling EXPECT themselves, and the total is checked
    // once, after they have ended.
    std::atomic<int> fautes{0};
    std::vector<std::thread> lecteurs;
    for (int n = 0; n < 4; ++n) {
        // Captures the locals by reference, so the threads have to be joined before this function
        // returns.
        lecteurs.emplace_back([&] {
            while (!fini.load()) {
                // The language may change at any moment, so the reader cannot know which rendering
                // to expect; one of the four complete texts is enough.
                if (!valides.contains(traduire(u"Interface"_s)))
                    ++fautes;
                const QString rempli = formaterTraduit(u"%d sur %d"_s, {1, 2});
                // In the five languages this format begins with its first number and ends with the
                // second, as in "1 sur 2", "1 of 2" or "1 / 2", so the test holds whichever is
                // current.
                if (!rempli.startsWith(u'1') || !rempli.endsWith(u'2'))
                    ++fautes;
                ++lectures;
            }
        });
    }
    // Goes on until both totals reach 20000. With the first condition alone, the switching could
    // be over before slow threads had read anything. The remainder by 5 walks through the five
    // languages in turn.
    for (int tour = 0; tour < 20000 || lectures.load() < 20000; ++tour)
        definirLangueCourante(tousLesCas<LangueInterface>()[tour % 5]);
    // Must come before the joins: the readers leave their loop only when they see this flag, and
    // join() would otherwise wait forever.
    fini = true;
    for (std::thread& lecteur : lecteurs)
        lecteur.join();
    EXPECT_EQ(fautes.load(), 0);
}
