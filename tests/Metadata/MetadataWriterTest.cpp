// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/MetadataWriter.h"
#include "Files/ImageFileService.h"
#include "Metadata/MetadataWriterInterne.h"
#include "support/CheminsDesTests.h"

#include "Models/Records/Photo.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "SidecarsDeTest.h"
#include "support/ImagesDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MetadataWriter::WriteResult;

namespace {

// Each writer call in these tests passes it, so the expected values are the photo's own texts plus
// what the writer does by itself: cleaning control characters, raising the country code, cutting
// IIM values.
const ReglesDeTexte sansRegle{false, {}, false};

// A photo described in the five languages, with places, credits and keywords.
std::unique_ptr<Photo> photoDecrite(const QString& chemin)
{
    const QFileInfo info(chemin);
    auto photo = std::make_unique<Photo>(info.fileName(), chemin, info.suffix());
    // English carries the title, caption and keywords that the tests expect in the entries without
    // a language: the default Description, Title, Headline, Subject and the IIM values.
    photo->enregistrerFiche(
        {u"Harbour at dusk"_s, u"Boats in the harbour"_s, {u"boat"_s, u"sea"_s}}, MetadataLanguage::anglais);
    // The French keyword is there to be left out: Subject is expected to hold the English keywords
    // alone, "boat|sea".
    photo->enregistrerFiche({{}, u"Bateaux au port, été"_s, {u"bateau"_s}}, MetadataLanguage::francais);
    photo->enregistrerFiche({{}, u"Boote im Hafen"_s, {}}, MetadataLanguage::allemand);
    photo->enregistrerFiche({{}, u"Barcos en el puerto"_s, {}}, MetadataLanguage::espagnol);
    photo->enregistrerFiche({u"港口"_s, u"港口的船"_s, {}}, MetadataLanguage::chinois);
    photo->setCity(u"Besançon"_s);
    photo->setCountry(u"France"_s);
    // Lower case with a trailing space on purpose: the files must hold "FR", so the writer has to
    // trim and raise the code.
    photo->setCodePays(u"fr "_s);
    photo->setPseudonym(u"Zoé"_s);
    photo->setCredit(u"Agence"_s);
    photo->setCopyright(u"© Zoé"_s);
    // Expected in the file as a full identifier: the "medtop:" prefix gives way to
    // MetadataWriter::vocabulaireMediaTopics, followed by 04000000.
    photo->setPrimaryCategory(u"medtop:04000000"_s);
    // This one flag is expected twice in the file, as the usage terms "Model released." and as the
    // PLUS model release status.
    photo->setModelRelease(true);
    return photo;
}

using SidecarsDeTest::ecrire;
using SidecarsDeTest::lire;

// The folder holds nothing but these names.
void neContientQue(const QTemporaryDir& dossier, const QStringList& noms)
{
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // also fails the comparison. Both lists are sorted because the order of the names does not
    // matter.
    QStringList trouves = QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    trouves.sort();
    QStringList attendus = noms;
    attendus.sort();
    EXPECT_EQ(trouves, attendus);
}

// No entry can be added to the folder (permissions ignore the superuser: the immutable flag then).
void enLectureSeule(const QString& dossier, bool oui)
{
    // Permission bits do not stop root from adding a file, so a test run as root needs chattr and
    // a file system that knows the immutable flag. Each call with true must be paired with one
    // with false, or the temporary folder cannot be emptied at the end.
    if (::geteuid() == 0) {
        ASSERT_EQ(QProcess::execute(u"chattr"_s, {oui ? u"+i"_s : u"-i"_s, dossier}), 0);
        return;
    }
    // The modes are 0500 when locked and 0700 when unlocked. The execute bit stays in both, since
    // without it the files inside could not be opened by path.
    QFile::setPermissions(dossier,
        QFileDevice::ReadOwner | QFileDevice::ExeOwner
            | (oui ? QFileDevice::Permissions() : QFileDevice::Permissions(QFileDevice::WriteOwner)));
}

// A file of the format under test holding a foreign Italian caption, and its described photo.
class UnEcrivainSurPlace : public ::testing::TestWithParam<const char*> {
protected:
    // Members are initialised in the order of their declaration, and each one uses those above it:
    // the extension and the folder give the path, and the path gives the photo. Keep this order.
    QString extension = QString::fromLatin1(GetParam());
    QTemporaryDir dossier;
    // Italian is a language photoDecrite does not fill, so its caption must survive a write,
    // whereas the default caption "Vecchio" must be replaced by the English one.
    QString chemin = ecrire(dossier,
        ImagesDeTest::image(
            extension, {u"-XMP-dc:Description-it=Barche nel porto"_s, u"-XMP-dc:Description=Vecchio"_s}),
        u"photo."_s + extension);
    std::unique_ptr<Photo> photo = photoDecrite(chemin);
};

TEST_P(UnEcrivainSurPlace, writesEveryFieldInIptcAndXmpWithTheLanguageAlternatives)
{
    // An ASSERT, because the tag checks below mean nothing if the file was not written.
    ASSERT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());
    // The one name left must be the photo itself: whatever the writer creates beside it has to be
    // gone once it succeeds.
    neContientQue(dossier, {photo->fileName()});
    EXPECT_EQ(photo->nomOrigine(), photo->fileName());

