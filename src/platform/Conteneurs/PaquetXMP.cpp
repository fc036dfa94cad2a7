// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMP.h"

#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include <QStringDecoder>

namespace PaquetXMP {

namespace {

// Maps a content type identifier to a container kind and hands the work to that container's route.
// Reading is layered: localiser() gets the declared range from the route, plage() trims it, and
// texte() decodes what is left. Replacing goes straight from the type to the route's own function.
// A failure met at a lower layer is passed up unchanged.
enum class Conteneur { jpeg, tiff, photoshop, heif, aucun };

Conteneur conteneurDuType(QStringView type)
{
    if (type == typeJPEG)
        return Conteneur::jpeg;
    if (type == typeTIFF)
        return Conteneur::tiff;
    if (type == typePhotoshop)
        return Conteneur::photoshop;
    if (type == typeHEIC || type == typeHEIF)
        return Conteneur::heif;
    return Conteneur::aucun;
}

// The routes return different structures, so the caller names the member that holds the packet's
// range; only that range is kept, or the route's failure.
template <typename Lecture, typename Plage>
ResultatDeFormat<PlageDOctets> plageDe(ResultatDeFormat<Lecture> lecture, Plage Lecture::*membre)
{
    if (!lecture)
        return lecture.echec();
    return (*lecture).*membre;
}

} // namespace

const QSet<QString>& typesGeres()
{
    static const QSet<QString> types{
        typeJPEG.toString(), typeTIFF.toString(), typePhotoshop.toString(), typeHEIC.toString(), typeHEIF.toString()};
    return types;
}

const QByteArray& enteteAPP1()
{
    // The explicit length counts 28 characters and the NUL; without it the constructor would stop
    // before the NUL.
    static const QByteArray entete("http://ns.adobe.com/xap/1.0/", 29); // with its NUL
    return entete;
}

ResultatDeFormat<PlageDOctets> localiser(const QByteArray& fichier, QStringView type)
{
    switch (conteneurDuType(type)) {
    case Conteneur::jpeg: return plageDe(segmentJPEG(fichier), &SegmentXMP::paquet);
    case Conteneur::tiff: return plageDe(entreeTIFF(fichier), &EntreeTIFF::valeur);
    case Conteneur::photoshop: return plageDe(ressourcePhotoshop(fichier), &RessourceXMP::donnees);
    case Conteneur::heif: return plageDe(elementHEIF(fichier), &ElementHEIF::paquet);
    case Conteneur::aucun: break;
    }
    return EchecDeFormat::typeNonGere;
}

ResultatDeFormat<PlageDOctets> plage(const QByteArray& fichier, QStringView type)
{
    auto brute = localiser(fichier, type);
    if (!brute)
        return brute;
    PlageDOctets sansNul = *brute;
    // The test on the start keeps the loop inside the packet. A range 100 to 110 ending in three
    // NUL bytes becomes 100 to 107; NUL bytes elsewhere in the packet stay.
    while (sansNul.fin > sansNul.debut && fichier[sansNul.fin - 1] == '\0')
        --sansNul.fin;
    if (sansNul.taille() == 0)
        return EchecDeFormat::paquetVide;
    return sansNul;
}

ResultatDeFormat<QString> texte(const QByteArray& fichier, QStringView type)
{
    const auto octets = plage(fichier, type);
    if (!octets)
        return octets.echec();
    QStringDecoder decodeur(QStringDecoder::Utf8);
    // The decoding takes place when the result is converted to QString, so the type must be
    // spelled out and the error state read only afterwards.
    QString texte = decodeur(QByteArrayView(fichier).sliced(octets->debut, octets->taille()));
    if (decodeur.hasError())
        return EchecDeFormat::texteInvalide;
    return texte;
}

ResultatDeFormat<QByteArray> remplacer(const QByteArray& fichier, QStringView type, const QByteArray& paquet)
{
    // Uses the same mapping as localiser(), so a new container needs a case in both switches.
    switch (conteneurDuType(type)) {
    case Conteneur::jpeg: return remplacerJPEG(fichier, paquet);
    case Conteneur::tiff: return remplacerTIFF(fichier, paquet);
    case Conteneur::photoshop: return remplacerPhotoshop(fichier, paquet);
    case Conteneur::heif: return remplacerHEIF(fichier, paquet);
    case Conteneur::aucun: break;
    }
    return EchecDeFormat::typeNonGere;
}

} // namespace PaquetXMP
