// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/XMPSidecar.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using XMPSidecar::Traductions;

namespace {

// Checks the text patch that replaces the language alternatives of one property inside an XMP
// packet, and the escaping of the texts it inserts. The patch works on the packet as a string,
// finds the first property with the given name, keeps its x-default item and puts the given items
// after it. What surrounds that property must come back character for character, so the result of
// one patch can be the input of the next. When the property is not in the plain form the patch
// expects, there is no result at all. The sample has a second dc:title and irregular spacing to
// expose a match that is too wide or too narrow.
const QString paquet = uR"(<x:xmpmeta><rdf:RDF><rdf:Description rdf:about="">
   <dc:title>
    <rdf:Alt>
     <rdf:li xml:lang="x-default">Défaut &amp; co</rdf:li>
     <rdf:li xml:lang="fr">Vieux</rdf:li>
    </rdf:Alt>
   </dc:title>
   <dc:description>
    <rdf:Alt>
     <rdf:li   xml:lang="x-default"  >Légende
sur deux lignes</rdf:li>
     <rdf:li xml:lang="de">Alt</rdf:li>
    </rdf:Alt>
   </dc:description>
   <dc:title><rdf:Alt><rdf:li xml:lang="de">Second, jamais touché</rdf:li></rdf:Alt></dc:title>
</rdf:Description></rdf:RDF></x:xmpmeta>)"_s;

// The French item disappears because it is not in the given list: the list replaces the other
// languages and is not merged with them.
TEST(TheAlternativesPatch, rebuildsTheFirstPropertyKeepingItsXDefaultItemAndEverythingAround)
{
    const std::optional<QString> patche
        = XMPSidecar::remplacerAlternatives(u"dc:title"_s, {{u"de"_s, u"Neu"_s}, {u"es"_s, u"Nuevo"_s}}, paquet);
    ASSERT_TRUE(patche);
    const qsizetype debut = paquet.indexOf(u"<dc:title>");
    // 11 is the length of the closing tag, so fin is the position just after the first title. The
    // second dc:title then falls in the part that must stay unchanged.
    const qsizetype fin = paquet.indexOf(u"</dc:title>") + 11;
    const QString attendu = paquet.first(debut)
        + uR"(<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Défaut &amp; co</rdf:li><rdf:li xml:lang="de">Neu</rdf:li><rdf:li xml:lang="es">Nuevo</rdf:li></rdf:Alt></dc:title>)"_s
        + paquet.sliced(fin);
    EXPECT_EQ(*patche, attendu);
}

TEST(TheAlternativesPatch, patchesTwoPropertiesOneAfterTheOther)
{
    // An empty list is a valid request: it removes the other languages and leaves the x-default
    // item alone.
    const std::optional<QString> titre = XMPSidecar::remplacerAlternatives(u"dc:title"_s, {}, paquet);
    ASSERT_TRUE(titre);
    const std::optional<QString> deux
        = XMPSidecar::remplacerAlternatives(u"dc:description"_s, {{u"fr"_s, u"Nouvelle"_s}}, *titre);
    ASSERT_TRUE(deux);
    EXPECT_TRUE(deux->contains(
        uR"(<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Défaut &amp; co</rdf:li></rdf:Alt></dc:title>)"_s));
    // The x-default item is kept verbatim, its own white space included.
    EXPECT_TRUE(deux->contains(uR"(<dc:description><rdf:Alt><rdf:li   xml:lang="x-default"  >Légende
sur deux lignes</rdf:li><rdf:li xml:lang="fr">Nouvelle</rdf:li></rdf:Alt></dc:description>)"_s));
    // The angle brackets around the word keep the rdf:Alt tags from matching, so this looks for
    // the text of the German item only.
    EXPECT_FALSE(deux->contains(u">Alt<"));
    EXPECT_TRUE(deux->contains(u"Second, jamais touché"));
}

// Giving nothing, rather than a partly changed text, lets the caller tell that the packet was not
// patched.
TEST(TheAlternativesPatch, givesNothingWhenThePropertyIsNotInItsPlainForm)
{
    // In the case "closed before it opens" a closing tag does exist, but ahead of the opening one,
    // so it must not be taken as the property's end.
    const std::pair<const char*, QString> cas[] = {
        {"absent", u"<dc:description><rdf:Alt></rdf:Alt></dc:description>"_s},
        {"empty element", u"<dc:title/>"_s},
        {"attributes on the opening tag", uR"(<dc:title rdf:parseType="Literal"><rdf:Alt></rdf:Alt></dc:title>)"_s},
        {"never closed", u"<dc:title><rdf:Alt></rdf:Alt>"_s},
        {"closed before it opens", u"</dc:title><dc:title><rdf:Alt></rdf:Alt>"_s},
        {"a bag", u"<dc:title><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag></dc:title>"_s},
        {"an rdf:Alt with attributes", uR"(<dc:title><rdf:Alt x="1"></rdf:Alt></dc:title>)"_s},
        {"a different case", u"<DC:TITLE><rdf:Alt></rdf:Alt></DC:TITLE>"_s},
    };
    for (const auto& [quoi, texte] : cas) {
        SCOPED_TRACE(quoi);
        EXPECT_EQ(XMPSidecar::remplacerAlternatives(u"dc:title"_s, {{u"de"_s, u"x"_s}}, texte), std::nullopt);
    }
}

// White space between the tags of the rebuilt property is dropped, while the letters a and b just
// outside it stay.
TEST(TheAlternativesPatch, writesOnlyTheGivenItemsWhenThereIsNoXDefault)
{
    EXPECT_EQ(XMPSidecar::remplacerAlternatives(u"dc:title"_s, {{u"de"_s, u"Neu"_s}},
                  uR"(a<dc:title> <rdf:Alt> <rdf:li xml:lang="fr">x</rdf:li> </rdf:Alt> </dc:title>b)"_s),
        uR"(a<dc:title><rdf:Alt><rdf:li xml:lang="de">Neu</rdf:li></rdf:Alt></dc:title>b)"_s);
}

TEST(TheAlternativesPatch, escapesAndNormalisesEachText)
{
    // Characters that XML does not allow are dropped, outer white space is trimmed and accents are
    // composed. Line ends and tabs inside the text become references. An ampersand is escaped even
    // in "&amp;", because the input is plain text and not markup.
    const std::pair<QString, QString> cas[] = {
        {u"a & <b> \"c\" 'd'"_s, u"a &amp; &lt;b&gt; &quot;c&quot; 'd'"_s},
        {u"déjà &amp;"_s, u"déjà &amp;amp;"_s},
        {u"ligne\nsuivante\r\tfin"_s, u"ligne&#xA;suivante&#xD;&#x9;fin"_s},
        {u"\n  bouts rognés \n"_s, u"bouts rognés"_s},
        {u"cloche\u0007 et\uFFFE non-caractère"_s, u"cloche et non-caractère"_s},
        {u"e\u0301"_s, u"\u00E9"_s},
        {u"漢字 😀"_s, u"漢字 😀"_s},
    };
    for (const auto& [texte, attendu] : cas) {
        SCOPED_TRACE(texte.toStdString());
        EXPECT_EQ(XMPSidecar::echapperXML(texte), attendu);
    }
    // Normalising alone does not escape: the inner tab stays a tab. The control character goes, A
    // and its accent become one character, and the no-break space at the end is trimmed.
    EXPECT_EQ(XMPSidecar::normaliser(u" \u0001A\u0301\tb\u00A0 "_s), u"\u00C1\tb"_s);
}

} // namespace