    const auto exiftool = SidecarsDeTest::exiftool(chemin);
    // The English caption is expected under both the default entry and "en", and the Italian one
    // beside them untouched. A tag missing from the file reads as an empty string, which equals
    // none of these values.
    const QMap<QString, QString> attendu{
        {u"XMP-dc:Description"_s, u"Boats in the harbour"_s},
        {u"XMP-dc:Description-en"_s, u"Boats in the harbour"_s},
        {u"XMP-dc:Description-fr"_s, u"Bateaux au port, été"_s},
        {u"XMP-dc:Description-de"_s, u"Boote im Hafen"_s},
        {u"XMP-dc:Description-es"_s, u"Barcos en el puerto"_s},
        {u"XMP-dc:Description-zh-hans"_s, u"港口的船"_s},
        {u"XMP-dc:Description-it"_s, u"Barche nel porto"_s},
        {u"XMP-dc:Title"_s, u"Harbour at dusk"_s},
        {u"XMP-dc:Title-zh-hans"_s, u"港口"_s},
        {u"XMP-photoshop:Headline"_s, u"Harbour at dusk"_s},
        {u"XMP-dc:Subject"_s, u"boat|sea"_s},
        {u"XMP-photoshop:City"_s, u"Besançon"_s},
        {u"XMP-photoshop:Country"_s, u"France"_s},
        {u"XMP-iptcCore:CountryCode"_s, u"FR"_s},
        {u"XMP-dc:Creator"_s, u"Zoé"_s},
        {u"XMP-photoshop:Credit"_s, u"Agence"_s},
        {u"XMP-dc:Rights"_s, u"© Zoé"_s},
        {u"XMP-xmpRights:UsageTerms"_s, u"Model released."_s},
        {u"XMP-xmpMM:PreservedFileName"_s, photo->fileName()},
    };
    // EXPECT instead of ASSERT lets one run report each wrong tag, with the tag name printed
    // beside the two values.
    for (auto it = attendu.cbegin(); it != attendu.cend(); ++it)
        EXPECT_EQ(exiftool.value(it.key()), it.value()) << it.key().toStdString();
    // The test asks just that the caption appears somewhere in this value, so the layout of the
    // rest can change without breaking it.
    EXPECT_TRUE(exiftool.value(u"XMP-pv:Fields"_s).contains(u"Boats in the harbour"_s));

    // The exiv2 command of this system reads no HEIF file, and HEIF files carry no IIM.
    if (extension != u"heic") {
        const auto exiv2 = SidecarsDeTest::exiv2(chemin);
        // Tags are written in lower case, as xml:lang compares them.
        EXPECT_TRUE(exiv2.value(u"Xmp.dc.description"_s).contains(u"lang=\"zh-hans\" 港口的船"_s))
            << exiv2.value(u"Xmp.dc.description"_s).toStdString();
        EXPECT_EQ(exiv2.value(u"Xmp.plus.ModelReleaseStatus"_s), u"Unlimited Model Releases"_s);
        // The category is read as the first item of a list of structures, hence the index [1]: XMP
        // arrays count from 1.
        EXPECT_EQ(exiv2.value(u"Xmp.iptcExt.AboutCvTerm[1]/Iptc4xmpExt:CvTermId"_s),
            MetadataWriter::vocabulaireMediaTopics + u"04000000"_s);
        // The bytes are read once and handed to both tools, to check the IIM copies. IIM has no
        // language alternatives, so the English texts are expected there.
        const QByteArray octets = lire(chemin);
        EXPECT_EQ(
            ImagesDeTest::lireAvecExiftool(octets, extension, u"IPTC:Caption-Abstract"_s), u"Boats in the harbour"_s);
        EXPECT_EQ(ImagesDeTest::lireAvecExiftool(octets, extension, u"IPTC:City"_s), u"Besançon"_s);
        EXPECT_EQ(
            ImagesDeTest::lireAvecExiv2(octets, extension, u"Iptc.Application2.Headline"_s), u"Harbour at dusk"_s);
        // Keywords is a repeatable dataset: each keyword has its own entry, and the reader gives
        // them one per line in the photo's order.
        EXPECT_EQ(ImagesDeTest::lireAvecExiv2(octets, extension, u"Iptc.Application2.Keywords"_s), u"boat\nsea"_s);
    }
}

