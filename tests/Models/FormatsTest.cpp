// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Formats/Formats.h"
#include "Models/Formats/FormateurDeDate.h"
#include "Models/Langues/LangueInterface.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Checks the texts made for numbers, byte counts, euro amounts and dates in each interface
// language. Most tests give verifierDansChaqueLangue five expected texts and a function; it sets
// each language in turn, calls the function and compares. The formatting functions take no
// language argument, they follow the shared current language, which goes back to French after each
// check. The last test looks at the identity of the date formatters instead of their texts.
class AFormatOfTheInterfaceLocale : public ::testing::Test {
protected:
    void TearDown() override { definirLangueCourante(LangueInterface::francais); }
};

// Expected texts per language, in the order of tousLesCas<LangueInterface>().
struct Attendus {
    // The position links a text to its language. A shorter list would still compile and leave null
    // pointers at the end.
    const char16_t* textes[5];
};

// Takes a function and not a finished text, because the formatting has to happen after the
// language has been changed.
void verifierDansChaqueLangue(const Attendus& attendus, const std::function<QString()>& formater)
{
    // The bound must follow both the size of textes and the number of interface languages.
    for (int i = 0; i < 5; ++i) {
        const LangueInterface langue = tousLesCas<LangueInterface>()[i];
        definirLangueCourante(langue);
        const QString obtenu = formater();
        EXPECT_EQ(obtenu, QString::fromUtf16(attendus.textes[i]))
            << rawValue(langue).toStdString() << ": " << obtenu.toStdString();
    }
    definirLangueCourante(LangueInterface::francais);
}
} // namespace

TEST_F(AFormatOfTheInterfaceLocale, groupsWholeNumbersByTheLocale)
{
    // French groups with U+202F, a narrow no-break space that looks like an ordinary one in a
    // failure message, hence the escapes.
    verifierDansChaqueLangue({{u"1\u202F234\u202F567", u"1,234,567", u"1.234.567", u"1.234.567", u"1,234,567"}},
        [] { return nombreFormate(1234567); });
    // Spanish groups only from five digits on.
    verifierDansChaqueLangue(
        {{u"1\u202F234", u"1,234", u"1.234", u"1234", u"1,234"}}, [] { return nombreFormate(1234); });
    verifierDansChaqueLangue({{u"-42", u"-42", u"-42", u"-42", u"-42"}}, [] { return nombreFormate(-42); });
}

TEST_F(AFormatOfTheInterfaceLocale, writesSmallByteCountsWithTheTranslatedFormat)
{
    verifierDansChaqueLangue(
        {{u"999 octets", u"999 bytes", u"999 Byte", u"999 bytes", u"999 字节"}}, [] { return tailleEnOctets(999); });
    // Negative counts take the same path as those under 1000: a whole number followed by the
    // translated word.
    verifierDansChaqueLangue(
        {{u"-5 octets", u"-5 bytes", u"-5 Byte", u"-5 bytes", u"-5 字节"}}, [] { return tailleEnOctets(-5); });
}

