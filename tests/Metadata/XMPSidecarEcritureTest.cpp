// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/XMPSidecar.h"

#include "SidecarsDeTest.h"
#include "platform/XML/XMLDocument.h"
#include "support/AffichageQt.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using XMPSidecar::Fields;
using XMPSidecar::Traductions;

namespace {

using SidecarsDeTest::parse;

// Checks how a set of fields becomes an XMP sidecar, from the finished file down to the rules for
// merging languages. Most tests fill a Fields value, write or serialise it, then parse the result
// and query it by XPath. One test has exiftool and exiv2 read the file, so that the writer is not
// judged only by the project's own parser. The last tests call the language rules directly,
// without a document. A query that fails gives an empty list here, so it shows up as a missing
// value in the comparison that follows.
QList<XMLNode> trouver(const XMLDocument& document, const QString& requete)
{
    return document.racine()->noeudsPourXPath(requete).value_or(QList<XMLNode>());
}

// The items of a property's container in a written document: "lang=text" or "text".
QStringList items(const XMLDocument& document, const QString& nom)
{
    QStringList trouves;
    // The star stands for the container, so the same query serves rdf:Alt, rdf:Bag and rdf:Seq.
    for (const XMLNode& noeud : trouver(document, u"//rdf:Description/"_s + nom + u"/*/rdf:li"_s)) {
        // A missing xml:lang and an empty one differ: only an item that has the attribute gets the
        // "lang=" part.
        const std::optional<QString> langue = noeud.commeElement()->attribut(u"xml:lang");
        trouves.append(langue ? *langue + u'=' + noeud.valeurTexte() : noeud.valeurTexte());
    }
    return trouves;
}

// The values are chosen to be hard to write: characters that need escaping in XML, a line feed
// inside the caption, accents, and languages beside the default. Two authors and two keywords make
// real lists.
Fields completes()
{
    Fields f;
    f.title = u"Pont & quai <nuit>"_s;
    f.caption = u"Le pont\nla nuit"_s;
    // The other languages of the title and caption go through entrees, while those of the rights
    // go through autresLangues. The expected output shows both ending up as items beside
    // x-default.
    f.entrees.insert(u"dc:title"_s, {{u"de"_s, u"Brücke"_s}});
    f.entrees.insert(u"dc:description"_s, {{u"de"_s, u"Die Brücke"_s}, {u"es"_s, u"El puente"_s}});
    f.keywords = {u"pont"_s, u"nuit"_s};
    f.creator = u"Alice"_s;
    f.auteursSuivants = {u"Bob"_s};
    f.rights = u"© 2024 Alice"_s;
    f.autresLangues.insert(u"dc:rights"_s, {{u"fr"_s, u"Tous droits réservés"_s}});
    f.location = u"Quai Saint-Antoine"_s;
    f.city = u"Lyon"_s;
    f.country = u"France"_s;
    f.categorie = u"TRV"_s;
    f.categoriesSupp = {u"Voyage"_s, u"Nuit"_s};
    f.headline = u"Pont"_s;
    // No time zone is given, and the date expected from exiftool carries none either.
    f.dateCreated = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    f.contactEmail = u"alice@example.org"_s;
    f.evenement = u"Fête des lumières"_s;
    f.termesMediaTopics = {{u"http://cv.iptc.org/newscodes/mediatopic/"_s,
        u"http://cv.iptc.org/newscodes/mediatopic/20000538"_s, u"voyage"_s}};
    f.payload = uR"({"version":2})"_s;
    f.editorialOnly = true;
    return f;
}

TEST(AnXMPSidecarWriter, writesWhatExiftoolAndExiv2ReadBackIdentically)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"IMG_1.xmp"_s);
    // Failure is reported by an exception, so the false result is not an error. It is what writing
    // to a path without an existing file gives.
    ASSERT_FALSE(XMPSidecar::ecrire(completes(), chemin));

    const QMap<QString, QString> exiftool = SidecarsDeTest::exiftool(chemin);
    // exiftool gives each language its own tag, as in Title and Title-de, and joins list items
    // with the bar added by the test helper.
    const std::pair<const char*, QString> attenduExiftool[] = {
        {"XMP-x:XMPToolkit", u"Pictavo 1.0"_s},
        {"XMP-dc:Title", u"Pont & quai <nuit>"_s},
        {"XMP-dc:Title-de", u"Brücke"_s},
        {"XMP-dc:Description", u"Le pont\nla nuit"_s},
        {"XMP-dc:Description-de", u"Die Brücke"_s},
        {"XMP-dc:Description-es", u"El puente"_s},
        {"XMP-dc:Subject", u"pont|nuit"_s},
        {"XMP-dc:Creator", u"Alice|Bob"_s},
        {"XMP-dc:Rights", u"© 2024 Alice"_s},
        {"XMP-dc:Rights-fr", u"Tous droits réservés"_s},
        {"XMP-iptcCore:Location", u"Quai Saint-Antoine"_s},
        {"XMP-photoshop:City", u"Lyon"_s},
        {"XMP-photoshop:Category", u"TRV"_s},
        {"XMP-photoshop:SupplementalCategories", u"Voyage|Nuit"_s},
        {"XMP-photoshop:DateCreated", u"2024:03:05 14:30:00"_s},
        {"XMP-iptcCore:CreatorWorkEmail", u"alice@example.org"_s},
        {"XMP-iptcExt:Event", u"Fête des lumières"_s},
        {"XMP-iptcExt:AboutCvTermCvId", u"http://cv.iptc.org/newscodes/mediatopic/"_s},
        {"XMP-iptcExt:AboutCvTermName", u"voyage"_s},
    };
    for (const auto& [etiquette, valeur] : attenduExiftool)
        EXPECT_EQ(exiftool.value(QString::fromUtf8(etiquette)), valeur) << etiquette;

    const QMap<QString, QString> exiv2 = SidecarsDeTest::exiv2(chemin);
    // exiv2 prints a whole property on one key, with the languages inside the value and lists
    // separated by commas. The payload has to come back as the same JSON text.
    const std::pair<const char*, QString> attenduExiv2[] = {
        {"Xmp.dc.title", uR"(lang="x-default" Pont & quai <nuit>, lang="de" Brücke)"_s},
        {"Xmp.dc.subject", u"pont, nuit"_s},
        {"Xmp.dc.creator", u"Alice, Bob"_s},
        {"Xmp.dc.rights", uR"(lang="x-default" © 2024 Alice, lang="fr" Tous droits réservés)"_s},
        {"Xmp.iptc.Location", u"Quai Saint-Antoine"_s},
        {"Xmp.photoshop.Category", u"TRV"_s},
        {"Xmp.photoshop.SupplementalCategories", u"Voyage, Nuit"_s},
        {"Xmp.pv.Fields", uR"({"version":2})"_s},
    };
    for (const auto& [cle, valeur] : attenduExiv2)
        EXPECT_EQ(exiv2.value(QString::fromUtf8(cle)), valeur)
            << cle << ": " << exiv2.value(QString::fromUtf8(cle)).toStdString();
    // exiv2 lists the other languages in an order of its own.
    QStringList description = exiv2.value(u"Xmp.dc.description"_s).split(u", "_s);
    // The first item is left out of the sort, so x-default must still come first. Splitting at a
    // comma and space works because none of the three captions contains one.
    std::sort(description.begin() + 1, description.end());
    EXPECT_EQ(description,
        QStringList(
            {u"lang=\"x-default\" Le pont\nla nuit"_s, u"lang=\"de\" Die Brücke"_s, u"lang=\"es\" El puente"_s}));
}

