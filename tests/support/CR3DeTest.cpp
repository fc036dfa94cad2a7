// SPDX-License-Identifier: GPL-3.0-or-later
#include "CR3DeTest.h"

#include <QtEndian>

namespace CR3DeTest {

namespace {

// Assembles camera files from the inside out: TIFF directories are written little-endian through
// petit, the ISO boxes around them big-endian through grand and boite. While tiff builds a
// directory, valeur appends values too long for their entry to a shared buffer that ends up right
// behind it, so offsets depend on the order of entries. petit puts the low byte first: 0x0102 on
// two bytes becomes 02 01.
QByteArray petit(quint32 valeur, int largeur)
{
    QByteArray octets(largeur, '\0');
    for (int i = 0; i < largeur; ++i)
        octets[i] = char((valeur >> (8 * i)) & 0xFF);
    return octets;
}

QByteArray grand(quint32 valeur)
{
    QByteArray octets(4, '\0');
    qToBigEndian(valeur, octets.data());
    return octets;
}

// The size counts its own 8-byte header: 16 bytes of content give 24. The type must be four
// characters long.
QByteArray boite(const QByteArray& type, const QByteArray& contenu)
{
    return grand(quint32(8 + contenu.size())) + type + contenu;
}

// The value field of an entry: the value itself when it fits 4 bytes, else an offset into `donnees`.
QByteArray valeur(const Entree& e, qint64 debutDesDonnees, QByteArray& donnees)
{
    QByteArray octets;
    quint32 nombre = 0;
    switch (e.type) {
    case 2:
        octets = e.texte;
        nombre = quint32(e.texte.size());
        break;
    case 3:
        for (quint32 n : e.nombres)
            octets += petit(n, 2);
        nombre = quint32(e.nombres.size());
        break;
    case 5:
        for (quint32 n : e.nombres)
            octets += petit(n, 4);
        // A rational takes two numbers but counts as one value.
        nombre = quint32(e.nombres.size() / 2);
        break;
    default:
        for (quint32 n : e.nombres)
            octets += petit(n, 4);
        nombre = quint32(e.nombres.size());
        break;
    }
    QByteArray champ = petit(e.etiquette, 2) + petit(e.type, 2) + petit(nombre, 4);
    // Short values sit at the start of the field, padded with zeros: the SHORT 1 becomes 01 00 00
    // 00.
    if (octets.size() <= 4)
        return champ + octets + QByteArray(4 - octets.size(), '\0');
    // Taken before appending, and counted from the start of the TIFF structure. The padding below
    // keeps the next offset even.
    const qint64 position = debutDesDonnees + donnees.size();
    donnees += octets;
    if (donnees.size() % 2 != 0)
        donnees += '\0';
    return champ + petit(quint32(position), 4);
}

} // namespace

QByteArray tiff(const QList<Entree>& entrees)
{
    // Header, entry count, 12 bytes per entry, then the next-directory offset: one entry puts the
    // data at 26.
    const qint64 debutDesDonnees = 8 + 2 + 12 * entrees.size() + 4;
    QByteArray repertoire = petit(quint32(entrees.size()), 2);
    QByteArray donnees;
    for (const Entree& e : entrees)
        repertoire += valeur(e, debutDesDonnees, donnees);
    repertoire += petit(0, 4);
    // The explicit length keeps the NUL, which is part of the signature.
    return QByteArray("II*\0", 4) + petit(8, 4) + repertoire + donnees;
}

const QByteArray& uuidCanon()
{
    static const QByteArray canon = QByteArray::fromHex("85C0B687820F11E08111F4CE462B6A48");
    return canon;
}

QByteArray ftyp()
{
    return boite("ftyp", QByteArray("crx ") + grand(1) + "crx isom");
}

QByteArray cr3(const QByteArray& ifd0, const QByteArray& exif)
{
    const QByteArray metadonnees = boite("uuid", uuidCanon() + boite("CMT1", ifd0) + boite("CMT2", exif));
    return ftyp() + boite("moov", metadonnees) + boite("mdat", QByteArray(16, '\0'));
}

QByteArray cr3AvecPiste(const QByteArray& ifd0, quint32 largeur, quint32 hauteur, const QByteArray& suite)
{
    // The picture header: version 1.0, the size, one tile as large, 14 bits, four planes.
    QByteArray cmp1(85, '\0');
    cmp1[4] = 1;
    cmp1.replace(8, 16, QByteArray(grand(largeur) + grand(hauteur) + grand(largeur) + grand(hauteur)));
    cmp1[24] = 14;
    cmp1[25] = 0x40;
    cmp1.replace(28, 4, grand(1));
    QByteArray entree(82, '\0');
    // Width and height get 16 bits each here, against 32 in the picture header.
    entree[24] = char(largeur >> 8);
    entree[25] = char(largeur & 0xFF);
    entree[26] = char(hauteur >> 8);
    entree[27] = char(hauteur & 0xFF);
    const QByteArray stsd = boite("stsd", grand(0) + grand(1) + boite("CRAW", entree + boite("CMP1", cmp1)));
    const QByteArray hdlr = boite("hdlr", grand(0) + grand(0) + "vide" + QByteArray(13, '\0'));
    // The sample offset depends on the size of the box that contains it. Since it is written at a
    // fixed width, moov(0) already has the final size and can be measured first.
    const auto moov = [&](quint64 donnees) {
        const QByteArray stbl = boite("stbl",
            stsd + boite("stsz", grand(0) + grand(16) + grand(1))
                + boite("co64", grand(0) + grand(1) + grand(quint32(donnees >> 32)) + grand(quint32(donnees))));
        const QByteArray piste = boite("trak", boite("mdia", hdlr + boite("minf", stbl)));
        return boite("moov", boite("uuid", uuidCanon() + boite("CMT1", ifd0)) + piste);
    };
    // The last 8 are the mdat header, so the offset points at the data itself.
    const qint64 debut = ftyp().size() + moov(0).size() + 8;
    return ftyp() + moov(quint64(debut)) + boite("mdat", QByteArray(16, '\x55')) + suite;
}

} // namespace CR3DeTest
