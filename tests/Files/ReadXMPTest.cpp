// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/AtelierDImages.h"

#include "Files/ImageFileService.h"
#include "Metadata/EditorialPayload.h"
#include "support/CR3DeTest.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

namespace {

// Checks how IFS::readFacts reads the XMP embedded in an image, mostly with a sidecar beside it.
// The free functions assemble packets as text; the ReadXMP fixture embeds one in an image with
// exiftool and puts another in the sidecar, and the tests compare the facts that come back. They
// settle which side wins for a property, how language alternatives become translations, and what
// remains when the packet cannot be located or its extended part has been altered.
QString description(const QString& attributs, const QString& proprietes)
{
    // attributs lands inside the start tag and proprietes between the tags, both unescaped, so
    // callers must pass valid XML.
    return uR"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
 xmlns:xmpRights="http://ns.adobe.com/xap/1.0/rights/" xmlns:Iptc4xmpCore="http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"
 xmlns:Iptc4xmpExt="http://iptc.org/std/Iptc4xmpExt/2008-02-29/" xmlns:plus="http://ns.useplus.org/ldf/xmp/1.0/"
 xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/" xmlns:pv="http://ns.pictavo.app/xmp/1.0/" )"_s
        + attributs + u">"_s + proprietes + u"</rdf:Description></rdf:RDF></x:xmpmeta>"_s;
}

// Entries are written in the order given, which matters where a test compares the list of
// translations directly.
QString alternative(const QString& nom, const QList<std::pair<QString, QString>>& entrees)
{
    QString texte = u"<"_s + nom + u"><rdf:Alt>"_s;
    for (const auto& [langue, valeur] : entrees)
        texte += u"<rdf:li xml:lang=\""_s + langue + u"\">"_s + valeur + u"</rdf:li>"_s;
    return texte + u"</rdf:Alt></"_s + nom + u">"_s;
}

// The result is pasted into element text unescaped, so legende must hold no character that XML
// reserves.
QString payload(const QString& legende)
{
    EditorialPayload p;
    p.captionEN = legende;
    return p.json();
}

class ReadXMP : public ::testing::Test {
protected:
    // An image of that name whose embedded XMP is the packet, beside a sidecar.
    QString image(const QString& nom, const QString& paquet, const QString& duSidecar)
    {
        // exiftool takes the whole packet from a file, which can go once it has been embedded.
        const QString fichierXMP = atelier.fichier(nom + u".paquet.xmp"_s, paquet.toUtf8());
        QString chemin;
        if (nom.endsWith(u".cr3"_s)) {
            chemin = atelier.fichier(nom,
                CR3DeTest::cr3(CR3DeTest::tiff({{0x010F, 2, {}, QByteArray("Canon", 6)}}),
                    CR3DeTest::tiff({{0xA002, 4, {16}, {}}, {0xA003, 4, {16}, {}}})));
            atelier.etiqueter(chemin, {u"-XMP<="_s + fichierXMP});
        } else {
            chemin = atelier.image(nom, 16, 16, {u"-XMP<="_s + fichierXMP});
        }
        QFile::remove(fichierXMP);
        atelier.fichier(QFileInfo(IFS::cheminDuSidecar(chemin)).fileName(), description({}, duSidecar).toUtf8());
        return chemin;
    }