TEST_P(UnEcrivainSurPlace, removesItsOwnStaleAlternativeWhenACaptionIsClearedAndKeepsForeignOnes)
{
    // This first write puts the French caption in the file. Without it the second write would have
    // no stale entry to remove.
    ASSERT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());
    photo->setCaptionFR({});
    ASSERT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());

    const auto exiftool = SidecarsDeTest::exiftool(chemin);
    // Checks that the key is absent, not that its value is empty: an empty French alternative left
    // in the file would still be wrong.
    EXPECT_FALSE(exiftool.contains(u"XMP-dc:Description-fr"_s));
    // During the second write the photo has neither a French nor an Italian caption, yet the
    // French entry must go and the Italian one stay. Removing each language the photo lacks would
    // lose foreign captions.
    EXPECT_EQ(exiftool.value(u"XMP-dc:Description-it"_s), u"Barche nel porto"_s);
    EXPECT_EQ(exiftool.value(u"XMP-dc:Description-de"_s), u"Boote im Hafen"_s);
}

// GoogleTest applies this list to each TEST_P of the fixture, including the one defined further
// down, so a new format added here runs through all of them.
INSTANTIATE_TEST_SUITE_P(Formats, UnEcrivainSurPlace, ::testing::Values("jpg", "tif", "psd", "heic"));

// Texts holding control characters, as a paste or an old library may have stored them: no reader
// meets one in the file, and the line breaks of a caption stay.
TEST_P(UnEcrivainSurPlace, writesNoControlCharacterIntoTheFile)
{
    // The _s suffix keeps the literal's full length, so the embedded zero characters do reach the
    // photo. "Port\0 du soir" must become "Port du soir". The escape character goes but the
    // printable "[0m" after it stays, and the line feed in the caption is kept.
    photo->enregistrerFiche({u"Port\u0000 du soir"_s, u"Bateaux\u001b[0m au port\u007f\net au large\u0007"_s,
                                {u"ba\u0000teau"_s, u"\u0001"_s, u"grand\tlarge"_s}},
        MetadataLanguage::anglais);
    photo->setCity(u"Besan\u0008çon"_s);
    // The zero character sits between the two letters, so it has to be dropped before the rest can
    // count as the two-letter code "FR".
    photo->setCodePays(u"f\u0000r"_s);
    ASSERT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());

    const auto exiftool = SidecarsDeTest::exiftool(chemin);
    // Three keywords go in and two come out: the one made of a single control character is empty
    // once cleaned and is dropped, while the tab inside "grand\tlarge" becomes a space so the two
    // words do not merge.
    const QMap<QString, QString> attendu{
        {u"XMP-dc:Description"_s, u"Bateaux[0m au port\net au large"_s},
        {u"XMP-dc:Title"_s, u"Port du soir"_s},
        {u"XMP-dc:Subject"_s, u"bateau|grand large"_s},
        {u"XMP-photoshop:City"_s, u"Besançon"_s},
        {u"XMP-iptcCore:CountryCode"_s, u"FR"_s},
    };
    for (auto it = attendu.cbegin(); it != attendu.cend(); ++it)
        EXPECT_EQ(exiftool.value(it.key()), it.value()) << it.key().toStdString();
    if (extension != u"heic") {
        // The IIM copies are checked separately, since cleaning the XMP alone would still leave
        // control characters in the same file.
        const QByteArray octets = lire(chemin);
        EXPECT_EQ(ImagesDeTest::lireAvecExiftool(octets, extension, u"IPTC:City"_s), u"Besançon"_s);
        EXPECT_EQ(ImagesDeTest::lireAvecExiftool(octets, extension, u"IPTC:ObjectName"_s), u"Port du soir"_s);
    }
}

