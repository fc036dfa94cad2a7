// SPDX-License-Identifier: GPL-3.0-or-later
#include "SidecarsDeTest.h"

#include "platform/XML/XMLDocument.h"
#include "support/ImagesDeTest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace SidecarsDeTest {

// Builds the XMP files that the sidecar tests work on and reads results back through two outside
// programs. A test wraps its description nodes with enveloppe or takes the ready-made etranger,
// puts the bytes on disk with ecrire, and runs the code under test on that path. The result is
// then looked at as bytes, as a parsed document, or as the maps that exiftool and exiv2 give.
// These two maps use the names and list formats of their own program, so expected values cannot be
// shared between them. The text below starts with a space because it is pasted directly after an
// opening tag's name.
const char* const espaces = R"( xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
    xmlns:xmpRights="http://ns.adobe.com/xap/1.0/rights/"
    xmlns:Iptc4xmpCore="http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"
    xmlns:Iptc4xmpExt="http://iptc.org/std/Iptc4xmpExt/2008-02-29/"
    xmlns:plus="http://ns.useplus.org/ldf/xmp/1.0/"
    xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/"
    xmlns:exif="http://ns.adobe.com/exif/1.0/"
    xmlns:pv="http://ns.pictavo.app/xmp/1.0/")";

// The prefixes are declared on rdf:RDF, so the description nodes passed in can use them without
// declaring any. The result has neither an XML declaration nor an xpacket wrapper.
QByteArray enveloppe(const QByteArray& descriptions)
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n <rdf:RDF" + QByteArray(espaces) + ">\n" + descriptions
        + "\n </rdf:RDF>\n</x:xmpmeta>\n";
}

// The details are there to be lost by a careless rewrite: an escaped ampersand, spaces around the
// numbers of dev:Parametres, a comment, a German title, a third creator, and structures written in
// different RDF forms. City is an attribute while Credit is an element, so both forms occur within
// one description.
const QByteArray etranger = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/" x:xmptk="Outil de développement 4.2">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <!-- réglages du développement -->
  <rdf:Description rdf:about=""
    xmlns:dev="http://ns.example.org/developpement/1.0/"
    xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
    xmlns:xmpRights="http://ns.adobe.com/xap/1.0/rights/"
    xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/"
    dev:Exposition="+0.35"
    dev:Profil="Neutre &amp; doux"
    photoshop:City="Lyon"
    photoshop:Headline="Titre court étranger"
    xmpRights:Marked="True"
    xmpMM:PreservedFileName="DSC_0001.NEF">
   <dev:Historique>
    <rdf:Seq>
     <rdf:li rdf:parseType="Resource">
      <dev:Operation>recadrage</dev:Operation>
      <dev:Parametres>  0.1 0.2 0.9 0.8  </dev:Parametres>
     </rdf:li>
     <rdf:li dev:Operation="exposition" dev:Active="False"/>
    </rdf:Seq>
   </dev:Historique>
   <photoshop:Credit>Agence</photoshop:Credit>
  </rdf:Description>
  <rdf:Description rdf:about=""
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:xmpRights="http://ns.adobe.com/xap/1.0/rights/"
    xmlns:Iptc4xmpCore="http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"
    xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
    xmlns:lr="http://ns.example.org/catalogue/1.0/">
   <dc:title>
    <rdf:Alt>
     <rdf:li xml:lang="x-default">Coucher de soleil</rdf:li>
     <rdf:li xml:lang="de">Sonnenuntergang</rdf:li>
    </rdf:Alt>
   </dc:title>
   <dc:subject>
    <rdf:Bag>
     <rdf:li>mer</rdf:li>
     <rdf:li>plage</rdf:li>
    </rdf:Bag>
   </dc:subject>
   <dc:creator><rdf:Seq><rdf:li>Alice</rdf:li><rdf:li>Bob</rdf:li><rdf:li>Chloé</rdf:li></rdf:Seq></dc:creator>
   <photoshop:SupplementalCategories><rdf:Bag><rdf:li>A</rdf:li><rdf:li>B</rdf:li></rdf:Bag></photoshop:SupplementalCategories>
   <Iptc4xmpCore:CreatorContactInfo rdf:parseType="Resource">
    <Iptc4xmpCore:CiTelWork>+33 1 23 45 67 89</Iptc4xmpCore:CiTelWork>
   </Iptc4xmpCore:CreatorContactInfo>
   <lr:Hierarchie><rdf:Bag><rdf:li>Lieux|France|Lyon</rdf:li></rdf:Bag></lr:Hierarchie>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>
)";

