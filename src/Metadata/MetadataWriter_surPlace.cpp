// SPDX-License-Identifier: GPL-3.0-or-later
// The rewrite of one image file: a finished, checked copy beside it replaces it whole.
#include "Metadata/MetadataWriterInterne.h"

#include "platform/Conteneurs/BlocPhotoshop.h"
#include "platform/Conteneurs/PaquetXMP.h"
#include "Models/Erreurs/ErreurSysteme.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "platform/Image/SourceDImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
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

// Writes the whole file and waits until it is on the disk, so that the rename that follows never
// puts an unwritten file in the original's place.
std::optional<ErreurSysteme> ecrireTout(const QString& chemin, const QByteArray& octets)
{
    QFile fichier(chemin);
    errno = 0;
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fichier.write(octets) != octets.size()
        || !fichier.flush()) {
        // The system's reason (a full disk, a quota...), which Qt's code only calls a write error.
        const int systeme = errno;
        return ErreurSysteme::depuisFichierQt(fichier.error(), fichier.errorString(), systeme);
    }
    if (::fdatasync(fichier.handle()) != 0)
        return ErreurSysteme::depuisErrno(errno);
    return std::nullopt;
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
    // The image layer gets the file with a single IPTC resource; the others are put back after.
    const std::optional<QByteArray> octets = lireTout(chemin);
    std::optional<QList<BlocPhotoshop::Ressource>> ressources;
    std::optional<ResultatDImage<SourceDImage>> ouverture;
    if (octets) {
        if (auto avant = BlocPhotoshop::avantEcriture(*octets)) {
            ressources = avant->ressources;
            ouverture = SourceDImage::depuisOctets(avant->octets);
        } else {
            ouverture = SourceDImage::depuisOctets(*octets);
        }
    } else {
        ouverture = SourceDImage::ouvrir(chemin);
    }
    if (!*ouverture || (*ouverture)->type().isEmpty() || (*ouverture)->nombreDImages() < 1)
        return WriteResult::echec(traduire(u"format illisible"_s));
    const SourceDImage& source = **ouverture;

    MetadonneesDImage metadonnees = source.metadonnees().value_or(MetadonneesDImage());
    const Interne::FichierSource fichier{octets ? &*octets : nullptr, source.type(),
        source.metadonnees() ? &*source.metadonnees() : nullptr, &source.proprietes()};
    const auto plan = Interne::poserLesValeurs(photo, jeu, regles, fichier, metadonnees);

    // The copy is made in a folder of its own beside the file (same volume), removed with
    // whatever it still holds when the write ends.
    const QFileInfo original(chemin);
    QTemporaryDir dossier(original.absolutePath() + u"/.pictavo-ecriture-XXXXXX"_s);
    if (!dossier.isValid())
        return WriteResult::echec(traduire(u"impossible de préparer l'écriture sur ce volume"_s));
    const QString temporaire = dossier.filePath(original.fileName());

    // The copy is made, completed and checked in memory, then written once beside the original.
    auto ecrit = source.copieAvecMetadonnees(metadonnees);
    if (!ecrit)
        return WriteResult::echec(raisonDeLaCopie(ecrit.echec()));
    QByteArray complet = std::move(*ecrit);
    if (apresLaCopie)
        apresLaCopie(complet);
    if (source.type() == PaquetXMP::typeJPEG) {
        auto remis = BlocPhotoshop::apresEcriture(complet, ressources);
        if (!remis)
            return WriteResult::echec(texteAbime());
        complet = std::move(*remis);
    }
    if (plan) {
        auto patche = appliquerLePlan(complet, source.type(), *plan);
        if (!patche)
            return WriteResult::echec(texteAbime());
        complet = std::move(*patche);
    }

    const auto avant = taillesEnPixels(&source);
    if (avant.first < 1 || avant.second < 1)
        return WriteResult::echec(traduire(u"format illisible"_s));
    const auto relue = SourceDImage::depuisOctets(complet);
    if (taillesEnPixels(relue ? &*relue : nullptr) != avant)
        return WriteResult::echec(texteAbime());
    if (const auto erreur = ecrireTout(temporaire, complet))
        return WriteResult::echec(messagePourErreur(*erreur));

    // The new file takes the original's permissions, then its place in one step.
    struct stat etat {};
    const QByteArray cheminNatif = QFile::encodeName(chemin);
    const QByteArray temporaireNatif = QFile::encodeName(temporaire);
    if (::stat(cheminNatif.constData(), &etat) != 0 || ::chmod(temporaireNatif.constData(), etat.st_mode & 07777) != 0
        || std::rename(temporaireNatif.constData(), cheminNatif.constData()) != 0)
        return WriteResult::echec(messagePourErreur(ErreurSysteme::depuisErrno(errno)));
    return WriteResult::ecrit();
}

} // namespace MetadataWriter
