// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/Importeur.h"

#include "Files/Import/RemplissageDepuisLesFaits.h"
#include "Library/Vignettes/Vignettes.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContext.h"

#include <QFileInfo>

#include <exception>

namespace {

QString nomDe(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}

// SQLite's result code of a full disk, which the save problem turns into the user's sentence.
constexpr int codeDuDisquePlein = 13;

QString description(const std::exception& erreur)
{
    return QString::fromUtf8(erreur.what());
}

} // namespace

Importeur::Importeur(std::shared_ptr<ModelContainer> conteneur)
    : acteur(std::move(conteneur), QStringLiteral("com.pictavo.import"))
{
}

// Known files are kept as a set of paths and a set of lower-case names, and each accepted
// candidate adds its own. The map from path to photo holds library files only, so a duplicate of
// an earlier candidate never yields a pair.
Importeur::Tri Importeur::trier(
    const QList<ImportService::Candidate>& candidats, const QList<CheminsDUnePhoto>& bibliotheque)
{
    QSet<QString> chemins;
    QSet<QString> noms;
    const auto connaitre = [&](const QString& chemin) {
        chemins.insert(chemin);
        noms.insert(nomDe(chemin).toLower());
    };
    // The values point into `bibliotheque`, which must stay unchanged while the map is used.
    QHash<QString, const CheminsDUnePhoto*> parChemin;
    for (const CheminsDUnePhoto& photo : bibliotheque) {
        connaitre(photo.filePath);
        parChemin.insert(photo.filePath, &photo);
    }
    // Companions come in a second pass so that main files have priority: a path that is one
    // photo's main file and another's companion leads to the photo whose main file it is.
    for (const CheminsDUnePhoto& photo : bibliotheque) {
        if (!photo.companionPath.isEmpty()) {
            connaitre(photo.companionPath);
            if (!parChemin.contains(photo.companionPath))
                parChemin.insert(photo.companionPath, &photo);
        }
    }
    // The name test ignores the folder as well as the case: /a/IMG_1.JPG makes /b/img_1.jpg a
    // known file.
    const auto connu
        = [&](const QString& chemin) { return chemins.contains(chemin) || noms.contains(nomDe(chemin).toLower()); };

    Tri tri;
    for (const ImportService::Candidate& candidat : candidats) {
        // One known file out of the two is enough to set the candidate aside. A new candidate is
        // recorded at once, so that the following ones are compared with it too.
        if (!connu(candidat.url) && !(candidat.companion && connu(*candidat.companion))) {
            connaitre(candidat.url);
            if (candidat.companion)
                connaitre(*candidat.companion);
            tri.aImporter.push_back(candidat);
            continue;
        }
        // The owner is searched by exact path. A candidate known by name alone finds no photo here
        // and is listed as a duplicate without a pair.
        const CheminsDUnePhoto* photo = parChemin.value(candidat.url);
        if (!photo && candidat.companion)
            photo = parChemin.value(*candidat.companion);
        // The photo receives whichever file it lacks. If the library has /a/1.jpg alone and the
        // candidate is /a/1.dng with companion /a/1.jpg, the second branch pairs the photo with
        // /a/1.dng.
        if (photo && photo->companionPath.isEmpty() && candidat.companion) {
            if (photo->filePath == candidat.url)
                tri.paires.push_back({photo->identifiant, *candidat.companion});
            else if (photo->filePath == *candidat.companion)
                tri.paires.push_back({photo->identifiant, candidat.url});
        }
        tri.doublons.push_back(nomDe(candidat.url));
    }
    return tri;
}

QFuture<Importeur::Tri> Importeur::ecarterLesDoublons(QList<ImportService::Candidate> candidats)
{
    return acteur.executer([candidats = std::move(candidats)](ModelContext& contexte) {
        QList<CheminsDUnePhoto> bibliotheque;
        // After a failed read the sorting still runs, and still finds duplicates among the
        // candidates themselves.
        try {
            bibliotheque = cheminsDeLaBibliotheque(contexte);
        } catch (const std::exception& erreur) {
            JournalSysteme::avertissement(
                QStringLiteral("Pictavo — import : bibliothèque illisible, doublons non cherchés : ")
                + description(erreur));
        }
        return trier(candidats, bibliotheque);
    });
}

