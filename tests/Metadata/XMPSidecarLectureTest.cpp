// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/XMPSidecar.h"

#include "SidecarsDeTest.h"
#include "platform/XML/XMLDocument.h"
#include "support/AffichageQt.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using XMPSidecar::Contents;
using XMPSidecar::Traduction;
using XMPSidecar::Traductions;

namespace {

// Checks what XMPSidecar::lire makes of sidecars written in many different ways. This helper
// stores the given bytes in a temporary directory and reads them back through the real file path,
// so a test only has to supply XML and look at the optional Contents. One table pairs fixtures
// with a function that picks the text to compare. The language test also calls
// XMPSidecar::traductions on the parsed document, because Contents keeps a filtered form of its
// result. The last test settles which files give no Contents at all.
std::optional<Contents> lireTexte(const QByteArray& octets)
{
    QTemporaryDir dossier;
    return XMPSidecar::lire(SidecarsDeTest::ecrire(dossier, octets));
}

TEST(AnXMPSidecarReader, readsWhatAnotherApplicationWroteAcrossSeveralDescriptions)
{
    const std::optional<Contents> lu = lireTexte(SidecarsDeTest::etranger);
    ASSERT_TRUE(lu);
    // Compared as a whole at the end, so a field that is not set here has to come back with its
    // default value, and a text read into the wrong field fails as well.
    Contents attendu;
    attendu.title = u"Coucher de soleil"_s;
    attendu.keywords = {u"mer"_s, u"plage"_s};
    attendu.headline = u"Titre court étranger"_s;
    // The file names several creators; this field takes the first.
    attendu.creator = u"Alice"_s;
    attendu.city = u"Lyon"_s;
    attendu.credit = u"Agence"_s;
    attendu.nomOrigine = u"DSC_0001.NEF"_s;
    attendu.simples.categoriesSupp = {u"A"_s, u"B"_s};
    attendu.simples.contactTelephone = u"+33 1 23 45 67 89"_s;
    // The default text is already in title, so only the other languages appear here.
    attendu.traductions.insert(u"dc:title"_s, {{u"de"_s, u"Sonnenuntergang"_s}});
    EXPECT_EQ(*lu, attendu);
}

// One property read several ways. Each fixture holds the description nodes of a sidecar.
TEST(AnXMPSidecarReader, findsEachTextTheWayTheFileWritesIt)
{
    struct Cas {
        const char* quoi;
        QByteArray descriptions;
        // Picks the text to compare, wherever it lies in Contents. Cases that check several fields
        // join them with a bar, so an empty part remains visible.
        std::function<QString(const Contents&)> champ;
        QString attendu;
    };
    // For a simple text a non-empty attribute comes first and is taken as it stands, so " Nice "
    // keeps its blanks. Otherwise the element's text is used, trimmed: Lyon followed by a line
    // break gives Lyon.
    const auto ville = [](const Contents& c) { return c.city; };
    // For a title, the x-default item of an rdf:Alt or rdf:Seq is taken untrimmed wherever it
    // stands, and without one the first item. When the chosen item is empty, or the list is an
    // rdf:Bag, the trimmed text of the whole element is used: the items a and b give ab. If that
    // is empty too, the next description is tried.
    const auto titre = [](const Contents& c) { return c.title; };
    const Cas cas[] = {
        {"a non-empty attribute wins over the element",
            R"(<rdf:Description photoshop:City="Paris"><photoshop:City>Lyon</photoshop:City></rdf:Description>)", ville,
            u"Paris"_s},
        {"an empty attribute is passed over for the element",
            R"(<rdf:Description photoshop:City=""><photoshop:City> Lyon
 </photoshop:City></rdf:Description>)",
            ville, u"Lyon"_s},
        {"an attribute value is not trimmed", R"(<rdf:Description photoshop:City=" Nice "/>)", ville, u" Nice "_s},
        {"the first description that gives a text wins",
            R"(<rdf:Description><dc:title><rdf:Alt><rdf:li xml:lang="x-default"/></rdf:Alt></dc:title></rdf:Description>
               <rdf:Description><dc:title><rdf:Alt><rdf:li xml:lang="x-default">Second</rdf:li></rdf:Alt></dc:title></rdf:Description>)",
            titre, u"Second"_s},
        {"an rdf:Alt without x-default gives its first item",
            R"(<rdf:Description><dc:title><rdf:Alt><rdf:li xml:lang="de">Erste</rdf:li><rdf:li xml:lang="fr">Deuxième</rdf:li></rdf:Alt></dc:title></rdf:Description>)",
            titre, u"Erste"_s},
        {"x-default is looked for among the items",
            R"(<rdf:Description><dc:title><rdf:Seq><rdf:li xml:lang="de">Erste</rdf:li><rdf:li xml:lang="x-default"> Défaut </rdf:li></rdf:Seq></dc:title></rdf:Description>)",
            titre, u" Défaut "_s},
        {"a bag is no container: the whole text, trimmed",
            R"(<rdf:Description><dc:title> <rdf:Bag><rdf:li>a</rdf:li><rdf:li>b</rdf:li></rdf:Bag>
</dc:title></rdf:Description>)",
            titre, u"ab"_s},
        {"an empty x-default gives the whole text, trimmed",
            R"(<rdf:Description><dc:title><rdf:Alt><rdf:li xml:lang="x-default"></rdf:li>
<rdf:li xml:lang="fr">Soleil</rdf:li></rdf:Alt></dc:title></rdf:Description>)",
            titre, u"Soleil"_s},
        {"a property found by its local name under another prefix",
            R"(<rdf:Description xmlns:autre="http://purl.org/dc/elements/1.1/"><autre:title>Titre</autre:title></rdf:Description>)",
            titre, u"Titre"_s},
        {"descriptions under another prefix are found by their name",
            R"(<r:Description xmlns:r="http://www.w3.org/1999/02/22-rdf-syntax-ns#" photoshop:City="Metz"/>)", ville,
            u"Metz"_s},
        {"the EXIF date stands in for an empty creation date",
            R"(<rdf:Description photoshop:DateCreated="" exif:DateTimeOriginal="2023-06-01T10:11:12"/>)",
            [](const Contents& c) { return c.dateCreated; }, u"2023-06-01T10:11:12"_s},
        {"the last description that holds a contact member wins; an empty attribute is a value",
            R"(<rdf:Description><Iptc4xmpCore:CreatorContactInfo Iptc4xmpCore:CiEmailWork="a@example.org"/></rdf:Description>
               <rdf:Description><Iptc4xmpCore:CreatorContactInfo><rdf:Description Iptc4xmpCore:CiUrlWork="">
                 <Iptc4xmpCore:CiEmailWork>b@example.org</Iptc4xmpCore:CiEmailWork>
                 <Iptc4xmpCore:CiUrlWork>https://ignored.example.org</Iptc4xmpCore:CiUrlWork>
               </rdf:Description></Iptc4xmpCore:CreatorContactInfo></rdf:Description>)",
            [](const Contents& c) -> QString { return c.simples.contactEmail + u'|' + c.simples.contactSite; },
            u"b@example.org|"_s},
        {"the simple texts and lists go into simples",
            R"(<rdf:Description plus:ModelReleaseStatus="MR-NON">
                 <Iptc4xmpExt:Event><rdf:Alt><rdf:li xml:lang="x-default">Fête</rdf:li></rdf:Alt></Iptc4xmpExt:Event>
                 <Iptc4xmpExt:PersonInImage><rdf:Bag><rdf:li>Ana</rdf:li><rdf:li>Ben</rdf:li></rdf:Bag></Iptc4xmpExt:PersonInImage>
               </rdf:Description>)",
            [](const Contents& c) -> QString {
                // The explicit QString return type builds the text inside the lambda, even where +
                // is Qt's lazy string builder, whose result may refer to temporaries such as the
                // joined list.
                return c.simples.autorisationModele + u'|' + c.simples.evenement + u'|'
                    + c.simples.personnes.join(u',');
            },
            u"MR-NON|Fête|Ana,Ben"_s},
        {"our own record and languages",
            R"(<rdf:Description pv:Langues="{}"><pv:Fields>{"version":2}</pv:Fields></rdf:Description>)",
            [](const Contents& c) -> QString { return c.payload.value_or(u"-"_s) + u'|' + c.langues.value_or(u"-"_s); },
            uR"({"version":2}|{})"_s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const std::optional<Contents> lu = lireTexte(SidecarsDeTest::enveloppe(c.descriptions));
        // Ends the whole test, not just this case, because the optional is dereferenced next. The
        // trace names the case that stopped it.
        ASSERT_TRUE(lu);
        EXPECT_EQ(c.champ(*lu), c.attendu);
    }
}

