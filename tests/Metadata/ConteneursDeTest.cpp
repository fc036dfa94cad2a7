// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConteneursDeTest.h"

#include "platform/Conteneurs/BlocPhotoshop.h"

namespace ConteneursDeTest {

// Builds small JPEG, Photoshop resource and HEIF byte strings in memory for tests. Larger
// structures nest smaller ones: grandBoutiste writes the numbers, segment and boite put a length
// before a payload, and jpeg, app13 and heif assemble the results. Lengths are computed from the
// payload, so a caller varies the content without counting bytes. heif measures its own meta box
// first, because the packet's position depends on that box's size.
QByteArray paquet(const QString& titre, int remplissage)
{
    return "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt>"
           "<rdf:li xml:lang='x-default'>"
        + titre.toUtf8() + "</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>"
        + QByteArray(remplissage, ' ') + "<?xpacket end='w'?>";
}

// Fills from the last byte backwards, so 0x1234 in 2 bytes gives 12 34. A width of 0 gives no
// bytes, which is how heif leaves a field out.
QByteArray grandBoutiste(quint64 valeur, int largeur)
{
    QByteArray octets(largeur, '\0');
    for (int i = 0; i < largeur && i < 8; ++i)
        octets[largeur - 1 - i] = char((valeur >> (8 * i)) & 0xFF);
    return octets;
}

// The length counts its own two bytes: a 6-byte payload is announced as 8.
QByteArray segment(quint8 marqueur, const QByteArray& charge)
{
    return QByteArray("\xFF") + char(marqueur) + grandBoutiste(quint64(charge.size()) + 2, 2) + charge;
}

QByteArray jpeg(const QByteArray& segments)
{
    return QByteArray("\xFF\xD8", 2) + segments + segment(0xDA, QByteArray(6, '\1')) + "scan data" + "\xFF\xD9";
}

QByteArray ressource(quint16 numero, const QByteArray& donnees, bool bourrage, const QByteArray& signature)
{
    QByteArray octets = signature + grandBoutiste(numero, 2) + QByteArray(2, '\0')
        + grandBoutiste(quint64(donnees.size()), 4) + donnees;
    // The padding byte is not counted in the size field: 3 bytes of data are announced as 3 and
    // take 4.
    if (bourrage && donnees.size() % 2 != 0)
        octets += '\0';
    return octets;
}

QByteArray app13(const QByteArray& charge)
{
    return segment(0xED, BlocPhotoshop::entete() + charge);
}

namespace {

QByteArray boite(const char* type, const QByteArray& corps)
{
    return grandBoutiste(quint64(corps.size()) + 8, 4) + type + corps;
}

QByteArray meta(const HEIF& d, quint64 decalage)
{
    QByteArray infe = QByteArray(1, char(d.versionInfe)) + QByteArray(3, '\0');
    infe += d.versionInfe >= 3 ? grandBoutiste(1, 4) : grandBoutiste(1, 2);
    infe += grandBoutiste(0, 2) + "mime" + QByteArray("XMP\0", 4) + QByteArray("application/rdf+xml\0", 20);
    const QByteArray iinf = boite("iinf", grandBoutiste(0, 4) + grandBoutiste(1, 2) + boite("infe", infe));

    QByteArray iloc = QByteArray("\x01\0\0\0", 4);
    // Each width is a half byte: 4 and 4 give 0x44.
    iloc += char((d.largeurDecalage << 4) | d.largeurLongueur) + QByteArray(1, char(d.largeurBase << 4));
    iloc += grandBoutiste(1, 2) + grandBoutiste(1, 2) + grandBoutiste(d.dansIdat ? 1 : 0, 2) + grandBoutiste(0, 2);
    iloc += grandBoutiste(d.base, d.largeurBase) + grandBoutiste(quint64(d.etendues), 2);
    for (int e = 0; e < d.etendues; ++e)
        iloc += grandBoutiste(decalage, d.largeurDecalage) + grandBoutiste(quint64(d.paquet.size()), d.largeurLongueur);

    QByteArray corps = grandBoutiste(0, 4) + boite("hdlr", QByteArray(8, '\0') + "pict" + QByteArray(13, '\0')) + iinf
        + boite("iloc", iloc);
    // `base` filler bytes come first, so the base offset lands on the packet with an extent offset
    // of 0.
    if (d.dansIdat)
        corps += boite("idat", QByteArray(int(d.base), 'i') + d.paquet);
    return boite("meta", corps);
}

} // namespace

QByteArray heif(const HEIF& d)
{
    QByteArray ftyp = boite("ftyp", QByteArray("heic\0\0\0\0mif1heic", 16));
    if (d.ftypEn64Bits)
        ftyp = grandBoutiste(1, 4) + "ftyp" + grandBoutiste(quint64(ftyp.size()) + 8, 8) + ftyp.sliced(8);
    HEIF description = d;
    // Offsets have a fixed width, so measuring with 0 gives the final size; the last 8 bytes are
    // mdat's header.
    const qint64 debutDuPaquet = ftyp.size() + meta(d, 0).size() + 8;
    if (!d.dansIdat && d.largeurDecalage == 0)
        description.base = quint64(debutDuPaquet); // no offset field: the base offset points at the packet
    // Base and extent offset add up to the packet's start: 200 with a base of 150 leaves 50.
    const quint64 decalage = d.dansIdat || d.largeurDecalage == 0 ? 0 : quint64(debutDuPaquet) - d.base;
    QByteArray mdat = boite("mdat", d.dansIdat ? QByteArray("image") : d.paquet + "image");
    if (d.mdatSansTaille)
        mdat.replace(0, 4, grandBoutiste(0, 4));
    return ftyp + meta(description, decalage) + mdat;
}

} // namespace ConteneursDeTest

void PrintTo(EchecDeFormat echec, std::ostream* sortie)
{
    // Indexed by the enumerator's value, so the order must follow EchecDeFormat.
    static const char* const noms[] = {"typeNonGere", "formatInattendu", "structureInvalide", "introuvable",
        "paquetVide", "texteInvalide", "tropGrand", "tropPetit", "nonExtensible", "resultatInvalide"};
    *sortie << noms[int(echec)];
}
