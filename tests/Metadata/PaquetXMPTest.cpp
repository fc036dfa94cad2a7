// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMP.h"
#include "ConteneursDeTest.h"
#include "platform/Conteneurs/Octets.h"
#include "platform/Conteneurs/PaquetXMPRoutes.h"
#include "support/CheminsDesTests.h"
#include "support/ImagesDeTest.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ConteneursDeTest;

namespace {

using Plages = QList<std::pair<qint64, qint64>>;

// The bytes a replacement may change in the first bytes of the old file, per container.
Plages octetsPermis(const QByteArray& fichier, QStringView type)
{
    // An IFD entry is 12 bytes: tag (2), type (2), count (4), then value offset (4). Bytes 4 to 12
    // are therefore the count and the offset. The range of the old value is allowed as well, since
    // a shorter packet is written over it.
    if (type == PaquetXMP::typeTIFF) {
        const auto entree = PaquetXMP::entreeTIFF(fichier);
        return {{entree->valeur.debut, entree->valeur.fin}, {entree->entree + 4, entree->entree + 12}};
    }
    // This branch compares with typeHEIC alone, so tests that work with typeHEIF still pass
    // typeHEIC here. With typeHEIF they would get an empty list and fail on the first changed
    // field.
    if (type == PaquetXMP::typeHEIC) {
        const auto element = PaquetXMP::elementHEIF(fichier);
        return {{element->paquet.debut, element->paquet.fin},
            {element->champDecalage, element->champDecalage + element->largeurDecalage},
            {element->champLongueur, element->champLongueur + element->largeurLongueur}};
    }
    // JPEG and Photoshop replacements can move what follows the packet, so comparing at fixed
    // positions makes no sense for them. attendreLesMemesAbords checks those two.
    return {};
}

// Why a lookup or replacement failed; none when it succeeded.
template <typename T>
std::optional<EchecDeFormat> echecDe(const ResultatDeFormat<T>& resultat)
{
    // Turning the outcome into an optional lets a test compare failures with one EXPECT_EQ. An
    // unexpected success then shows up as a mismatch, with no call to echec() on a result that
    // holds a value.
    return resultat ? std::nullopt : std::optional(resultat.echec());
}

// The old file's bytes before and after what a segment or resource replacement rewrote, apart
// from the given fields before it.
void attendreLesMemesAbords(
    const QByteArray& avant, const QByteArray& apres, PlageDOctets remplacee, const Plages& champs = {})
{
    // The part before the replaced range has kept its position, so it is compared byte by byte,
    // leaving out the fields in champs. A result of -1 means that no difference was found.
    EXPECT_EQ(ImagesDeTest::premiereDifferenceHors(avant.first(remplacee.debut), apres, champs), -1);
    // The part after the range may have shifted by the difference in packet size, so it is matched
    // from the end of the new file instead of by position.
    EXPECT_TRUE(apres.endsWith(avant.sliced(remplacee.fin)));
}

// Runs one replacement scenario over four containers, once with a packet smaller than the old one
// and once with a larger one. The result is read back by PaquetXMP itself and by ExifTool, so an
// error shared by the reader and the writer here would still show. The bytes outside the packet
// are then compared in the way that suits the container.
TEST(PaquetXMP, replacesThePacketOfRealFilesLargerAndSmallerKeepingEveryOtherByte)
{
    struct Cas {
        QString extension;
        QStringView type;
    };
    const Cas cas[] = {
        {u"jpg"_s, PaquetXMP::typeJPEG},
        {u"tif"_s, PaquetXMP::typeTIFF},
        {u"psd"_s, PaquetXMP::typePhotoshop},
        {u"heic"_s, PaquetXMP::typeHEIC},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.extension.toStdString());
        const QByteArray avant = ImagesDeTest::image(c.extension, {u"-XMP-dc:Title=Avant"_s});
        const auto texte = PaquetXMP::texte(avant, c.type);
        ASSERT_TRUE(texte);
        EXPECT_TRUE(texte->contains(u"Avant"_s));
        // localiser gives the whole room the packet takes, including any NUL padding, whereas
        // plage leaves that padding out. The room is what decides whether a new packet counts as
        // smaller or larger.
        const PlageDOctets ancien = *PaquetXMP::localiser(avant, c.type);

        for (int remplissage : {0, 6000}) {
            const QByteArray nouveau = paquet(u"Après l'été"_s, remplissage);
            // Guards the premise of the loop: without padding the new packet must fit in the old
            // room, and with 6000 it must not. If the sample images changed size, both rounds
            // could otherwise take the same path unnoticed.
            ASSERT_EQ(nouveau.size() < ancien.taille(), remplissage == 0); // one smaller, one larger
            const auto apres = PaquetXMP::remplacer(avant, c.type, nouveau);
            ASSERT_TRUE(apres) << remplissage;
            EXPECT_EQ(*PaquetXMP::texte(*apres, c.type), QString::fromUtf8(nouveau));
            EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*apres, c.extension, u"XMP-dc:Title"_s), u"Après l'été"_s);

            if (c.type == PaquetXMP::typeJPEG) {
                // The range comes from the old file and covers the whole segment, its marker and
                // length included, because the length field changes with the packet.
                const SegmentJPEG segment = PaquetXMP::segmentJPEG(avant)->segment;
                attendreLesMemesAbords(avant, *apres, {segment.debut, segment.fin});
            } else if (c.type == PaquetXMP::typePhotoshop) {
                const auto ressource = PaquetXMP::ressourcePhotoshop(avant);
                // The four bytes just before the resource section hold its length. They lie ahead
                // of the replaced resource yet must change when its size does, so they are the one
                // exception in the leading part.
                attendreLesMemesAbords(
                    avant, *apres, ressource->ressource, {{ressource->section.debut - 4, ressource->section.debut}});
            } else {
                EXPECT_EQ(ImagesDeTest::premiereDifferenceHors(avant, *apres, octetsPermis(avant, c.type)), -1);
                // A smaller packet is written in place and leaves the file size alone; a larger
                // one goes at the end and makes the file grow. The equality must hold exactly when
                // there is no padding.
                EXPECT_EQ(apres->size() == avant.size(), remplissage == 0);
            }
        }
    }
}

