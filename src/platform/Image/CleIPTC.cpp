// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/CleIPTC.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

using Forme = DescriptionIPTC::Forme;

// Keeps one table that pairs each key with its IIM dataset, its XMP property, the shape of the
// value and its byte limit, and searches it in both directions. descriptionIPTC() uses the key as
// a row number, and cleIPTCDuDataset() scans the rows for a dataset. The rows must therefore stay
// in the order of the enumeration. The table is static, so the references handed out outlive the
// call.
const QList<DescriptionIPTC>& descriptions()
{
    static const QList<DescriptionIPTC> toutes{
        {CleIPTC::objectName, 5, u"dc:title"_s, Forme::alternative, 64},
        {CleIPTC::category, 15, u"photoshop:Category"_s, Forme::texte, 3},
        {CleIPTC::keywords, 25, u"dc:subject"_s, Forme::sac, 64},
        {CleIPTC::specialInstructions, 40, u"photoshop:Instructions"_s, Forme::texte, 256},
        {CleIPTC::dateCreated, 55, u"photoshop:DateCreated"_s, Forme::date, 8},
        {CleIPTC::byline, 80, u"dc:creator"_s, Forme::sequence, 32},
        {CleIPTC::bylineTitle, 85, u"photoshop:AuthorsPosition"_s, Forme::texte, 32},
        {CleIPTC::city, 90, u"photoshop:City"_s, Forme::texte, 32},
        {CleIPTC::subLocation, 92, u"Iptc4xmpCore:Location"_s, Forme::texte, 32},
        {CleIPTC::provinceState, 95, u"photoshop:State"_s, Forme::texte, 32},
        {CleIPTC::countryPrimaryLocationCode, 100, u"Iptc4xmpCore:CountryCode"_s, Forme::texte, 3},
        {CleIPTC::countryPrimaryLocationName, 101, u"photoshop:Country"_s, Forme::texte, 64},
        {CleIPTC::originalTransmissionReference, 103, u"photoshop:TransmissionReference"_s, Forme::texte, 32},
        {CleIPTC::headline, 105, u"photoshop:Headline"_s, Forme::texte, 256},
        {CleIPTC::credit, 110, u"photoshop:Credit"_s, Forme::texte, 32},
        {CleIPTC::source, 115, u"photoshop:Source"_s, Forme::texte, 32},
        {CleIPTC::copyrightNotice, 116, u"dc:rights"_s, Forme::alternative, 128},
        {CleIPTC::captionAbstract, 120, u"dc:description"_s, Forme::alternative, 2000},
        {CleIPTC::writerEditor, 122, u"photoshop:CaptionWriter"_s, Forme::texte, 32},
        {CleIPTC::rightsUsageTerms, std::nullopt, u"xmpRights:UsageTerms"_s, Forme::alternative, std::nullopt},
    };
    return toutes;
}

} // namespace

const DescriptionIPTC& descriptionIPTC(CleIPTC cle)
{
    // CleIPTC::keywords has the value 2 and gives the third row, dataset 25. A key inserted in the
    // enumeration without its row at the same place would shift every later key onto a neighbour's
    // description.
    return descriptions()[qsizetype(cle)];
}

std::optional<CleIPTC> cleIPTCDuDataset(std::uint16_t dataset)
{
    for (const DescriptionIPTC& description : descriptions()) {
        // An empty optional equals no number, so the row without a dataset is never returned.
        if (description.dataset == dataset)
            return description.cle;
    }
    return std::nullopt;
}
