// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Image/XMPEtendu.h"

#include "platform/Conteneurs/Octets.h"
#include "platform/Conteneurs/PaquetXMP.h"
#include "platform/Image/TailleDuPaquetXMP.h"

#include <exiv2/error.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace XMPEtendu {

namespace {

// Joins the two XMP packets of a JPEG into one set of properties, and divides such a set again for
// writing. On reading, lire decodes the extended packet and avec adds its properties to a copy of
// the standard ones. On writing, partager moves properties out only when the encoded standard
// packet exceeds one segment. Properties are compared and moved by their top-level name, so an
// array or a structure goes whole to one side.
const std::string cleDuNom("Xmp.xmpNote.HasExtendedXMP");

// "Xmp.dc.subject[2]" gives "Xmp.dc.subject"; a key with neither mark comes back whole, since
// substr accepts npos as a length.
std::string sommet(const std::string& cle)
{
    return cle.substr(0, cle.find_first_of("[/"));
}

std::set<std::string> sommets(const Exiv2::XmpData& xmp)
{
    std::set<std::string> cles;
    for (const auto& d : xmp)
        cles.insert(sommet(d.key()));
    return cles;
}

void oterLeNom(Exiv2::XmpData& xmp)
{
    for (auto it = xmp.begin(); it != xmp.end();) {
        if (it->key() == cleDuNom)
            it = xmp.erase(it);
        else
            ++it;
    }
}

// Each top-level property as its items: key, type and value.
using Empreinte = std::vector<std::pair<std::string, std::string>>;
std::map<std::string, Empreinte> parSommet(const Exiv2::XmpData& xmp)
{
    std::map<std::string, Empreinte> proprietes;
    // The type is joined to the key so that two values with the same text but different types do
    // not compare equal.
    for (const auto& d : xmp)
        proprietes[sommet(d.key())].emplace_back(d.key() + '\n' + std::to_string(d.typeId()), d.toString());
    return proprietes;
}

Exiv2::XmpData seulement(const Exiv2::XmpData& xmp, const std::string& cle)
{
    Exiv2::XmpData choisis;
    for (const auto& d : xmp) {
        if (sommet(d.key()) == cle)
            choisis.add(d);
    }
    return choisis;
}

std::optional<QByteArray> encoder(const Exiv2::XmpData& xmp, int options)
{
    std::string paquet;
    try {
        if (Exiv2::XmpParser::encode(paquet, xmp, options) > 1)
            return std::nullopt;
    } catch (const Exiv2::AnyError&) {
        return std::nullopt;
    }
    return QByteArray::fromStdString(paquet);
}

} // namespace

bool nomme(const Exiv2::XmpData& standard)
{
    return std::any_of(standard.begin(), standard.end(), [](const Exiv2::Xmpdatum& d) { return d.key() == cleDuNom; });
}

std::optional<Exiv2::XmpData> lire(const Exiv2::XmpData& standard, const QByteArray& jpeg)
{
    if (!nomme(standard))
        return std::nullopt;
    const auto paquet = PaquetXMP::xmpEtendu(jpeg);
    if (!paquet)
        return std::nullopt;
    Exiv2::XmpData etendu;
    try {
        if (Exiv2::XmpParser::decode(etendu, paquet->toStdString()) != 0)
            return std::nullopt;
    } catch (const Exiv2::AnyError&) {
        return std::nullopt;
    }
    const auto dejaDits = sommets(standard);
    for (auto it = etendu.begin(); it != etendu.end();) {
        // One top-level name in the standard packet drops all the entries under it here, so the
        // items of one array never come from both packets.
        if (it->key() == cleDuNom || dejaDits.contains(sommet(it->key())))
            it = etendu.erase(it);
        else
            ++it;
    }
    return etendu;
}