// A JPEG file carries its XMP in one segment of at most 64 KB: texts that do not fit are refused
// before anything is written, in the interface language, naming the photo.
TEST(UnEcrivainSurPlaceQuiEchoue, saysInItsOwnWordsThatTextsDoNotFitAJpegAndLeavesTheFile)
{
    QTemporaryDir dossier;
    const QByteArray avant = ImagesDeTest::image(u"jpg"_s);
    const QString chemin = ecrire(dossier, avant, u"Quai nord.jpg"_s);
    auto photo = photoDecrite(chemin);
    // The sentence has 17 ASCII characters, so 4500 repeats make 76,500 bytes for this caption
    // alone, well over the 65,504 that the message must mention.
    photo->enregistrerFiche(
        {{}, QString(u"Bateaux au port. "_s).repeated(4500), {u"bateau"_s}}, MetadataLanguage::anglais);
    const WriteResult resultat = MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut());
    ASSERT_EQ(resultat.cas, WriteResult::Cas::failed);
    // The start of the message is fixed up to the file name and verb; what follows is checked by
    // the next two expectations.
    EXPECT_TRUE(resultat.valeur.startsWith(u"les textes de « Quai nord.jpg » font "_s))
        << resultat.valeur.toStdString();
    // The number is accepted with or without a space between the thousands.
    EXPECT_TRUE(resultat.valeur.contains(u"65 504"_s) || resultat.valeur.contains(u"65504"_s))
        << resultat.valeur.toStdString();
    // The message is meant for the person using the program, so the container's technical word
    // must not reach it.
    EXPECT_FALSE(resultat.valeur.contains(u"segment"_s)) << resultat.valeur.toStdString();
    // Same bytes and no other entry in the folder: the refusal has to come before the original is
    // replaced, and must leave no working file.
    EXPECT_EQ(lire(chemin), avant);
    neContientQue(dossier, {u"Quai nord.jpg"_s});
}

TEST(UnEcrivainSurPlaceQuiEchoue, leavesTheOriginalByteForByteAndNoTemporaryFile)
{
    // Three different kinds of damage share this sentence, so the caller learns that the file is
    // intact, not which check failed.
    const QString abime = u"l'écriture aurait abîmé le fichier : il n'a pas été modifié"_s;
    struct Cas {
        const char* nom;
        QString extension;
        // Handed to ecrireSurPlace to alter the bytes it receives during the write. It is empty
        // when the failure must come from the folder instead.
        std::function<void(QByteArray&)> dommage;
        bool lectureSeule;
        QString raison;
    };
    // The cases fail in different ways: no room for a new file, an image that still opens but has
    // other dimensions, a packet whose language lists have changed type, and bytes that are no
    // image. "rdf:Alt" and "rdf:Bag" have the same length, so that swap shifts no offset inside
    // the TIFF.
    const QList<Cas> cas{
        {"read-only folder", u"jpg"_s, {}, true, u"impossible de préparer l'écriture sur ce volume"_s},
        {"pixel size changed", u"tif"_s,
            [](QByteArray& copie) {
                // The result is a valid TIFF of twice the width and height. Checking that the file
                // still opens would accept it, so the writer has to compare dimensions as well.
                copie = ImagesDeTest::apresCommande(
                    ImagesDeTest::image(u"tif"_s), u"tif"_s, u"mogrify"_s, {u"-resize"_s, u"200%"_s});
            },
            false, abime},
        {"packet that cannot be patched", u"tif"_s, [](QByteArray& copie) { copie.replace("rdf:Alt", "rdf:Bag"); },
            false, abime},
        {"Photoshop block that cannot be put back", u"jpg"_s, [](QByteArray& copie) { copie = "pas une image"; }, false,
            abime},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dossier;
        // Old captions in both XMP and IIM give the file metadata of its own, so a partial write
        // would show in the byte comparison.
        const QByteArray original
            = ImagesDeTest::image(c.extension, {u"-XMP-dc:Description=Ancien"_s, u"-IPTC:Caption-Abstract=Ancien"_s});
        const QString chemin = ecrire(dossier, original, u"photo."_s + c.extension);
        auto photo = photoDecrite(chemin);
        // Locked after the file is in place, because ecrire needs to create it in this folder.
        if (c.lectureSeule)
            enLectureSeule(dossier.path(), true);
        // Must stay an EXPECT: an ASSERT that failed would leave the test before the folder is
        // unlocked, and the temporary folder could then not be removed.
        EXPECT_EQ(
            MetadataWriter::Interne::ecrireSurPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut(), c.dommage),
            WriteResult::echec(c.raison));
        if (c.lectureSeule)
            enLectureSeule(dossier.path(), false);
        EXPECT_EQ(lire(chemin), original);
        neContientQue(dossier, {u"photo."_s + c.extension});
    }
}

