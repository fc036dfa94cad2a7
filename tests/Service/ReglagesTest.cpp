// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/DateDuService.h"
#include "Service/ReglageEnvoye.h"
#include "Service/ReglageRecu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Checks both directions of a settings item in JSON, and the date format the two share. Writing is
// compared byte by byte, since the order of the members matters; reading goes through
// ReglageRecu::depuisJSON for one item and reglagesRecus for a list. Nearly all dates are variants
// of one instant, so an expected value differs from it by a known offset or not at all. The helper
// takes the member "v" of a wrapping object because QJsonDocument reads only an object or an array
// at the top level.
QJsonValue json(const char* texte)
{
    return QJsonDocument::fromJson(texte).object().value(u"v");
}
// The instant the written and read dates are compared with; its 250 ms show whether fractions
// survive.
const QDateTime instant(QDate(2024, 3, 5), QTime(14, 7, 9, 250), QTimeZone::utc());
} // namespace

TEST(ASettingsItem, isWrittenWithItsThreeMembersInOrderAndAUtcDateInMilliseconds)
{
    // 15:07 at one hour east of UTC is 14:07 UTC, so the text must be converted and not just given
    // a Z.
    const QDateTime aParis(QDate(2024, 3, 5), QTime(15, 7, 9, 250), Qt::OffsetFromUTC, 3600);
    EXPECT_EQ(ReglageEnvoye({u"serveur:x"_s, std::nullopt, aParis}).versJSON().octets(),
        R"({"key":"serveur:x","value":null,"updatedAt":"2024-03-05T14:07:09.250Z"})");
    // "b" stays before "a": the ordered object keeps the order of insertion, where a QJsonObject
    // would sort its keys.
    EXPECT_EQ(
        ReglageEnvoye({u"defauts"_s, ObjetJsonOrdonne{{u"b"_s, 1}, {u"a"_s, u"é"_s}}, instant}).versJSON().octets(),
        R"({"key":"defauts","value":{"b":1,"a":"é"},"updatedAt":"2024-03-05T14:07:09.250Z"})");
}

TEST(ASettingsItem, isReadOnlyWithAKeyADateOfTheServiceAndAnObjectOrNoValue)
{
    // A null value and an absent one both read as no value, but an array or a text in its place
    // refuses the whole item. The fraction ".25" means 250 ms, and 15:07 at +01:00 is again 14:07
    // UTC.
    const struct {
        const char* texte;
        std::optional<ReglageRecu> attendu;
    } cas[] = {
        {R"({"v":{"key":"k","value":{"a":1},"updatedAt":"2024-03-05T14:07:09.250Z"}})",
            ReglageRecu{u"k"_s, QJsonObject{{u"a"_s, 1}}, instant}},
        {R"({"v":{"key":"k","value":null,"updatedAt":"2024-03-05T15:07:09.25+01:00"}})",
            ReglageRecu{u"k"_s, std::nullopt, instant}},
        {R"({"v":{"key":"k","updatedAt":"2024-03-05T14:07:09Z"}})",
            ReglageRecu{u"k"_s, std::nullopt, instant.addMSecs(-250)}},
        {R"({"v":{"key":"k","value":[],"updatedAt":"2024-03-05T14:07:09Z"}})", std::nullopt},
        {R"({"v":{"key":"k","value":"x","updatedAt":"2024-03-05T14:07:09Z"}})", std::nullopt},
        {R"({"v":{"key":3,"updatedAt":"2024-03-05T14:07:09Z"}})", std::nullopt},
        {R"({"v":{"key":"k","updatedAt":"2024-03-05"}})", std::nullopt},
        {R"({"v":{"key":"k"}})", std::nullopt},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ReglageRecu::depuisJSON(json(c.texte).toObject()), c.attendu) << c.texte;
}

TEST(ASettingsItem, listIsEmptyUnlessItIsAnArrayOfObjectsAndLeavesOutTheItemsThatDoNotRead)
{
    EXPECT_TRUE(reglagesRecus(QJsonValue(QJsonValue::Undefined)).isEmpty());
    EXPECT_TRUE(reglagesRecus(json(R"({"v":{}})")).isEmpty());
    // A single element that is no object empties the whole list, even with a good item before it.
    // An object that does not read, like "b" below, is left out alone.
    EXPECT_TRUE(reglagesRecus(json(R"({"v":[{"key":"k","updatedAt":"2024-03-05T14:07:09Z"},3]})")).isEmpty());
    const auto liste = reglagesRecus(json(R"({"v":[{"key":"a","updatedAt":"2024-03-05T14:07:09Z"},{"key":"b"},
        {"key":"c","updatedAt":"2024-03-05T14:07:09.5Z"}]})"));
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste[0].cle, u"a"_s);
    EXPECT_EQ(liste[1].cle, u"c"_s);
}

TEST(AServiceDate, isReadWithOrWithoutFractionalSecondsAndAZoneOnly)
{
    EXPECT_EQ(lireDateDuService(u"2024-03-05T14:07:09.250Z"_s), instant);
    // Digits past the millisecond are cut, not rounded: .250999 gives 250 ms, where rounding would
    // give 251.
    EXPECT_EQ(lireDateDuService(u"2024-03-05T14:07:09.250999Z"_s), instant);
    EXPECT_EQ(lireDateDuService(u"2024-03-05T09:07:09.25-05:00"_s), instant);
    // Refused in turn: no zone, a space for the T, 30 February, hour 24, a point without digits,
    // an offset with a one-digit hour, empty text, full-width digits, a trailing space.
    for (const QString& texte : {u"2024-03-05T14:07:09"_s, u"2024-03-05 14:07:09Z"_s, u"2024-02-30T14:07:09Z"_s,
             u"2024-03-05T24:07:09Z"_s, u"2024-03-05T14:07:09.Z"_s, u"2024-03-05T14:07:09+1:00"_s, u""_s,
             u"２０２４-03-05T14:07:09Z"_s, u"2024-03-05T14:07:09Z "_s})
        EXPECT_EQ(lireDateDuService(texte), std::nullopt) << texte.toStdString();
}
