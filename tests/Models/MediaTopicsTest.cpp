// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Referentiels/MediaTopics.h"
#include "Models/Langues/LangueInterface.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>
#include <unicode/utrans.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

// Readable failure messages for Qt texts.
static void PrintTo(const QString& texte, std::ostream* os)
{
    *os << '"' << texte.toStdString() << '"';
}
// These printers stand in the global namespace, where Qt declares its string types by default,
// because GoogleTest finds them by argument-dependent lookup. Inside the unnamed namespace below
// they would not be found for Qt types.
static void PrintTo(QStringView texte, std::ostream* os)
{
    *os << '"' << texte.toString().toStdString() << '"';
}

namespace {

using namespace Qt::StringLiterals;
using MediaTopics::Sujet;

// Reads up to the terminating zero and returns an owned copy, so the data literals can be compared
// as ordinary Qt texts.
QString q(const char16_t* texte)
{
    return QString::fromUtf16(texte);
}

// Returns a reference to the row inside the table, not a copy. Callers must pass a code that the
// table holds; the expectation names the code when it does not.
const Sujet& ligne(const QString& code)
{
    const auto trouve = std::find_if(
        MediaTopics::sujets().begin(), MediaTopics::sujets().end(), [&](const Sujet& s) { return s.code == code; });
    EXPECT_NE(trouve, MediaTopics::sujets().end()) << code.toStdString();
    return *trouve;
}

// Keeps the order of the list received, because the lookup tests check that very order.
QStringList codesDe(const QList<Sujet>& sujets)
{
    QStringList codes;
    for (const Sujet& s : sujets)
        codes.append(s.id());
    return codes;
}

QStringList codesQuiCorrespondent(const QString& requete)
{
    QStringList codes;
    for (const Sujet& s : MediaTopics::sujets()) {
        if (s.correspond(requete))
            codes.append(s.id());
    }
    // The table is not ordered by code, so the result is sorted to let tests write expected codes
    // in plain order. Codes have the same length, so text order is also numeric order.
    codes.sort();
    return codes;
}

// Sorted the same way as the search results, so that a query matching everything can be compared
// with this list directly.
QStringList tousLesCodes()
{
    QStringList codes;
    for (const Sujet& s : MediaTopics::sujets())
        codes.append(s.id());
    codes.sort();
    return codes;
}

// Every cell of a record with its name, for messages.
std::vector<std::pair<const char*, QStringView>> cellules(const Sujet& s)
{
    // The cells are views into the record and stay valid only as long as its text does. The order
    // is fixed, so the same index means the same column in two records, which the row comparison
    // below relies on.
    return {{"code", s.code}, {"parent", s.parent}, {"en", s.en}, {"fr", s.fr}, {"de", s.de}, {"es", s.es},
        {"zh", s.zh}, {"definitionEn", s.definitionEn}, {"definitionFr", s.definitionFr},
        {"definitionDe", s.definitionDe}, {"definitionEs", s.definitionEs}, {"definitionZh", s.definitionZh}};
}

// ---------------------------------------------------------------------------------------------
// The table

TEST(MediaTopicTable, holdsSeventeenFirstLevelTopicsEachFollowedAtOnceByItsChildren)
{
    const auto table = MediaTopics::sujets();
    // Fatal on purpose: the check of table[4] below needs the rows to be there.
    ASSERT_EQ(table.size(), 137u);

    // Listed in table order, which is not code order: 16000000 comes second. The counts add up to
    // 120 children, and with the 17 first-level rows that makes the 137 rows checked above.
    const QList<std::pair<QString, int>> enfantsAttendus = {{u"medtop:01000000"_s, 3}, {u"medtop:16000000"_s, 9},
        {u"medtop:02000000"_s, 4}, {u"medtop:03000000"_s, 3}, {u"medtop:04000000"_s, 5}, {u"medtop:05000000"_s, 12},
        {u"medtop:06000000"_s, 6}, {u"medtop:07000000"_s, 9}, {u"medtop:08000000"_s, 8}, {u"medtop:09000000"_s, 7},
        {u"medtop:10000000"_s, 3}, {u"medtop:11000000"_s, 6}, {u"medtop:12000000"_s, 8}, {u"medtop:13000000"_s, 8},
        {u"medtop:14000000"_s, 13}, {u"medtop:15000000"_s, 12}, {u"medtop:17000000"_s, 4}};

    // Walk the table: a first-level row, then as many of its children as listed.
    QList<std::pair<QString, int>> vus;
    for (const Sujet& s : table) {
        // An empty parent marks a first-level row and opens a new count at zero; any other row
        // adds to the last count opened. A child placed under the wrong topic fails the parent
        // check even if the totals still agree.
        if (s.parent.isEmpty()) {
            vus.append({s.id(), 0});
        } else {
            // Must stop the test here, as last() may not be called on an empty list.
            ASSERT_FALSE(vus.isEmpty()) << "a second-level row before any first-level row";
            EXPECT_EQ(s.parent, vus.last().first) << s.id().toStdString() << " is not under its parent";
            ++vus.last().second;
        }
    }
    EXPECT_EQ(vus, enfantsAttendus);
    // Row 0 is medtop:01000000 and rows 1 to 3 are its three children, so index 4 is where the
    // next family begins.
    EXPECT_EQ(table[4].code, u"medtop:16000000") << "the second first-level row";
}

TEST(MediaTopicTable, ordersFirstLevelRowsAndEachFamilyByEnglishLabel)
{
    QStringList premiers;
    QStringList famille;
    // Compares the family gathered so far with a sorted copy, then empties it for the next one. An
    // empty family passes, which is what happens at the first row of the table.
    auto verifierFamille = [&] {
        QStringList triee = famille;
        // QString comparison here goes by code unit and ignores the locale, so the expected order
        // is the same on every machine.
        std::sort(triee.begin(), triee.end());
        EXPECT_EQ(famille, triee);
        famille.clear();
    };
    for (const Sujet& s : MediaTopics::sujets()) {
        if (s.parent.isEmpty()) {
            verifierFamille();
            premiers.append(s.en.toString());
        } else {
            famille.append(s.en.toString());
        }
    }
    // No first-level row follows the last family, so it has to be checked once more after the
    // loop.
    verifierFamille();
    QStringList triee = premiers;
    std::sort(triee.begin(), triee.end());
    EXPECT_EQ(premiers, triee);
}

TEST(MediaTopicTable, hasWellFormedUniqueCodesAndTwoLevelsOnly)
{
    // First level: 01 to 17 followed by six zeros, so 00000000 and 18000000 are refused. Second
    // level: 2000 followed by four digits. Both are anchored, so nothing may surround the code.
    const QRegularExpression premierNiveau(u"^medtop:(0[1-9]|1[0-7])000000$"_s);
    const QRegularExpression secondNiveau(u"^medtop:2000[0-9]{4}$"_s);
    QSet<QString> codes;
    QSet<QString> racines;
    for (const Sujet& s : MediaTopics::sujets()) {
        EXPECT_FALSE(codes.contains(s.id())) << "twice: " << s.id().toStdString();
        codes.insert(s.id());
        if (s.parent.isEmpty()) {
            EXPECT_TRUE(premierNiveau.match(s.code).hasMatch()) << s.id().toStdString();
            racines.insert(s.id());
        } else {
            EXPECT_TRUE(secondNiveau.match(s.code).hasMatch()) << s.id().toStdString();
        }
    }
    EXPECT_EQ(racines.size(), 17);
    // A second pass, because the set of roots is complete only once the first has ended. Requiring
    // each parent to be a root is what limits the tree to two levels.
    for (const Sujet& s : MediaTopics::sujets()) {
        if (!s.parent.isEmpty()) {
            EXPECT_TRUE(racines.contains(s.parent.toString())) << s.id().toStdString();
        }
    }
}

TEST(MediaTopicTable, fillsEveryCellButTheFirstLevelParentsInComposedForm)
{
    for (const Sujet& s : MediaTopics::sujets()) {
        for (const auto& [nom, texte] : cellules(s)) {
            // The cell name is wrapped in a string_view because comparing two char pointers would
            // compare addresses and not text.
            const bool peutEtreVide = std::string_view(nom) == "parent" && s.code.endsWith(u"000000");
            // An equality, so it works both ways: a first-level parent cell must be empty, and any
            // other cell must not be.
            EXPECT_EQ(texte.isEmpty(), peutEtreVide) << s.id().toStdString() << ' ' << nom;
            // Composed form means that an accented letter such as é is stored as one character
            // where Unicode has one, not as a letter and a combining accent.
            EXPECT_EQ(texte.toString(), texte.toString().normalized(QString::NormalizationForm_C))
                << s.id().toStdString() << ' ' << nom;
            EXPECT_EQ(texte.toString(), texte.toString().trimmed()) << s.id().toStdString() << ' ' << nom;
        }
        EXPECT_TRUE(s.en.front().isLower()) << "English label begins with a small letter: " << s.id().toStdString();
    }
}

TEST(MediaTopicTable, holdsTheEnglishTextExactlyInTheCellsWithoutTranslation)
{
    // For these four rows the French, Spanish and Chinese labels all repeat the English one;
    // German has its own label for every row.
    const QSet<QString> libellesAnglais
        = {u"medtop:20001361"_s, u"medtop:20001377"_s, u"medtop:20001374"_s, u"medtop:20001373"_s};
    // Chinese starts from the same four rows and adds six. In these ten rows the definition is in
    // English as well as the label, so one set serves both checks.
    QSet<QString> chinoisAnglais = libellesAnglais;
    chinoisAnglais += {u"medtop:20001337"_s, u"medtop:20001358"_s, u"medtop:20001339"_s, u"medtop:20001323"_s,
        u"medtop:20001324"_s, u"medtop:20001325"_s};
    // The only rows with a French definition of their own.
    const QSet<QString> definitionsFrancaises = {u"medtop:01000000"_s, u"medtop:20000002"_s, u"medtop:20000038"_s,
        u"medtop:20000045"_s, u"medtop:16000000"_s, u"medtop:20000053"_s, u"medtop:20000056"_s, u"medtop:20000065"_s,
        u"medtop:20000070"_s, u"medtop:20000071"_s, u"medtop:20000073"_s, u"medtop:20000077"_s, u"medtop:13000000"_s,
        u"medtop:20000710"_s, u"medtop:20000715"_s, u"medtop:20000717"_s, u"medtop:20000741"_s, u"medtop:20000735"_s,
        u"medtop:20000755"_s, u"medtop:20000742"_s, u"medtop:20000756"_s, u"medtop:17000000"_s, u"medtop:20001128"_s,
        u"medtop:20001129"_s, u"medtop:20001130"_s, u"medtop:20001131"_s};
    ASSERT_EQ(definitionsFrancaises.size(), 26);
    QSet<QString> definitionsEspagnoles = definitionsFrancaises;
    // Spanish follows the French list except for this row, whose Spanish definition repeats the
    // English one. That leaves 25 rows with a Spanish definition of their own.
    definitionsEspagnoles.remove(u"medtop:20000045"_s);

    int definitionsFrEnAnglais = 0;
    for (const Sujet& s : MediaTopics::sujets()) {
        const QString code = s.id();
        const std::string c = code.toStdString();
        // Comparing two booleans tests both directions: a listed row must repeat the English text,
        // and an unlisted row must differ from it. Translating a cell in the data therefore means
        // updating these sets too.
        EXPECT_EQ(s.fr == s.en, libellesAnglais.contains(code)) << c << " fr";
        EXPECT_EQ(s.definitionFr == s.definitionEn, !definitionsFrancaises.contains(code)) << c << " definitionFr";
        definitionsFrEnAnglais += s.definitionFr == s.definitionEn ? 1 : 0;
        EXPECT_NE(s.de, s.en) << c << " de: no German cell holds the English text";
        EXPECT_NE(s.definitionDe, s.definitionEn) << c << " definitionDe";
        EXPECT_EQ(s.es == s.en, libellesAnglais.contains(code)) << c << " es";
        EXPECT_EQ(s.definitionEs == s.definitionEn, !definitionsEspagnoles.contains(code)) << c << " definitionEs";
        EXPECT_EQ(s.zh == s.en, chinoisAnglais.contains(code)) << c << " zh";
        EXPECT_EQ(s.definitionZh == s.definitionEn, chinoisAnglais.contains(code)) << c << " definitionZh";
    }
    // 137 rows less the 26 with a French definition of their own leave 111.
    EXPECT_EQ(definitionsFrEnAnglais, 111);
    EXPECT_EQ(ligne(u"medtop:20001373"_s).fr, u"diversity, equity and inclusion");
}

// Hant-Hans leaves simplified text as it is; any change means a traditional character.
QString enSimplifie(QStringView texte)
{
    UErrorCode erreur = U_ZERO_ERROR;
    // The length -1 tells ICU that the identifier ends with a zero. The handle belongs to this
    // function and is closed below, before the result is built.
    UTransliterator* translit = utrans_openU(u"Hant-Hans", -1, UTRANS_FORWARD, nullptr, 0, nullptr, &erreur);
    EXPECT_TRUE(U_SUCCESS(erreur));
    std::vector<UChar> tampon(texte.utf16(), texte.utf16() + texte.size());
    // ICU rewrites the text in place, so the buffer needs room to grow: a text of 10 units gets
    // 36.
    tampon.resize(tampon.size() * 2 + 16);
    // ICU takes these by address: longueur is the text length going in and the new length coming
    // out, and limite is the end of the range to convert. Both start at the size of the source,
    // not of the enlarged buffer.
    int32_t longueur = int32_t(texte.size());
    int32_t limite = longueur;
    utrans_transUChars(translit, tampon.data(), &longueur, int32_t(tampon.size()), 0, &limite, &erreur);
    utrans_close(translit);
    EXPECT_TRUE(U_SUCCESS(erreur));
    // Only the first longueur units are text; the rest of the buffer is padding. The cast works
    // because UChar and QChar are both 16-bit units.
    return QString(reinterpret_cast<const QChar*>(tampon.data()), longueur);
}

TEST(MediaTopicTable, writesChineseInSimplifiedCharacters)
{
    for (const Sujet& s : MediaTopics::sujets()) {
        // The rows whose Chinese cells hold English pass as well, since the conversion has nothing
        // to change in Latin letters.
        EXPECT_EQ(enSimplifie(s.zh), s.zh.toString()) << s.id().toStdString();
        EXPECT_EQ(enSimplifie(s.definitionZh), s.definitionZh.toString()) << s.id().toStdString();
    }
}

// The field order has to match the braces of the included language files, which initialise arrays
// of this type directly.
struct LigneDeDonnees {
    const char16_t* code;
    const char16_t* libelle;
    const char16_t* definition;
};
// Codes and parents are held once, in codes.inc, and not repeated per language. A parent is
// therefore checked against this array only.
struct LigneDeCodes {
    const char16_t* code;
    const char16_t* parent;
};

// The included files supply the initialisers, so the test compiles its own copy of the raw data.
// This allows the order of each file to be checked apart from the table that sujets() returns.
const LigneDeCodes donneesCodes[] = {
#include "Models/Referentiels/MediaTopicsData/codes.inc"
};
const LigneDeDonnees donneesEn[] = {
#include "Models/Referentiels/MediaTopicsData/en.inc"
};
const LigneDeDonnees donneesFr[] = {
#include "Models/Referentiels/MediaTopicsData/fr.inc"
};
const LigneDeDonnees donneesDe[] = {
#include "Models/Referentiels/MediaTopicsData/de.inc"
};
const LigneDeDonnees donneesEs[] = {
#include "Models/Referentiels/MediaTopicsData/es.inc"
};
const LigneDeDonnees donneesZh[] = {
#include "Models/Referentiels/MediaTopicsData/zh.inc"
};

// The array is taken by reference so that its length N is deduced at compile time; a plain pointer
// would lose it.
template <std::size_t N>
void verifierAlignement(const LigneDeDonnees (&donnees)[N], const char* fichier)
{
    // The sizes must agree before the loop, which uses one index for both arrays. A failed ASSERT
    // leaves only this helper, so the calling test still goes on to the other languages.
    ASSERT_EQ(N, std::size(donneesCodes)) << fichier;
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_EQ(q(donnees[i].code), q(donneesCodes[i].code)) << fichier << " line " << i + 1;
}

TEST(MediaTopicTable, listsTheSameCodesInTheSameOrderInEveryDataFile)
{
    // Checks the raw array first, then the table built from it, so that a failure in a language
    // file can be told apart from one in the shared order.
    ASSERT_EQ(std::size(donneesCodes), 137u);
    for (std::size_t i = 0; i < std::size(donneesCodes); ++i) {
        EXPECT_EQ(MediaTopics::sujets()[i].code, q(donneesCodes[i].code));
        EXPECT_EQ(MediaTopics::sujets()[i].parent, q(donneesCodes[i].parent));
    }
    verifierAlignement(donneesEn, "en.inc");
    verifierAlignement(donneesFr, "fr.inc");
    verifierAlignement(donneesDe, "de.inc");
    verifierAlignement(donneesEs, "es.inc");
    verifierAlignement(donneesZh, "zh.inc");
}

struct LigneComplete {
    // Counts from 1, so the first row of the table has rank 1 and the last has rank 137.
    int rang;
    Sujet attendu;
};

TEST(MediaTopicTable, storesTheRowsGivenInFullExactly)
{
    // Texts repeated in several columns are written once and shared as views. They point to string
    // literals, which last for the whole program.
    const QStringView cyber = u"Cyber attacks, or suspected attacks, involving a government entity as either the "
                              u"sponsor or the target, or preventive measures against these types of actions";
    const QStringView monde = u"Life and behaviour of the rich and socialites";
    const LigneComplete lignes[] = {
        {1,
            {u"medtop:01000000", u"", u"arts, culture, entertainment and media",
                u"Arts, culture, divertissement et médias", u"Kultur, Kunst, Unterhaltung und Medien",
                u"Artes, cultura, entretenimiento y medios", u"艺术、文化、娱乐和媒体",
                u"All forms of arts, entertainment, cultural heritage and media",
                u"Toutes les formes d'arts, de divertissement, de culture et de médias",
                u"Alle Formen von Kunst, Unterhaltung, Kulturerbe und Medien",
                u"Todas las formas de arte, entretenimiento cultura y medios",
                u"各种形式的艺术、娱乐、文化遗产和媒体"}},
        {10,
            {u"medtop:20001361", u"medtop:16000000", u"cyber warfare", u"cyber warfare", u"Cyberkrieg",
                u"cyber warfare", u"cyber warfare", cyber, cyber,
                u"Cyberangriffe oder mutmaßliche Angriffe, an denen eine staatliche Einrichtung entweder als Sponsor "
                u"oder als Ziel beteiligt ist. Auch Präventivmaßnahmen gegen diese Art von Aktionen.",
                cyber, cyber}},
        {66,
            {u"medtop:20000504", u"medtop:08000000", u"high society", u"Mondanités", u"Society", u"Gente", u"社会名流",
                monde, monde, u"Leben und Verhalten bekannter Leute", monde, u"著名人物的生活和行为"}},
        {133,
            {u"medtop:17000000", u"", u"weather", u"Météo", u"Wetter", u"Meteorología", u"天气",
                u"The study, prediction and reporting of meteorological phenomena",
                u"Etude, observation et prévision des phénomènes météorologiques",
                u"Studien, Vorhersagen und Berichte meteorologischer Phänomene",
                u"Estudio, observación y pronóstico de fenómenos meteorológicos", u"对气象现象研究预测和报道"}},
    };
    for (const LigneComplete& l : lignes) {
        // The rank is turned into an index: rank 133, the weather topic, reads index 132, and its
        // four children fill the remaining rows up to 137.
        const Sujet& stocke = MediaTopics::sujets()[l.rang - 1];
        const auto attendues = cellules(l.attendu);
        const auto trouvees = cellules(stocke);
        for (std::size_t i = 0; i < attendues.size(); ++i) {
            // Compared cell by cell first so that a failure names the column. This is also
            // stricter than the record comparison that follows, which accepts canonically
            // equivalent spellings.
            EXPECT_EQ(trouvees[i].second.toString(), attendues[i].second.toString())
                << "row " << l.rang << ' ' << attendues[i].first;
        }
        EXPECT_EQ(stocke, l.attendu) << "row " << l.rang;
    }
}

// ---------------------------------------------------------------------------------------------
// The record

TEST(MediaTopicRecord, comparesEveryFieldUpToCanonicalEquivalence)
{
    const Sujet& medias = ligne(u"medtop:20000045"_s);
    const Sujet copie = medias;
    // Equality looks at the text and not at where it is stored, and equal records must give the
    // same hash to work in a QSet.
    EXPECT_EQ(copie, medias);
    EXPECT_EQ(qHash(copie), qHash(medias));

    Sujet autreDefinition = medias;
    autreDefinition.definitionZh = u"另一个定义";
    // One differing cell is enough to make two records unequal, even when they share their code.
    // Equality is therefore not a test for the same topic; id() serves for that.
    EXPECT_FALSE(autreDefinition == medias);
    EXPECT_EQ(autreDefinition.id(), medias.id());

    // "Médias" written with a combining accent is the same text.
    const QString decompose = medias.fr.toString().normalized(QString::NormalizationForm_D);
    // Makes sure that the two spellings really differ unit by unit; otherwise the equality below
    // would prove nothing about equivalence.
    ASSERT_NE(decompose, medias.fr.toString());
    Sujet equivalent = medias;
    // The field is a view into decompose, so that string has to outlive the record.
    equivalent.fr = decompose;
    EXPECT_EQ(equivalent, medias);
    // Repeated with a seed other than the default, since a hash container may pass any seed and
    // equal records must still agree.
    EXPECT_EQ(qHash(equivalent, 7), qHash(medias, 7));

    QSet<Sujet> ensemble(MediaTopics::sujets().begin(), MediaTopics::sujets().end());
    // No two rows are equal, so the set keeps them all.
    EXPECT_EQ(ensemble.size(), 137);
}

// ---------------------------------------------------------------------------------------------
// Lookups

TEST(MediaTopicLookups, findTopicsOnlyByTheirExactCode)
{
    EXPECT_EQ(MediaTopics::parCode().size(), 137);
    EXPECT_TRUE(MediaTopics::existe(u"medtop:04000000"_s));
    // The lookup does no cleaning: a leading blank, a missing prefix or a prefix in capitals all
    // fail. Accepting loose input is the task of resoudre, tested further down.
    EXPECT_FALSE(MediaTopics::existe(u" medtop:04000000"_s));
    EXPECT_FALSE(MediaTopics::existe(u"04000000"_s));
    EXPECT_FALSE(MediaTopics::existe(u"MEDTOP:04000000"_s));
    EXPECT_FALSE(MediaTopics::existe(QString()));
    EXPECT_EQ(MediaTopics::parCode().value(u"medtop:20000053"_s).en, u"act of terror");
}

TEST(MediaTopicLookups, listFirstLevelTopicsAndChildrenSortedByCode)
{
    const QStringList racines = codesDe(MediaTopics::racines());
    ASSERT_EQ(racines.size(), 17);
    EXPECT_EQ(racines[0], u"medtop:01000000");
    // The roots come back in code order, unlike the table, where 16000000 stands second. With
    // codes 01 to 17 all present, code n sits at index n - 1, so 15 is at 14.
    EXPECT_EQ(racines[14], u"medtop:15000000");
    EXPECT_EQ(racines[15], u"medtop:16000000");
    EXPECT_EQ(racines[16], u"medtop:17000000");
    EXPECT_TRUE(std::is_sorted(racines.begin(), racines.end()));

    EXPECT_EQ(codesDe(MediaTopics::enfants(u"medtop:16000000"_s)),
        QStringList({u"medtop:20000053"_s, u"medtop:20000056"_s, u"medtop:20000065"_s, u"medtop:20000070"_s,
            u"medtop:20000071"_s, u"medtop:20000073"_s, u"medtop:20000077"_s, u"medtop:20001361"_s,
            u"medtop:20001377"_s}));
    EXPECT_EQ(MediaTopics::enfants(u"medtop:14000000"_s).size(), 13);
    // A second-level topic and an unknown code both give an empty list, so the result does not
    // tell a leaf from a mistake; existe does.
    EXPECT_TRUE(MediaTopics::enfants(u"medtop:20000053"_s).isEmpty());
    EXPECT_TRUE(MediaTopics::enfants(u"medtop:99000000"_s).isEmpty());
    // First-level rows have an empty parent cell, so asking for the children of an empty code
    // gives the roots.
    EXPECT_EQ(codesDe(MediaTopics::enfants(QString())), racines);
}

TEST(MediaTopicLookups, pairASecondLevelTopicWithItsParent)
{
    using Paire = std::pair<QString, QString>;
    // The first argument is a topic already chosen and the second the one being set. As 20000053
    // belongs under 16000000, its own parent replaces the 04000000 passed in.
    EXPECT_EQ(MediaTopics::avecParent(u"medtop:04000000"_s, u"medtop:20000053"_s),
        Paire(u"medtop:16000000"_s, u"medtop:20000053"_s));
    // A first-level code has no parent to impose, so the pair comes back as given. The same goes
    // for a text that is no known code, such as sport, and for two empty texts.
    EXPECT_EQ(MediaTopics::avecParent(u"medtop:04000000"_s, u"medtop:16000000"_s),
        Paire(u"medtop:04000000"_s, u"medtop:16000000"_s));
    EXPECT_EQ(MediaTopics::avecParent(u"medtop:04000000"_s, u"sport"_s), Paire(u"medtop:04000000"_s, u"sport"_s));
    EXPECT_EQ(MediaTopics::avecParent(QString(), QString()), Paire());
}

// ---------------------------------------------------------------------------------------------
// Resolution of free text

struct CasDeResolution {
    const char16_t* texte;
    // Without a value the text must resolve to nothing, which differs from resolving to an empty
    // code.
    std::optional<const char16_t*> code;
};

// Lives in the same namespace as the type so that GoogleTest finds it. Without it, a failing case
// would be shown as raw bytes and not as its text.
void PrintTo(const CasDeResolution& cas, std::ostream* os)
{
    *os << '"' << q(cas.texte).toStdString() << '"';
}

// Adds nothing to the base class; it only gives the cases a suite name and the type of parameter
// that GetParam returns.
class MediaTopicResolving : public testing::TestWithParam<CasDeResolution> {};

TEST_P(MediaTopicResolving, findsTheCodeTheTextNames)
{
    const CasDeResolution& cas = GetParam();
    const std::optional<QString> trouve = MediaTopics::resoudre(q(cas.texte));
    if (cas.code)
        EXPECT_EQ(trouve.value_or(u"(none)"_s), q(*cas.code));
    else
        EXPECT_EQ(trouve, std::nullopt);
}

// After the prefix eight digits are taken and a ninth is ignored, while bare digits must be
// exactly eight, so 200003440 finds nothing. medtop:0400 is too short to be a code and is passed
// over, but medtop:99999999 is well formed: it ends the search although it is unknown, and the
// valid code after it is not tried.
INSTANTIATE_TEST_SUITE_P(Inputs, MediaTopicResolving,
    testing::Values(
        // Nothing to resolve.
        CasDeResolution{u"", std::nullopt}, CasDeResolution{u"  ", std::nullopt},
        CasDeResolution{u"\n\t", std::nullopt},
        // A code, alone or inside text: the first one decides.
        CasDeResolution{u" medtop:04000000\n", u"medtop:04000000"},
        CasDeResolution{u"IPTC medtop:20000344 (economy)", u"medtop:20000344"},
        CasDeResolution{u"medtop:040000001", u"medtop:04000000"},
        CasDeResolution{u"medtop:medtop:20000053", u"medtop:20000053"},
        CasDeResolution{u"medtop:99999999 medtop:04000000", std::nullopt},
        CasDeResolution{u"medtop:0400 medtop:04000000", u"medtop:04000000"},
        CasDeResolution{u"MEDTOP:04000000", std::nullopt},
        // Eight bare digits, and nothing else.
        CasDeResolution{u"20000344", u"medtop:20000344"}, CasDeResolution{u" 20000344 ", u"medtop:20000344"},
        CasDeResolution{u"99999999", std::nullopt}, CasDeResolution{u"200003440", std::nullopt},
        CasDeResolution{u"category 20000344", std::nullopt},
        // Labels of each language, whatever the case and accents.
        CasDeResolution{u"Economy, Business and Finance", u"medtop:04000000"},
        CasDeResolution{u"ÉCONOMIE", u"medtop:20000344"}, CasDeResolution{u"economie", u"medtop:20000344"},
        CasDeResolution{u"e\u0301conomie et finances", u"medtop:04000000"},
        CasDeResolution{u"METEO", u"medtop:17000000"}, CasDeResolution{u"Society", u"medtop:14000000"},
        CasDeResolution{u"mondanites", u"medtop:20000504"}, CasDeResolution{u"WAR VICTIMS", u"medtop:20001377"},
        CasDeResolution{u"Wetter", u"medtop:17000000"}, CasDeResolution{u"meteorologia", u"medtop:17000000"},
        CasDeResolution{u"天气", u"medtop:17000000"}, CasDeResolution{u"经济、商业和金融", u"medtop:04000000"},
        // A label must be the whole text; definitions are not labels.
        CasDeResolution{u"economy news", std::nullopt},
        CasDeResolution{u"The natural world in its entirety", std::nullopt}));

TEST(MediaTopicResolution, triesEveryLabelOfEachLanguageBeforeTheNextLanguage)
{
    // The German label of "high society" is the English label of "society".
    ASSERT_EQ(ligne(u"medtop:20000504"_s).de, u"Society");
    // The row of high society has rank 66 and comes before the society topic. A search going row
    // by row through all languages would stop there on the German label; going language by
    // language, the English label wins first.
    EXPECT_EQ(MediaTopics::resoudre(u"SOCIETY"_s), u"medtop:14000000"_s);
    // Every label of every language finds its own row or an earlier one of the same text.
    for (const Sujet& s : MediaTopics::sujets()) {
        for (const QStringView texte : {s.en, s.fr, s.de, s.es, s.zh}) {
            // The labels are passed in capitals so that the loop also tests, for each of them,
            // that case is ignored.
            const std::optional<QString> code = MediaTopics::resoudre(texte.toString().toUpper());
            // Fatal because the next line reads the value.
            ASSERT_TRUE(code.has_value()) << texte.toString().toStdString();
            const Sujet& trouve = ligne(*code);
            // Some labels belong to several rows, so finding another row is accepted if it bears
            // the same text in any language. For the German "Society" of row 66 the result is
            // medtop:14000000, whose English label matches.
            const bool memeLibelle = trouve.en.compare(texte, Qt::CaseInsensitive) == 0
                || trouve.fr.compare(texte, Qt::CaseInsensitive) == 0
                || trouve.de.compare(texte, Qt::CaseInsensitive) == 0
                || trouve.es.compare(texte, Qt::CaseInsensitive) == 0
                || trouve.zh.compare(texte, Qt::CaseInsensitive) == 0;
            EXPECT_TRUE(*code == s.id() || memeLibelle) << texte.toString().toStdString();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Labels

class MediaTopicLabels : public testing::Test {
protected:
    // The current language is shared by the whole process. Restoring French here, and not at the
    // end of the test body, also covers a test that stops early.
    void TearDown() override { definirLangueCourante(LangueInterface::francais); }
};

TEST_F(MediaTopicLabels, followTheInterfaceLanguageWithACapitalFirstLetter)
{
    const QString economie = u"medtop:04000000"_s;
    definirLangueCourante(LangueInterface::francais);
    EXPECT_EQ(MediaTopics::libelle(economie), u"Économie et finances");
    // The French cell of this row holds the English text, so English appears under a French
    // interface too. It gets its capital like any other label.
    EXPECT_EQ(MediaTopics::libelle(u"medtop:20001361"_s), u"Cyber warfare");
    definirLangueCourante(LangueInterface::anglais);
    EXPECT_EQ(MediaTopics::libelle(economie), u"Economy, business and finance");
    EXPECT_EQ(MediaTopics::libelle(u"medtop:20000646"_s), u"Non-governmental organisation (NGO)");
    definirLangueCourante(LangueInterface::chinois);
    EXPECT_EQ(MediaTopics::libelle(economie), u"经济、商业和金融");
    EXPECT_EQ(MediaTopics::libelle(u"medtop:20001361"_s), u"Cyber warfare");
    definirLangueCourante(LangueInterface::allemand);
    EXPECT_EQ(MediaTopics::libelle(u"medtop:20001217"_s), u"Pädagogische Einstufung");
    EXPECT_EQ(MediaTopics::libelle(u"medtop:20001301"_s), u"Sportliche Leistung");

    // Pairs each language with a pointer to its column, so one loop can check every label in all
    // five languages.
    const std::pair<LangueInterface, QStringView Sujet::*> colonnes[] = {{LangueInterface::francais, &Sujet::fr},
        {LangueInterface::anglais, &Sujet::en}, {LangueInterface::allemand, &Sujet::de},
        {LangueInterface::espagnol, &Sujet::es}, {LangueInterface::chinois, &Sujet::zh}};
    for (const auto& [langue, colonne] : colonnes) {
        definirLangueCourante(langue);
        for (const Sujet& s : MediaTopics::sujets()) {
            const QString libelle = MediaTopics::libelle(s.id());
            EXPECT_EQ(libelle, premiereLettreEnMajuscule((s.*colonne).toString()));
            // Everything after the first unit must be left alone, which rules out lowering the
            // rest of an acronym such as NGO. Cutting one unit from each side works because these
            // first letters keep their length when raised.
            EXPECT_EQ(QStringView(libelle).sliced(1), (s.*colonne).sliced(1));
            // Tests for not being lower case rather than for being upper case, because Chinese
            // characters have neither.
            EXPECT_FALSE(libelle.front().isLower()) << libelle.toStdString();
        }
        // A text that is not a known code is returned unchanged, without a capital being forced or
        // an error raised, so free text can go through the same call.
        EXPECT_EQ(MediaTopics::libelle(u"Paysages"_s), u"Paysages");
        EXPECT_EQ(MediaTopics::libelle(QString()), QString());
        // Checked under each language in turn: this label stays in English whatever the interface
        // shows. An unknown code comes back as it is here too.
        EXPECT_EQ(MediaTopics::libelleAnglais(u"medtop:20000053"_s), u"Act of terror");
        EXPECT_EQ(MediaTopics::libelleAnglais(u"medtop:99999999"_s), u"medtop:99999999");
    }
}

TEST(FirstLetterCapitalisation, upperCasesOneWholeCharacterWithoutLocale)
{
    // Raising the first letter can change the length: ß becomes SS. With a combining accent only
    // the base letter changes and the accent stays after it. The last case is one letter stored as
    // two UTF-16 units, which must be raised together; handling the first unit alone would leave
    // it as it was.
    const std::pair<QString, QString> cas[] = {
        {QString(), QString()}, {u"économie"_s, u"Économie"_s}, {u"e\u0301conomie"_s, u"E\u0301conomie"_s},
        {u"ßport"_s, u"SSport"_s}, {u"istanbul"_s, u"Istanbul"_s}, {u"天气"_s, u"天气"_s},
        {u"non-governmental organisation (NGO)"_s, u"Non-governmental organisation (NGO)"_s}, {u"Déjà"_s, u"Déjà"_s},
        {u"𐐨x"_s, u"𐐀x"_s}, // a letter outside the basic plane
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(premiereLettreEnMajuscule(texte), attendu) << texte.toStdString();
}

// ---------------------------------------------------------------------------------------------
// Search filter

TEST(MediaTopicSearch, matchesLabelsAndCodesIgnoringCaseAndAccents)
{
    const QStringList tous = tousLesCodes();
    EXPECT_EQ(codesQuiCorrespondent(QString()), tous);
    // A query made only of blanks and tabs counts as no filter, so all topics are shown and not
    // none.
    EXPECT_EQ(codesQuiCorrespondent(u" \t  "_s), tous);
    EXPECT_EQ(codesQuiCorrespondent(u"TERROR"_s), QStringList({u"medtop:20000053"_s}));
    // The query may be any part of a label, so three topics match here, whereas resoudre demands
    // the whole label and finds only medtop:20000344 for the same text.
    EXPECT_EQ(codesQuiCorrespondent(u"economie"_s),
        QStringList({u"medtop:04000000"_s, u"medtop:20000170"_s, u"medtop:20000344"_s}));
    EXPECT_EQ(codesQuiCorrespondent(u"  ÉCONOMIE\t"_s), codesQuiCorrespondent(u"economie"_s));
    // Codes are searched by part as well: the seven digits 2000005 are the start of both 20000053
    // and 20000056.
    EXPECT_EQ(codesQuiCorrespondent(u"2000005"_s), QStringList({u"medtop:20000053"_s, u"medtop:20000056"_s}));
    EXPECT_EQ(codesQuiCorrespondent(u"16000000"_s), QStringList({u"medtop:16000000"_s}));
    EXPECT_TRUE(codesQuiCorrespondent(u"geopolitical"_s).isEmpty());
    // Only blanks and tabs are trimmed. A line end stays in the query and is searched for as text,
    // and no label or code contains one.
    EXPECT_TRUE(codesQuiCorrespondent(u"\n"_s).isEmpty());
    EXPECT_EQ(codesQuiCorrespondent(u"meteo"_s).size(), 5);
    // The helper sorts by code, so first() is the smallest matching code and not the best match.
    EXPECT_EQ(codesQuiCorrespondent(u"天气"_s).first(), u"medtop:17000000");
}

} // namespace
