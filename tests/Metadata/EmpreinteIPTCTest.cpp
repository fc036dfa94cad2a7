// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/EmpreinteIPTC.h"
#include "ConteneursDeTest.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace ConteneursDeTest;

namespace {

// Builds small Photoshop files and resource blocks in memory and checks that the MD5 digest in
// resource 1061 is brought in line with the IPTC record in resource 1028. The table's
// before-and-after pairs run both on the bare block and on a whole file around it, while damaged
// files must come back byte for byte. The record here is one IIM dataset whose length bytes, 00
// 05, count the letters of "Titre".
const QByteArray iim = QByteArrayLiteral("\x1C\x02\x78\x00\x05"
                                         "Titre");

QByteArray md5(const QByteArray& octets)
{
    return QCryptographicHash::hash(octets, QCryptographicHash::Md5);
}

// A Photoshop file (version 1, 1 × 1 grey) around a resource section, a colour mode section of
// `couleurs` bytes and a little image data after the resources.
QByteArray photoshop(const QByteArray& ressources, const QByteArray& couleurs = {})
{
    // The header takes 6 + 6 + 2 + 4 + 4 + 2 + 2 = 26 bytes, so the colour mode length sits at
    // offset 26 and, with no colour bytes, the resources start at 34.
    return QByteArray("8BPS\0\1", 6) + QByteArray(6, '\0') + grandBoutiste(1, 2) + grandBoutiste(1, 4)
        + grandBoutiste(1, 4) + grandBoutiste(8, 2) + grandBoutiste(1, 2) + grandBoutiste(quint64(couleurs.size()), 4)
        + couleurs + grandBoutiste(quint64(ressources.size()), 4) + ressources + QByteArray("donnees", 7);
}

TEST(EmpreinteIPTC, refreshesTheDigestOfAPhotoshopFileAndKeepsTheOtherResourcesAndSections)
{
    const QByteArray url = ressource(1035, "http://example.org");
    const struct {
        const char* nom;
        QByteArray avant;
        QByteArray apres;
    } cas[]{
        {"stale digest", ressource(1028, iim) + ressource(1061, QByteArray(16, 'x')) + url,
            ressource(1028, iim) + ressource(1061, md5(iim)) + url},
        {"no digest", ressource(1028, iim) + url, ressource(1028, iim) + url + ressource(1061, md5(iim))},
        {"second digest dropped", ressource(1061, QByteArray(16, 'x')) + ressource(1028, iim) + ressource(1061, "y"),
            ressource(1061, md5(iim)) + ressource(1028, iim)},
        {"nothing to do", url, url},
        {"unreadable resources", QByteArray("nothing of a resource"), QByteArray("nothing of a resource")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Two colour bytes move the resource section to offset 36, and an appended digest must
        // also raise the section's length field.
        EXPECT_EQ(EmpreinteIPTC::dansLeFichierPhotoshop(photoshop(c.avant, "ab")), photoshop(c.apres, "ab"));
        EXPECT_EQ(EmpreinteIPTC::dansLeBloc(c.avant), c.apres);
    }
    // The record kept elsewhere (TIFF's IPTC tag) gives the digest when it is given.
    EXPECT_EQ(EmpreinteIPTC::dansLeBloc(url + ressource(1061, {}), "autre"), url + ressource(1061, md5("autre")));
}

TEST(EmpreinteIPTC, leavesAPhotoshopFileWhoseSectionsRunPastItsEnd)
{
    const QByteArray sain = photoshop(ressource(1028, iim));
    // The cuts fall inside the header (10), just before the resource length (30), inside the
    // resources (40), and 3 bytes before the resources end, since the image data takes 7 of the
    // last 10.
    for (qsizetype taille : {qsizetype(0), qsizetype(10), qsizetype(30), qsizetype(40), sain.size() - 10}) {
        SCOPED_TRACE(taille);
        const QByteArray tronque = sain.first(taille);
        EXPECT_EQ(EmpreinteIPTC::dansLeFichierPhotoshop(tronque), tronque);
    }
    QByteArray colossal = sain;
    // A colour mode length that would wrap if added to an offset in 32 bits: 30 + 0xFFFFFFFF gives
    // 29.
    colossal.replace(26, 4, grandBoutiste(0xFFFFFFFF, 4));
    EXPECT_EQ(EmpreinteIPTC::dansLeFichierPhotoshop(colossal), colossal);
}

} // namespace
