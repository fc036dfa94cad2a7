// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/ValeursEcrites.h"
#include "Metadata/EditorialPayload.h"

#include "Models/Records/Photo.h"

#include <QTimeZone>

#include "support/AffichageQt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the small decisions and conversions made before values are written: the usage terms,
// whether a date is needed, which release codes count, and how dates are spelled. The terms are
// joined in a fixed order, editorial use, model release, property release, then the photo's own
// restrictions with their outer white space removed. The functions are called directly on values,
// so no file is involved.
TEST(WrittenValues, joinTheUsageTermsOfThePhotoAndOfAnEarlierRecord)
{
    Photo photo(u"a.jpg"_s, u"/p/a.jpg"_s, u"jpg"_s);
    photo.setPropertyRelease(true);
    photo.setRestrictions(u"  Presse \n"_s);
    EXPECT_EQ(conditionsDUtilisation(photo), u"Property released. Presse"_s);

    EditorialPayload payload;
    payload.editorialOnly = true;
    payload.modelRelease = true;
    payload.propertyRelease = true;
    EXPECT_EQ(conditionsDUtilisation(payload), u"Editorial use only. Model released. Property released."_s);
    EXPECT_EQ(conditionsDUtilisation(EditorialPayload()), u""_s);
}

// A date already in the file is accepted when it is the same instant give or take half a second,
// but not two seconds. When it is too far off, an EXIF date can still match.
TEST(WrittenValues, writeTheDateOnlyWhenTheFileDoesNotHoldItAlready)
{
    const QDateTime date(QDate(2024, 7, 14), QTime(18, 30, 0), QTimeZone::utc());
    struct Cas {
        const char* nom;
        std::optional<QDateTime> existante;
        QList<QDateTime> exif;
        bool ecrire;
    };
    // An EXIF date 999 ms away matches and one exactly 1 second away does not. The first case
    // shows that an EXIF match alone is not enough when the file has no existing date.
    const Cas cas[] = {
        {"no date in the file", std::nullopt, {date}, true},
        {"same date, other time zone", date.toOffsetFromUtc(7200), {}, false},
        {"half a second off", date.addMSecs(-500), {}, false},
        {"two seconds off, no EXIF date", date.addSecs(2), {}, true},
        {"two seconds off, an EXIF date matches", date.addSecs(2), {date.addSecs(60), date.addMSecs(999)}, false},
        {"two seconds off, no EXIF date matches", date.addSecs(2), {date.addSecs(1)}, true},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(dateAEcrire(date, c.existante, c.exif), c.ecrire) << c.nom;
}

// The code counts with or without the vocabulary address before it. Case and spaces are compared
// strictly, so "mr-umr" and "MR-UMR " are refused.
TEST(WrittenValues, recogniseTheReleaseStatusesThatGrantARelease)
{
    EXPECT_TRUE(statutPlusAccorde(u"http://ns.useplus.org/ldf/vocab/MR-UMR"_s));
    EXPECT_TRUE(statutPlusAccorde(u"PR-LPR"_s));
    EXPECT_FALSE(statutPlusAccorde(u"http://ns.useplus.org/ldf/vocab/MR-NON"_s));
    EXPECT_FALSE(statutPlusAccorde(u"mr-umr"_s));
    EXPECT_FALSE(statutPlusAccorde(u"MR-UMR "_s));
}

TEST(WrittenValues, formatDatesInLocalTimeWithASCIIDigits)
{
    const QDateTime local(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::LocalTime);
    EXPECT_EQ(texteDateIIM(local), u"20240305"_s);
    EXPECT_EQ(texteDateXMP(local), u"2024-03-05T07:08:09"_s);
    // The same instant given in UTC is converted back to local time, so the text does not depend
    // on how the date was stored.
    EXPECT_EQ(texteDateXMP(local.toUTC()), u"2024-03-05T07:08:09"_s);
}

} // namespace
