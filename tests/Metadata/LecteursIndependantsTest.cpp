// SPDX-License-Identifier: GPL-3.0-or-later
// What other programs read in a file after the writer rewrote it, in every container it writes.
#include "Metadata/MetadataWriter.h"

#include "Files/ImageFileService.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "SidecarsDeTest.h"
#include "platform/Image/SourceDImage.h"
#include "support/CheminsDesTests.h"
#include "support/ImagesDeTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MetadataWriter::WriteResult;

namespace {

const ReglesDeTexte aucuneRegle{false, {}, false};

QByteArray fichierDExiv2(const QString& nom)
{
    return SidecarsDeTest::lire(QString::fromUtf8(CheminsDesTests::fixtures()) + u"/exiv2/"_s + nom);
}

std::unique_ptr<Photo> photoPourLesLecteurs(const QString& chemin)
{
    const QFileInfo info(chemin);
    auto photo = std::make_unique<Photo>(info.fileName(), chemin, info.suffix());
    photo->enregistrerFiche({u"Harbour at dusk"_s, u"Boats in the harbour"_s, {u"boat"_s, u"sea"_s, u"harbour"_s}},
        MetadataLanguage::anglais);
    photo->setCity(u"Besançon"_s);
    return photo;
}

// Packets of XMP anywhere in the bytes, as a reader that scans for them finds them.
qsizetype paquetsDansLesOctets(const QByteArray& octets)
{
    return octets.count("<x:xmpmeta") + octets.count("<x:xapmeta");
}

// The bytes of a JPEG after the writer rewrote it with the described photo; empty on a failure.
QByteArray apresEcriture(const QByteArray& jpeg)
{
    QTemporaryDir dossier;
    const QString chemin = SidecarsDeTest::ecrire(dossier, jpeg, QStringLiteral("photo.jpg"));
    auto photo = photoPourLesLecteurs(chemin);
    const WriteResult resultat = MetadataWriter::writeInPlace(*photo, chemin, aucuneRegle, JeuDeChamps::parDefaut());
    EXPECT_EQ(resultat, WriteResult::ecrit()) << resultat.valeur.toStdString();
    return resultat == WriteResult::ecrit() ? SidecarsDeTest::lire(chemin) : QByteArray();
}

QByteArray segmentAPP1(const QByteArray& charge)
{
    const int longueur = int(charge.size()) + 2;
    return QByteArray("\xff\xe1", 2) + char(longueur >> 8) + char(longueur & 0xFF) + charge;
}

// A JPEG whose standard XMP names extended XMP, as large packets are split.
QByteArray avecXMPEtendu(const QByteArray& proprietesEtendues, bool changeApresSonEmpreinte = false)
{
    const QByteArray rdf
        = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
          R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" )"
          R"(xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/" xmlns:xmpNote="http://ns.adobe.com/xmp/note/")";
    const QByteArray fin = "</rdf:Description></rdf:RDF></x:xmpmeta>";
    QByteArray etendu = rdf + ">" + proprietesEtendues + fin;
    const QByteArray guid = QCryptographicHash::hash(etendu, QCryptographicHash::Md5).toHex().toUpper();
    // A tool that changed the packet and kept its former digest.
    if (changeApresSonEmpreinte)
        etendu.replace("Embargo", "Embarqu");
    const QByteArray standard = rdf + " xmpNote:HasExtendedXMP=\"" + guid
        + "\"><dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Standard</rdf:li></rdf:Alt></dc:description>"
        + fin;
    QByteArray longueur(8, '\0');
    qToBigEndian(quint32(etendu.size()), longueur.data());
    QByteArray jpeg = ImagesDeTest::image(u"jpg"_s);
    const qsizetype scan = jpeg.indexOf("\xff\xda");
    jpeg.insert(scan,
        segmentAPP1(QByteArray("http://ns.adobe.com/xap/1.0/", 29) + standard)
            + segmentAPP1(QByteArray("http://ns.adobe.com/xmp/extension/", 35) + guid + longueur + etendu));
    return jpeg;
}

QString texteAbime()
{
    return u"le fichier est abîmé : sa structure ne permet pas d'y écrire des métadonnées sans risque — il n'a pas été modifié"_s;
}