    // Competing values for usage terms, people and payload, so that an assertion can tell which
    // side was taken.
    const QString sidecar = u"<xmpRights:UsageTerms><rdf:Alt><rdf:li xml:lang=\"x-default\">Usage du sidecar</rdf:li>"
                            "</rdf:Alt></xmpRights:UsageTerms><Iptc4xmpExt:PersonInImage><rdf:Bag><rdf:li>Bo</rdf:li>"
                            "</rdf:Bag></Iptc4xmpExt:PersonInImage><pv:Fields>"_s
        + payload(u"du sidecar"_s) + u"</pv:Fields><dc:subject><rdf:Bag><rdf:li>k</rdf:li></rdf:Bag></dc:subject>"_s;
    AtelierDImages atelier;
};

TEST_F(ReadXMP, takesElementsAttributesStructuresAndAlternativesInDocumentOrder)
{
    // Headline, location, original name and model release are given as attributes, the rest as
    // elements, since XMP allows both forms for simple values.
    const QString paquet = description(
        uR"(photoshop:Headline="Titre fort" Iptc4xmpCore:Location="Quai des Orfèvres" xmpMM:PreservedFileName="DSC_0001.NEF" plus:ModelReleaseStatus="http://ns.useplus.org/ldf/vocab/MR-UMR")"_s,
        alternative(u"dc:title"_s, {{u"x-default"_s, u"Titre"_s}, {u"de"_s, u"Titel"_s}})
            + alternative(
                u"dc:description"_s, {{u"x-default"_s, u"Desc"_s}, {u"fr-CA"_s, u"Desc CA"_s}, {u"fr"_s, u"Desc FR"_s}})
            + alternative(u"dc:rights"_s, {{u"x-default"_s, u"© Ana"_s}})
            + alternative(u"xmpRights:UsageTerms"_s, {{u"x-default"_s, u"Usage du fichier"_s}})
            + alternative(u"Iptc4xmpExt:Event"_s, {{u"x-default"_s, u"Fête"_s}})
            + u"<Iptc4xmpExt:PersonInImage><rdf:Bag><rdf:li>Ana</rdf:li><rdf:li> "
              u"</rdf:li></rdf:Bag></Iptc4xmpExt:PersonInImage>"
              "<Iptc4xmpCore:CreatorContactInfo rdf:parseType=\"Resource\"><Iptc4xmpCore:CiEmailWork>ana@exemple.fr"
              "</Iptc4xmpCore:CiEmailWork></Iptc4xmpCore:CreatorContactInfo>"
              "<photoshop:Source>Agence</photoshop:Source><pv:Fields>"_s
            + payload(u"du fichier"_s) + u"</pv:Fields>"_s);
    const QString chemin = image(u"photo.jpg"_s, paquet, sidecar);
    ASSERT_EQ(atelier.exiftool(chemin, u"XMP-dc:Title-de"_s), u"Titel"_s);

    IFS::FileFacts facts = IFS::readFacts(chemin);
    facts.normalize();
    EXPECT_EQ(facts.existingTitle, u"Titre"_s);
    EXPECT_EQ(facts.existingHeadline, u"Titre fort"_s);
    EXPECT_EQ(facts.existingLocation, u"Quai des Orfèvres"_s);
    EXPECT_EQ(facts.existingNomOrigine, u"DSC_0001.NEF"_s);
    EXPECT_EQ(facts.existingRights, u"© Ana"_s);
    EXPECT_EQ(facts.existingSource, u"Agence"_s);
    // Here the sidecar wins over the file, unlike the people and payload below, where the file's
    // own values replace the sidecar's.
    EXPECT_EQ(facts.existingUsageTerms, u"Usage du sidecar"_s);
    EXPECT_EQ(facts.existants15.personnes, QStringList{u"Ana"_s});
    EXPECT_EQ(facts.existants15.contactEmail, u"ana@exemple.fr"_s);
    EXPECT_EQ(facts.existants15.evenement, u"Fête"_s);
    EXPECT_EQ(facts.existants15.autorisationModele, u"http://ns.useplus.org/ldf/vocab/MR-UMR"_s);
    ASSERT_TRUE(facts.payload);
    EXPECT_EQ(facts.payload->captionEN, u"du fichier"_s);
    // x-default is the main text and is left out of the translations; the others keep the packet's
    // order, fr-CA before fr.
    const QMap<QString, XMPSidecar::Traductions> traductions{
        {u"dc:title"_s, {{u"de"_s, u"Titel"_s}}},
        {u"dc:description"_s, {{u"fr-CA"_s, u"Desc CA"_s}, {u"fr"_s, u"Desc FR"_s}}},
    };
    EXPECT_EQ(facts.existingTraductions, traductions);
    // For French the plain fr entry is chosen, although fr-CA comes first.
    EXPECT_EQ(facts.fichesDesTraductions().value(MetadataLanguage::francais).legende, u"Desc FR"_s);
}

TEST_F(ReadXMP, keepsTheSidecarsValuesWhereTheFileHasNothingBetter)
{
    // Three values that exist but say nothing: a blank title, an empty list of people, and JSON
    // that is no payload. None may displace the sidecar's.
    const QString paquet = description({},
        alternative(u"dc:title"_s, {{u"x-default"_s, u"  "_s}})
            + u"<Iptc4xmpExt:PersonInImage><rdf:Bag/></Iptc4xmpExt:PersonInImage>"
              "<pv:Fields>{\"pas\": \"un bloc\"}</pv:Fields>"_s);
    const QString chemin = image(u"photo.jpg"_s, paquet,
        sidecar
            + u"<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">"
              "Du sidecar</rdf:li></rdf:Alt></dc:title>"_s);
    const IFS::FileFacts facts = IFS::readFacts(chemin);
    EXPECT_EQ(facts.existingTitle, u"Du sidecar"_s);
    EXPECT_EQ(facts.existants15.personnes, QStringList{u"Bo"_s});
    ASSERT_TRUE(facts.payload);
    EXPECT_EQ(facts.payload->captionEN, u"du sidecar"_s);
}

TEST_F(ReadXMP, keepsOnlyAlternativesOfTwoOrMoreWhenThePacketCannotBeFound)
{
    // CR3 files are read, but their packet is not one the byte-level reader locates.
    const QString paquet = description({},
        alternative(u"dc:title"_s, {{u"x-default"_s, u"Titre"_s}, {u"de"_s, u"Titel"_s}})
            + alternative(u"dc:description"_s,
                {{u"x-default"_s, u"D"_s}, {u"de"_s, u"Beschreibung"_s}, {u"es"_s, u"Descripción"_s}}));
    const QString chemin = image(u"photo.cr3"_s, paquet, sidecar);
    const IFS::FileFacts facts = IFS::readFacts(chemin);
    EXPECT_EQ(facts.existingTitle, u"Titre"_s);
    // The title has one alternative besides x-default and is left out, while the description has
    // two and keeps both. The main title is still read.
    EXPECT_FALSE(facts.existingTraductions.contains(u"dc:title"_s));
    auto descriptions = facts.existingTraductions.value(u"dc:description"_s);
    // Sorted before comparing, so the test does not depend on the order in which this path gives
    // the languages.
    std::sort(
        descriptions.begin(), descriptions.end(), [](const auto& a, const auto& b) { return a.langue < b.langue; });
    EXPECT_EQ(descriptions, (XMPSidecar::Traductions{{u"de"_s, u"Beschreibung"_s}, {u"es"_s, u"Descripción"_s}}));
}

// exiftool puts a caption of more than 64 KB into extended XMP: it is read when the packet's parts
// give back the digest that the standard packet names, and not when the packet changed since.
TEST_F(ReadXMP, takesTheCaptionThatExiftoolPutInExtendedXmp)
{
    // The size is counted in UTF-16 units, and each accented letter takes two bytes in UTF-8, so
    // about 70000 units surely exceed 64 KB.
    QString legende = u"Marée haute sur le port. "_s;
    while (legende.size() < 70000)
        legende += u"Les bateaux rentrent au port à la tombée du jour. "_s;
    legende = legende.trimmed();
    const QString intacte = atelier.image(u"etendu.jpg"_s, 16, 16, {u"-XMP-dc:Description="_s + legende});
    QFile fichier(intacte);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    QByteArray octets = fichier.readAll();
    // Without this the caption could be in the standard packet, and the test would prove nothing
    // about the extended one.
    ASSERT_TRUE(octets.contains("http://ns.adobe.com/xmp/extension/"));
    // The same bytes with one word of the extended packet changed.
    const qsizetype mot = octets.indexOf("Marée haute");
    ASSERT_GE(mot, 0);
    // The five bytes replaced are Maré, as é takes two, and Marie is five as well. Lengths and
    // offsets in the file therefore stay right, and only the digest no longer matches.
    octets.replace(mot, 5, "Marie");
    const QString changee = atelier.fichier(u"change.jpg"_s, octets);

    EXPECT_EQ(IFS::readFacts(intacte).existingCaption, legende);
    // The altered caption is refused entirely rather than returned in part.
    EXPECT_EQ(IFS::readFacts(changee).existingCaption, QString());
}

} // namespace
