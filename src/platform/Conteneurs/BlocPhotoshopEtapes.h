// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of BlocPhotoshop, apart so that tests can reach them.

#include "platform/Conteneurs/BlocPhotoshop.h"
#include "platform/Conteneurs/SegmentJPEG.h"

namespace BlocPhotoshop {

// The most resource bytes one APP13 segment holds: 65535 − the length field − entete().
inline constexpr qint64 plusGrandeCharge = 65519;

// The segments before the start of scan. With `reparer`, an APP13 segment whose length field
// has wrapped around 65536 is given the first end (declared end + k × 65536) from which the
// rest of the file walks to the start of scan.
[[nodiscard]] ResultatDeFormat<QList<SegmentJPEG>> segments(const QByteArray& fichier, bool reparer);

// The APP13 segments that open with entete(), in file order.
[[nodiscard]] QList<SegmentJPEG> segmentsPhotoshop(const QByteArray& fichier, const QList<SegmentJPEG>& segments);

// The payloads of those segments (after their header).
[[nodiscard]] QList<QByteArray> charges(const QByteArray& fichier, const QList<SegmentJPEG>& photoshop);

// The payloads end to end: the block.
[[nodiscard]] QByteArray joindre(const QList<QByteArray>& charges);

[[nodiscard]] bool estUneSignature(const QByteArray& bloc, qint64 position);

struct RessourceLue {
    Ressource ressource;
    qint64 fin = 0; // just after its data, its padding byte not included
};
// The resource after a signature at `position`: number, name field, data size and data.
[[nodiscard]] std::optional<RessourceLue> lireRessource(
    const QByteArray& bloc, qint64 position, const QByteArray& signature);

// Every resource, each on a known signature and each odd data size followed by its padding byte;
// zero bytes may end the block.
[[nodiscard]] ResultatDeFormat<QList<Ressource>> ressourcesStrictes(const QByteArray& bloc);

// The payloads with each missing padding byte put back, as long as it falls inside a payload
// (whose last byte then goes, so that every payload keeps its length).
[[nodiscard]] ResultatDeFormat<QList<QByteArray>> reparerLesBourrages(const QList<QByteArray>& charges);

// Every resource, accepting missing padding bytes and "8BIM" signatures of which only "IM" is
// left.
[[nodiscard]] ResultatDeFormat<QList<Ressource>> ressourcesTolerantes(const QByteArray& bloc);

// The resources of the payloads: strict parse, then strict parse after the padding repair (kept
// only when no resource's data differ from the bytes of the file), then tolerant parse.
[[nodiscard]] ResultatDeFormat<QList<Ressource>> lireLeBloc(const QList<QByteArray>& charges);

[[nodiscard]] QByteArray octets(const QList<Ressource>& ressources);

// Photoshop APP13 segments holding `octets`, cut every 65519 bytes; none for no bytes.
[[nodiscard]] QByteArray segmentsAPP13(const QByteArray& octets);

// The file with `nouveaux` in place of its old Photoshop segments, or after its leading APP0 to
// APP12 segments when it has none.
[[nodiscard]] QByteArray inserer(
    const QByteArray& nouveaux, const QList<SegmentJPEG>& anciens, const QByteArray& fichier);

// The position of the IPTC resource that counts: the last with data, else the last; -1 for none.
[[nodiscard]] qsizetype iptcChoisi(const QList<Ressource>& ressources);
[[nodiscard]] QList<Ressource> remplacerIPTC(const QList<Ressource>& ressources, const Ressource& iptc);
[[nodiscard]] QList<Ressource> empreinteIPTC(const QList<Ressource>& ressources, const QByteArray& iptc);
[[nodiscard]] QList<Ressource> garderUnSeulIPTC(const QList<Ressource>& ressources);
[[nodiscard]] QList<Ressource> fusionner(const QList<Ressource>& sauvees, const QList<Ressource>& sortie);

} // namespace BlocPhotoshop