TEST(UnEcrivainSurPlaceQuiEchoue, refusesAFileThatIsNoImage)
{
    QTemporaryDir dossier;
    // An empty file and plain text are the two simplest contents that hold no image.
    QList<QByteArray> contenus{QByteArray(), QByteArray("pas une image")};
    // Crafted media files named .jpg.
    const QDir fixtures(QString::fromUtf8(CheminsDesTests::fixtures()) + QStringLiteral("/types-refuses"));
    for (const QString& nom : fixtures.entryList(QDir::Files))
        contenus.append(lire(fixtures.filePath(nom)));
    // A JPEG header that ends without any scan, with and without an IPTC record.
    for (const QStringList& etiquettes : {QStringList(), QStringList{u"-IPTC:Caption-Abstract=Ancienne"_s}}) {
        const QByteArray jpeg = ImagesDeTest::image(u"jpg"_s, etiquettes);
        // FF DA is the JPEG marker that starts the scan, so everything before it is header:
        // tables, dimensions and metadata.
        const qsizetype scan = jpeg.indexOf("\xff\xda");
        // indexOf gives -1 when the marker is absent, and first() must not be called with a
        // negative length.
        ASSERT_GT(scan, 0);
        // FF D9 is the end-of-image marker. The file opens and closes like a JPEG and its metadata
        // can be read, yet it has no pixels, so readable metadata alone must not be enough to
        // accept it.
        contenus.append(jpeg.first(scan) + "\xff\xd9");
    }
    for (const QByteArray& octets : contenus) {
        // Each content takes the same .jpg name, so the refusal has to come from the bytes and not
        // from the extension.
        const QString chemin = ecrire(dossier, octets, u"photo.jpg"_s);
        auto photo = photoDecrite(chemin);
        EXPECT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()),
            WriteResult::echec(u"format illisible"_s));
        EXPECT_EQ(lire(chemin), octets);
    }
}

// A file that already carries Photoshop resources with the digest of its IPTC record.
class UnEcrivainSurPlaceAvecRessourcesPhotoshop : public ::testing::TestWithParam<const char*> {};

TEST_P(UnEcrivainSurPlaceAvecRessourcesPhotoshop, leavesTheDigestOfTheIptcRecordItWrote)
{
    const QString extension = QString::fromLatin1(GetParam());
    QTemporaryDir dossier;
    // With the value "new", exiftool computes the digest of the IPTC record it is writing. The
    // file thus starts with a digest that matches "Ancienne" and would be out of date as soon as
    // the caption changes.
    const QString chemin = ecrire(dossier,
        ImagesDeTest::image(extension,
            {u"-IPTC:Caption-Abstract=Ancienne"_s, u"-Photoshop:URL=http://example.org/ressource"_s,
                u"-Photoshop:IPTCDigest=new"_s}),
        u"photo."_s + extension);
    auto photo = photoDecrite(chemin);
    ASSERT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());

    const QByteArray octets = lire(chemin);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(octets, extension, u"IPTC:Caption-Abstract"_s), u"Boats in the harbour"_s);
    // An unrelated Photoshop resource has to survive: the writer may replace the IPTC record and
    // its digest, not the whole block.
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(octets, extension, u"Photoshop:URL"_s), u"http://example.org/ressource"_s);
    const QString empreinte = ImagesDeTest::lireAvecExiftool(octets, extension, u"Photoshop:IPTCDigest"_s);
    // An MD5 digest is 16 bytes, shown as 32 hexadecimal digits. This check also keeps the next
    // one honest, since two missing values would compare equal.
    EXPECT_EQ(empreinte.size(), 32) << empreinte.toStdString();
    // exiftool computes CurrentIPTCDigest from the record now in the file, so equality means that
    // the stored digest describes the new record and not the old one.
    EXPECT_EQ(empreinte, ImagesDeTest::lireAvecExiftool(octets, extension, u"CurrentIPTCDigest"_s));
    EXPECT_FALSE(ImagesDeTest::lireAvecExiftool(octets, extension, u"Warning"_s).contains(u"IPTCDigest"_s));
}

// HEIC is left out because it carries no IIM record, which this test needs.
INSTANTIATE_TEST_SUITE_P(Formats, UnEcrivainSurPlaceAvecRessourcesPhotoshop, ::testing::Values("jpg", "tif", "psd"));

// Every container the writer rewrites: JPEG, TIFF (XMP in its own tag) and Photoshop.
class UnFichierLuEnPartie : public ::testing::TestWithParam<const char*> {};

