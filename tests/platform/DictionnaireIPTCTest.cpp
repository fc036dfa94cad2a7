// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/DictionnaireIPTC.h"
#include "platform/Image/MetadonneesDImage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks how a text is cut to a byte limit and how an IPTC dictionary is completed from XMP
// metadata. The two are linked: the second test uses the cutting function to build the shortened
// values a writer would have left, then expects the full XMP text in their place. A dataset that
// is present and is neither blank nor such a cut keeps its own value.
TEST(UnTexteCoupe, keepsWholeCharactersAsTheReaderSeesThemWithinTheBytes)
{
    const struct {
        QString texte;
        // A limit in UTF-8 bytes, not in QString units: "été" takes 2 + 1 + 2 = 5 and fits whole.
        // An e with its combining accent takes 1 + 2 = 3 bytes, so after "a" it would need 4 and
        // is dropped under a limit of 3.
        qsizetype octets;
        QString attendu;
    } cas[]{
        {u"abc"_s, 2, u"ab"_s},
        {u"été"_s, 5, u"été"_s},
        {u"aé"_s, 2, u"a"_s},          // é is two bytes
        {u"ae\u0301z"_s, 3, u"a"_s},   // e and its combining accent stay together
        {u"a\U0001F600"_s, 4, u"a"_s}, // a character outside the BMP: two UTF-16 units
        {u"\U0001F600"_s, 3, u""_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(couperEnOctets(c.texte, c.octets), c.attendu);
    }
}

TEST(LeDictionnaireIPTC, takesEachDatasetTheRecordLacksFromItsXMPTwinAndKeepsTheOthers)
{
    // The leading x shifts each é to an odd offset, so an even limit falls inside one: of 3001
    // bytes, a cut at 2000 keeps 1 + 2 × 999 = 1999. The 81-byte keyword cut at 64 likewise keeps
    // 63.
    const QString longue = u"x"_s + QString(1500, u'é');
    MetadonneesDImage xmp;
    xmp.poserTexte(u"dc:description[x-default]"_s, longue);
    // Must not appear in the result: the caption comes from the x-default entry.
    xmp.poserTexte(u"dc:description[fr]"_s, u"Autre langue"_s);
    xmp.poserBalise(u"dc:subject"_s,
        BaliseXMP::textes(BaliseXMP::Type::sac, u"dc"_s, u"subject"_s, {u"port"_s, u"x"_s + QString(40, u'é')}));
    xmp.poserTexte(u"photoshop:City"_s, u"Paris, France"_s);
    xmp.poserTexte(u"photoshop:Credit"_s, u"Agence XMP"_s);
    xmp.poserTexte(u"photoshop:Source"_s, u"Source XMP"_s);
    // Only the day is kept, without dashes: 20240506.
    xmp.poserTexte(u"photoshop:DateCreated"_s, u"2024-05-06T10:11:12+02:00"_s);
    xmp.poserTexte(u"xmpRights:UsageTerms[x-default]"_s, u"Usage"_s);

    const QMap<CleIPTC, QStringList> iim{
        {CleIPTC::captionAbstract, {couperEnOctets(longue, 2000)}}, // cut by a writer: the XMP is whole
        {CleIPTC::keywords, {u"port"_s, couperEnOctets(u"x"_s + QString(40, u'é'), 64)}},
        {CleIPTC::city, {u"Paris"_s}}, // a shorter text of its own, not a cut one
        {CleIPTC::credit, {u"  "_s}},  // blank: the XMP fills it
        {CleIPTC::source, {u"Source IIM"_s}},
    };
    const auto dictionnaire = dictionnaireIPTC(iim, &xmp);
    ASSERT_TRUE(dictionnaire);
    const QMap<CleIPTC, QStringList> attendu{
        {CleIPTC::captionAbstract, {longue}},
        {CleIPTC::keywords, {u"port"_s, u"x"_s + QString(40, u'é')}},
        {CleIPTC::city, {u"Paris"_s}},
        {CleIPTC::credit, {u"Agence XMP"_s}},
        {CleIPTC::source, {u"Source IIM"_s}},
        {CleIPTC::dateCreated, {u"20240506"_s}},
        {CleIPTC::rightsUsageTerms, {u"Usage"_s}},
    };
    EXPECT_EQ(*dictionnaire, attendu);

    EXPECT_FALSE(dictionnaireIPTC(std::nullopt, nullptr));
    const MetadonneesDImage vide;
    EXPECT_FALSE(dictionnaireIPTC(std::nullopt, &vide));
    // With no XMP to compare against, even the blank credit and the cut texts come back unchanged.
    EXPECT_EQ(dictionnaireIPTC(iim, nullptr), iim);
}

} // namespace
