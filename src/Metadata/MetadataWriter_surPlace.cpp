// SPDX-License-Identifier: GPL-3.0-or-later
// The rewrite of one image file: a finished, checked copy beside it replaces it whole. A JPEG
// file's header alone is rewritten in memory; its image data are copied by the kernel.
#include "Metadata/MetadataWriterInterne.h"

#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "platform/Conteneurs/BlocPhotoshop.h"
#include "platform/Conteneurs/PaquetXMP.h"
#include "platform/Image/SourceDImage.h"
#include "platform/Image/TailleDuPaquetXMP.h"
#include "platform/Log/JournalSysteme.h"

#include "platform/FileSystem/RemplacementDeFichier.h"
#include "platform/Image/EnteteJPEG.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace MetadataWriter {

namespace {

QString texteAbime()
{
    return traduire(u"l'écriture aurait abîmé le fichier : il n'a pas été modifié"_s);
}

QString raisonDeLaCopie(const ErreurDImage& erreur)
{
    switch (erreur.cause) {
    case ErreurDImage::Cause::formatIllisible: return traduire(u"format illisible"_s);
    case ErreurDImage::Cause::sansMetadonnees:
        return traduire(u"ce format d'image ne sait pas porter de métadonnées"_s);
    case ErreurDImage::Cause::metadonneesIllisibles:
        return traduire(u"les métadonnées du fichier n'ont pas pu être lues en entier — il n'a pas été modifié"_s);
    case ErreurDImage::Cause::imageAbimee:
        return traduire(
            u"le fichier est abîmé : sa structure ne permet pas d'y écrire des métadonnées sans risque — il n'a pas été modifié"_s);
    case ErreurDImage::Cause::sansPlace:
        return traduire(
            u"ce fichier HEIF n'a pas de place pour des métadonnées plus longues — il n'a pas été modifié"_s);
    case ErreurDImage::Cause::ecritureRefusee:
        // The library's own words are for the log; the user reads the program's sentence.
        if (!erreur.description.isEmpty())
            JournalSysteme::avertissement(u"Pictavo — écriture des métadonnées refusée : "_s + erreur.description);
        return traduire(u"les métadonnées n'ont pas pu être écrites dans ce fichier — il n'a pas été modifié"_s);
    default:
        return erreur.description.isEmpty() ? traduire(u"copie refusée"_s)
                                            : messagePourErreur(ErreurSysteme::autre(erreur.description));
    }
}

std::optional<QByteArray> lireTout(const QString& chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichier.readAll();
}

QString textePreparation()
{
    return traduire(u"impossible de préparer l'écriture sur ce volume"_s);
}

// An open file, closed at the end of the scope.
class Descripteur {
public:
    explicit Descripteur(const QString& chemin)
        : valeur(::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~Descripteur()
    {
        if (valeur >= 0)
            ::close(valeur);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    const int valeur;
};

// The bytes of an open file, read where they are asked for.
LectureDOctets lectureDe(int descripteur)
{
    return [descripteur](qint64 position, qint64 longueur) {
        QByteArray octets(std::max<qint64>(longueur, 0), Qt::Uninitialized);
        qint64 lus = 0;
        while (lus < octets.size()) {
            const ssize_t n
                = ::pread(descripteur, octets.data() + lus, size_t(octets.size() - lus), off_t(position + lus));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            lus += n;
        }
        octets.truncate(lus);
        return octets;
    };
}

// Width and height of image 0; 0 for what is missing.
std::pair<qint64, qint64> taillesEnPixels(const SourceDImage* source)
{
    if (source == nullptr)
        return {0, 0};
    return {source->proprietes().pixelWidth.value_or(0), source->proprietes().pixelHeight.value_or(0)};
}

} // namespace

WriteResult writeInPlace(Photo& photo, const QString& chemin, const ReglesDeTexte& regles, const JeuDeChamps& jeu)
{
    return Interne::ecrireSurPlace(photo, chemin, regles, jeu, {});
}

WriteResult Interne::ecrireSurPlace(Photo& photo, const QString& chemin, const ReglesDeTexte& regles,
    const JeuDeChamps& jeu, const std::function<void(QByteArray&)>& apresLaCopie)
{
    EcritureEnCours enCours = commencerSurPlace(photo, chemin, regles, jeu, apresLaCopie);
    return enCours.remplacement ? achever(*enCours.remplacement) : enCours.resultat;
}

WriteResult Interne::achever(RemplacementDeFichier& remplacement)
{
    if (const int erreur = remplacement.achever())
        return WriteResult::echec(messagePourErreur(ErreurSysteme::depuisErrno(erreur)));
    return WriteResult::ecrit();
}

namespace {

using Interne::EcritureEnCours;

EcritureEnCours echec(const QString& raison)
{
    return {WriteResult::echec(raison), nullptr};
}

// A JPEG file carries its XMP in one segment: texts that would not fit there are said in the
// user's words, naming the photo, before anything is written.
std::optional<EcritureEnCours> paquetTropGrand(
    const Photo& photo, const QString& type, const MetadonneesDImage& metadonnees)
{
    if (type != PaquetXMP::typeJPEG)
        return std::nullopt;
    const std::optional<qsizetype> taille = TailleDuPaquetXMP::dansUnJPEG(metadonnees);
    if (!taille || *taille <= TailleDuPaquetXMP::maximumDansUnJPEG)
        return std::nullopt;
    return echec(formaterTraduit(
        u"les textes de « %@ » font %d octets de XMP, plus que les %d qu'un fichier JPEG peut porter : raccourcissez sa légende ou ses mots-clés. Le fichier n'a pas été modifié."_s,
        {photo.fileName(), *taille, TailleDuPaquetXMP::maximumDansUnJPEG}));
}

// The JPEG road: only the header (up to the start of scan) is read, parsed once and rewritten;
// the image data go from the original to the new file in the kernel. None when the file is not
// one this road takes (the whole-file road then does everything, as for any other format).
std::optional<EcritureEnCours> parLEntete(Photo& photo, const QString& chemin, const ReglesDeTexte& regles,
    const JeuDeChamps& jeu, const std::function<void(QByteArray&)>& apresLaCopie)
{
    const Descripteur original(chemin);
    if (original.valeur < 0)
        return std::nullopt;
    const std::optional<QByteArray> entete = EnteteJPEG::lire(original.valeur);
    if (!entete)
        return std::nullopt;
    const auto avant = EnteteJPEG::tailleEnPixels(*entete);
    if (!avant || avant->first < 1 || avant->second < 1)
        return std::nullopt;
    // This road copies what follows the first scan as it is: XMP there (between the scans of a
    // progressive image) is left to the whole-file road, which takes it out. An image coded in one
    // scan has nothing there but the end of image.
    if (!EnteteJPEG::unSeulScan(*entete) && PaquetXMP::xmpApresLeScan(lectureDe(original.valeur), entete->size()))
        return std::nullopt;

    // The image layer gets the header with a single IPTC resource; the others are put back after.
    std::optional<QList<BlocPhotoshop::Ressource>> ressources;
    std::optional<ResultatDImage<SourceDImage>> ouverture;
    if (auto reduit = BlocPhotoshop::avantEcriture(*entete)) {
        ressources = reduit->ressources;
        ouverture = SourceDImage::pourReecriture(reduit->octets);
    } else {
        ouverture = SourceDImage::pourReecriture(*entete);
    }
    // The library must see the frame this road checks after the write.
    if (!*ouverture || (*ouverture)->type() != PaquetXMP::typeJPEG || (*ouverture)->nombreDImages() < 1
        || taillesEnPixels(&**ouverture) != *avant)
        return std::nullopt;
    SourceDImage& source = **ouverture;

    MetadonneesDImage metadonnees = source.metadonnees().value_or(MetadonneesDImage());
    const Interne::FichierSource fichier{
        &*entete, source.type(), source.metadonnees() ? &*source.metadonnees() : nullptr, &source.proprietes()};
    const auto plan = Interne::poserLesValeurs(photo, jeu, regles, fichier, metadonnees);
    if (auto refus = paquetTropGrand(photo, source.type(), metadonnees))
        return std::move(*refus);

    auto remplacement = std::make_shared<RemplacementDeFichier>(chemin);
    if (!remplacement->creer())
        return echec(textePreparation());

    auto ecrit = source.reecrire(metadonnees);
    if (!ecrit)
        return echec(raisonDeLaCopie(ecrit.echec()));
    QByteArray nouvelEntete = std::move(*ecrit);
    if (apresLaCopie)
        apresLaCopie(nouvelEntete);
    auto remis = BlocPhotoshop::apresEcriture(nouvelEntete, ressources);
    if (!remis)
        return echec(texteAbime());
    nouvelEntete = std::move(*remis);
    if (plan) {
        auto patche = appliquerLePlan(nouvelEntete, source.type(), *plan);
        if (!patche)
            return echec(texteAbime());
        nouvelEntete = std::move(*patche);
    }
    // The new header must still end with the start of scan of the same frame, which the image
    // data then follow.
    if (EnteteJPEG::tailleEnPixels(nouvelEntete) != *avant)
        return echec(texteAbime());

    if (const int erreur = remplacement->ecrire(nouvelEntete))
        return echec(messagePourErreur(ErreurSysteme::depuisErrno(erreur)));
    remplacement->lancerLEcriture();
    // The image data are copied where the new file is synced, a worker's thread in a batch.
    if (const int lecteur = ::fcntl(original.valeur, F_DUPFD_CLOEXEC, 0); lecteur >= 0)
        remplacement->copierLaFinEnSynchronisant(lecteur, entete->size());
    else if (const int erreur = remplacement->copierLaFin(original.valeur, entete->size()))
        return echec(messagePourErreur(ErreurSysteme::depuisErrno(erreur)));
    return EcritureEnCours{WriteResult::ecrit(), std::move(remplacement)};
}

// Any other file: read whole, rewritten in memory, checked by a second reading.
EcritureEnCours parLeFichierEntier(Photo& photo, const QString& chemin, const ReglesDeTexte& regles,
    const JeuDeChamps& jeu, const std::function<void(QByteArray&)>& apresLaCopie)
{
    // The image layer gets the file with a single IPTC resource; the others are put back after.
    const std::optional<QByteArray> octets = lireTout(chemin);
    std::optional<QList<BlocPhotoshop::Ressource>> ressources;
    std::optional<ResultatDImage<SourceDImage>> ouverture;
    if (octets) {
        if (auto avant = BlocPhotoshop::avantEcriture(*octets)) {
            ressources = avant->ressources;
            ouverture = SourceDImage::pourReecriture(avant->octets);
        } else {
            ouverture = SourceDImage::pourReecriture(*octets);
        }
    } else {
        ouverture = SourceDImage::ouvrir(chemin);
    }
    if (!*ouverture || (*ouverture)->type().isEmpty() || (*ouverture)->nombreDImages() < 1)
        return echec(traduire(u"format illisible"_s));
    SourceDImage& source = **ouverture;

    MetadonneesDImage metadonnees = source.metadonnees().value_or(MetadonneesDImage());
    const Interne::FichierSource fichier{octets ? &*octets : nullptr, source.type(),
        source.metadonnees() ? &*source.metadonnees() : nullptr, &source.proprietes()};
    const auto plan = Interne::poserLesValeurs(photo, jeu, regles, fichier, metadonnees);
    if (auto refus = paquetTropGrand(photo, source.type(), metadonnees))
        return std::move(*refus);

    // The new file is made beside the original (same volume).
    auto remplacement = std::make_shared<RemplacementDeFichier>(chemin);
    if (!remplacement->creer())
        return echec(textePreparation());

    // The copy is made, completed and checked in memory, then written once beside the original.
    auto ecrit = source.reecrire(metadonnees);
    if (!ecrit)
        return echec(raisonDeLaCopie(ecrit.echec()));
    QByteArray complet = std::move(*ecrit);
    if (apresLaCopie)
        apresLaCopie(complet);
    if (source.type() == PaquetXMP::typeJPEG) {
        auto remis = BlocPhotoshop::apresEcriture(complet, ressources);
        if (!remis)
            return echec(texteAbime());
        complet = std::move(*remis);
    }
    if (plan) {
        auto patche = appliquerLePlan(complet, source.type(), *plan);
        if (!patche)
            return echec(texteAbime());
        complet = std::move(*patche);
    }

    const auto avant = taillesEnPixels(&source);
    if (avant.first < 1 || avant.second < 1)
        return echec(traduire(u"format illisible"_s));
    const auto relue = SourceDImage::depuisOctets(complet);
    if (taillesEnPixels(relue ? &*relue : nullptr) != avant)
        return echec(texteAbime());
    if (const int erreur = remplacement->ecrire(complet))
        return echec(messagePourErreur(ErreurSysteme::depuisErrno(erreur)));
    remplacement->lancerLEcriture();
    return EcritureEnCours{WriteResult::ecrit(), std::move(remplacement)};
}

} // namespace

Interne::EcritureEnCours Interne::commencerSurPlace(Photo& photo, const QString& chemin, const ReglesDeTexte& regles,
    const JeuDeChamps& jeu, const std::function<void(QByteArray&)>& apresLaCopie, bool fichierEntier)
{
    if (fichierEntier)
        return parLeFichierEntier(photo, chemin, regles, jeu, apresLaCopie);
    if (auto parEntete = parLEntete(photo, chemin, regles, jeu, apresLaCopie))
        return std::move(*parEntete);
    return parLeFichierEntier(photo, chemin, regles, jeu, apresLaCopie);
}

} // namespace MetadataWriter
