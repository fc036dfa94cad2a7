// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/BlocPhotoshop.h"
#include "ConteneursDeTest.h"
#include "platform/Conteneurs/BlocPhotoshopEtapes.h"
#include "support/ImagesDeTest.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ConteneursDeTest;
using BlocPhotoshop::Ressource;

namespace {

// Exercises the round trip of a JPEG's Photoshop resource block around a write by an image
// library. Before the write, avantEcriture saves every resource and leaves in the file at most the
// one IPTC resource the library should see; afterwards apresEcriture merges the saved list with
// what the library wrote and refreshes the IPTC digest. The tests cover the choice of IPTC record,
// the size limits of a segment, blocks cut across segments, wrapped lengths and damaged padding,
// and end with a real rewrite by Exiv2. Expected results are mostly compared as resource lists, so
// order, names and signatures count as well as data.
Ressource enClair(quint16 numero, const QByteArray& donnees, const QByteArray& signature = "8BIM")
{
    return {signature, numero, QByteArray(2, '\0'), donnees};
}

// The resources of a file's Photoshop segments, found by a walk without repair.
QList<Ressource> ressourcesDe(const QByteArray& fichier)
{
    const auto segments = BlocPhotoshop::segments(fichier, false);
    // EXPECT is used because ASSERT can't stand in a function that returns a value; the explicit
    // test below prevents access to a failed result.
    EXPECT_TRUE(segments);
    if (!segments)
        return {};
    // The payloads are joined before parsing, since a resource may begin in one segment and end in
    // the next.
    const auto lues = BlocPhotoshop::ressourcesStrictes(
        BlocPhotoshop::joindre(BlocPhotoshop::charges(fichier, BlocPhotoshop::segmentsPhotoshop(fichier, *segments))));
    EXPECT_TRUE(lues);
    return lues ? *lues : QList<Ressource>{};
}

const QByteArray jfif = segment(0xE0, "JFIF\0");

TEST(BlocPhotoshop, givesTheImageLibraryTheIptcResourceThatCountsAndKeepsEveryResource)
{
    const Ressource premier = enClair(1028,
        QByteArrayLiteral("\x1C\x02\x78\x00\x03"
                          "abc"));
    // The two empty records differ in name alone, so the comparison can tell which of them was
    // handed over.
    const Ressource vide = {"8BIM", 1028, QByteArray("\x01x", 2), {}};
    const Ressource autreVide = {"8BIM", 1028, QByteArray("\x01y", 2), {}};
    const Ressource resolution = enClair(1005, "0123456789abcdef");
    const Ressource etrangere = enClair(2000, "chemin", "MeSa");
    struct Cas {
        const char* nom;
        QList<Ressource> ressources;
        QList<Ressource> donneeALaBibliotheque;
    };
    // A record with data wins even if an empty one follows it. If all are empty the last one is
    // passed on, here autreVide. Without an IPTC resource the library gets no Photoshop resources
    // at all.
    const Cas cas[] = {
        {"the earlier IPTC has data", {resolution, premier, etrangere, vide}, {premier}},
        {"all IPTC resources are empty", {vide, resolution, autreVide}, {autreVide}},
        {"no IPTC resource", {resolution, etrangere}, {}},
    };
    for (const Cas& c : cas) {
        const QByteArray fichier = jpeg(jfif + app13(BlocPhotoshop::octets(c.ressources)) + segment(0xDB, "table"));
        const auto avant = BlocPhotoshop::avantEcriture(fichier);
        ASSERT_TRUE(avant) << c.nom;
        // The saved list keeps the original order, including the empty and foreign resources that
        // the library doesn't get.
        EXPECT_EQ(avant->ressources, c.ressources) << c.nom;
        EXPECT_EQ(ressourcesDe(avant->octets), c.donneeALaBibliotheque) << c.nom;
        // Two bytes for the start marker, then the JFIF segment: everything before the Photoshop
        // block must be unchanged.
        const qint64 debut = 2 + jfif.size();
        EXPECT_EQ(avant->octets.first(debut), fichier.first(debut)) << c.nom;
        // The part after the block, from the table segment to the end of the file, must be
        // unchanged too.
        EXPECT_TRUE(
            avant->octets.endsWith(QByteArray(segment(0xDB, "table") + fichier.sliced(fichier.indexOf("\xFF\xDA")))))
            << c.nom;
    }
}

TEST(BlocPhotoshop, putsEveryResourceBackAroundTheIptcRecordTheLibraryWroteWithItsDigest)
{
    const Ressource ancienIPTC = enClair(1028,
        QByteArrayLiteral("\x1C\x02\x78\x00\x06"
                          "avant"));
    const Ressource nouvelIPTC = enClair(1028,
        QByteArrayLiteral("\x1C\x02\x78\x00\x06"
                          "apres"));
    const QByteArray md5Avant = QByteArray::fromHex("8469283968ec56638cc0622762d3421b");
    const QByteArray md5Apres = QByteArray::fromHex("badb13ebb6b04e39d38fb19ba4d0f365");
    const Ressource resolution = enClair(1005, "0123456789abcdef");
    // The odd length of 301 makes this resource need a padding byte when it is serialised.
    const Ressource vignette = enClair(1036, QByteArray(301, 'v'));
    // The digest resource carries a name and an outdated value. The name must survive the merge
    // while the 16 bytes are replaced.
    const Ressource empreinte = {"8BIM", 1061, QByteArray("\x03md5", 4), QByteArray(16, 'o')};
    // The expected digest depends on the IPTC record that ends up in the file: md5Apres goes with
    // the new one, md5Avant with the old one.
    const auto avecEmpreinte = [&](const QByteArray& md5) {
        return Ressource{empreinte.signature, 1061, empreinte.nom, md5};
    };
    const QList<Ressource> sauvees{resolution, ancienIPTC, vignette, empreinte};

    const auto sortieAvec
        = [&](const QList<Ressource>& bloc) { return jpeg(jfif + app13(BlocPhotoshop::octets(bloc))); };
    struct Cas {
        const char* nom;
        QByteArray sortie; // what the image library wrote
        std::optional<QList<Ressource>> sauvees;
        QList<Ressource> attendues;
    };
    // Saved resources win over the library's versions, so its 1005 "autre" and its digest "x" are
    // dropped. A new IPTC record takes the old one's position, or comes first if none was saved.
    // If the library wrote none, the saved record returns. Without a saved list the library's own
    // block is kept, less the extra empty IPTC record. A missing digest is added at the end, but
    // an empty IPTC record gets none.
    const Cas cas[] = {
        {"a new IPTC record", sortieAvec({nouvelIPTC, enClair(1061, "x"), enClair(1005, "autre")}), sauvees,
            {resolution, nouvelIPTC, vignette, avecEmpreinte(md5Apres)}},
        {"a block without IPTC", sortieAvec({enClair(1005, "autre")}), sauvees,
            {resolution, ancienIPTC, vignette, avecEmpreinte(md5Avant)}},
        {"no block at all", jpeg(jfif), sauvees, {resolution, ancienIPTC, vignette, avecEmpreinte(md5Avant)}},
        {"a record and nothing saved", sortieAvec({nouvelIPTC, vignette, enClair(1028, {})}), std::nullopt,
            {nouvelIPTC, vignette, enClair(1061, md5Apres)}},
        {"no digest saved", sortieAvec({nouvelIPTC}), QList<Ressource>{resolution},
            {nouvelIPTC, resolution, enClair(1061, md5Apres)}},
        {"an empty record", sortieAvec({enClair(1028, {})}), QList<Ressource>{resolution},
            {enClair(1028, {}), resolution}},
    };
    for (const Cas& c : cas) {
        const auto apres = BlocPhotoshop::apresEcriture(c.sortie, c.sauvees);
        ASSERT_TRUE(apres) << c.nom;
        EXPECT_EQ(ressourcesDe(*apres), c.attendues) << c.nom;
        EXPECT_TRUE(apres->startsWith(QByteArray(QByteArray("\xFF\xD8", 2) + jfif))) << c.nom;
    }
}

TEST(BlocPhotoshop, leavesAFileWithoutPhotoshopBlockAsItIs)
{
    const QByteArray exif = segment(0xE1, QByteArrayLiteral("Exif\0\0MM"));
    // This is an APP13 segment too, but its payload starts with another header, so it must not be
    // taken for a Photoshop block.
    const QByteArray autreAPP13 = segment(0xED, QByteArrayLiteral("Adobe_CM\0"));
    const QByteArray fichier = jpeg(jfif + exif + autreAPP13);
    // Three failures are kept apart: a sound file without a block, bytes that are not a JPEG, and
    // a JPEG cut off in the middle.
    EXPECT_EQ(BlocPhotoshop::avantEcriture(fichier).echec(), EchecDeFormat::introuvable);
    EXPECT_EQ(*BlocPhotoshop::apresEcriture(fichier, std::nullopt), fichier);
    EXPECT_EQ(BlocPhotoshop::avantEcriture("\xFF\xD8\xFF").echec(), EchecDeFormat::formatInattendu);
    EXPECT_EQ(BlocPhotoshop::apresEcriture(fichier.first(30), std::nullopt).echec(), EchecDeFormat::structureInvalide);

    // A saved block goes after the leading APP0 to APP12 segments.
    const auto apres = BlocPhotoshop::apresEcriture(fichier, QList<Ressource>{enClair(1005, "r")});
    ASSERT_TRUE(apres);
    // The insertion point is after the APP1 segment and before the foreign APP13.
    const qint64 point = 2 + jfif.size() + exif.size();
    EXPECT_EQ(apres->first(point), fichier.first(point));
    // The length 0x1E is 30: 2 for the field itself, 14 for the Photoshop header and 14 for the
    // resource, which is 12 bytes of framing, one of data and one of padding.
    EXPECT_EQ(apres->sliced(point, 4), QByteArrayLiteral("\xFF\xED\x00\x1E"));
    // 0x20 is that length plus the two marker bytes, so the rest of the file follows directly.
    EXPECT_EQ(apres->sliced(point + 0x20), fichier.sliced(point));
}

TEST(BlocPhotoshop, refusesAnIptcRecordTooLargeForOneSegment)
{
    // One segment holds 65535 − 2 − 14 = 65519 bytes of block. Padding makes a serialised resource
    // even, so 65518 and 65520 are the closest sizes on either side of the limit.
    for (qsizetype taille : {65506, 65508}) { // serialised: 12 + taille bytes, 65518 and 65520
        const QByteArray bloc = BlocPhotoshop::octets({enClair(1028, QByteArray(taille, 'i'))});
        // The block is split over two segments because the larger one would not fit in one. The
        // refusal therefore concerns the record's total size, not the way it was cut.
        const auto avant = BlocPhotoshop::avantEcriture(jpeg(app13(bloc.first(30000)) + app13(bloc.sliced(30000))));
        if (bloc.size() <= 65519) {
            EXPECT_TRUE(avant) << bloc.size();
        } else {
            ASSERT_FALSE(avant) << bloc.size();
            EXPECT_EQ(avant.echec(), EchecDeFormat::tropGrand);
        }
    }
}

TEST(BlocPhotoshop, readsABlockCutAcrossSegmentsAndWritesItBackInSegmentsOfAtMost65535Bytes)
{
    const QList<Ressource> ressources{
        enClair(1028, "iptc"), enClair(1036, QByteArray(150001, 'v')), enClair(1061, QByteArray(16, 'd'))};
    const QByteArray bloc = BlocPhotoshop::octets(ressources);
    // The resources take 16, 150014 and 28 bytes. The first cut at 20 falls inside the header of
    // the second resource, and the last piece has 160058 − 60020 = 100038 bytes, more than a
    // two-byte segment length can count.
    const QByteArray fichier
        = jpeg(jfif + app13(bloc.first(20)) + app13(bloc.sliced(20, 60000)) + app13(bloc.sliced(60020)));
    const auto avant = BlocPhotoshop::avantEcriture(fichier);
    ASSERT_TRUE(avant);
    EXPECT_EQ(avant->ressources, ressources);

    const auto apres = BlocPhotoshop::apresEcriture(avant->octets, avant->ressources);
    ASSERT_TRUE(apres);
    const auto segments = BlocPhotoshop::segments(*apres, false);
    ASSERT_TRUE(segments);
    const QList<SegmentJPEG> photoshop = BlocPhotoshop::segmentsPhotoshop(*apres, *segments);
    // 160058 bytes at up to 65519 per segment need three segments.
    ASSERT_EQ(photoshop.size(), 3);
    // The bounds include the two marker bytes, hence 65537 rather than 65535.
    for (const SegmentJPEG& s : photoshop)
        EXPECT_LE(s.fin - s.debut, 65537);
    // Everything comes back as it was except the digest, whose old bytes are replaced by one
    // computed from the IPTC data.
    QList<Ressource> attendues = ressources;
    attendues[2].donnees = QByteArray::fromHex("79e8dc1e450ed081e64e186eb9d7aff5"); // MD5 of "iptc"
    EXPECT_EQ(ressourcesDe(*apres), attendues);
}

TEST(BlocPhotoshop, findsTheTrueEndOfAnApp13SegmentWhoseLengthWrappedAround)
{
    // 70000 bytes after the marker; the length field keeps 70000 − 65536.
    const QByteArray donnees(70000 - 2 - 14 - 12, 'x');
    const QByteArray charge = BlocPhotoshop::entete() + ressource(1036, donnees);
    // The length field says 4464, so a walk that believes it lands in the middle of the x bytes.
    const QByteArray debordant = QByteArray("\xFF\xED", 2) + grandBoutiste(70000 - 65536, 2) + charge;
    const QByteArray fichier = jpeg(jfif + debordant + segment(0xDB, "table"));

    // Without repair the walk must fail rather than return a wrong segment; with repair it looks
    // for the real end.
    EXPECT_FALSE(BlocPhotoshop::segments(fichier, false));
    const auto repares = BlocPhotoshop::segments(fichier, true);
    ASSERT_TRUE(repares);
    ASSERT_EQ(repares->size(), 3);
    // The end is exclusive: 2 marker bytes plus 70000 give 70002 from the start of the segment.
    EXPECT_EQ((*repares)[1], (SegmentJPEG{2 + jfif.size(), 2 + jfif.size() + 70002, 0xED}));

    const auto avant = BlocPhotoshop::avantEcriture(fichier);
    ASSERT_TRUE(avant);
    EXPECT_EQ(avant->ressources, QList<Ressource>{enClair(1036, donnees)});
    // The block has no IPTC resource, so the oversized segment disappears entirely from what the
    // library sees.
    EXPECT_EQ(avant->octets, jpeg(jfif + segment(0xDB, "table")));
    const auto apres = BlocPhotoshop::apresEcriture(avant->octets, avant->ressources);
    ASSERT_TRUE(apres);
    // ressourcesDe walks without repair, so this also proves that the block was written back with
    // true lengths.
    EXPECT_EQ(ressourcesDe(*apres), avant->ressources);
}

TEST(BlocPhotoshop, readsDamagedBlocksWithoutChangingAnyResourceData)
{
    const QByteArray a = ressource(1000, "a", false); // odd data, no padding byte
    const QByteArray b = ressource(1001, "0123456789");
    const QByteArray c = ressource(1002, "cc");
    const QList<Ressource> abc{enClair(1000, "a"), enClair(1001, "0123456789"), enClair(1002, "cc")};
    struct Cas {
        const char* nom;
        QList<QByteArray> charges;
        bool strict; // the strict parse reads it
        bool repare; // the padding repair mends it
        std::optional<QList<Ressource>> lues;
    };
    // A spare zero at the end of a payload can pay for a missing padding byte earlier in it, which
    // is what the repair does. Where a payload has no such spare byte the repair gives up, but the
    // tolerant reader can still recover the resources. A success of the repair alone is not
    // enough: if a resource crossing two payloads would shift, reading is refused. An unknown
    // signature or a truncated resource is refused as well.
    const Cas cas[] = {
        {"a block ending with zero bytes", {b + c + QByteArray(7, '\0')}, true, true, QList<Ressource>{abc[1], abc[2]}},
        {"a missing padding byte inside a payload", {a + b + '\0', c}, false, true, abc},
        {"a missing padding byte at a payload's end", {a, b + c}, false, false, abc},
        {"a signature of which only IM is left", {b + "\x01\x02IM" + c.sliced(4)}, false, false,
            QList<Ressource>{abc[1], abc[2]}},
        {"a repair that would shift a resource across payloads", {a + b.first(18), b.sliced(18) + "J" + c}, false, true,
            std::nullopt},
        {"an unknown signature", {b + "ABCD" + c.sliced(4)}, false, false, std::nullopt},
        {"a resource running past the block", {b.chopped(1)}, false, false, std::nullopt},
    };
    for (const Cas& k : cas) {
        QByteArray bloc;
        for (const QByteArray& charge : k.charges)
            bloc += charge;
        // The strict parser gets the joined bytes, whereas the repair needs the separate payloads
        // because their boundaries matter to it.
        EXPECT_EQ(bool(BlocPhotoshop::ressourcesStrictes(bloc)), k.strict) << k.nom;
        const auto reparees = BlocPhotoshop::reparerLesBourrages(k.charges);
        EXPECT_EQ(bool(reparees), k.repare) << k.nom;
        if (reparees) {
            // Each payload must keep its size, since a byte moved from one to another would make
            // the segment lengths wrong.
            for (qsizetype i = 0; i < k.charges.size(); ++i)
                EXPECT_EQ((*reparees)[i].size(), k.charges[i].size()) << k.nom;
        }
        const auto lues = BlocPhotoshop::lireLeBloc(k.charges);
        // This has to be an ASSERT on equality of both states: a wrong refusal or a wrong success
        // ends the test before the values are compared.
        ASSERT_EQ(bool(lues), k.lues.has_value()) << k.nom;
        if (lues) {
            EXPECT_EQ(*lues, *k.lues) << k.nom;
        }

        // Whole files with these payloads read the same way before the write.
        QByteArray segments;
        // Each payload gets its own APP13 segment, so the boundaries of the case are the same in
        // the file.
        for (const QByteArray& charge : k.charges)
            segments += app13(charge);
        const auto avant = BlocPhotoshop::avantEcriture(jpeg(segments));
        ASSERT_EQ(bool(avant), k.lues.has_value()) << k.nom;
        if (avant) {
            EXPECT_EQ(avant->ressources, *k.lues) << k.nom;
        }
    }
}

TEST(BlocPhotoshop, keepsTheResourcesThroughARewriteByExiv2)
{
    const QByteArray original
        = ImagesDeTest::image(u"jpg"_s, {u"-IPTC:Caption-Abstract=Avant"_s, u"-IPTC:Keywords=plage"_s});
    // Resources an image library would not keep: an unknown one and a second IPTC record.
    const auto segments = BlocPhotoshop::segments(original, false);
    ASSERT_TRUE(segments);
    const QList<SegmentJPEG> photoshop = BlocPhotoshop::segmentsPhotoshop(original, *segments);
    auto ressources = BlocPhotoshop::lireLeBloc(BlocPhotoshop::charges(original, photoshop));
    ASSERT_TRUE(ressources);
    // The result is an index into the list; a value of 0 or more shows that the image really
    // starts with an IPTC record to choose.
    ASSERT_GE(BlocPhotoshop::iptcChoisi(*ressources), 0);
    QList<Ressource> enrichies = *ressources;
    enrichies << enClair(4000, "donnees d'un autre logiciel") << enClair(1028, {}) << enClair(2999, "chemin", "MeSa");
    // The enriched block takes the place of the original Photoshop segments; the check of the
    // saved resources below would find any that were left over.
    const QByteArray fichier
        = BlocPhotoshop::inserer(BlocPhotoshop::segmentsAPP13(BlocPhotoshop::octets(enrichies)), photoshop, original);

    const auto avant = BlocPhotoshop::avantEcriture(fichier);
    ASSERT_TRUE(avant);
    EXPECT_EQ(avant->ressources, enrichies);
    // Exiv2 changes the caption and nothing else, so the keyword must still be there afterwards.
    const QByteArray sortie = ImagesDeTest::apresCommande(
        avant->octets, u"jpg"_s, u"exiv2"_s, {u"-M"_s, u"set Iptc.Application2.Caption String Apres"_s});
    const auto apres = BlocPhotoshop::apresEcriture(sortie, avant->ressources);
    ASSERT_TRUE(apres);

    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*apres, u"jpg"_s, u"IPTC:Caption-Abstract"_s), u"Apres"_s);
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*apres, u"jpg"_s, u"IPTC:Keywords"_s), u"plage"_s);
    // ExifTool calculates the second value from the IPTC data present, so equality means that the
    // stored digest matches the new record.
    EXPECT_EQ(ImagesDeTest::lireAvecExiftool(*apres, u"jpg"_s, u"IPTCDigest"_s),
        ImagesDeTest::lireAvecExiftool(*apres, u"jpg"_s, u"CurrentIPTCDigest"_s));
    const QList<Ressource> finales = ressourcesDe(*apres);
    for (const Ressource& r : enrichies) {
        // The IPTC record and its digest are meant to change, so they are left out of the
        // comparison; every other resource must return exactly.
        if (r.numero != BlocPhotoshop::numeroIPTC && r.numero != BlocPhotoshop::numeroEmpreinte) {
            EXPECT_TRUE(finales.contains(r)) << r.numero;
        }
    }
    // The empty second IPTC record must not come back beside the one Exiv2 wrote.
    EXPECT_EQ(std::count_if(finales.cbegin(), finales.cend(), [](const Ressource& r) { return r.numero == 1028; }), 1);
}

} // namespace
