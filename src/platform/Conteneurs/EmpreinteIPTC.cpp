// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/EmpreinteIPTC.h"

#include "platform/Conteneurs/BlocPhotoshopEtapes.h"
#include "platform/Conteneurs/Octets.h"

#include <algorithm>

namespace EmpreinteIPTC {

namespace {

// Header, then the colour mode section, then the image resource section.
constexpr qint64 tailleDeLEntete = 26;

// Reads the block, picks the record to digest, and writes the resources out again only if the
// digest changes the list. The optional tells "use the block's own IPTC resource" from a record
// given by the caller, which may itself be empty.
QByteArray rafraichir(const QByteArray& bloc, const std::optional<QByteArray>& iim)
{
    const auto ressources = BlocPhotoshop::lireLeBloc({bloc});
    if (!ressources)
        return bloc;
    const qsizetype choisi = BlocPhotoshop::iptcChoisi(*ressources);
    const QByteArray record = iim ? *iim : (choisi >= 0 ? ressources->at(choisi).donnees : QByteArray());
    const bool aUneEmpreinte = std::any_of(ressources->cbegin(), ressources->cend(),
        [](const BlocPhotoshop::Ressource& r) { return r.numero == BlocPhotoshop::numeroEmpreinte; });
    // With neither a digest nor a record there is nothing to refresh or to append.
    if (!aUneEmpreinte && record.isEmpty())
        return bloc;
    const auto nouvelles = BlocPhotoshop::empreinteIPTC(*ressources, record);
    // Returning the original bytes, not a rewritten list, keeps details that parsing drops, such
    // as zero bytes at the end.
    if (nouvelles == *ressources)
        return bloc;
    return BlocPhotoshop::octets(nouvelles);
}

} // namespace

QByteArray dansLeBloc(const QByteArray& bloc)
{
    return rafraichir(bloc, std::nullopt);
}

QByteArray dansLeBloc(const QByteArray& bloc, const QByteArray& iim)
{
    return rafraichir(bloc, iim);
}

QByteArray dansLeFichierPhotoshop(const QByteArray& fichier)
{
    if (!fichier.startsWith(QByteArray("8BPS\0\1", 6)))
        return fichier;
    const auto couleurs = Octets::positionGrandBoutiste(fichier, tailleDeLEntete, 4);
    // With an empty colour mode section its length field is at 26, the resource length field at 30
    // and the block at 34.
    const auto section = couleurs ? Octets::somme(tailleDeLEntete + 4, *couleurs) : std::nullopt;
    const auto longueur = section ? Octets::positionGrandBoutiste(fichier, *section, 4) : std::nullopt;
    if (!longueur || !Octets::dansLesBornes(fichier, *section + 4, *longueur))
        return fichier;
    const QByteArray bloc = fichier.mid(*section + 4, *longueur);
    const QByteArray nouveau = rafraichir(bloc, std::nullopt);
    // The section length is a 32-bit field, so a larger block could not be described.
    if (nouveau == bloc || nouveau.size() > 0xFFFFFFFFLL)
        return fichier;
    // Only the length and the block are replaced; the bytes on both sides are copied as they are.
    return fichier.first(*section) + Octets::grandBoutiste32(quint32(nouveau.size())) + nouveau
        + fichier.sliced(*section + 4 + *longueur);
}

ResultatDeFormat<QByteArray> dansLeJPEG(const QByteArray& fichier)
{
    return BlocPhotoshop::apresEcriture(fichier, std::nullopt);
}

} // namespace EmpreinteIPTC
