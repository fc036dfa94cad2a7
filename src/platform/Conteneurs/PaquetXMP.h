// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/ResultatDeFormat.h"
#include "platform/Conteneurs/SegmentJPEG.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

// A half-open range of byte offsets in a file.
struct PlageDOctets {
    qint64 debut = 0;
    qint64 fin = 0;

    [[nodiscard]] qint64 taille() const { return fin - debut; }
    [[nodiscard]] bool chevauche(const PlageDOctets& autre) const { return debut < autre.fin && autre.debut < fin; }
    friend bool operator==(const PlageDOctets&, const PlageDOctets&) = default;
};

// The XMP packet of a JPEG (APP1 segment), TIFF (tag 700 of the first IFD), Photoshop (image
// resource 1060) or HEIF file (the "application/rdf+xml" item), found and replaced at byte level
// in the whole file held in memory. Nothing here touches the disk or keeps state: every call is a
// pure function of its arguments, safe from any thread. A replacement builds a new array and
// never changes the bytes it was given.
namespace PaquetXMP {

// The content type identifiers handled, as the image reader reports them.
inline constexpr QStringView typeJPEG = u"public.jpeg";
inline constexpr QStringView typeTIFF = u"public.tiff";
inline constexpr QStringView typePhotoshop = u"com.adobe.photoshop-image";
inline constexpr QStringView typeHEIC = u"public.heic";
inline constexpr QStringView typeHEIF = u"public.heif";

// The five identifiers above.
[[nodiscard]] const QSet<QString>& typesGeres();

// The 29 bytes that open the payload of a JPEG XMP segment: the namespace URI and a NUL.
[[nodiscard]] const QByteArray& enteteAPP1();

// The packet's bytes as the container declares them (NUL padding included).
[[nodiscard]] ResultatDeFormat<PlageDOctets> localiser(const QByteArray& fichier, QStringView type);

// The packet's bytes without the NUL bytes that end it; a packet of NUL bytes only is
// `paquetVide`.
[[nodiscard]] ResultatDeFormat<PlageDOctets> plage(const QByteArray& fichier, QStringView type);

// The bytes of plage() as text; `texteInvalide` when they are not valid UTF-8.
[[nodiscard]] ResultatDeFormat<QString> texte(const QByteArray& fichier, QStringView type);

// The complete new file with `paquet` in place of the old packet. Every byte outside the packet
// and the fields that locate it stays as it was.
[[nodiscard]] ResultatDeFormat<QByteArray> remplacer(
    const QByteArray& fichier, QStringView type, const QByteArray& paquet);

// JPEG only: the file with its first standard XMP segment alone, the later ones (which some
// readers take over the first, wherever they stand, between the scans of a progressive image too)
// removed, and with the segments of extended XMP only when the kept packet names them. Every other
// byte stays as it was.
[[nodiscard]] ResultatDeFormat<QByteArray> sansXMPEnDouble(const QByteArray& fichier);

// JPEG only: the extended XMP packet that the first standard packet names (its property
// xmpNote:HasExtendedXMP holds the packet's MD5 digest), or when it names none the last later
// standard packet that does, put together from the parts of that digest. None when no packet names
// one, or when the parts do not give back, whole and once, a packet of that digest.
[[nodiscard]] std::optional<QByteArray> xmpEtendu(const QByteArray& fichier);

// JPEG only: whether the file holds a part of the extended XMP packet that its standard packets
// name, as xmpEtendu() chooses it (a segment under that digest), whether or not the parts give the
// packet back.
[[nodiscard]] bool partiesDeLEtenduNomme(const QByteArray& fichier);

// JPEG only: whether a segment of standard or extended XMP follows the first scan of an image whose
// bytes `lire` gives, `debut` being the end of that scan's header (see segmentsApresLeScan).
[[nodiscard]] bool xmpApresLeScan(const LectureDOctets& lire, qint64 debut);

// HEIF only: the packet replaced as remplacer() does; when the file has no XMP item at all, the
// file with a new item holding `paquet`, every other item's bytes unchanged and still located.
[[nodiscard]] ResultatDeFormat<QByteArray> ecrireHEIF(const QByteArray& fichier, const QByteArray& paquet);

} // namespace PaquetXMP