// A JPEG of exiftool's whose caption in five languages and 300 keywords are too large for the
// standard packet: exiftool puts them in its extended packet.
QByteArray legendesEtMotsClesEtendus()
{
    QStringList etiquettes{u"-XMP-dc:Title=Titre"_s};
    for (const QString& langue : {u"en"_s, u"fr"_s, u"de"_s, u"es"_s, u"zh"_s})
        etiquettes << u"-XMP-dc:Description-%1=Légende %1 "_s.arg(langue) + QString(14000, u'x');
    etiquettes << u"-XMP-dc:Description=Légende"_s;
    for (int i = 0; i < 300; ++i)
        etiquettes << u"-XMP-dc:Subject+=motclé%1 "_s.arg(i, 3, 10, QChar(u'0')) + QString(220, u'k');
    return ImagesDeTest::image(u"jpg"_s, etiquettes);
}

// The bytes of the photo after the writer was asked to write a title alone into it, and its result.
std::pair<WriteResult, QByteArray> apresUnTitre(const QByteArray& jpeg)
{
    QTemporaryDir dossier;
    const QString chemin = SidecarsDeTest::ecrire(dossier, jpeg, QStringLiteral("photo.jpg"));
    const QFileInfo info(chemin);
    Photo photo(info.fileName(), chemin, info.suffix());
    photo.enregistrerFiche({u"Nouveau titre"_s, {}, {}}, MetadataLanguage::anglais);
    const WriteResult resultat = MetadataWriter::writeInPlace(photo, chemin, aucuneRegle, JeuDeChamps::parDefaut());
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"photo.jpg"_s});
    return {resultat, SidecarsDeTest::lire(chemin)};
}

// A progressive JPEG (ImageMagick's scans) with exiftool's packet before its first scan when
// `titre` is given, and `paquet` in a segment of its own before its second scan.
QByteArray progressifAvecXMPEntreLesScans(const QString& titre, const QByteArray& paquet)
{
    QByteArray jpeg = ImagesDeTest::apresCommande(
        ImagesDeTest::image(u"jpg"_s), u"jpg"_s, u"mogrify"_s, {u"-interlace"_s, u"JPEG"_s});
    if (!titre.isEmpty())
        jpeg = ImagesDeTest::apresCommande(
            jpeg, u"jpg"_s, u"exiftool"_s, {u"-q"_s, u"-overwrite_original"_s, u"-XMP-dc:Title="_s + titre});
    const qsizetype premierScan = jpeg.indexOf("\xff\xda");
    const qsizetype secondScan = jpeg.indexOf("\xff\xda", premierScan + 2);
    EXPECT_GT(secondScan, premierScan);
    // Right before the second scan's tables, after the marker that ends the first scan's data.
    const qsizetype place = jpeg.lastIndexOf("\xff\xc4", secondScan);
    EXPECT_GT(place, premierScan);
    jpeg.insert(place, segmentAPP1(QByteArray("http://ns.adobe.com/xap/1.0/", 29) + paquet));
    return jpeg;
}

} // namespace