TEST(AnXMPSidecarReader, keepsKeywordsAsWrittenAndDropsEmptyOnes)
{
    const std::optional<Contents> lu = lireTexte(SidecarsDeTest::enveloppe(
        R"(<rdf:Description><dc:subject><rdf:Bag><rdf:li> mer </rdf:li><rdf:li/><rdf:li>plage</rdf:li></rdf:Bag></dc:subject></rdf:Description>)"));
    ASSERT_TRUE(lu);
    // Unlike the text of a simple element, a keyword keeps its surrounding blanks; only the item
    // without text is left out.
    EXPECT_EQ(lu->keywords, QStringList({u" mer "_s, u"plage"_s}));
}

TEST(AnXMPSidecarReader, takesLanguageAlternativesFromTheFirstDescriptionThatHasThem)
{
    const QByteArray octets = SidecarsDeTest::enveloppe(R"(
      <rdf:Description><dc:title>Sans alternatives</dc:title></rdf:Description>
      <rdf:Description xmlns:autre="urn:autre"><dc:title><rdf:Alt>
        <rdf:li xml:lang="x-default">Défaut</rdf:li>
        <rdf:li xml:lang="fr-CA">Bonjour</rdf:li>
        <rdf:li autre:lang="de">Hallo</rdf:li>
        <rdf:li xml:lang="es"></rdf:li>
        <rdf:li>sans langue</rdf:li>
      </rdf:Alt></dc:title>
      <dc:description><rdf:Alt><rdf:li xml:lang="x-default">Seulement</rdf:li></rdf:Alt></dc:description></rdf:Description>
      <rdf:Description><dc:title><rdf:Alt><rdf:li xml:lang="it">Ciao</rdf:li></rdf:Alt></dc:title>
      <dc:description><rdf:Alt><rdf:li xml:lang="it">Dopo</rdf:li></rdf:Alt></dc:description></rdf:Description>)");
    // std::get throws if parsing gave anything other than a document, so a broken fixture fails
    // the test at once.
    const auto document = std::get<XMLDocument>(XMLDocument::lire(octets));
    // The first description has a title without alternatives and is passed over; the second one
    // decides, so Ciao in the third is not added. Within it, x-default and the item without a
    // language are skipped, autre:lang is accepted by its local name, fr-CA keeps its spelling,
    // and es stays although its text is empty.
    const Traductions attendues{{u"fr-CA"_s, u"Bonjour"_s}, {u"de"_s, u"Hallo"_s}, {u"es"_s, QString()}};
    EXPECT_EQ(XMPSidecar::traductions(u"dc:title"_s, document), attendues);
    // The description that decides may hold nothing but x-default.
    EXPECT_EQ(XMPSidecar::traductions(u"dc:description"_s, document), Traductions());
    // A property found in no description gives an empty result, the same as one that holds only
    // x-default.
    EXPECT_EQ(XMPSidecar::traductions(u"dc:rights"_s, document), Traductions());

    const std::optional<Contents> lu = lireTexte(octets);
    ASSERT_TRUE(lu);
    // Contents keep the non-empty ones, and no entry for a property without any.
    QMap<QString, Traductions> contenues;
    // Spanish is gone here because its text is empty, and dc:description gets no key because
    // nothing but x-default was found for it.
    contenues.insert(u"dc:title"_s, {{u"fr-CA"_s, u"Bonjour"_s}, {u"de"_s, u"Hallo"_s}});
    EXPECT_EQ(lu->traductions, contenues);
}