// Each case puts the same XMP segment in a different setting and states the expected failure, or
// none. The failures separate three situations: a sound JPEG without a reachable packet
// (introuvable), a segment chain that cannot be followed (structureInvalide) and bytes not
// accepted as a JPEG at all (formatInattendu).
TEST(PaquetXMP, findsTheJpegPacketOnlyInAnXmpSegmentBeforeTheScan)
{
    const QByteArray xmp = segment(0xE1, PaquetXMP::enteteAPP1() + paquet(u"Titre"_s));
    const QByteArray exif = segment(0xE1, QByteArray("Exif\0\0", 6) + "MM\0*");
    struct Cas {
        const char* nom;
        QByteArray fichier;
        std::optional<EchecDeFormat> echec; // nothing: the packet is found
    };
    // The Exif case shows that the APP1 marker alone is not enough: the payload must begin with
    // the XMP header. That header is 29 bytes with its closing NUL, so first(28) gives one that is
    // a byte short. A JPEG length counts its own two bytes, which makes 1 impossible, while 0xD0
    // is a restart marker and has no length to skip.
    const Cas cas[] = {
        {"after an Exif APP1", jpeg(segment(0xE0, "JFIF") + exif + xmp), std::nullopt},
        {"after fill bytes", jpeg(segment(0xE0, "JFIF") + "\xFF\xFF\xFF" + xmp), std::nullopt},
        {"after a marker without length", jpeg(QByteArray("\xFF\xD0", 2) + xmp), std::nullopt},
        {"with only the header", jpeg(segment(0xE1, PaquetXMP::enteteAPP1().first(28))), EchecDeFormat::introuvable},
        {"after the scan", QByteArray("\xFF\xD8", 2) + segment(0xDA, "sc") + xmp, EchecDeFormat::introuvable},
        {"after the end of image", QByteArray("\xFF\xD8\xFF\xD9", 4) + xmp, EchecDeFormat::introuvable},
        {"in a segment running past the end", QByteArray(QByteArray("\xFF\xD8", 2) + xmp).chopped(1),
            EchecDeFormat::structureInvalide},
        {"after a segment of length 1", jpeg(QByteArray("\xFF\xE0\x00\x01", 4) + xmp),
            EchecDeFormat::structureInvalide},
        {"in a file that is not a JPEG", "\xFF\xD9" + xmp, EchecDeFormat::formatInattendu},
        {"in four bytes", QByteArray("\xFF\xD8\xFF\xE1", 4), EchecDeFormat::formatInattendu},
    };
    for (const Cas& c : cas) {
        const auto trouve = PaquetXMP::texte(c.fichier, PaquetXMP::typeJPEG);
        if (c.echec) {
            // The ASSERT comes before echec() is read, since the failure exists only when the
            // lookup did not succeed.
            ASSERT_FALSE(trouve) << c.nom;
            EXPECT_EQ(trouve.echec(), *c.echec) << c.nom;
        } else {
            ASSERT_TRUE(trouve) << c.nom;
            EXPECT_TRUE(trouve->contains(u"Titre"_s)) << c.nom;
        }
    }
}