TEST(AfterAWrite, exiftoolAndExiv2ReadWhatTheProgramReadsInEveryContainer)
{
    const struct {
        const char* nom;
        QByteArray octets;
        bool exiv2; // whether the exiv2 command reads the container at all
    } cas[]{
        {"photo.jpg", ImagesDeTest::image(u"jpg"_s, {u"-XMP-dc:Subject=old"_s}), true},
        {"photo.tif", ImagesDeTest::image(u"tif"_s, {u"-XMP-dc:Subject=old"_s}), true},
        {"photo.psd", ImagesDeTest::image(u"psd"_s, {u"-XMP-dc:Subject=old"_s}), true},
        // libheif's layout of the item table is one the exiv2 command of this system misreads.
        {"photo.heic", ImagesDeTest::image(u"heic"_s, {u"-XMP-dc:Subject=old"_s}), false},
        // A camera's HEIF whose XMP item is placed through its base offset.
        {"sony.HIF", fichierDExiv2(u"issue_9292_sony_1_top_left.HIF"_s), true},
        // A JPEG with a second XMP segment after the frame header.
        {"second-segment.jpg", fichierDExiv2(u"exiv2-bug1229.jpg"_s), true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dossier;
        const QString chemin = SidecarsDeTest::ecrire(dossier, c.octets, QString::fromLatin1(c.nom));
        auto photo = photoPourLesLecteurs(chemin);
        ASSERT_EQ(
            MetadataWriter::writeInPlace(*photo, chemin, aucuneRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());

        ImageFileService::FileFacts faits = ImageFileService::readFacts(chemin);
        faits.normalize();
        EXPECT_EQ(faits.existingCaption, u"Boats in the harbour"_s);
        EXPECT_EQ(faits.existingKeywords, (QStringList{u"boat"_s, u"sea"_s, u"harbour"_s}));
        EXPECT_EQ(faits.existingCity, u"Besançon"_s);

        const auto exiftool = SidecarsDeTest::exiftool(chemin);
        EXPECT_EQ(exiftool.value(u"XMP-dc:Description"_s), faits.existingCaption);
        EXPECT_EQ(exiftool.value(u"XMP-dc:Subject"_s), faits.existingKeywords.join(u'|'));
        EXPECT_EQ(exiftool.value(u"XMP-photoshop:City"_s), faits.existingCity);
        if (c.exiv2) {
            const auto exiv2 = SidecarsDeTest::exiv2(chemin);
            EXPECT_EQ(exiv2.value(u"Xmp.dc.description"_s), u"lang=\"x-default\" "_s + faits.existingCaption);
            EXPECT_EQ(exiv2.value(u"Xmp.dc.subject"_s), faits.existingKeywords.join(u", "_s));
            EXPECT_EQ(exiv2.value(u"Xmp.photoshop.City"_s), faits.existingCity);
        }
        // No former packet is left for a reader that scans the bytes.
        EXPECT_EQ(paquetsDansLesOctets(SidecarsDeTest::lire(chemin)), 1);
    }
}

// What only a later XMP segment of a JPEG holds stays, now in the one packet left.
TEST(AfterAWrite, aJpegKeepsWhatOnlyItsLaterXmpSegmentHeld)
{
    QByteArray jpeg = ImagesDeTest::image(u"jpg"_s, {u"-XMP-dc:Title=Titre"_s});
    const QByteArray paquet
        = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
          R"(<rdf:Description rdf:about="" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/" )"
          R"(photoshop:Instructions="Embargo until noon"/></rdf:RDF></x:xmpmeta>)";
    const QByteArray charge = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + paquet;
    const qsizetype scan = jpeg.indexOf("\xff\xda");
    ASSERT_GT(scan, 0);
    jpeg.insert(scan, segmentAPP1(charge));
    ASSERT_EQ(ImagesDeTest::lireAvecExiftool(jpeg, u"jpg"_s, u"XMP-photoshop:Instructions"_s), u"Embargo until noon"_s);

    const QByteArray apres = apresEcriture(jpeg);
    ASSERT_FALSE(apres.isEmpty());
    EXPECT_EQ(paquetsDansLesOctets(apres), 1);
    EXPECT_EQ(
        ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-photoshop:Instructions"_s), u"Embargo until noon"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiv2(apres, u"jpg"_s, u"Xmp.photoshop.Instructions"_s), u"Embargo until noon"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiv2(apres, u"jpg"_s, u"Xmp.dc.subject"_s), u"boat, sea, harbour"_s);
}

// A damaged file that the program opens but cannot rewrite is refused in the program's own words,
// in the interface language, and left as it was.
TEST(AfterAWrite, aDamagedFileIsRefusedInTheInterfaceLanguage)
{
    const QByteArray abime = fichierDExiv2(u"IMGP0006-min.jpg"_s);
    const LangueInterface avant = langueCourante();
    const struct {
        LangueInterface langue;
        QString raison;
    } cas[]{
        {LangueInterface::francais,
            u"le fichier est abîmé : sa structure ne permet pas d'y écrire des métadonnées sans risque — il n'a pas été modifié"_s},
        {LangueInterface::anglais,
            u"the file is damaged: its structure does not allow metadata to be written safely — it was not changed"_s},
    };
    for (const auto& c : cas) {
        definirLangueCourante(c.langue);
        QTemporaryDir dossier;
        const QString chemin = SidecarsDeTest::ecrire(dossier, abime, u"IMGP0006.jpg"_s);
        auto photo = photoPourLesLecteurs(chemin);
        EXPECT_EQ(MetadataWriter::writeInPlace(*photo, chemin, aucuneRegle, JeuDeChamps::parDefaut()),
            WriteResult::echec(c.raison));
        EXPECT_EQ(SidecarsDeTest::lire(chemin), abime);
    }
    definirLangueCourante(avant);
}

// After a write the extended XMP says nothing that the new standard packet does not: what the
// file's extended packet said joins the standard packet, where this program and exiv2 read it too.
TEST(AfterAWrite, extendedXmpSaysNothingOtherThanTheNewStandardPacket)
{
    const QByteArray description
        = "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Extended</rdf:li></rdf:Alt></dc:description>";
    const QByteArray instructions = "<photoshop:Instructions>Embargo</photoshop:Instructions>";
    const struct {
        const char* nom;
        QByteArray avant;
        QString instructions; // what exiftool and exiv2 read after the write
    } cas[]{
        {"a property of its own", avecXMPEtendu(description + instructions), u"Embargo"_s},
        {"only properties written now", avecXMPEtendu(description), {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_EQ(ImagesDeTest::lireAvecExiftool(c.avant, u"jpg"_s, u"XMP-dc:Description"_s), u"Extended"_s);
        const QByteArray apres = apresEcriture(c.avant);
        ASSERT_FALSE(apres.isEmpty());
        EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-dc:Description"_s), u"Boats in the harbour"_s);
        EXPECT_EQ(ImagesDeTest::lireAvecExiv2(apres, u"jpg"_s, u"Xmp.dc.description"_s),
            u"lang=\"x-default\" Boats in the harbour"_s);
        EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-photoshop:Instructions"_s), c.instructions);
        if (!c.instructions.isEmpty()) {
            EXPECT_EQ(ImagesDeTest::lireAvecExiv2(apres, u"jpg"_s, u"Xmp.photoshop.Instructions"_s), c.instructions);
        }
        EXPECT_FALSE(apres.contains("http://ns.adobe.com/xmp/extension/"));
        EXPECT_TRUE(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-xmpNote:HasExtendedXMP"_s).isEmpty());
        EXPECT_FALSE(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"Warning"_s).contains(u"xtended"_s));
    }
}

// What does not fit the standard packet stays in an extended packet made anew under its digest:
// exiftool reads it whole and without a warning, and so does this program.
TEST(AfterAWrite, extendedXmpTooLargeForTheStandardPacketIsWrittenAnewUnderItsDigest)
{
    QString histoire;
    for (int i = 0; histoire.size() < 90000; ++i)
        histoire += u"Étape %1 : recadrage, courbes et netteté. "_s.arg(i);
    const QByteArray avant = ImagesDeTest::image(u"jpg"_s, {u"-XMP-photoshop:History="_s + histoire});
    ASSERT_TRUE(avant.contains("http://ns.adobe.com/xmp/extension/"));
    const QByteArray apres = apresEcriture(avant);
    ASSERT_FALSE(apres.isEmpty());
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-photoshop:History"_s), histoire.trimmed());
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-dc:Description"_s), u"Boats in the harbour"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiv2(apres, u"jpg"_s, u"Xmp.dc.description"_s),
        u"lang=\"x-default\" Boats in the harbour"_s);
    EXPECT_FALSE(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"Warning"_s).contains(u"xtended"_s));
    const auto relue = SourceDImage::depuisOctets(apres);
    ASSERT_TRUE(relue && relue->metadonnees());
    const auto lue = relue->metadonnees()->texte(u"photoshop:History");
    ASSERT_TRUE(lue);
    EXPECT_TRUE(*lue == histoire);
}

// An extended packet whose parts are there but no longer give the packet of the digest the standard
// packet names is still read whole by exiftool: a write from what this program read would drop what
// exiftool shows. The write is refused and the file left as it was, byte for byte.
TEST(AfterAWrite, anExtendedXmpThatNoLongerMatchesItsDigestIsNotWrittenOver)
{
    const QByteArray deExiftool = legendesEtMotsClesEtendus();
    ASSERT_TRUE(deExiftool.contains("http://ns.adobe.com/xmp/extension/"));
    const QByteArray guid
        = ImagesDeTest::lireAvecExiftool(deExiftool, u"jpg"_s, u"XMP-xmpNote:HasExtendedXMP"_s).toLatin1();
    ASSERT_EQ(guid.size(), 32);
    // One byte of a keyword changed inside a part.
    QByteArray unOctet = deExiftool;
    const qsizetype motCle = unOctet.indexOf("motclé150");
    ASSERT_GT(motCle, unOctet.indexOf("http://ns.adobe.com/xmp/extension/"));
    unOctet[motCle + 8] = '9'; // motclé190
    // Another digest, the same in the standard packet and in every part, that is not the packet's.
    QByteArray autreGUID = deExiftool;
    autreGUID.replace(guid, "0123456789ABCDEF0123456789ABCDEF");
    const QString legendeAllemande = u"Légende de "_s + QString(14000, u'x');

    const struct {
        const char* nom;
        QByteArray avant;
        QString description; // one of the five languages, as exiftool reads it before the write
    } cas[]{
        {"a byte changed in a part", unOctet, legendeAllemande},
        {"a digest that is not the packet's", autreGUID, legendeAllemande},
        {"a packet changed after its digest",
            avecXMPEtendu("<photoshop:Instructions>Embargo</photoshop:Instructions>", true), {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (!c.description.isEmpty()) {
            ASSERT_EQ(ImagesDeTest::lireAvecExiftool(c.avant, u"jpg"_s, u"XMP-dc:Description-de"_s), c.description);
            ASSERT_EQ(ImagesDeTest::lireAvecExiftool(c.avant, u"jpg"_s, u"XMP-dc:Subject"_s).count(u"motclé"_s), 300);
        } else {
            ASSERT_EQ(ImagesDeTest::lireAvecExiftool(c.avant, u"jpg"_s, u"XMP-photoshop:Instructions"_s), u"Embarqu"_s);
        }
        const auto [resultat, apres] = apresUnTitre(c.avant);
        EXPECT_EQ(resultat, WriteResult::echec(texteAbime()));
        EXPECT_TRUE(apres == c.avant);
    }
}

// A standard packet put before the one that names the extended packet: exiftool still reads the
// extended packet, and after a write what it says is still there.
TEST(AfterAWrite, anExtendedXmpNamedByALaterStandardPacketIsKept)
{
    QString histoire;
    for (int i = 0; histoire.size() < 90000; ++i)
        histoire += u"Étape %1 : recadrage, courbes et netteté. "_s.arg(i);
    QByteArray avant = ImagesDeTest::image(u"jpg"_s, {u"-XMP-photoshop:History="_s + histoire});
    const QByteArray premier
        = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
          R"(<rdf:Description rdf:about="" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/" )"
          R"(photoshop:Instructions="Embargo until noon"/></rdf:RDF></x:xmpmeta>)";
    avant.insert(2, segmentAPP1(QByteArray("http://ns.adobe.com/xap/1.0/", 29) + premier));
    ASSERT_EQ(ImagesDeTest::lireAvecExiftool(avant, u"jpg"_s, u"XMP-photoshop:History"_s), histoire.trimmed());

    const QByteArray apres = apresEcriture(avant);
    ASSERT_FALSE(apres.isEmpty());
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-photoshop:History"_s), histoire.trimmed());
    EXPECT_EQ(
        ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-photoshop:Instructions"_s), u"Embargo until noon"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-dc:Description"_s), u"Boats in the harbour"_s);
    EXPECT_FALSE(ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"Warning"_s).contains(u"xtended"_s));

    // The same packet, one byte of its extended part changed: the write is refused.
    QByteArray abime = avant;
    const qsizetype etape = abime.lastIndexOf("tape 1000 ");
    ASSERT_GT(etape, abime.indexOf("http://ns.adobe.com/xmp/extension/"));
    abime[etape + 5] = '9';
    ASSERT_EQ(
        ImagesDeTest::lireAvecExiftool(abime, u"jpg"_s, u"XMP-photoshop:History"_s).size(), histoire.trimmed().size());
    const auto [resultat, relu] = apresUnTitre(abime);
    EXPECT_EQ(resultat, WriteResult::echec(texteAbime()));
    EXPECT_TRUE(relu == abime);
}

// An XMP segment between the scans of a progressive JPEG, which exiftool reads beside the first
// packet ("Duplicate XMP" when it validates): after a write no segment of it is left anywhere, what
// it alone said joins the one packet, and the scans are those of the original.
TEST(AfterAWrite, anXmpSegmentBetweenTheScansOfAProgressiveJpegIsNotLeftBehind)
{
    const QByteArray perime
        = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
          R"(<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" )"
          R"(xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/" photoshop:Instructions="Embargo until noon">)"
          R"(<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Titre périmé</rdf:li></rdf:Alt></dc:title>)"
          R"(</rdf:Description></rdf:RDF></x:xmpmeta>)";
    const struct {
        const char* nom;
        QString titre; // of the packet before the first scan; none when there is none
    } cas[]{
        {"beside a packet before the first scan", u"Ancien"_s},
        {"alone", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray avant = progressifAvecXMPEntreLesScans(c.titre, perime);
        const QStringList validation{u"-validate"_s, u"-ee"_s, u"-a"_s, u"-s3"_s, u"-Warning"_s, u"-XMP-dc:Title"_s};
        ASSERT_TRUE(
            ImagesDeTest::sortieDeCommande(avant, u"jpg"_s, u"exiftool"_s, validation).contains(u"Titre périmé"_s));

        const QByteArray apres = apresEcriture(avant);
        ASSERT_FALSE(apres.isEmpty());
        const QString lu = ImagesDeTest::sortieDeCommande(apres, u"jpg"_s, u"exiftool"_s, validation);
        EXPECT_FALSE(lu.contains(u"Titre périmé"_s)) << lu.toStdString();
        EXPECT_FALSE(lu.contains(u"Duplicate XMP"_s)) << lu.toStdString();
        EXPECT_TRUE(lu.contains(u"Harbour at dusk"_s)) << lu.toStdString();
        EXPECT_EQ(paquetsDansLesOctets(apres), 1);
        EXPECT_EQ(
            ImagesDeTest::lireAvecExiftool(apres, u"jpg"_s, u"XMP-photoshop:Instructions"_s), u"Embargo until noon"_s);
        EXPECT_EQ(ImagesDeTest::empreinteDesPixels(apres, u"jpg"_s), ImagesDeTest::empreinteDesPixels(avant, u"jpg"_s));
        // The data of the scans themselves, from the second scan to the end, are the original's.
        const QByteArray fin = avant.sliced(avant.indexOf("\xff\xda", avant.indexOf("\xff\xda") + 2));
        EXPECT_TRUE(apres.endsWith(fin));
    }
}

