// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include "platform/Conteneurs/Octets.h"

namespace PaquetXMP {

namespace {

constexpr quint64 etiquetteXMP = 700;
constexpr quint64 typeOctet = 1;
constexpr quint64 typeIndefini = 7;
constexpr qint64 maximum32 = 0xFFFFFFFF;

} // namespace

ResultatDeFormat<EntreeTIFF> entreeTIFF(const QByteArray& fichier)
{
    if (fichier.size() < 8)
        return EchecDeFormat::formatInattendu;
    const QByteArrayView debut = QByteArrayView(fichier).first(4);
    bool petitBoutiste = false;
    if (debut == QByteArrayView("II\x2A\x00", 4))
        petitBoutiste = true;
    else if (debut != QByteArrayView("MM\x00\x2A", 4))
        return EchecDeFormat::formatInattendu;
    const auto lire
        = [&](qint64 position, int largeur) { return Octets::entier(fichier, position, largeur, petitBoutiste); };

    const qint64 ifd = qint64(*lire(4, 4));
    const auto nombre = lire(ifd, 2);
    if (!nombre)
        return EchecDeFormat::structureInvalide;
    if (*nombre == 0)
        return EchecDeFormat::introuvable;
    for (quint64 i = 0; i < *nombre; ++i) {
        const qint64 entree = ifd + 2 + 12 * qint64(i); // at most 2^32 + 2^20: no overflow
        const auto etiquette = lire(entree, 2);
        if (!etiquette)
            return EchecDeFormat::structureInvalide;
        if (*etiquette != etiquetteXMP)
            continue;
        const auto type = lire(entree + 2, 2);
        const auto compte = lire(entree + 4, 4);
        const auto decalage = lire(entree + 8, 4);
        if (!type || !compte || !decalage || (*type != typeOctet && *type != typeIndefini) || *compte < 5)
            return EchecDeFormat::structureInvalide;
        const qint64 valeur = qint64(*decalage);
        if (!Octets::dansLesBornes(fichier, valeur, qint64(*compte)))
            return EchecDeFormat::structureInvalide;
        // A value lying over the header or the directory would overwrite them when replaced.
        const PlageDOctets plage{valeur, valeur + qint64(*compte)};
        const PlageDOctets repertoire{ifd, ifd + 2 + 12 * qint64(*nombre) + 4};
        if (plage.chevauche({0, 8}) || plage.chevauche(repertoire))
            return EchecDeFormat::structureInvalide;
        return EntreeTIFF{entree, petitBoutiste, plage, repertoire};
    }
    return EchecDeFormat::introuvable;
}

ResultatDeFormat<QByteArray> remplacerTIFF(const QByteArray& fichier, const QByteArray& paquet)
{
    const auto trouve = entreeTIFF(fichier);
    if (!trouve)
        return trouve.echec();
    const EntreeTIFF& entree = *trouve;
    const qint64 n = paquet.size();
    if (n < 5)
        return EchecDeFormat::tropPetit; // a value of 4 bytes or fewer belongs inside the entry
    QByteArray nouveau = fichier;
    if (n <= entree.valeur.taille()) {
        nouveau.replace(entree.valeur.debut, n, paquet);
    } else {
        if (nouveau.size() % 2 != 0)
            nouveau.append('\0'); // the value begins on an even offset
        const qint64 debut = nouveau.size();
        if (debut + n > maximum32)
            return EchecDeFormat::tropGrand;
        // Only the entries up to tag 700 need to be in the file to find the packet; when the
        // rest of the directory runs past the end, an appended value would be read as entries.
        if (entree.repertoire.chevauche({debut, debut + n}))
            return EchecDeFormat::structureInvalide;
        nouveau.append(paquet);
        Octets::ecrireEntier(nouveau, entree.entree + 8, quint64(debut), 4, entree.petitBoutiste);
    }
    Octets::ecrireEntier(nouveau, entree.entree + 4, quint64(n), 4, entree.petitBoutiste);
    return nouveau;
}

} // namespace PaquetXMP
