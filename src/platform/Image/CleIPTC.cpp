// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/CleIPTC.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

using Forme = DescriptionIPTC::Forme;

const QList<DescriptionIPTC>& descriptions()
{
    static const QList<DescriptionIPTC> toutes{
        {CleIPTC::objectName, 5, u"dc:title"_s, Forme::alternative},
        {CleIPTC::category, 15, u"photoshop:Category"_s, Forme::texte},
        {CleIPTC::keywords, 25, u"dc:subject"_s, Forme::sac},
        {CleIPTC::specialInstructions, 40, u"photoshop:Instructions"_s, Forme::texte},
        {CleIPTC::dateCreated, 55, u"photoshop:DateCreated"_s, Forme::date},
        {CleIPTC::byline, 80, u"dc:creator"_s, Forme::sequence},
        {CleIPTC::bylineTitle, 85, u"photoshop:AuthorsPosition"_s, Forme::texte},
        {CleIPTC::city, 90, u"photoshop:City"_s, Forme::texte},
        {CleIPTC::subLocation, 92, u"Iptc4xmpCore:Location"_s, Forme::texte},
        {CleIPTC::provinceState, 95, u"photoshop:State"_s, Forme::texte},
        {CleIPTC::countryPrimaryLocationCode, 100, u"Iptc4xmpCore:CountryCode"_s, Forme::texte},
        {CleIPTC::countryPrimaryLocationName, 101, u"photoshop:Country"_s, Forme::texte},
        {CleIPTC::originalTransmissionReference, 103, u"photoshop:TransmissionReference"_s, Forme::texte},
        {CleIPTC::headline, 105, u"photoshop:Headline"_s, Forme::texte},
        {CleIPTC::credit, 110, u"photoshop:Credit"_s, Forme::texte},
        {CleIPTC::source, 115, u"photoshop:Source"_s, Forme::texte},
        {CleIPTC::copyrightNotice, 116, u"dc:rights"_s, Forme::alternative},
        {CleIPTC::captionAbstract, 120, u"dc:description"_s, Forme::alternative},
        {CleIPTC::writerEditor, 122, u"photoshop:CaptionWriter"_s, Forme::texte},
        {CleIPTC::rightsUsageTerms, std::nullopt, u"xmpRights:UsageTerms"_s, Forme::alternative},
    };
    return toutes;
}

} // namespace

const DescriptionIPTC& descriptionIPTC(CleIPTC cle)
{
    return descriptions()[qsizetype(cle)];
}

std::optional<CleIPTC> cleIPTCDuDataset(std::uint16_t dataset)
{
    for (const DescriptionIPTC& description : descriptions()) {
        if (description.dataset == dataset)
            return description.cle;
    }
    return std::nullopt;
}