// The file is closed when the local QFile goes out of scope, so the bytes are on disk by the time
// the caller uses the path. EXPECT is used because the ASSERT macros of GoogleTest need a function
// that returns void.
QString ecrire(const QTemporaryDir& dossier, const QByteArray& octets, const QString& nom)
{
    const QString chemin = dossier.filePath(nom);
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::WriteOnly)) << chemin.toStdString();
    fichier.write(octets);
    return chemin;
}

// If the file cannot be opened, the test is marked as failed and the result is empty.
QByteArray lire(const QString& chemin)
{
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << chemin.toStdString();
    return fichier.readAll();
}

XMLDocument parse(const QByteArray& octets)
{
    auto lu = XMLDocument::lire(octets);
    if (const auto* erreur = std::get_if<ErreurXML>(&lu))
        ADD_FAILURE() << erreur->description().toStdString();
    // On a parse error the variant holds no document, so this throws std::bad_variant_access and
    // ends the test after the message above has been recorded.
    return std::get<XMLDocument>(std::move(lu));
}

// Each child of rdf:Description in the XML output is one tag. A name that came twice would keep
// its last value, since insert replaces.
QMap<QString, QString> exiftool(const QString& chemin)
{
    QMap<QString, QString> valeurs;
    auto lu = XMLDocument::lire(ImagesDeTest::lancer(u"exiftool"_s, {u"-X"_s, chemin}));
    const XMLDocument* document = std::get_if<XMLDocument>(&lu);
    if (!document) {
        ADD_FAILURE() << "exiftool -X gave no XML";
        return valeurs;
    }
    for (const XMLNode& noeud :
        document->racine()->noeudsPourXPath(u"/rdf:RDF/rdf:Description/*"_s).value_or(QList<XMLNode>())) {
        // The star in the path selects elements only, so the conversion always has a value.
        const XMLElement element = *noeud.commeElement();
        const std::optional<QList<XMLNode>> items = element.noeudsPourXPath(u".//rdf:li"_s);
        // A list is recognised by its rdf:li items at any depth: mer and plage become "mer|plage".
        // Without such items the element's own text is the value.
        if (items && !items->isEmpty()) {
            QStringList textes;
            for (const XMLNode& item : *items)
                textes.append(item.valeurTexte());
            valeurs.insert(element.nom(), textes.join(u'|'));
        } else {
            valeurs.insert(element.nom(), element.valeurTexte());
        }
    }
    return valeurs;
}

QMap<QString, QString> exiv2(const QString& chemin)
{
    QMap<QString, QString> valeurs;
    // A line is made of key, type, count and value. "Xmp.dc.subject  XmpBag  2  pont, nuit" gives
    // the key Xmp.dc.subject and the value "pont, nuit".
    static const QRegularExpression ligne(uR"(^(Xmp\.\S+)\s+\S+\s+\d+\s+(.*)$)"_s);
    // The key of the latest matching line, to which the continuation lines of its value are added.
    QString derniere;
    for (const QString& texte : QString::fromUtf8(ImagesDeTest::lancer(u"exiv2"_s, {u"-px"_s, chemin})).split(u'\n')) {
        if (const QRegularExpressionMatch trouve = ligne.match(texte); trouve.hasMatch()) {
            derniere = trouve.captured(1);
            valeurs.insert(derniere, trouve.captured(2));
        } else if (!derniere.isEmpty() && !texte.isEmpty()) {
            valeurs[derniere] += u'\n' + texte; // a value holding a line end goes on
        }
    }
    return valeurs;
}

} // namespace SidecarsDeTest