TEST(AnXMPSidecarReader, givesNothingForFilesThatHoldNothingItUses)
{
    QTemporaryDir dossier;
    EXPECT_EQ(XMPSidecar::lire(dossier.filePath(u"absent.xmp"_s)), std::nullopt);
    // A path that exists but is a directory is treated like a missing file.
    EXPECT_EQ(XMPSidecar::lire(dossier.path()), std::nullopt);
    // The cases go from bytes that cannot be parsed to valid sidecars without a usable text. A
    // preserved file name is read when other content stands beside it, but alone it does not make
    // a file worth returning. Blank list items are filtered out first, so a file that holds
    // nothing else counts as empty.
    const std::pair<const char*, QByteArray> cas[] = {
        {"empty file", ""},
        {"malformed", "<x:xmpmeta><rdf:RDF></x:xmpmeta>"},
        {"not XML", "\x89PNG\r\n\x1a\n"},
        {"no description node", SidecarsDeTest::enveloppe("")},
        {"an empty description", SidecarsDeTest::enveloppe(R"(<rdf:Description rdf:about=""/>)")},
        {"only foreign properties",
            SidecarsDeTest::enveloppe(
                R"(<rdf:Description xmlns:dev="urn:dev" dev:Exposition="1"><dev:Courbe>0 0 1 1</dev:Courbe></rdf:Description>)")},
        {"only the preserved file name",
            SidecarsDeTest::enveloppe(R"(<rdf:Description xmpMM:PreservedFileName="IMG_1.CR2"/>)")},
        {"only blank items",
            SidecarsDeTest::enveloppe(
                R"(<rdf:Description><dc:subject><rdf:Bag><rdf:li/></rdf:Bag></dc:subject><dc:title><rdf:Alt><rdf:li xml:lang="de"/></rdf:Alt></dc:title></rdf:Description>)")},
    };
    for (const auto& [quoi, octets] : cas) {
        SCOPED_TRACE(quoi);
        // Unreadable input has to end in an empty optional as well. The reader reports no error
        // here, whereas a merge into such a file throws.
        EXPECT_EQ(lireTexte(octets), std::nullopt);
    }
}

} // namespace