// A single caption is written so that the whole structure can be checked: root, one description,
// its namespaces and exactly one property.
TEST(AnXMPSidecarWriter, makesADocumentOfTheSidecarShapeWithoutPacketWrapper)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"photo.xmp"_s);
    Fields f;
    f.caption = u"Seule"_s;
    ASSERT_FALSE(XMPSidecar::ecrire(f, chemin));
    const QByteArray octets = SidecarsDeTest::lire(chemin);
    EXPECT_TRUE(octets.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
    EXPECT_FALSE(octets.contains("xpacket"));
    const XMLDocument document = parse(octets);
    const XMLElement racine = *document.racine();
    EXPECT_EQ(racine.nom(), u"x:xmpmeta"_s);
    EXPECT_EQ(racine.uri(), u"adobe:ns:meta/"_s);
    EXPECT_EQ(racine.attribut(u"x:xmptk"), u"Pictavo 1.0"_s);
    const QList<XMLNode> descriptions = trouver(document, u"/x:xmpmeta/rdf:RDF/rdf:Description"_s);
    ASSERT_EQ(descriptions.size(), 1);
    const XMLElement description = *descriptions.first().commeElement();
    EXPECT_EQ(description.uri(), u"http://www.w3.org/1999/02/22-rdf-syntax-ns#"_s);
    // rdf:about is the only attribute, so the caption was written as an element.
    EXPECT_EQ(description.attributs(), QList<XMLElement::Attribut>({{u"rdf:about"_s, QString()}}));
    QStringList prefixes;
    for (const auto& [prefixe, uri] : description.espacesDeclares())
        prefixes.append(prefixe);
    prefixes.sort();
    EXPECT_EQ(prefixes,
        QStringList({u"Iptc4xmpCore"_s, u"Iptc4xmpExt"_s, u"dc"_s, u"photoshop"_s, u"plus"_s, u"pv"_s, u"xmpMM"_s,
            u"xmpRights"_s}));
    EXPECT_EQ(description.espacePourPrefixe(u"pv"), u"http://ns.pictavo.app/xmp/1.0/"_s);
    // The namespaces are declared even though only dc is used here, but fields without a value
    // leave no empty element.
    ASSERT_EQ(description.elementsEnfants().size(), 1);
    EXPECT_EQ(description.elementsEnfants().first().nom(), u"dc:description"_s);
    EXPECT_EQ(items(document, u"dc:description"_s), QStringList({u"x-default=Seule"_s}));

    // Nothing to write still makes a valid sidecar, with an empty description.
    const QString vide = dossier.filePath(u"vide.xmp"_s);
    ASSERT_FALSE(XMPSidecar::ecrire(Fields(), vide));
    const XMLDocument videLu = parse(SidecarsDeTest::lire(vide));
    ASSERT_EQ(trouver(videLu, u"//rdf:Description"_s).size(), 1);
    EXPECT_TRUE(trouver(videLu, u"//rdf:Description"_s).first().elementsEnfants().isEmpty());
}