// After a rewrite a JPEG keeps one standard XMP segment, the first, and the parts of extended XMP
// that its packet names.
TEST(PaquetXMP, leavesAJpegTheFirstXmpSegmentAloneWithTheExtendedPartsItNames)
{
    // Extended XMP is identified by the MD5 digest of its whole text, written as 32 hexadecimal
    // characters. These two values are arbitrary: this test looks at which parts are kept, not at
    // whether the digest matches their content.
    const QByteArray guid("0123456789ABCDEF0123456789ABCDEF");
    const QByteArray autreGuid("FEDCBA9876543210FEDCBA9876543210");
    // Builds one segment of extended XMP: a 35-byte signature with its closing NUL, the
    // 32-character digest, the total length on 4 bytes, the offset of this part on 4 bytes, then
    // the part. The offset is 0 and the total equals the part, so each segment made here is a
    // complete extended XMP.
    const auto etendu = [](const QByteArray& g, const QByteArray& partie) {
        return segment(0xE1,
            QByteArray("http://ns.adobe.com/xmp/extension/", 35) + g + grandBoutiste(quint64(partie.size()), 4)
                + grandBoutiste(0, 4) + partie);
    };
    // The attribute xmpNote:HasExtendedXMP is slipped into the first rdf:Description, which ties
    // this packet to the parts carrying the same digest.
    const QByteArray nommant = segment(0xE1,
        PaquetXMP::enteteAPP1()
            + paquet(u"Premier"_s)
                  .replace(QByteArray("<rdf:Description "),
                      QByteArray("<rdf:Description xmpNote:HasExtendedXMP=\"" + guid + "\" ")));
    const QByteArray second = segment(0xE1, PaquetXMP::enteteAPP1() + paquet(u"Second"_s));
    // A minimal frame header: precision 8, height 16, width 16, then one component with its id,
    // sampling and table. It stands between the XMP segments to show that the search for later
    // ones goes on past it.
    const QByteArray sof = segment(0xC0, QByteArray("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9));
    const QByteArray exif = segment(0xE1, QByteArray("Exif\0\0", 6) + "MM\0*");
    const QByteArray sien = etendu(guid, "<x:xmpmeta>etendu</x:xmpmeta>");
    const QByteArray perime = etendu(autreGuid, "<x:xmpmeta>perime</x:xmpmeta>");

    // Of the four APP1 segments that carry XMP, the first packet and the part it names must stay.
    // The second packet goes, and so does the part with the other digest. The Exif segment shares
    // the APP1 marker and must survive.
    const QByteArray fichier = jpeg(exif + nommant + sien + sof + second + perime);
    const auto seul = PaquetXMP::sansXMPEnDouble(fichier);
    ASSERT_TRUE(seul);
    EXPECT_EQ(*seul, jpeg(exif + nommant + sien + sof));
    EXPECT_TRUE(PaquetXMP::texte(*seul, PaquetXMP::typeJPEG)->contains(u"Premier"_s));

    // A first packet that names no extended XMP keeps none.
    const QByteArray premier = segment(0xE1, PaquetXMP::enteteAPP1() + paquet(u"Premier"_s));
    // Here sien is well formed, but no kept packet refers to its digest, so it goes along with the
    // second packet.
    EXPECT_EQ(*PaquetXMP::sansXMPEnDouble(jpeg(premier + sien + second)), jpeg(premier));
    // A file with one segment stays as it was.
    EXPECT_EQ(*PaquetXMP::sansXMPEnDouble(jpeg(exif + premier + sof)), jpeg(exif + premier + sof));
}

// After the first scan the walk steps over the entropy-coded data (stuffed zeros, restart markers,
// fill bytes, a marker across two reads) and finds the segments between the scans; XMP there goes
// as any later packet does, every other byte stays, and nothing after the end of image is touched.
TEST(PaquetXMP, walksTheSegmentsBetweenTheScansOverTheirEntropyCodedData)
{
    const QByteArray premier = segment(0xE1, PaquetXMP::enteteAPP1() + paquet(u"Premier"_s));
    const QByteArray sof = segment(0xC2, QByteArray("\x08\x00\x10\x00\x10\x01\x01\x11\x00", 9));
    const QByteArray scan = segment(0xDA, QByteArray(6, '\1'));
    // The payload holds 0xFF 0xE1 and 0xFF 0xD9. The walk must jump over it by the segment's
    // length; scanning it byte by byte would report a false APP1 and then a false end of image.
    const QByteArray dht = segment(0xC4, QByteArray("\x10\xFF\xE1\xFF\xD9", 5)); // markers inside a payload
    const QByteArray second = segment(0xE1, PaquetXMP::enteteAPP1() + paquet(u"Périmé"_s));
    // The digest is 32 times the letter A, which the first packet does not name, so this part has
    // to be removed. Total length 4 and offset 0 match the 4 bytes of text.
    const QByteArray etendu = segment(0xE1,
        QByteArray("http://ns.adobe.com/xmp/extension/", 35) + QByteArray(32, 'A') + grandBoutiste(4, 4)
            + grandBoutiste(0, 4) + "<x:x");
    // The literal is split because c, d, e and f are hexadecimal digits and would be read as part
    // of the preceding escape. The explicit length of 12 keeps the embedded NUL. The two final
    // 0xFF are fill bytes ahead of the next segment's own 0xFF.
    const QByteArray donnees = QByteArray("ab\xFF\x00"
                                          "cd\xFF\xD3"
                                          "ef\xFF\xFF",
        12);
    // An XMP segment placed after the end-of-image marker. It must still be there after the
    // cleaning, since such bytes are no longer part of the walked image.
    const QByteArray apresLaFin = QByteArray("\xFF\xD9", 2) + second;
    const QByteArray debut = QByteArray("\xFF\xD8", 2) + premier + sof + scan;

    const QByteArray fichier = debut + donnees + dht + second + etendu + scan + "\xFF\x00z" + apresLaFin;
    const auto seul = PaquetXMP::sansXMPEnDouble(fichier);
    ASSERT_TRUE(seul);
    EXPECT_EQ(*seul, debut + donnees + dht + scan + "\xFF\x00z" + apresLaFin);
    // The walk starts at debut.size(), just past the header of the first scan, where the
    // entropy-coded data begins. The second call must answer false although XMP remains after the
    // end of image, which shows that the walk stops at that marker.
    EXPECT_TRUE(PaquetXMP::xmpApresLeScan(lectureDe(fichier), debut.size()));
    EXPECT_FALSE(PaquetXMP::xmpApresLeScan(lectureDe(*seul), debut.size()));
    const qint64 d = debut.size() + donnees.size();
    // The list holds the later scan header as well as the table and XMP segments, in file order,
    // with each range ending where the next begins. Neither the restart marker in the data nor the
    // end of image appears in it, and the first range starts after the fill bytes.
    EXPECT_EQ(segmentsApresLeScan(lectureDe(fichier), debut.size()),
        (QList<SegmentJPEG>{{d, d + dht.size(), 0xC4}, // its fill bytes before it
            {d + dht.size(), d + dht.size() + second.size(), 0xE1},
            {d + dht.size() + second.size(), d + dht.size() + second.size() + etendu.size(), 0xE1},
            {d + dht.size() + second.size() + etendu.size(),
                d + dht.size() + second.size() + etendu.size() + scan.size(), 0xDA}}));

    // A marker whose 0xFF ends one read and whose code begins the next.
    const QByteArray longues = QByteArray(256 * 1024 - 1, 'a');
    // The 262143 bytes of data put the next 0xFF at offset 262143 from the end of the scan header,
    // the last position of a first 256 KiB block. Its 0xE1 falls at 262144, in the following
    // block. The segment must still be recognised and removed whole.
    EXPECT_EQ(
        *PaquetXMP::sansXMPEnDouble(debut + longues + second + scan + "\xFF\xD9"), debut + longues + scan + "\xFF\xD9");

    // Where the walk cannot go on it stops, keeping what it found and every byte that follows.
    const struct {
        const char* nom;
        QByteArray suite;
        // How many segments the walk reports before it stops. It is 1 where the intact table
        // segment comes first, and 0 where the data end without a complete marker.
        qsizetype trouves;
    } arrets[]{
        {"data that end inside the scan", "ab\xFF", 0},
        {"a segment that runs past the end", dht + second.chopped(1), 1},
        {"a length below 2", dht + QByteArray("\xFF\xE1\x00\x01", 4) + second, 1},
        {"a start of image", dht + QByteArray("\xFF\xD8", 2) + second, 1},
        {"a length cut by the end", dht + QByteArray("\xFF\xE1\x00", 3), 1},
    };
    for (const auto& a : arrets) {
        SCOPED_TRACE(a.nom);
        const QByteArray coupe = debut + a.suite;
        EXPECT_EQ(segmentsApresLeScan(lectureDe(coupe), debut.size()).size(), a.trouves);
        // The XMP that follows a break in the chain is left where it is: the walk does not look
        // for a new starting point, so a damaged file comes back byte for byte the same.
        EXPECT_EQ(*PaquetXMP::sansXMPEnDouble(coupe), coupe);
    }
}

// Extended XMP is put together from parts in any order, under the digest that names it; a missing
// part, a part changed after the digest was taken or a length beyond the file gives nothing.
TEST(PaquetXMP, putsExtendedJpegXmpTogetherFromItsParts)
{
    const QByteArray etendu("<x:xmpmeta>une partie, puis une autre</x:xmpmeta>");
    // Here the digest has to be the real one, because the reassembled text is checked against it.
    const QByteArray guid = Octets::md5(etendu).toHex().toUpper();
    // Cuts octets from debut to fin into one segment. longueur is the length announced for the
    // whole extended XMP, not for this part, and is a separate argument so that a case can
    // announce a false one.
    const auto partie = [&](qint64 debut, qint64 fin, const QByteArray& octets, quint64 longueur) {
        return segment(0xE1,
            QByteArray("http://ns.adobe.com/xmp/extension/", 35) + guid + grandBoutiste(longueur, 4)
                + grandBoutiste(quint64(debut), 4) + octets.sliced(debut, fin - debut));
    };
    const qint64 n = etendu.size();
    // The text is 49 bytes long, so the two parts cover 0 to 20 and 20 to 49.
    const qint64 milieu = 20;
    const QByteArray debut = partie(0, milieu, etendu, n);
    const QByteArray fin = partie(milieu, n, etendu, n);
    const QByteArray standard = segment(0xE1, PaquetXMP::enteteAPP1() + paquet(u"Titre"_s));
    // The digest is written in lower case here while the parts carry it in upper case, so finding
    // them requires a comparison that ignores case.
    const QByteArray nommant = segment(0xE1,
        PaquetXMP::enteteAPP1() + "<x:xmpmeta><rdf:Description xmpNote:HasExtendedXMP=\"" + guid.toLower()
            + "\"/></x:xmpmeta>");
    QByteArray change = etendu;
    // Changes one byte at offset 22, inside the second part. The length and offsets still agree,
    // so nothing but the digest can reveal the change.
    change[milieu + 2] = 'X';
    // The last two cases need care. A part over another sends the range 20 to 49 twice with
    // different bytes, and is refused although a valid set is present. A length beyond the file
    // announces 1 GiB for 49 bytes, a total that the file cannot possibly contain.
    const struct {
        const char* nom;
        QByteArray fichier;
        QByteArray guid;
        std::optional<QByteArray> attendu;
    } cas[]{
        {"parts in any order", jpeg(standard + fin + debut), guid, etendu},
        {"a missing part", jpeg(standard + fin), guid, std::nullopt},
        {"another digest", jpeg(standard + debut + fin), "FEDCBA9876543210FEDCBA9876543210", std::nullopt},
        {"a part changed", jpeg(standard + debut + partie(milieu, n, change, n)), guid, std::nullopt},
        {"a part over another", jpeg(standard + debut + fin + partie(milieu, n, change, n)), guid, std::nullopt},
        {"a length beyond the file", jpeg(standard + partie(0, n, etendu, 1u << 30)), guid, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(PaquetXMP::xmpEtenduJPEG(c.fichier, c.guid), c.attendu);
    }
    // Through the digest that the standard packet names, in either case of its letters.
    EXPECT_EQ(PaquetXMP::xmpEtendu(jpeg(nommant + fin + debut)), etendu);
    // The parts are complete and valid, but the standard packet does not name them, so they are
    // not found by this route.
    EXPECT_EQ(PaquetXMP::xmpEtendu(jpeg(standard + fin + debut)), std::nullopt);

    // Written back in parts after the standard segment, it reads the same, and the parts of the
    // former packet are gone.
    const QByteArray grand(150000, 'x');
    const QByteArray guidGrand = Octets::md5(grand).toHex().toUpper();
    // The digest is passed to avecXMPEtendu and to the reading that follows, since the standard
    // packet itself is not changed to name it.
    const auto avec = PaquetXMP::avecXMPEtendu(jpeg(standard + debut + fin), guidGrand, grand);
    ASSERT_TRUE(avec);
    EXPECT_EQ(PaquetXMP::xmpEtenduJPEG(*avec, guidGrand), grand);
    // A segment holds at most 65535 - 2 - 75 = 65458 bytes of the text, after its length field and
    // the 75 bytes of signature, digest, total and offset. Two segments give 130916, too few for
    // 150000 bytes, so three are needed, each with one signature.
    EXPECT_EQ(avec->count("http://ns.adobe.com/xmp/extension/"), 3);
    EXPECT_FALSE(avec->contains(guid));
    // The start-of-image marker and the standard segment must come first and unchanged, with the
    // new parts behind them.
    EXPECT_TRUE(avec->startsWith(QByteArray(jpeg(standard).first(2) + standard)));
}

// The limit follows from the 16-bit segment length: 65535 minus 2 bytes for the length field
// itself and 29 for the XMP header leaves 65504. That size must be accepted and read back whole,
// and one byte more refused with tropGrand.
TEST(PaquetXMP, storesAJpegPacketOfAtMost65504Bytes)
{
    const QByteArray fichier = jpeg(segment(0xE1, PaquetXMP::enteteAPP1() + paquet(u"Titre"_s)));
    const auto plein = PaquetXMP::remplacer(fichier, PaquetXMP::typeJPEG, QByteArray(65504, 'x'));
    ASSERT_TRUE(plein);
    // Bytes 0 to 3 are the start-of-image marker and the APP1 marker, so the length field is at 4
    // and 5.
    EXPECT_EQ(quint8((*plein)[4]), 0xFF); // length field 65535
    EXPECT_EQ(quint8((*plein)[5]), 0xFF);
    EXPECT_EQ(PaquetXMP::plage(*plein, PaquetXMP::typeJPEG)->taille(), 65504);
    EXPECT_EQ(
        PaquetXMP::remplacer(fichier, PaquetXMP::typeJPEG, QByteArray(65505, 'x')).echec(), EchecDeFormat::tropGrand);
}

// Separates the two ranges a packet has: plage ends at its last useful byte, while localiser also
// takes in the NUL padding behind it. The rest covers content that cannot be read as a packet, and
// types that are not handled.
TEST(PaquetXMP, leavesTheNulPaddingOutOfThePacketAndRefusesWhatIsNotAPacket)
{
    const auto fichierAvec
        = [](const QByteArray& contenu) { return jpeg(segment(0xE1, PaquetXMP::enteteAPP1() + contenu)); };
    const QByteArray avecNul = fichierAvec(paquet(u"Titre"_s) + QByteArray(5, '\0'));
    const auto plage = PaquetXMP::plage(avecNul, PaquetXMP::typeJPEG);
    ASSERT_TRUE(plage);
    EXPECT_EQ(plage->taille(), paquet(u"Titre"_s).size());
    // With 5 NUL bytes added, the room is 5 bytes larger than the packet. That padding is space a
    // replacement may use.
    EXPECT_EQ(PaquetXMP::localiser(avecNul, PaquetXMP::typeJPEG)->taille(), plage->taille() + 5);
    EXPECT_EQ(*PaquetXMP::texte(avecNul, PaquetXMP::typeJPEG), QString::fromUtf8(paquet(u"Titre"_s)));

    // A segment filled with NUL and a segment with nothing after the header both give paquetVide:
    // the header is present, so this differs from introuvable.
    EXPECT_EQ(
        PaquetXMP::plage(fichierAvec(QByteArray(8, '\0')), PaquetXMP::typeJPEG).echec(), EchecDeFormat::paquetVide);
    EXPECT_EQ(PaquetXMP::plage(fichierAvec({}), PaquetXMP::typeJPEG).echec(), EchecDeFormat::paquetVide);
    // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it, so decoding must fail
    // rather than put in a replacement character.
    EXPECT_EQ(
        PaquetXMP::texte(fichierAvec("<x>\xC3\x28</x>"), PaquetXMP::typeJPEG).echec(), EchecDeFormat::texteInvalide);
    EXPECT_EQ(PaquetXMP::texte(avecNul, u"public.png").echec(), EchecDeFormat::typeNonGere);
    EXPECT_EQ(PaquetXMP::remplacer(avecNul, u"public.png", "x").echec(), EchecDeFormat::typeNonGere);
    EXPECT_EQ(PaquetXMP::typesGeres().size(), 5);
}

// A TIFF with two entries in its first IFD (width, then tag 700) and the value after it.
QByteArray tiff(bool petitBoutiste, quint16 type, quint32 compte, const QByteArray& valeur, bool longueurImpaire)
{
    // Writes a number big-endian first and reverses it for little-endian files, so the directory
    // below is described once for both orders.
    const auto nombre = [&](quint64 v, int largeur) {
        QByteArray octets = grandBoutiste(v, largeur);
        if (petitBoutiste)
            std::reverse(octets.begin(), octets.end());
        return octets;
    };
    QByteArray fichier = petitBoutiste ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
    // The directory starts at 8, right after the header, and declares two entries. Its count takes
    // bytes 8 to 10, the entries 10 to 22 and 22 to 34, and the offset of the next directory 34 to
    // 38. The value therefore begins at 38, the offset written into the entry for tag 700.
    fichier += nombre(8, 4) + nombre(2, 2);
    // A 16-bit value is stored inside the entry, in the first two of its four value bytes, and the
    // other two are filled with zeros.
    fichier += nombre(256, 2) + nombre(3, 2) + nombre(1, 4) + nombre(16, 2) + nombre(0, 2);
    fichier += nombre(700, 2) + nombre(type, 2) + nombre(compte, 4) + nombre(38, 4) + nombre(0, 4);
    fichier += valeur;
    // Adds a byte only when the size is even, so a caller can ask for a file of odd length
    // whatever the length of the packet.
    if (fichier.size() % 2 == 0 && longueurImpaire)
        fichier += "z";
    return fichier;
}

// The accepted types are 1 (BYTE) and 7 (UNDEFINED); type 2 (ASCII) is refused. The other refusals
// are a count of 4, which would put the value inside the entry, a count one byte beyond the end of
// the file, a directory cut at byte 30 and a value lying over the directory.
TEST(PaquetXMP, readsTag700OfTheFirstIfdInBothByteOrders)
{
    const QByteArray valeur = paquet(u"Titre"_s);
    for (bool petitBoutiste : {true, false}) {
        SCOPED_TRACE(petitBoutiste);
        const QByteArray bon = tiff(petitBoutiste, 7, quint32(valeur.size()), valeur, false);
        EXPECT_EQ(*PaquetXMP::localiser(bon, PaquetXMP::typeTIFF), (PlageDOctets{38, 38 + valeur.size()}));
        EXPECT_TRUE(
            PaquetXMP::texte(tiff(petitBoutiste, 1, quint32(valeur.size()), valeur, false), PaquetXMP::typeTIFF));
        EXPECT_EQ(
            PaquetXMP::localiser(tiff(petitBoutiste, 2, quint32(valeur.size()), valeur, false), PaquetXMP::typeTIFF)
                .echec(),
            EchecDeFormat::structureInvalide);
        EXPECT_EQ(PaquetXMP::localiser(tiff(petitBoutiste, 7, 4, valeur, false), PaquetXMP::typeTIFF).echec(),
            EchecDeFormat::structureInvalide);
        EXPECT_EQ(
            PaquetXMP::localiser(tiff(petitBoutiste, 7, quint32(valeur.size()) + 1, valeur, false), PaquetXMP::typeTIFF)
                .echec(),
            EchecDeFormat::structureInvalide);
        EXPECT_EQ(PaquetXMP::localiser(bon.first(30), PaquetXMP::typeTIFF).echec(), EchecDeFormat::structureInvalide);
        QByteArray surLeRepertoire = bon; // the value's offset pointed at the directory itself
        // The entry for tag 700 starts at 22, so its value offset fills bytes 30 to 33. The low
        // byte is the first of them in little-endian order and the last in big-endian. Changing 38
        // to 20 places the start of the value inside the directory, which runs from 8 to 38.
        surLeRepertoire[petitBoutiste ? 30 : 33] = 20;
        EXPECT_EQ(PaquetXMP::localiser(surLeRepertoire, PaquetXMP::typeTIFF).echec(), EchecDeFormat::structureInvalide);
    }
    QByteArray bigTiff = tiff(true, 7, 5, "abcde", false);
    // 43 is the version number of BigTIFF, whose offsets are 8 bytes wide. The file must be turned
    // away at its header, before its directory is read with 4-byte offsets.
    bigTiff[2] = 43;
    EXPECT_EQ(PaquetXMP::localiser(bigTiff, PaquetXMP::typeTIFF).echec(), EchecDeFormat::formatInattendu);
}

// Covers both ways of storing a new value: over the old one when it fits, or appended with the
// entry pointing to it. The starting file has an odd length so that the appended value needs one
// byte of padding, TIFF offsets having to be even.
TEST(PaquetXMP, growsATiffValueAtTheEndOnAnEvenOffsetAndShrinksItInPlace)
{
    const QByteArray valeur = paquet(u"Titre"_s, 20);
    for (bool petitBoutiste : {true, false}) {
        SCOPED_TRACE(petitBoutiste);
        const QByteArray avant = tiff(petitBoutiste, 7, quint32(valeur.size()), valeur, true);
        ASSERT_EQ(avant.size() % 2, 1);

        const QByteArray court = paquet(u"T"_s);
        const auto retreci = PaquetXMP::remplacer(avant, PaquetXMP::typeTIFF, court);
        ASSERT_TRUE(retreci);
        EXPECT_EQ(retreci->size(), avant.size());
        EXPECT_EQ(retreci->sliced(38 + court.size()), avant.sliced(38 + court.size())); // the old tail stays
        // The offset stays at 38 and the count alone shrinks, which is what keeps the old tail out
        // of the packet.
        EXPECT_EQ(*PaquetXMP::localiser(*retreci, PaquetXMP::typeTIFF), (PlageDOctets{38, 38 + court.size()}));

        const QByteArray long_ = paquet(u"Titre plus long"_s, 20);
        const auto agrandi = PaquetXMP::remplacer(avant, PaquetXMP::typeTIFF, long_);
        ASSERT_TRUE(agrandi);
        // The size grows by one NUL byte plus the packet: from an odd length L, the value starts
        // at the even offset L + 1.
        EXPECT_EQ(agrandi->size(), avant.size() + 1 + long_.size());
        EXPECT_EQ(agrandi->at(avant.size()), '\0');
        EXPECT_EQ(
            *PaquetXMP::localiser(*agrandi, PaquetXMP::typeTIFF), (PlageDOctets{avant.size() + 1, agrandi->size()}));
        EXPECT_EQ(agrandi->sliced(38, valeur.size()), valeur); // the old value stays, unreferenced

        // Four bytes would belong inside the entry: refused rather than written as a broken entry.
        EXPECT_EQ(PaquetXMP::remplacer(avant, PaquetXMP::typeTIFF, "<x/>").echec(), EchecDeFormat::tropPetit);
        // Five bytes is the smallest value that no longer fits in the entry's four-byte field, so
        // it marks the lower limit.
        EXPECT_TRUE(PaquetXMP::remplacer(avant, PaquetXMP::typeTIFF, "<x />"));
    }
}

// Its first IFD declares 8 entries, but the file ends after the first one, tag 700, whose
// 8-byte value lies before the directory.
TEST(PaquetXMP, growsNoTiffValueIntoADirectoryThatRunsPastTheEndOfTheFile)
{
    QFile fixture(
        QString::fromUtf8(CheminsDesTests::fixtures()) + QStringLiteral("/tiff/repertoire-au-dela-de-la-fin.tif"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray avant = fixture.readAll();
    // Checks that the packet is found despite the incomplete directory, so the refusal further
    // down concerns growth and not reading.
    ASSERT_EQ(*PaquetXMP::localiser(avant, PaquetXMP::typeTIFF), (PlageDOctets{12, 20}));

    // Five bytes fit in the eight of the old value. Written in place at 12, they end at 17 and do
    // not touch the directory, so the incomplete entries do not matter here.
    const auto retreci = PaquetXMP::remplacer(avant, PaquetXMP::typeTIFF, "<x />");
    ASSERT_TRUE(retreci);
    EXPECT_EQ(*PaquetXMP::localiser(*retreci, PaquetXMP::typeTIFF), (PlageDOctets{12, 17}));

    // Appended at the end, the value would take the place of the missing entries.
    EXPECT_EQ(
        PaquetXMP::remplacer(avant, PaquetXMP::typeTIFF, paquet(u"Titre"_s)).echec(), EchecDeFormat::structureInvalide);
}

// A Photoshop file whose image-resource section holds `ressources`, then the layer section.
QByteArray psd(const QByteArray& ressources)
{
    // The header is 26 bytes long. The empty colour mode section follows with its length at 26,
    // then the length of the resources at 30, so the resources themselves begin at 34. The text
    // after the layer section's length shows whether later bytes survive a rewrite.
    return QByteArray("8BPS\0\1", 6) + QByteArray(20, '\0') + grandBoutiste(0, 4)
        + grandBoutiste(quint64(ressources.size()), 4) + ressources + grandBoutiste(0, 4) + "pixels";
}

// Photoshop resources are padded to an even size, but a last resource of odd size may lack that
// byte. Such a resource must be readable without reaching beyond its section, and the one written
// in its place must have its padding.
TEST(PaquetXMP, replacesAnOddPhotoshopResourceWithoutPaddingAtTheEndOfItsSection)
{
    // Adds one byte when the packet is even and none when it is odd, so the test stays odd if the
    // text of the helper changes.
    const QByteArray impair = paquet(u"Titre"_s, 1 - paquet(u"Titre"_s).size() % 2);
    ASSERT_EQ(impair.size() % 2, 1);
    const QByteArray avant = psd(ressource(1005, "resolution") + ressource(1060, impair, false));
    const auto trouve = PaquetXMP::ressourcePhotoshop(avant);
    ASSERT_TRUE(trouve);
    EXPECT_EQ(trouve->ressource.fin, trouve->section.fin);
    EXPECT_EQ(*PaquetXMP::texte(avant, PaquetXMP::typePhotoshop), QString::fromUtf8(impair));

    // One even and one odd packet are tried, so the padding is checked both where it must be
    // absent and where it must be added.
    for (const QByteArray& nouveau :
        {paquet(u"Pair"_s, paquet(u"Pair"_s).size() % 2), paquet(u"Impair"_s, 1 - paquet(u"Impair"_s).size() % 2)}) {
        const auto apres = PaquetXMP::remplacer(avant, PaquetXMP::typePhotoshop, nouveau);
        ASSERT_TRUE(apres);
        // Comparing with a file built from scratch covers the section length, the padding, the
        // untouched first resource and the layer section in one go.
        EXPECT_EQ(*apres, psd(ressource(1005, "resolution") + ressource(1060, nouveau)));
    }
    EXPECT_EQ(PaquetXMP::localiser(psd(ressource(1005, "resolution")), PaquetXMP::typePhotoshop).echec(),
        EchecDeFormat::introuvable);
    // Cut at byte 60, the file ends inside the section that starts at 34, so the announced length
    // goes past the end.
    EXPECT_EQ(PaquetXMP::localiser(psd(ressource(1060, impair)).first(60), PaquetXMP::typePhotoshop).echec(),
        EchecDeFormat::structureInvalide);
    QByteArray version3 = avant;
    // Byte 5 is the low byte of the version number, which was 1.
    version3[5] = 3;
    EXPECT_EQ(PaquetXMP::localiser(version3, PaquetXMP::typePhotoshop).echec(), EchecDeFormat::formatInattendu);
}

// Varies how the item is described while the packet stays the same. The successful cases cover
// optional field widths, storage in idat, a 64-bit box size and an mdat that runs to the end of
// the file. Layouts that do not give one usable range for an XMP item must give introuvable, not a
// wrong range.
TEST(PaquetXMP, findsTheHeifItemOnlyWhereItsLayoutIsUsable)
{
    struct Cas {
        const char* nom;
        HEIF description;
        std::optional<EchecDeFormat> echec;
    };
    // An infe box has an item type from version 2 on, so with version 1 the item cannot be
    // recognised by its type. Two extents would split the packet, and a length field of width 0
    // gives no length that could be read or updated.
    const Cas cas[] = {
        {"in mdat", {}, std::nullopt},
        {"with a base offset", {.largeurBase = 4, .base = 10}, std::nullopt},
        {"with 8-byte fields", {.largeurDecalage = 8, .largeurLongueur = 8}, std::nullopt},
        {"in idat", {.largeurBase = 4, .base = 3, .dansIdat = true}, std::nullopt},
        {"after a 64-bit ftyp", {.ftypEn64Bits = true}, std::nullopt},
        {"in an mdat of size 0", {.mdatSansTaille = true}, std::nullopt},
        {"with an infe of version 3", {.versionInfe = 3}, std::nullopt},
        {"with an infe of version 1", {.versionInfe = 1}, EchecDeFormat::introuvable},
        {"in two extents", {.etendues = 2}, EchecDeFormat::introuvable},
        {"with a length width of 0", {.largeurLongueur = 0}, EchecDeFormat::introuvable},
    };
    for (const Cas& c : cas) {
        const QByteArray fichier = heif(c.description);
        const auto texte = PaquetXMP::texte(fichier, PaquetXMP::typeHEIF);
        if (c.echec) {
            ASSERT_FALSE(texte) << c.nom;
            EXPECT_EQ(texte.echec(), *c.echec) << c.nom;
        } else {
            ASSERT_TRUE(texte) << c.nom;
            EXPECT_EQ(*texte, QString::fromUtf8(c.description.paquet)) << c.nom;
        }
    }
}

// A packet that outgrows its place goes into a new box at the end of the file, which spares moving
// the image data and correcting the offsets of other items. The item's offset and length fields
// are then pointed at it.
TEST(PaquetXMP, growsAHeifPacketInANewMdatAtTheEnd)
{
    const QByteArray avant = heif({});
    const PlageDOctets ancien = *PaquetXMP::localiser(avant, PaquetXMP::typeHEIF);
    const QByteArray nouveau = paquet(u"Un titre bien plus long"_s, 100);
    const auto apres = PaquetXMP::remplacer(avant, PaquetXMP::typeHEIF, nouveau);
    ASSERT_TRUE(apres);
    // The 8 extra bytes are the header of the new box, 4 for its size and 4 for its type, so the
    // packet starts at the old end plus 8.
    EXPECT_EQ(apres->size(), avant.size() + nouveau.size() + 8);
    EXPECT_EQ(*PaquetXMP::localiser(*apres, PaquetXMP::typeHEIF), (PlageDOctets{avant.size() + 8, apres->size()}));
    EXPECT_EQ(apres->sliced(avant.size() + 4, 4), "mdat");
    // The former packet, which no item locates any more, is cleared.
    EXPECT_EQ(apres->sliced(ancien.debut, ancien.taille()), QByteArray(ancien.taille(), ' '));
    // octetsPermis covers the old packet's range too, which has been overwritten with spaces.
    EXPECT_EQ(ImagesDeTest::premiereDifferenceHors(avant, *apres, octetsPermis(avant, PaquetXMP::typeHEIC)), -1);
}

// An item placed through its base offset, its extent offset 0, as some cameras write it: the
// new place goes into the base offset, which some readers take alone.
TEST(PaquetXMP, growsAHeifPacketPlacedThroughItsBaseOffsetByMovingTheBase)
{
    for (const int largeurDecalage : {4, 0}) {
        SCOPED_TRACE(largeurDecalage);
        // A first file without a base value is built to learn where the packet lies. The second
        // has the same field widths and takes that position as its base.
        const qint64 debut
            = PaquetXMP::elementHEIF(heif({.largeurDecalage = largeurDecalage, .largeurBase = 4}))->paquet.debut;
        const QByteArray avant = heif({.largeurDecalage = largeurDecalage, .largeurBase = 4, .base = quint64(debut)});
        const PaquetXMP::ElementHEIF element = *PaquetXMP::elementHEIF(avant);
        // Makes sure the item really is placed through its base; otherwise the test would pass
        // over the ordinary route through the extent offset.
        ASSERT_NE(element.decalageDeBase, 0);
        const QByteArray nouveau = paquet(u"Un titre bien plus long"_s, 100);
        const auto apres = PaquetXMP::remplacer(avant, PaquetXMP::typeHEIF, nouveau);
        ASSERT_TRUE(apres);
        EXPECT_EQ(*PaquetXMP::localiser(*apres, PaquetXMP::typeHEIF), (PlageDOctets{avant.size() + 8, apres->size()}));
        // The base receives the absolute position of the new packet, and the extent offset, where
        // the field exists, stays at 0. The sum of the two gives the right place, and so does the
        // base read alone.
        EXPECT_EQ(Octets::positionGrandBoutiste(*apres, element.champBase, 4), avant.size() + 8);
        if (largeurDecalage > 0) {
            EXPECT_EQ(Octets::positionGrandBoutiste(*apres, element.champDecalage, 4), 0);
        }
        EXPECT_EQ(
            apres->sliced(element.paquet.debut, element.paquet.taille()), QByteArray(element.paquet.taille(), ' '));
        Plages permis = octetsPermis(avant, PaquetXMP::typeHEIC);
        // octetsPermis knows the extent's own fields but not the base, which changes in this case
        // and has to be allowed separately.
        permis.append({element.champBase, element.champBase + 4});
        EXPECT_EQ(ImagesDeTest::premiereDifferenceHors(avant, *apres, permis), -1);
    }
}

// A box of size 0 extends to the end of the file, so a box appended after it would be swallowed as
// part of its content. Its real size must be written before anything is added, and this is checked
// on a built file and then on a real one.
TEST(PaquetXMP, givesALastHeifBoxRunningToTheEndItsSizeBeforeAppending)
{
    const QByteArray avant = heif({.mdatSansTaille = true});
    const auto apres = PaquetXMP::remplacer(avant, PaquetXMP::typeHEIF, paquet(u"Un titre bien plus long"_s, 100));
    ASSERT_TRUE(apres);
    const QList<PaquetXMP::Boite> racine = PaquetXMP::boites(*apres, 0, apres->size());
    // ftyp, meta, the old mdat and the new one. With the old size left at 0 the list would stop at
    // three.
    ASSERT_EQ(racine.size(), 4);
    EXPECT_EQ(racine[2].type, u"mdat"_s);
    EXPECT_FALSE(racine[2].jusquALaFin);
    // The old mdat must now end exactly where the old file ended, and the new box fills the rest.
    EXPECT_EQ(racine[2].fin, avant.size());
    EXPECT_EQ(racine[3].fin, apres->size());

    // The same on a real file whose mdat was written without a size.
    QByteArray reel = ImagesDeTest::image(u"heic"_s, {u"-XMP-dc:Title=Avant"_s});
    const QList<PaquetXMP::Boite> boitesReelles = PaquetXMP::boites(reel, 0, reel.size());
    ASSERT_EQ(boitesReelles.last().type, u"mdat"_s);
    // Replaces the 4-byte size at the start of the box by 0. This is valid for the last box of a
    // file, hence the check on its type just before.
    reel.replace(boitesReelles.last().debut, 4, grandBoutiste(0, 4));
    const auto reelApres = PaquetXMP::remplacer(reel, PaquetXMP::typeHEIC, paquet(u"Après"_s, 3000));
    ASSERT_TRUE(reelApres);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*reelApres, u"heic"_s, u"XMP-dc:Title"_s), u"Après"_s);
    // Reading the image size as well shows that ExifTool still understands the other metadata
    // after the rewrite, not just the XMP.
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*reelApres, u"heic"_s, u"ImageSize"_s), u"16x16"_s);
}

// The packets here can be read, but a larger one cannot be described by the fields available. A
// 1-byte field ends at 255, so it can hold neither a position past that point nor the length of a
// packet with 400 bytes of padding. An item in idat is refused with nonExtensible. In-place
// shrinking must still work there.
TEST(PaquetXMP, refusesAHeifPacketThatCannotGrowWhereItIs)
{
    const QByteArray grand = paquet(u"Un titre bien plus long"_s, 400);
    struct Cas {
        const char* nom;
        HEIF description;
        EchecDeFormat echec;
    };
    const QByteArray petit("<x:xmpmeta/>");
    // The 100 spaces added in two of the cases lengthen the file until its end lies beyond 255, so
    // the place of a new box no longer fits the offset or base field. The length case does not
    // need them.
    const Cas cas[] = {
        {"in idat", {.paquet = petit, .dansIdat = true}, EchecDeFormat::nonExtensible},
        {"with a 1-byte offset field", {.paquet = petit + QByteArray(100, ' '), .largeurDecalage = 1},
            EchecDeFormat::tropGrand}, // the file ends past offset 255
        {"with a 1-byte length field", {.paquet = petit, .largeurLongueur = 1}, EchecDeFormat::tropGrand},
        {"with no offset field and a 1-byte base",
            {.paquet = petit + QByteArray(100, ' '), .largeurDecalage = 0, .largeurBase = 1}, EchecDeFormat::tropGrand},
    };
    for (const Cas& c : cas) {
        const QByteArray fichier = heif(c.description);
        // Confirms that the item is found first, so that the failure asserted below comes from the
        // replacement.
        ASSERT_TRUE(PaquetXMP::elementHEIF(fichier)) << c.nom;
        const auto remplace = PaquetXMP::remplacer(fichier, PaquetXMP::typeHEIF, grand);
        ASSERT_FALSE(remplace) << c.nom;
        EXPECT_EQ(remplace.echec(), c.echec) << c.nom;
    }

    // A shorter packet in idat is written in place, only the extent length changing.
    const QByteArray avant = heif({.dansIdat = true});
    const QByteArray court = paquet(u"T"_s);
    const auto apres = PaquetXMP::remplacer(avant, PaquetXMP::typeHEIF, court);
    ASSERT_TRUE(apres);
    EXPECT_EQ(apres->size(), avant.size());
    EXPECT_EQ(ImagesDeTest::premiereDifferenceHors(avant, *apres, octetsPermis(avant, PaquetXMP::typeHEIC)), -1);
    EXPECT_EQ(*PaquetXMP::texte(*apres, PaquetXMP::typeHEIF), QString::fromUtf8(court));
    // An empty packet fits anywhere, but it is refused as too small instead of leaving an item of
    // length zero.
    EXPECT_EQ(PaquetXMP::remplacer(avant, PaquetXMP::typeHEIF, {}).echec(), EchecDeFormat::tropPetit);
}

// The item's extent moved over a box header, ftyp or meta: rewritten in place, the packet would
// break the boxes through which it is found (the first case), or its bytes would be read from
// outside its idat.
TEST(PaquetXMP, refusesAHeifItemLyingOverTheBoxesThatLocateIt)
{
    // Two layouts are needed because the offset written below counts from the start of the file
    // for the ordinary item and from the start of the idat content for the other.
    const QByteArray ordinaire = heif({});
    const QByteArray enIdat = heif({.dansIdat = true});
    const QList<PaquetXMP::Boite> racine = PaquetXMP::boites(ordinaire, 0, ordinaire.size());
    ASSERT_EQ(racine.size(), 3);
    const PaquetXMP::Boite& meta = racine[1];
    // meta begins its body with 4 bytes of version and flags, which must be skipped before its
    // child boxes can be listed.
    const PaquetXMP::Boite iinf = PaquetXMP::boites(ordinaire, meta.corps + 4, meta.fin)[1];
    ASSERT_EQ(iinf.type, u"iinf"_s);
    const qint64 paquetEnIdat = PaquetXMP::elementHEIF(enIdat)->paquet.debut;
    struct Cas {
        const char* nom;
        QByteArray fichier;
        qint64 decalage; // in the file, or in the idat
        qint64 longueur;
    };
    // Each range stays within the file, so a check against the file size alone would accept them.
    // The last one starts at offset 0 of the idat, and its length, taken from the file size, stops
    // 5 bytes before the end of the file, well after the end of the idat.
    const Cas cas[] = {
        {"the header of ftyp", ordinaire, 0, 8},
        {"the body of ftyp", ordinaire, 8, 8},
        {"the header of meta", ordinaire, meta.debut, 8},
        {"the iinf of meta", ordinaire, iinf.corps, 16},
        {"the header of mdat", ordinaire, racine[2].debut, 12},
        {"the end of idat and the header of mdat", enIdat, 0, enIdat.size() - paquetEnIdat - 5},
    };
    for (const Cas& c : cas) {
        QByteArray fichier = c.fichier;
        const PaquetXMP::ElementHEIF element = *PaquetXMP::elementHEIF(fichier);
        // The fields are located in the sound file and then overwritten at their own width, so the
        // rest of the structure stays valid and the position of the extent is the one thing at
        // fault.
        Octets::ecrireEntier(fichier, element.champDecalage, quint64(c.decalage), element.largeurDecalage, false);
        Octets::ecrireEntier(fichier, element.champLongueur, quint64(c.longueur), element.largeurLongueur, false);
        EXPECT_EQ(echecDe(PaquetXMP::localiser(fichier, PaquetXMP::typeHEIF)), EchecDeFormat::structureInvalide)
            << c.nom;
        // The 4-byte packet would fit in any of these ranges and be written in place, while the
        // long one would go into a new box. Both must be refused, so the check has to come before
        // the choice between the two ways.
        for (const QByteArray& nouveau : {QByteArray("<x/>"), paquet(u"Un titre bien plus long"_s, 100)})
            EXPECT_EQ(
                echecDe(PaquetXMP::remplacer(fichier, PaquetXMP::typeHEIF, nouveau)), EchecDeFormat::structureInvalide)
                << c.nom << ", " << nouveau.size() << " bytes";
    }
}

} // namespace