TEST_F(AFormatOfTheInterfaceLocale, writesLargerByteCountsInTheUnitTheyReach)
{
    // Units are decimal: the first kilobyte is reached at 1000 and not at 1024, and a whole value
    // shows no decimal.
    verifierDansChaqueLangue({{u"1\u202Fko", u"1 kB", u"1 kB", u"1 kB", u"1 kB"}}, [] { return tailleEnOctets(1000); });
    verifierDansChaqueLangue(
        {{u"1,5\u202Fko", u"1.5 kB", u"1,5 kB", u"1,5 kB", u"1.5 kB"}}, [] { return tailleEnOctets(1500); });
    // One decimal is kept: 1234567 / 1000000 = 1.234567, shown as 1.2.
    verifierDansChaqueLangue(
        {{u"1,2\u202FMo", u"1.2 MB", u"1,2 MB", u"1,2 MB", u"1.2 MB"}}, [] { return tailleEnOctets(1234567); });
    verifierDansChaqueLangue(
        {{u"5\u202FGo", u"5 GB", u"5\u00A0GB", u"5 GB", u"5 GB"}}, [] { return tailleEnOctets(5'000'000'000); });
    // The exact text does not matter here, only that the largest value still gives one.
    EXPECT_FALSE(tailleEnOctets(std::numeric_limits<qint64>::max()).isEmpty());
}

TEST_F(AFormatOfTheInterfaceLocale, writesEuroAmounts)
{
    // The argument is in cents: 990 is 9.90 euros.
    verifierDansChaqueLangue(
        {{u"9,90\u00A0€", u"€9.90", u"9,90\u00A0€", u"9,90\u00A0€", u"€9.90"}}, [] { return montantEnEuros(990); });
    // Spanish leaves the four digits of 1234,50 ungrouped, as it does for whole numbers.
    verifierDansChaqueLangue(
        {{u"1\u202F234,50\u00A0€", u"€1,234.50", u"1.234,50\u00A0€", u"1234,50\u00A0€", u"€1,234.50"}},
        [] { return montantEnEuros(123450); });
}

TEST_F(AFormatOfTheInterfaceLocale, writesPreciseEuroAmountsWithThreeDecimals)
{
    // Cents again, but fractional: 4.5 / 100 = 0.045. The 10 cents below show that trailing zeros
    // are kept, as 0.100.
    verifierDansChaqueLangue({{u"0,045\u00A0€", u"€0.045", u"0,045\u00A0€", u"0,045\u00A0€", u"€0.045"}},
        [] { return montantEnEurosPrecis(4.5); });
    verifierDansChaqueLangue({{u"0,100\u00A0€", u"€0.100", u"0,100\u00A0€", u"0,100\u00A0€", u"€0.100"}},
        [] { return montantEnEurosPrecis(10); });
    // A value that is not a number gives an empty text, not "nan".
    EXPECT_EQ(montantEnEurosPrecis(std::numeric_limits<double>::quiet_NaN()), QString());
}

TEST_F(AFormatOfTheInterfaceLocale, writesDatesInEachStyleInUse)
{
    const QDateTime moment(QDate(2025, 3, 21), QTime(11, 0));
    // The formatter is fetched inside the lambda, so each language gets its own.
    verifierDansChaqueLangue(
        {{u"21 mars 2025", u"21 March 2025", u"21. März 2025", u"21 de marzo de 2025", u"2025年3月21日"}},
        [&] { return formateurDeDate(StyleDeDate::long_, StyleDeDate::aucun).texte(moment); });
    verifierDansChaqueLangue({{u"21 mars 2025", u"21 Mar 2025", u"21.03.2025", u"21 mar 2025", u"2025年3月21日"}},
        [&] { return formateurDeDate(StyleDeDate::moyen, StyleDeDate::aucun).texte(moment); });
    verifierDansChaqueLangue({{u"21 mars 2025, 11:00", u"21 Mar 2025, 11:00", u"21.03.2025, 11:00",
                                 u"21 mar 2025, 11:00", u"2025年3月21日 11:00"}},
        [&] { return formateurDeDate(StyleDeDate::moyen, StyleDeDate::court).texte(moment); });
    // An invalid date gives an empty text, and so does a valid one when neither a date nor a time
    // style is asked for.
    EXPECT_EQ(formateurDeDate(StyleDeDate::moyen, StyleDeDate::court).texte(QDateTime()), QString());
    EXPECT_EQ(formateurDeDate(StyleDeDate::aucun, StyleDeDate::aucun).texte(moment), QString());
}

TEST_F(AFormatOfTheInterfaceLocale, sharesOneDateFormatterPerLanguageAndStyles)
{
    const FormateurDeDate& premier = formateurDeDate(StyleDeDate::moyen, StyleDeDate::court);
    // The key joins the language with the numeric values of the date style and the time style.
    EXPECT_EQ(premier.cle(), u"francais-2-1"_s);
    // Addresses are compared: the same language and styles must return the same object, not an
    // equal copy.
    EXPECT_EQ(&formateurDeDate(StyleDeDate::moyen, StyleDeDate::court), &premier);
    EXPECT_NE(&formateurDeDate(StyleDeDate::moyen, StyleDeDate::aucun), &premier);

    definirLangueCourante(LangueInterface::anglais);
    const FormateurDeDate& anglais = formateurDeDate(StyleDeDate::moyen, StyleDeDate::court);
    EXPECT_NE(&anglais, &premier);
    EXPECT_EQ(anglais.cle(), u"anglais-2-1"_s);
    EXPECT_EQ(anglais.langue(), LangueInterface::anglais);

    definirLangueCourante(LangueInterface::francais);
    // Going through English must neither replace nor move the French formatter, since premier is
    // still a reference to it.
    EXPECT_EQ(&formateurDeDate(StyleDeDate::moyen, StyleDeDate::court), &premier);
}