// The order of the steps sets the priority: the settings' defaults first, then the file's facts,
// which replace them where the file says something, and the batch values last. The status is
// judged once the defaults and facts are in place.
std::shared_ptr<Photo> Importeur::nouvellePhoto(const ImportService::ScannedFile& lu, const BatchValues& valeurs,
    const std::optional<QString>& nomDuLot, const ValeursParDefaut& defauts, bool* vignetteEcrite)
{
    const QFileInfo fichier(lu.url);
    auto photo = std::make_shared<Photo>(fichier.fileName(), lu.url, fichier.suffix().toLower());
    photo->setIsRaw(lu.isRaw);
    photo->setCompanionPath(lu.companion.value_or(QString()));
    photo->setImportBatchName(nomDuLot.value_or(lu.dossier));
    photo->setPseudonym(defauts.pseudonyme);
    photo->setCredit(defauts.credit);
    photo->setSource(defauts.source);
    photo->setCopyright(defauts.copyright);
    photo->setLicenseType(defauts.licence);
    // Without a thumbnail the write is not attempted and counts as done, so `ecrite` is false only
    // when a thumbnail exists and could not be written.
    const bool ecrite = !lu.thumbnail || ecrireLaVignette(*lu.thumbnail, photo->identifier());
    if (vignetteEcrite)
        *vignetteEcrite = ecrite; // a photo may live without one, but not for want of room
    remplirDepuisLesFaits(lu.facts, fichier.fileName(), *photo);
    if (photo->hasCompleteDescription())
        photo->setStatus(PhotoStatus::pret);
    valeurs.apply(*photo);
    return photo;
}

// The arguments are moved into the task, which therefore owns all it reads and depends on nothing
// of the caller's while it runs on the actor.
QFuture<Importeur::Creation> Importeur::creerLesPhotos(QList<ImportService::ScannedFile> lus, BatchValues valeurs,
    std::optional<QString> nomDuLot, ValeursParDefaut defauts)
{
    return acteur.executer([lus = std::move(lus), valeurs = std::move(valeurs), nomDuLot = std::move(nomDuLot),
                               defauts = std::move(defauts)](ModelContext& contexte) {
        Creation creation;
        QList<std::shared_ptr<Photo>> inserees;
        for (const ImportService::ScannedFile& lu : lus) {
            bool vignetteEcrite = true;
            const auto photo = nouvellePhoto(lu, valeurs, nomDuLot, defauts, &vignetteEcrite);
            // A failed write stops the chunk only if the disk has no room for that thumbnail;
            // after another failure the photo is kept without one. Reading the thumbnail's size is
            // valid here because the flag is false only when there is a thumbnail.
            if (!vignetteEcrite && SystemeDeFichiers::sansPlace(dossierDesVignettes(), lu.thumbnail->size())) {
                JournalSysteme::erreur(
                    QStringLiteral("Pictavo — import : disque plein, vignette impossible à écrire : ") + nomDe(lu.url));
                // Takes back the whole chunk: earlier records leave the context, their thumbnail
                // files are deleted, and the list of created photos is emptied so that the caller
                // gets no identifier of a removed record. The current photo was not inserted yet
                // and needs no removal.
                QList<QUuid> vignettes;
                for (const auto& inseree : std::as_const(inserees)) {
                    contexte.remove(inseree);
                    vignettes.push_back(inseree->identifier());
                }
                supprimerLesVignettes(vignettes);
                creation.creees.clear();
                creation.echec = codeDuDisquePlein;
                return creation;
            }
            contexte.insert(photo);
            inserees.push_back(photo);
            creation.creees.push_back({photo->identifier(), lu.url});
        }
        return creation;
    });
}

// Turns exceptions into a value for the caller, who must test whether a code is present and not
// whether it is zero: an empty result is success, while 0 is a failure. The specific handler
// stands first so that the SQLite code is kept.
QFuture<std::optional<int>> Importeur::enregistrer()
{
    return acteur.executer([](ModelContext& contexte) -> std::optional<int> {
        try {
            contexte.save();
            return std::nullopt;
        } catch (const ErreurDeStockage& erreur) {
            JournalSysteme::erreur(QStringLiteral("Pictavo — import : enregistrement impossible : ") + erreur.message);
            return erreur.codeSQLite;
        } catch (const std::exception& erreur) {
            JournalSysteme::erreur(
                QStringLiteral("Pictavo — import : enregistrement impossible : ") + description(erreur));
            return 0;
        }
    });
}
