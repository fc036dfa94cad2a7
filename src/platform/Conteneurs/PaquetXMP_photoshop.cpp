// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include "platform/Conteneurs/Octets.h"

#include <algorithm>

namespace PaquetXMP {

namespace {

// Finds the XMP resource of a Photoshop file by walking its image resources section, and replaces
// its data. The replacement relies on the ranges found by the walk, then corrects the section's
// length. A file without that resource gives `introuvable`; none is added.
constexpr quint64 ressourceXMP = 1060;
constexpr qint64 plusPetiteRessource = 12; // signature, number, empty name, data size

} // namespace

ResultatDeFormat<RessourceXMP> ressourcePhotoshop(const QByteArray& fichier)
{
    if (fichier.size() < 26 || !fichier.startsWith("8BPS"))
        return EchecDeFormat::formatInattendu;
    const quint64 version = *Octets::entierGrandBoutiste(fichier, 4, 2);
    if (version != 1 && version != 2)
        return EchecDeFormat::formatInattendu;

    const auto lire = [&](qint64 position, int largeur) -> std::optional<qint64> {
        const auto valeur = Octets::entierGrandBoutiste(fichier, position, largeur);
        return valeur ? std::optional<qint64>(qint64(*valeur)) : std::nullopt;
    };
    const auto couleurs = lire(26, 4);
    if (!couleurs)
        return EchecDeFormat::structureInvalide;
    // The 26-byte header, two 4-byte length fields and the colour data come first: with no colour
    // data the section starts at 34.
    const qint64 debutSection = 34 + *couleurs;
    const auto longueurSection = lire(debutSection - 4, 4);
    if (!longueurSection || !Octets::dansLesBornes(fichier, debutSection, *longueurSection))
        return EchecDeFormat::structureInvalide;
    const PlageDOctets section{debutSection, debutSection + *longueurSection};

    qint64 q = section.debut;
    // Twelve bytes left guarantee that the two reads dereferenced below succeed.
    while (section.fin - q >= plusPetiteRessource) {
        const qint64 numero = *lire(q + 4, 2);
        // The length byte and the name are padded together to an even size: a name of 0 takes 2
        // bytes, 3 takes 4, 4 takes 6.
        const qint64 longueurDuNom = (*lire(q + 6, 1) | 1) + 1;
        const qint64 champTaille = q + 6 + longueurDuNom;
        const auto taille = lire(champTaille, 4);
        if (!taille || champTaille + 4 > section.fin)
            return EchecDeFormat::structureInvalide;
        const PlageDOctets donnees{champTaille + 4, champTaille + 4 + *taille};
        if (donnees.fin > section.fin)
            return EchecDeFormat::structureInvalide;
        const qint64 finAvecBourrage = donnees.fin + (*taille % 2);
        // The resource's range includes the padding byte, cut at the section's end; the data range
        // leaves it out.
        if (numero == qint64(ressourceXMP))
            return RessourceXMP{section, {q, std::min(section.fin, finAvecBourrage)}, donnees};
        q = finAvecBourrage;
    }
    return EchecDeFormat::introuvable;
}

ResultatDeFormat<QByteArray> remplacerPhotoshop(const QByteArray& fichier, const QByteArray& paquet)
{
    const auto trouve = ressourcePhotoshop(fichier);
    if (!trouve)
        return trouve.echec();
    const RessourceXMP& ancienne = *trouve;
    const qint64 n = paquet.size();
    if (n > 0xFFFFFFFF)
        return EchecDeFormat::tropGrand;

    // Signature, number and name are kept, stopping before the old 4-byte size.
    QByteArray ressource
        = fichier.sliced(ancienne.ressource.debut, ancienne.donnees.debut - 4 - ancienne.ressource.debut);
    ressource.append(Octets::grandBoutiste32(quint32(n))).append(paquet);
    // The padding is not counted in the size written above.
    if (n % 2 != 0)
        ressource.append('\0');

    const qint64 longueurSection = ancienne.section.taille() - ancienne.ressource.taille() + ressource.size();
    if (longueurSection > 0xFFFFFFFF)
        return EchecDeFormat::tropGrand;
    QByteArray nouveau = fichier;
    nouveau.replace(ancienne.ressource.debut, ancienne.ressource.taille(), ressource);
    // This field lies before the replaced bytes, so its position has not changed.
    Octets::ecrireEntier(nouveau, ancienne.section.debut - 4, quint64(longueurSection), 4, false);
    return nouveau;
}

} // namespace PaquetXMP
