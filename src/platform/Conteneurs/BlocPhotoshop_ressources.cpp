// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/BlocPhotoshopEtapes.h"

#include "platform/Conteneurs/Octets.h"

#include <algorithm>

namespace BlocPhotoshop {

namespace {

// Turns the bytes of a Photoshop block into a list of resources and back. One walk,
// parcoursStrict, does the strict reading; ressourcesStrictes, reparerLesBourrages and lireLeBloc
// build on it and differ in how they treat a missing padding byte. ressourcesTolerantes has a walk
// of its own, and both walks read through lireRessource, which checks bounds before it copies. The
// offsets stored beside the resources let lireLeBloc compare repaired data with the block as
// found, and are dropped before the list is returned.
struct RessourcePlacee {
    Ressource ressource;
    qint64 debutDesDonnees = 0;
};

// A walk of the block as the strict parse makes it, stopping at the first missing padding byte.
struct ParcoursStrict {
    QList<RessourcePlacee> ressources;
    std::optional<qint64> bourrageManquant; // where the padding byte belongs
};

// The start is clamped to the block's size, so this is also true at the end of the block and for
// an empty one: one test ends both walks.
bool resteNul(const QByteArray& bloc, qint64 position)
{
    return std::all_of(
        bloc.cbegin() + std::min(position, bloc.size()), bloc.cend(), [](char octet) { return octet == '\0'; });
}

ResultatDeFormat<ParcoursStrict> parcoursStrict(const QByteArray& bloc)
{
    ParcoursStrict parcours;
    qint64 position = 0;
    while (!resteNul(bloc, position)) {
        if (!estUneSignature(bloc, position))
            return EchecDeFormat::structureInvalide;
        const auto lue = lireRessource(bloc, position + 4, bloc.sliced(position, 4));
        if (!lue)
            return EchecDeFormat::structureInvalide;
        parcours.ressources.append({lue->ressource, lue->fin - lue->ressource.donnees.size()});
        position = lue->fin;
        // A resource at 0 with an empty name and 5 data bytes has its data at 12 and ends at 17. A
        // signature at 17 means the padding byte is missing; otherwise byte 17 is skipped,
        // whatever its value, and the next signature must be at 18. At the very end of the block a
        // missing padding byte is accepted.
        if (lue->ressource.donnees.size() % 2 != 0 && position < bloc.size()) {
            if (estUneSignature(bloc, position)) {
                parcours.bourrageManquant = position;
                return parcours;
            }
            position += 1;
        }
    }
    return parcours;
}

// True when each resource's data are bytes of the original block, shifted by at most
// `decalageMax` (the padding repair moves bytes, it must not change them).
bool donneesIntactes(const QList<RessourcePlacee>& ressources, const QByteArray& original, qint64 decalageMax)
{
    return std::all_of(ressources.cbegin(), ressources.cend(), [&](const RessourcePlacee& placee) {
        const QByteArray& donnees = placee.ressource.donnees;
        // Each repair pushes the bytes after it in the same payload one place to the right, so the
        // original bytes are looked for at the same offset or a few places to the left.
        for (qint64 decalage = 0; decalage <= decalageMax; ++decalage) {
            const qint64 debut = placee.debutDesDonnees - decalage;
            if (Octets::dansLesBornes(original, debut, donnees.size())
                && QByteArrayView(original).sliced(debut, donnees.size()) == donnees)
                return true;
        }
        return false;
    });
}

QList<Ressource> sansPlaces(const QList<RessourcePlacee>& placees)
{
    QList<Ressource> ressources;
    for (const RessourcePlacee& placee : placees)
        ressources.append(placee.ressource);
    return ressources;
}

} // namespace

const QByteArray& entete()
{
    static const QByteArray texte("Photoshop 3.0", 14); // with its NUL
    return texte;
}

const QList<QByteArray>& signatures()
{
    static const QList<QByteArray> liste{"8BIM", "MeSa", "PHUT", "AgHg", "DCSR"};
    return liste;
}

// A resource may run from one payload into the next, so parsing needs them joined.
QByteArray joindre(const QList<QByteArray>& charges)
{
    QByteArray bloc;
    for (const QByteArray& charge : charges)
        bloc.append(charge);
    return bloc;
}

bool estUneSignature(const QByteArray& bloc, qint64 position)
{
    if (!Octets::dansLesBornes(bloc, position, 4))
        return false;
    const QByteArrayView quatre = QByteArrayView(bloc).sliced(position, 4);
    return std::any_of(
        signatures().cbegin(), signatures().cend(), [&](const QByteArray& signature) { return quatre == signature; });
}

std::optional<RessourceLue> lireRessource(const QByteArray& bloc, qint64 q, const QByteArray& signature)
{
    if (!Octets::dansLesBornes(bloc, q, 3))
        return std::nullopt;
    // The length byte and the name together take an even number of bytes: a length of 0 gives 2, 3
    // gives 4, and 4 gives 6 with one padding byte.
    const qint64 longueurDuNom = qint64(quint8(bloc[q + 2]) & 0xFE) + 2;
    const qint64 champTaille = q + 2 + longueurDuNom;
    const auto taille = Octets::entierGrandBoutiste(bloc, champTaille, 4);
    if (!taille || !Octets::dansLesBornes(bloc, champTaille + 4, qint64(*taille)))
        return std::nullopt;
    RessourceLue lue;
    lue.ressource.signature = signature;
    lue.ressource.numero = quint16(*Octets::entierGrandBoutiste(bloc, q, 2));
    // Kept raw, with its length byte and padding, so that octets() can write it back unchanged.
    lue.ressource.nom = bloc.sliced(q + 2, longueurDuNom);
    lue.ressource.donnees = bloc.sliced(champTaille + 4, qint64(*taille));
    lue.fin = champTaille + 4 + qint64(*taille);
    return lue;
}

ResultatDeFormat<QList<Ressource>> ressourcesStrictes(const QByteArray& bloc)
{
    const auto parcours = parcoursStrict(bloc);
    if (!parcours)
        return parcours.echec();
    // A missing padding byte is a failure here, which is what sends lireLeBloc on to the repair.
    if (parcours->bourrageManquant)
        return EchecDeFormat::structureInvalide;
    return sansPlaces(parcours->ressources);
}

ResultatDeFormat<QList<QByteArray>> reparerLesBourrages(const QList<QByteArray>& charges)
{
    QList<QByteArray> reparees = charges;
    // Each turn parses everything again, because a repair moves the bytes behind it. The inserted
    // zero is then skipped as padding, so the next gap found lies further on. No more repairs than
    // payloads are made, which bounds the loop and the shift that donneesIntactes has to allow
    // for.
    for (qsizetype reparations = 0;; ++reparations) {
        const auto parcours = parcoursStrict(joindre(reparees));
        if (!parcours)
            return parcours.echec();
        if (!parcours->bourrageManquant)
            return reparees;
        if (reparations == charges.size())
            return EchecDeFormat::structureInvalide;
        const qint64 position = *parcours->bourrageManquant;
        qint64 debutDeLaCharge = 0;
        auto charge = reparees.begin();
        while (charge != reparees.end() && debutDeLaCharge + charge->size() < position) {
            debutDeLaCharge += charge->size();
            ++charge;
        }
        // With payloads of 100 and 50 bytes, a gap at 117 falls in the second, at its offset 17. A
        // gap at exactly 100 lies between the two, where no payload can be said to have lost the
        // byte, so the repair gives up.
        if (charge == reparees.end() || debutDeLaCharge + charge->size() == position)
            return EchecDeFormat::structureInvalide;
        // Dropping the last byte before inserting keeps the following payloads at their offsets.
        // If the dropped byte was resource data, donneesIntactes finds the difference and the
        // repair is discarded.
        charge->chop(1);
        charge->insert(position - debutDeLaCharge, '\0');
    }
}

ResultatDeFormat<QList<Ressource>> ressourcesTolerantes(const QByteArray& bloc)
{
    QList<Ressource> ressources;
    qint64 position = 0;
    while (!resteNul(bloc, position)) {
        std::optional<RessourceLue> lue;
        if (estUneSignature(bloc, position)) {
            lue = lireRessource(bloc, position + 4, bloc.sliced(position, 4));
        } else {
            // A damaged "8BIM" of which the letters I and M are left.
            for (qint64 k = std::max<qint64>(position, 1); k <= position + 3 && k < bloc.size() && !lue; ++k) {
                if (bloc[k - 1] == 'I' && bloc[k] == 'M')
                    lue = lireRessource(bloc, k + 1, QByteArrayLiteral("8BIM"));
            }
        }
        if (!lue)
            return EchecDeFormat::structureInvalide;
        ressources.append(lue->ressource);
        position = lue->fin;
        if (lue->ressource.donnees.size() % 2 != 0 && position < bloc.size() && !estUneSignature(bloc, position))
            position += 1;
    }
    return ressources;
}

ResultatDeFormat<QList<Ressource>> lireLeBloc(const QList<QByteArray>& charges)
{
    const QByteArray bloc = joindre(charges);
    if (auto strictes = ressourcesStrictes(bloc))
        return strictes;
    if (const auto reparees = reparerLesBourrages(charges)) {
        const auto parcours = parcoursStrict(joindre(*reparees));
        // The check is made against the block as joined from the untouched payloads; when it
        // fails, the tolerant parse starts again from that same block.
        if (parcours && !parcours->bourrageManquant && donneesIntactes(parcours->ressources, bloc, charges.size()))
            return sansPlaces(parcours->ressources);
    }
    return ressourcesTolerantes(bloc);
}

QByteArray octets(const QList<Ressource>& ressources)
{
    QByteArray bloc;
    for (const Ressource& ressource : ressources) {
        bloc.append(ressource.signature).append(Octets::grandBoutiste16(ressource.numero)).append(ressource.nom);
        // The size field leaves out the padding byte, which is added after odd data even for the
        // last resource.
        bloc.append(Octets::grandBoutiste32(quint32(ressource.donnees.size()))).append(ressource.donnees);
        if (ressource.donnees.size() % 2 != 0)
            bloc.append('\0');
    }
    return bloc;
}

} // namespace BlocPhotoshop