// English and French entries are written only when an entry in another language comes with them.
// Tags are compared without case, so FR is treated as French.
TEST(AnXMPSidecarWriter, writesPerLanguageTitlesOfANewSidecarOnlyBeyondEnglishAndFrench)
{
    struct Cas {
        const char* quoi;
        QString titre;
        Traductions entrees;
        QStringList attendus;
    };
    // In the last case zh-Hans brings fr along: both are written after x-default. In the first, a
    // German title without a main title gives a single item and no x-default.
    const Cas cas[] = {
        {"a German title alone", {}, {{u"de"_s, u"Titel"_s}}, {u"de=Titel"_s}},
        {"English and French entries are not written", u"Title"_s, {{u"en"_s, u"Title"_s}, {u"FR"_s, u"Titre"_s}},
            {u"x-default=Title"_s}},
        {"nor is anything without title", {}, {{u"en"_s, u"Title"_s}}, {}},
        {"all of them once one is in another language", u"Title"_s, {{u"fr"_s, u"Titre"_s}, {u"zh-Hans"_s, u"标题"_s}},
            {u"x-default=Title"_s, u"fr=Titre"_s, u"zh-Hans=标题"_s}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Fields f;
        f.title = c.titre;
        f.entrees.insert(u"dc:title"_s, c.entrees);
        // The document is built and serialised in memory, so these cases need no file.
        const XMLDocument document = parse(XMPSidecar::serialiser(XMPSidecar::nouveauDocument(f)));
        EXPECT_EQ(items(document, u"dc:title"_s), c.attendus);
    }
}

// An XML parser turns a raw carriage return into a line feed, so the character survives reading
// only when it is written as a reference.
TEST(AnXMPSidecarWriter, keepsCarriageReturnsAsReferencesAndLineFeedsAsTheyAre)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(u"photo.xmp"_s);
    Fields f;
    f.caption = u"un\r\ndeux\ntrois\r"_s;
    f.city = u"Ville\rsur deux lignes"_s;
    XMPSidecar::ecrire(f, chemin);
    const QByteArray octets = SidecarsDeTest::lire(chemin);
    EXPECT_FALSE(octets.contains('\r'));
    // In "un\r\ndeux" the return becomes &#xD; and the line feed after it stays a plain line end.
    EXPECT_TRUE(octets.contains("un&#xD;\ndeux\ntrois&#xD;"));
    const std::optional<XMPSidecar::Contents> relu = XMPSidecar::lire(chemin);
    ASSERT_TRUE(relu);
    // Reading back must give the very same characters, for a property with languages as well as
    // for a simple one such as the city.
    EXPECT_EQ(relu->caption, f.caption);
    EXPECT_EQ(relu->city, f.city);
}

