// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/BlocPhotoshop.h"

#include "platform/Conteneurs/BlocPhotoshopEtapes.h"

#include "platform/Conteneurs/Octets.h"

#include <utility>

namespace BlocPhotoshop {

namespace {

// The output itself, when it needs no change and walks cleanly.
ResultatDeFormat<QByteArray> telleQuelle(const QByteArray& sortie)
{
    if (const auto walk = segments(sortie, false); !walk)
        return walk.echec();
    return sortie;
}

} // namespace

// Searches from the end for the last IPTC resource that has data. If they are all empty, the last
// of them is chosen; with none at all the result is -1. Data A, B, empty at indexes 0, 1, 2 gives
// 1.
qsizetype iptcChoisi(const QList<Ressource>& ressources)
{
    qsizetype dernier = -1;
    for (qsizetype i = ressources.size() - 1; i >= 0; --i) {
        if (ressources[i].numero != numeroIPTC)
            continue;
        if (!ressources[i].donnees.isEmpty())
            return i;
        if (dernier < 0)
            dernier = i;
    }
    return dernier;
}

// The new resource takes the place of the first IPTC one and later ones are dropped: X, I1, Y, I2
// becomes X, new, Y. With none to replace, it goes to the front.
QList<Ressource> remplacerIPTC(const QList<Ressource>& ressources, const Ressource& iptc)
{
    QList<Ressource> resultat;
    bool place = false;
    for (const Ressource& ressource : ressources) {
        if (ressource.numero != numeroIPTC)
            resultat.append(ressource);
        else if (!std::exchange(place, true))
            resultat.append(iptc);
    }
    if (!place)
        resultat.prepend(iptc);
    return resultat;
}

// Sets the digest resource to the MD5 of `iptc`, so it has to be given the same data as the IPTC
// resource kept in the list. The first digest keeps its place and its other fields, and later ones
// are dropped. A missing digest is added only when there is IPTC data.
QList<Ressource> empreinteIPTC(const QList<Ressource>& ressources, const QByteArray& iptc)
{
    const QByteArray empreinte = Octets::md5(iptc);
    QList<Ressource> resultat;
    bool place = false;
    for (const Ressource& ressource : ressources) {
        if (ressource.numero != numeroEmpreinte) {
            resultat.append(ressource);
        } else if (!std::exchange(place, true)) {
            resultat.append(ressource);
            resultat.last().donnees = empreinte;
        }
    }
    if (!place && !iptc.isEmpty())
        resultat.append({QByteArrayLiteral("8BIM"), numeroEmpreinte, QByteArray(2, '\0'), empreinte});
    return resultat;
}

QList<Ressource> garderUnSeulIPTC(const QList<Ressource>& ressources)
{
    const qsizetype choisi = iptcChoisi(ressources);
    // Without an IPTC resource the list is returned untouched, including any digest it holds.
    if (choisi < 0)
        return ressources;
    const Ressource iptc = ressources[choisi];
    return empreinteIPTC(remplacerIPTC(ressources, iptc), iptc.donnees);
}

// Takes the IPTC from `sortie` and everything else from `sauvees`. When `sortie` has no IPTC
// resource, the one in `sauvees` stays.
QList<Ressource> fusionner(const QList<Ressource>& sauvees, const QList<Ressource>& sortie)
{
    const qsizetype choisi = iptcChoisi(sortie);
    if (choisi < 0)
        return garderUnSeulIPTC(sauvees);
    const Ressource& iptc = sortie[choisi];
    return empreinteIPTC(remplacerIPTC(sauvees, iptc), iptc.donnees);
}

// Reduces the Photoshop data to the chosen IPTC resource and returns the full resource list beside
// the new file, in the form apresEcriture takes as `sauvees`.
ResultatDeFormat<AvantEcriture> avantEcriture(const QByteArray& fichier)
{
    if (!commenceCommeUnJPEG(fichier))
        return EchecDeFormat::formatInattendu;
    const auto tous = segments(fichier, true);
    if (!tous)
        return tous.echec();
    const QList<SegmentJPEG> photoshop = segmentsPhotoshop(fichier, *tous);
    if (photoshop.isEmpty())
        return EchecDeFormat::introuvable;
    auto ressources = lireLeBloc(charges(fichier, photoshop));
    if (!ressources)
        return ressources.echec();

    // Stays empty when the file has no IPTC resource; the new block is then built from an empty
    // list.
    QList<Ressource> seulIPTC;
    if (const qsizetype choisi = iptcChoisi(*ressources); choisi >= 0)
        seulIPTC.append(ressources->at(choisi));
    const QByteArray bloc = octets(seulIPTC);
    if (bloc.size() > plusGrandeCharge)
        return EchecDeFormat::tropGrand;
    return AvantEcriture{inserer(segmentsAPP13(bloc), photoshop, fichier), std::move(*ressources)};
}

// With `sauvees`, the saved resources are merged with the IPTC found in the output. Without it,
// the output's own resources are reduced to one IPTC and its digest.
ResultatDeFormat<QByteArray> apresEcriture(const QByteArray& sortie, const std::optional<QList<Ressource>>& sauvees)
{
    if (!commenceCommeUnJPEG(sortie))
        return EchecDeFormat::formatInattendu;
    const auto tous = segments(sortie, true);
    if (!tous)
        return tous.echec();
    const QList<SegmentJPEG> photoshop = segmentsPhotoshop(sortie, *tous);

    QList<Ressource> nouvelles;
    if (!photoshop.isEmpty()) {
        const auto lues = lireLeBloc(charges(sortie, photoshop));
        // With saved resources to put back, an unreadable block is an error, since passing the
        // output on would drop them silently. Otherwise the output is returned as it is, provided
        // its segments can be walked.
        if (!lues)
            return sauvees ? ResultatDeFormat<QByteArray>(lues.echec()) : telleQuelle(sortie);
        nouvelles = sauvees ? fusionner(*sauvees, *lues) : garderUnSeulIPTC(*lues);
    } else {
        if (!sauvees)
            return telleQuelle(sortie);
        // The empty list sends fusionner down its path without new IPTC, so the saved one is put
        // back.
        nouvelles = fusionner(*sauvees, {});
    }

    const QByteArray resultat = inserer(segmentsAPP13(octets(nouvelles)), photoshop, sortie);
    const auto verifies = segments(resultat, false);
    // The rebuilt file is parsed again before it is handed over, both its segments and its joined
    // Photoshop resources, so a bad rebuild becomes an error instead of a result.
    if (!verifies || !ressourcesStrictes(joindre(charges(resultat, segmentsPhotoshop(resultat, *verifies)))))
        return EchecDeFormat::resultatInvalide;
    return resultat;
}

} // namespace BlocPhotoshop