bool illisible(const Exiv2::XmpData& standard, const QByteArray& jpeg)
{
    // lire gives none for absent parts as well as for damaged ones; the middle test tells the two
    // apart.
    return nomme(standard) && PaquetXMP::partiesDeLEtenduNomme(jpeg) && !lire(standard, jpeg);
}

Exiv2::XmpData avec(const Exiv2::XmpData& standard, const Exiv2::XmpData& etendu)
{
    Exiv2::XmpData tout = standard;
    oterLeNom(tout);
    // Collected before the loop: were it updated while adding, the first entry of a property would
    // shut out the rest of its items.
    const auto dejaDits = sommets(tout);
    for (const auto& d : etendu) {
        if (!dejaDits.contains(sommet(d.key())))
            tout.add(d);
    }
    return tout;
}

Partage partager(const Exiv2::XmpData& tout, const Exiv2::XmpData& etenduLu)
{
    Partage partage{tout, {}, {}};
    oterLeNom(partage.standard);
    // Without a size, or without an extended packet read earlier, everything stays in the standard
    // packet, whatever its length.
    const auto taille = tailleDansUnJPEG(partage.standard);
    if (!taille || *taille <= TailleDuPaquetXMP::maximumDansUnJPEG || etenduLu.empty())
        return partage;

    // The properties read from the extended packet that are still said alike, largest first.
    const auto lus = parSommet(etenduLu);
    const auto dits = parSommet(tout);
    std::vector<std::pair<qsizetype, std::string>> candidats;
    for (const auto& [cle, valeurs] : lus) {
        if (cle == "Xmp.dc.title" || cle == "Xmp.dc.description")
            continue;
        const auto dit = dits.find(cle);
        // The whole list of items must match in keys, types, values and order; a property that was
        // edited stays in the standard packet.
        if (dit == dits.end() || dit->second != valeurs)
            continue;
        // Each size is that of a packet holding this property alone, so it serves to rank the
        // candidates, not to add up; one that cannot be encoded weighs 0.
        candidats.emplace_back(tailleDansUnJPEG(seulement(tout, cle)).value_or(0), cle);
    }
    std::sort(candidats.begin(), candidats.end(), std::greater<>());

    // A digest of the right length while the sizes are weighed.
    const std::string guidProvisoire(32, '0');
    Exiv2::XmpData etendu;
    for (const auto& [poids, cle] : candidats) {
        for (auto it = partage.standard.begin(); it != partage.standard.end();) {
            if (sommet(it->key()) == cle) {
                etendu.add(*it);
                it = partage.standard.erase(it);
            } else {
                ++it;
            }
        }
        // The name of the extended packet takes room too, so it is measured in place; the final
        // digest has the same 32 characters and leaves the size unchanged.
        Exiv2::XmpData essai = partage.standard;
        essai[cleDuNom] = guidProvisoire;
        const auto reste = tailleDansUnJPEG(essai);
        if (reste && *reste <= TailleDuPaquetXMP::maximumDansUnJPEG)
            break;
    }
    const auto paquet = encoder(etendu, Exiv2::XmpParser::omitPacketWrapper | Exiv2::XmpParser::useCompactFormat);
    // Starts again from `tout`, because partage.standard may have lost properties in the loop
    // above.
    if (!paquet || etendu.empty())
        return {tout, {}, {}};
    partage.etendu = *paquet;
    // The digest is taken over the exact bytes to be written, so it has to follow the encoding,
    // and any later change to them would break the match.
    partage.guid = Octets::md5(partage.etendu).toHex().toUpper();
    partage.standard[cleDuNom] = partage.guid.toStdString();
    return partage;
}

std::optional<qsizetype> tailleDansUnJPEG(const Exiv2::XmpData& xmp)
{
    // The flags the library's JPEG writer encodes with.
    const auto paquet = encoder(xmp, Exiv2::XmpParser::useCompactFormat | Exiv2::XmpParser::omitAllFormatting);
    return paquet ? std::optional(paquet->size()) : std::nullopt;
}

} // namespace XMPEtendu