TEST_P(UnFichierLuEnPartie, refusesAFileWhoseMetadataItCannotReadWholeAndLeavesIt)
{
    const QString extension = QString::fromLatin1(GetParam());
    const QString nom = u"photo."_s + extension;
    // The photo replaces some of these values, such as the city, and others must be kept. The XMP
    // and IIM credits differ so that each can be followed separately after the write.
    const QByteArray sain = ImagesDeTest::image(extension,
        {u"-XMP-dc:Title=Titre d'origine"_s, u"-XMP-dc:Subject=port"_s, u"-XMP-photoshop:City=Lyon"_s,
            u"-XMP-xmpRights:UsageTerms=Usage"_s, u"-XMP-photoshop:Credit=Agence XMP"_s,
            u"-XMP-dc:Creator=Auteur XMP"_s, u"-IPTC:Caption-Abstract=Ancienne"_s, u"-IPTC:Credit=Agence IIM"_s,
            u"-IPTC:CopyrightNotice=Droits IIM"_s, u"-EXIF:Make=Fabricant"_s});
    // Each damage keeps the file's length and spoils one part for the metadata library alone.
    const struct {
        const char* nom;
        // Patterns that contain zero bytes are built with an explicit length, as a C string would
        // stop at the first zero. For Caption-Abstract this is 5 header bytes plus the 8 letters
        // of "Ancienne", 13 in all. Its literal is split after \x08 because the following "A"
        // would be read as another hexadecimal digit.
        QByteArray avant;
        // Must be as long as avant, so that sizes and offsets elsewhere in the file stay true. In
        // the IPTC case the length field goes from 0x0008, 8 bytes, to 0x7f08, which is 32,520.
        QByteArray apres;
        bool jpegSeulement = false;
    } cas[]{
        // The "dc" prefix bound under another name: the library's XML parser rejects the whole
        // packet, which other readers still read.
        {"XMP packet", "xmlns:dc=", "xmlns:dk="},
        // Caption-Abstract declaring far more bytes than the record holds.
        {"IPTC dataset size",
            QByteArray("\x1c\x02\x78\x00\x08"
                       "Ancienne",
                13),
            QByteArray("\x1c\x02\x78\x7f\x08"
                       "Ancienne",
                13)},
        // A JPEG's EXIF block whose first directory declares some 65000 entries: the library reads
        // the file without its EXIF, and would write it without. (Elsewhere EXIF is the structure.)
        {"EXIF block", QByteArray("Exif\0\0MM\0*\0\0\0\x08\0", 15), QByteArray("Exif\0\0MM\0*\0\0\0\x08\xff", 15),
            true},
    };
    for (const auto& c : cas) {
        if (c.jpegSeulement && extension != u"jpg"_s)
            continue;
        SCOPED_TRACE(c.nom);
        // The pattern must occur exactly once: with none the file would stay undamaged, and with
        // several the replacement would spoil more than the part under test.
        ASSERT_EQ(sain.count(c.avant), 1);
        // replace() changes the array it is called on, so it works on a copy; sain is needed
        // intact by the next case and by the final write.
        const QByteArray abime = QByteArray(sain).replace(c.avant, c.apres);
        QTemporaryDir dossier;
        const QString chemin = ecrire(dossier, abime, nom);
        auto photo = photoDecrite(chemin);
        EXPECT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()),
            WriteResult::echec(
                u"les métadonnées du fichier n'ont pas pu être lues en entier — il n'a pas été modifié"_s));
        EXPECT_EQ(lire(chemin), abime);
        neContientQue(dossier, {nom});
    }
    // The undamaged file is written, and keeps what the photo does not replace.
    QTemporaryDir dossier;
    // This is the same content without damage, so its acceptance shows that the refusals above
    // come from the damage and not from the tags.
    const QString chemin = ecrire(dossier, sain, nom);
    auto photo = photoDecrite(chemin);
    // An empty credit in the photo must not erase the file's own: "Agence XMP" and "Agence IIM"
    // are both expected below, each in its own block.
    photo->setCredit({});
    EXPECT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());
    const QByteArray ecrit = lire(chemin);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(ecrit, extension, u"XMP-photoshop:City"_s), u"Besançon"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(ecrit, extension, u"XMP-xmpRights:UsageTerms"_s), u"Model released."_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(ecrit, extension, u"XMP-photoshop:Credit"_s), u"Agence XMP"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(ecrit, extension, u"IPTC:Credit"_s), u"Agence IIM"_s);
}

INSTANTIATE_TEST_SUITE_P(Formats, UnFichierLuEnPartie, ::testing::Values("jpg", "tif", "psd"));

