// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/AnalysisContext.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// Turns the flat context into two-level JSON, with the writing instructions at the top and the
// facts about the picture nested under "photo".
QJsonObject AnalysisContext::versJSON() const
{
    // Empty texts, empty lists and false are written as they stand, so an unknown city is sent as
    // "".
    const QJsonObject photo{
        {u"dateText"_s, dateText},
        {u"location"_s, location},
        {u"city"_s, city},
        {u"department"_s, department},
        {u"region"_s, region},
        {u"country"_s, country},
        {u"countryCode"_s, countryCode},
        {u"contextNote"_s, contextNote},
        {u"lieuARevoir"_s, lieuARevoir},
        {u"imposedCategory"_s, imposedCategory},
        {u"existingTags"_s, QJsonArray::fromStringList(existingTags)},
        {u"orientation"_s, orientation},
    };
    // "taxonomy" is the one entry with no field behind it.
    return {
        {u"language"_s, language},
        {u"captionMaxChars"_s, captionMaxChars},
        {u"targetTagCount"_s, targetTagCount},
        {u"extraInstructions"_s, extraInstructions},
        {u"categories"_s, QJsonArray::fromStringList(categories)},
        {u"taxonomy"_s, u"mediatopic"_s},
        {u"photo"_s, photo},
    };
}