TEST(AnXMPSidecarWriter, throwsAndLeavesNothingWhenTheFileCannotBeWritten)
{
    QTemporaryDir dossier;
    // The folder "absent" is never created, so the file cannot be opened for writing there.
    const QString chemin = dossier.filePath(u"absent/photo.xmp"_s);
    Fields f;
    f.title = u"Titre"_s;
    try {
        XMPSidecar::ecrire(f, chemin);
        // Reached only if no exception was thrown, which would otherwise let the test pass without
        // checking anything.
        ADD_FAILURE() << "no error";
    } catch (const XMPSidecar::SidecarError& erreur) {
        EXPECT_EQ(erreur.cas(), XMPSidecar::SidecarError::Cas::fichier);
        EXPECT_FALSE(erreur.description().isEmpty());
    }
    // Hidden entries are listed as well, so a leftover temporary file would be noticed, as would a
    // folder created on the way.
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// The three existing terms use three RDF spellings: attributes, a nested rdf:Description and
// parseType="Resource". The vocabulary has to be recognised in each of them, or an old urn:a term
// would remain beside the new ones.
TEST(AnXMPSidecarWriter, replacesOnlyTheSubjectTermsOfItsOwnVocabulary)
{
    const QByteArray octets = SidecarsDeTest::enveloppe(R"(<rdf:Description rdf:about="">
      <Iptc4xmpExt:AboutCvTerm><rdf:Bag>
        <rdf:li Iptc4xmpExt:CvId="urn:a" Iptc4xmpExt:CvTermId="urn:a:1"/>
        <rdf:li><rdf:Description><Iptc4xmpExt:CvId>urn:b</Iptc4xmpExt:CvId><Iptc4xmpExt:CvTermId>urn:b:1</Iptc4xmpExt:CvTermId></rdf:Description></rdf:li>
        <rdf:li rdf:parseType="Resource"><Iptc4xmpExt:CvId>urn:a</Iptc4xmpExt:CvId><Iptc4xmpExt:CvTermId>urn:a:2</Iptc4xmpExt:CvTermId></rdf:li>
      </rdf:Bag></Iptc4xmpExt:AboutCvTerm></rdf:Description>)");
    const XMLDocument document = parse(octets);
    // The element refers to a node of the document, so the fields written through it appear when
    // the document itself is serialised below.
    XMLElement description = *trouver(document, u"//rdf:Description"_s).first().commeElement();
    Fields f;
    f.termesMediaTopics = {{u"urn:a"_s, u"urn:a:3"_s, u"trois"_s}, {u"urn:a"_s, u"urn:a:4"_s, u"quatre"_s}};
    XMPSidecar::ecrireChamps(f, description);

    const XMLDocument relu = parse(XMPSidecar::serialiser(document));
    QStringList termes;
    for (const XMLNode& item : trouver(relu, u"//Iptc4xmpExt:AboutCvTerm/rdf:Bag/rdf:li"_s)) {
        // The identifier is taken from the attribute or from a child element, whichever the item
        // uses. A name is added after an equals sign, so a new term reads "urn:a:3=trois" and the
        // old one without a name "urn:b:1".
        QString terme = item.commeElement()->attribut(u"Iptc4xmpExt:CvTermId").value_or(QString());
        for (const XMLNode& element : item.noeudsPourXPath(u".//Iptc4xmpExt:CvTermId"_s).value_or(QList<XMLNode>()))
            terme += element.valeurTexte();
        for (const XMLNode& nom :
            item.noeudsPourXPath(u".//Iptc4xmpExt:CvTermName/rdf:Alt/rdf:li"_s).value_or(QList<XMLNode>()))
            terme += u'=' + nom.valeurTexte();
        termes.append(terme);
    }
    // urn:a:1 and urn:a:2 are gone, urn:b:1 stays in front because it belongs to another
    // vocabulary, and the two new terms follow in the order given.
    EXPECT_EQ(termes, QStringList({u"urn:b:1"_s, u"urn:a:3=trois"_s, u"urn:a:4=quatre"_s}));
    // The new terms join the existing property instead of starting a second one.
    EXPECT_EQ(trouver(relu, u"//Iptc4xmpExt:AboutCvTerm"_s).size(), 1);
}

// An entry first looks for its exact tag, then for a regional variant of the language. If neither
// is there it is added at the end, and alternatives it does not concern keep their text and place.
TEST(TheMergeOfPerLanguageEntries, updatesTheAlternativesOfTheSameLanguageThatMatter)
{
    struct Cas {
        const char* quoi;
        Traductions alternatives;
        Traductions entrees;
        Traductions attendu;
    };
    // Entry fr=Neuf also updates fr-CA when that held the same text as fr before, compared without
    // outer white space: " Vieux\n" equals "Vieux". With "Autre" it is a text of its own and
    // stays. For de without an exact tag, the empty de-AT is passed over and de-CH is updated.
    const Cas cas[] = {
        {"a new language is appended", {{u"de"_s, u"Alt"_s}}, {{u"es"_s, u"Nuevo"_s}},
            {{u"de"_s, u"Alt"_s}, {u"es"_s, u"Nuevo"_s}}},
        {"a region tag with the same text is updated too", {{u"fr"_s, u"Vieux"_s}, {u"fr-CA"_s, u" Vieux\n"_s}},
            {{u"fr"_s, u"Neuf"_s}}, {{u"fr"_s, u"Neuf"_s}, {u"fr-CA"_s, u"Neuf"_s}}},
        {"a region tag with another text is not", {{u"fr"_s, u"Vieux"_s}, {u"fr-CA"_s, u"Autre"_s}},
            {{u"fr"_s, u"Neuf"_s}}, {{u"fr"_s, u"Neuf"_s}, {u"fr-CA"_s, u"Autre"_s}}},
        {"tags compare without case, and keep theirs", {{u"zh-hans"_s, u"旧"_s}}, {{u"zh-Hans"_s, u"新"_s}},
            {{u"zh-hans"_s, u"新"_s}}},
        {"without the exact tag, the first non-empty one", {{u"de-AT"_s, u""_s}, {u"de-CH"_s, u"Alt"_s}},
            {{u"de"_s, u"Neu"_s}}, {{u"de-AT"_s, u""_s}, {u"de-CH"_s, u"Neu"_s}}},
        {"Traditional Chinese is another language", {{u"zh-Hant"_s, u"舊"_s}}, {{u"zh-Hans"_s, u"新"_s}},
            {{u"zh-Hant"_s, u"舊"_s}, {u"zh-Hans"_s, u"新"_s}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(XMPSidecar::fusionnerTraductions(c.alternatives, c.entrees), c.attendu);
    }
}

// The rule looks at the entries as a whole: one language beyond English and French, or one
// alternative already present, keeps the full list.
TEST(TheRetainedEntries, dropEnglishAndFrenchOnlyEntriesForAPropertyWithoutAlternatives)
{
    const Traductions anglaisFrancais{{u"EN"_s, u"a"_s}, {u"fr"_s, u"b"_s}};
    const Traductions avecAllemand{{u"en"_s, u"a"_s}, {u"de"_s, u"c"_s}};
    const Traductions existantes{{u"it"_s, u"d"_s}};
    EXPECT_EQ(XMPSidecar::alternativesRetenues(anglaisFrancais, {}), Traductions());
    // The Italian alternative already there is enough to keep both entries, whose tags come back
    // with their own case.
    EXPECT_EQ(XMPSidecar::alternativesRetenues(anglaisFrancais, existantes), anglaisFrancais);
    EXPECT_EQ(XMPSidecar::alternativesRetenues(avecAllemand, {}), avecAllemand);
    // Existing alternatives are not copied into the result, so no entries give an empty list.
    EXPECT_EQ(XMPSidecar::alternativesRetenues({}, existantes), Traductions());
}

} // namespace