// Shares its name with the fixture above but is a plain TEST: it uses none of the fixture's
// members, builds its own file and runs for JPEG alone.
TEST(UnEcrivainSurPlace, cutsEachIIMValueToItsLimitBetweenCharactersAndKeepsTheWholeTextInXMP)
{
    QTemporaryDir dossier;
    const QString chemin = ecrire(dossier, ImagesDeTest::image(u"jpg"_s), u"photo.jpg"_s);
    const QFileInfo info(chemin);
    Photo photo(info.fileName(), chemin, info.suffix());
    // Each text starts with one ASCII letter, then two-byte letters: the limit of each dataset
    // (an even number of bytes) falls inside a letter.
    const auto texte = [](qsizetype octets) -> QString { return u"x"_s + QString(octets / 2, u'é'); };
    const QString legende = texte(3236);
    // 201 bytes, chosen to be too long for ObjectName, limited to 64, but short enough for
    // Headline, limited to 256: the same title must be cut in one and whole in the other.
    const QString titre = texte(200);
    const QString motCle = texte(90);
    photo.enregistrerFiche({titre, legende, {u"court"_s, motCle}}, MetadataLanguage::anglais);
    photo.setCity(texte(50));
    photo.setCredit(texte(50));
    photo.setPseudonym(texte(50));
    photo.setCopyright(texte(200));
    ASSERT_EQ(MetadataWriter::writeInPlace(photo, chemin, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());

    const auto exiftool = SidecarsDeTest::exiftool(chemin);
    const struct {
        const char* iim;
        const char* xmp;
        QString entier;
        qsizetype limite;
    } cas[]{
        {"IPTC:Caption-Abstract", "XMP-dc:Description", legende, 2000},
        {"IPTC:ObjectName", "XMP-dc:Title", titre, 64},
        {"IPTC:Headline", "XMP-photoshop:Headline", titre, 256},
        {"IPTC:City", "XMP-photoshop:City", photo.city(), 32},
        {"IPTC:Credit", "XMP-photoshop:Credit", photo.credit(), 32},
        {"IPTC:By-line", "XMP-dc:Creator", photo.pseudonym(), 32},
        {"IPTC:CopyrightNotice", "XMP-dc:Rights", photo.copyright(), 128},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.iim);
        const QString iim = exiftool.value(QString::fromLatin1(c.iim));
        const qsizetype octets = iim.toUtf8().size();
        // The IIM value must be a prefix of the full text. A letter cut in half would decode to
        // something else and fail here.
        EXPECT_TRUE(c.entier.startsWith(iim));
        EXPECT_LE(octets, c.limite);
        // With the check above, this fixes the length: at least 31 of 32 bytes for the city, so
        // the writer may not cut more than needed. For Headline the whole text is the smaller
        // number, min(255, 201) = 201, so nothing may be lost.
        EXPECT_GE(octets, std::min<qsizetype>(c.limite - 1, c.entier.toUtf8().size()));
        EXPECT_EQ(exiftool.value(QString::fromLatin1(c.xmp)), c.entier);
    }
    const QStringList motsCles = exiftool.value(u"IPTC:Keywords"_s).split(u'|');
    // An ASSERT, because first() and last() below need a list that is not empty.
    ASSERT_EQ(motsCles.size(), 2);
    EXPECT_EQ(motsCles.first(), u"court"_s);
    // The keyword has 91 bytes and the limit is 64, which falls inside a letter: "x" and 31
    // two-byte letters make 63.
    EXPECT_EQ(motsCles.last().toUtf8().size(), 63);
    EXPECT_EQ(exiftool.value(u"XMP-dc:Subject"_s), u"court|"_s + motCle);

    // Read back, the cut values give way to their whole XMP twins.
    ImageFileService::FileFacts faits = ImageFileService::readFacts(chemin);
    faits.normalize();
    EXPECT_EQ(faits.existingCaption, legende);
    EXPECT_EQ(faits.existingTitle, titre);
    // The cut keyword must be recognised as the short form of its XMP twin; otherwise the list
    // would have three entries.
    EXPECT_EQ(faits.existingKeywords, (QStringList{u"court"_s, motCle}));
    EXPECT_EQ(faits.existingCity, photo.city());
    EXPECT_EQ(faits.existingCredit, photo.credit());
    EXPECT_EQ(faits.existingCreator, photo.pseudonym());
    EXPECT_EQ(faits.existingRights, photo.copyright());
}

TEST(UnEcrivainSurPlace, keepsTheFilePermissions)
{
    QTemporaryDir dossier;
    const QString chemin = ecrire(dossier, ImagesDeTest::image(u"jpg"_s), u"photo.jpg"_s);
    // Mode 0640. If the writer put a new file with private 0600 permissions in place of the photo,
    // the group would lose its read access.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(chemin, permissions);
    auto photo = photoDecrite(chemin);
    ASSERT_EQ(MetadataWriter::writeInPlace(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()), WriteResult::ecrit());
    // Qt also reports what the current user may do, through ReadUser and WriteUser. These flags
    // are not part of the mode that was set, so they are masked out.
    EXPECT_EQ(QFile::permissions(chemin) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), permissions);
}