// A TIFF with an IIM record in its IPTC tag and another among its Photoshop resources: a dataset
// that only the resources' record holds survives the write, in both records.
TEST(AfterAWrite, aTiffKeepsTheIimDatasetsOfBothItsRecords)
{
    // The resources' record alone first (exiv2 writes there when the file has no IPTC tag), then
    // exiftool writes the caption into a new IPTC tag.
    QByteArray tiff = ImagesDeTest::image(u"tif"_s, {u"-Photoshop:URL=http://example.org/ressource"_s});
    tiff = ImagesDeTest::apresCommande(
        tiff, u"tif"_s, u"exiv2"_s, {u"-M"_s, u"set Iptc.Application2.SpecialInstructions Embargo"_s});
    tiff = ImagesDeTest::apresCommande(
        tiff, u"tif"_s, u"exiftool"_s, {u"-q"_s, u"-overwrite_original"_s, u"-IPTC:Caption-Abstract=Ancienne"_s});
    ASSERT_TRUE(ImagesDeTest::lireAvecExiv2(tiff, u"tif"_s, u"Iptc.Application2.Caption"_s).contains(u"Ancienne"_s));

    QTemporaryDir dossier;
    const QString chemin = SidecarsDeTest::ecrire(dossier, tiff, u"photo.tif"_s);
    auto photo = photoPourLesLecteurs(chemin);
    ASSERT_EQ(
        MetadataWriter::writeInPlace(*photo, chemin, aucuneRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());
    const QByteArray apres = SidecarsDeTest::lire(chemin);
    EXPECT_EQ(ImagesDeTest::lireAvecExiv2(apres, u"tif"_s, u"Iptc.Application2.SpecialInstructions"_s), u"Embargo"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiv2(apres, u"tif"_s, u"Iptc.Application2.Caption"_s), u"Boats in the harbour"_s);
    // The resources' record, as exiftool reads it beside the tag's.
    const QString ressources = ImagesDeTest::sortieDeCommande(apres, u"tif"_s, u"exiftool"_s,
        {u"-a"_s, u"-G3"_s, u"-s3"_s, u"-IPTC:SpecialInstructions"_s, u"-IPTC:Caption-Abstract"_s});
    EXPECT_EQ(ressources.count(u"Embargo"_s), 2) << ressources.toStdString();
    EXPECT_EQ(ressources.count(u"Boats in the harbour"_s), 2) << ressources.toStdString();
}