// The "raw" file is really a small TIFF under a .DNG name, which is enough because these tests
// never write to it after its creation. The sidecar takes the photo's base name with .xmp in place
// of the suffix, IMG_1.xmp. The members depend on each other in the order of their declaration.
class UneRouteSidecar : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    QByteArray raw = ImagesDeTest::image(u"tif"_s);
    QString chemin = ecrire(dossier, raw, u"IMG_1.DNG"_s);
    QString sidecar = dossier.filePath(u"IMG_1.xmp"_s);
};

TEST_F(UneRouteSidecar, createsTheSidecarAndNeverTouchesTheRawFile)
{
    // Taken before the write, because rewriting the raw file with identical bytes would pass the
    // content check but move this time.
    const QDateTime modifie = QFileInfo(chemin).lastModified();
    auto photo = photoDecrite(chemin);
    // photoDecrite sets no date, so it is added here for the DateCreated check at the end.
    photo->setDateTaken(QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
    EXPECT_EQ(MetadataWriter::writeSidecar(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()),
        WriteResult::versSidecar(sidecar));
    EXPECT_EQ(lire(chemin), raw);
    EXPECT_EQ(QFileInfo(chemin).lastModified(), modifie);
    EXPECT_EQ(photo->nomOrigine(), u"IMG_1.DNG"_s);

    const auto exiftool = SidecarsDeTest::exiftool(sidecar);
    EXPECT_EQ(exiftool.value(u"XMP-dc:Description-zh-hans"_s), u"港口的船"_s);
    EXPECT_EQ(exiftool.value(u"XMP-dc:Title"_s), u"Harbour at dusk"_s);
    EXPECT_EQ(exiftool.value(u"XMP-photoshop:City"_s), u"Besançon"_s);
    EXPECT_EQ(exiftool.value(u"XMP-iptcCore:CountryCode"_s), u"FR"_s);
    EXPECT_EQ(exiftool.value(u"XMP-xmpMM:PreservedFileName"_s), u"IMG_1.DNG"_s);
    // Only the start is compared, which leaves room for a time zone or fractions of a second after
    // it.
    EXPECT_TRUE(exiftool.value(u"XMP-photoshop:DateCreated"_s).startsWith(u"2024:05:01 10:20:30"_s));
}

TEST_F(UneRouteSidecar, mergesIntoARawDevelopersSidecarAndKeepsItsSettings)
{
    // Placed under the very name the writer will use, so the write has to merge with it instead of
    // creating a new sidecar.
    SidecarsDeTest::ecrire(dossier, SidecarsDeTest::etranger, u"IMG_1.xmp"_s);
    auto photo = photoDecrite(chemin);
    EXPECT_EQ(MetadataWriter::writeSidecar(*photo, chemin, sansRegle, JeuDeChamps::parDefaut()),
        WriteResult::versSidecar(sidecar));
    const QByteArray ecrit = lire(sidecar);
    // The developer's setting is looked for as raw text, attribute and quotes included, so it must
    // come through the merge unchanged.
    EXPECT_TRUE(ecrit.contains("dev:Exposition=\"+0.35\"")) << ecrit.constData();
    // A sidecar that already existed must leave a backup beside it, at the path given by
    // XMPSidecar::cheminDeSauvegarde.
    EXPECT_TRUE(QFile::exists(XMPSidecar::cheminDeSauvegarde(sidecar)));
    EXPECT_EQ(SidecarsDeTest::exiftool(sidecar).value(u"XMP-dc:Description-de"_s), u"Boote im Hafen"_s);
}

TEST_F(UneRouteSidecar, failsOnASidecarThatDoesNotParseAndLeavesIt)
{
    // Both elements are opened and never closed, so no XML parser can accept it.
    const QByteArray casse = "<x:xmpmeta><rdf:RDF>";
    SidecarsDeTest::ecrire(dossier, casse, u"IMG_1.xmp"_s);
    auto photo = photoDecrite(chemin);
    const WriteResult resultat = MetadataWriter::writeSidecar(*photo, chemin, sansRegle, JeuDeChamps::parDefaut());
    EXPECT_EQ(resultat.cas, WriteResult::Cas::failed);
    // The reason must be given, but its wording is left free here.
    EXPECT_FALSE(resultat.valeur.isEmpty());
    // The unreadable sidecar may hold someone's settings, so it must stay as it was and not be
    // replaced by a fresh one.
    EXPECT_EQ(lire(sidecar), casse);
    EXPECT_EQ(photo->nomOrigine(), u"IMG_1.DNG"_s);
}

} // namespace
