// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Import/ImportService.h"

#include "Files/Import/RemplissageDepuisLesFaits.h"
#include "Library/Annulations/Annulations.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>

namespace {

// Copies one field from the twin only when the photo's own is empty and the twin's is not, so a
// value already on the photo is never overwritten and the setter is not called for nothing. T is
// deduced from the accessors, which lets the same helper serve strings and lists.
template <class T>
void prendreSiVide(Photo& photo, T (Photo::*lire)() const, void (Photo::*ecrire)(const T&), const Photo& jumeau)
{
    if ((photo.*lire)().isEmpty() && !(jumeau.*lire)().isEmpty())
        (photo.*ecrire)((jumeau.*lire)());
}

bool existe(const QString& chemin)
{
    return QFileInfo::exists(chemin);
}

} // namespace

// Fills the photo's gaps from the file of its twin. The facts first go into a temporary Photo
// through the same filling as a fresh import, so usage terms, categories and languages are already
// sorted out there; the photo is then completed from it, field by field.
void ImportService::completerPhoto(Photo& photo, const ImageFileService::FileFacts& faits, const QString& jumeau)
{
    const QFileInfo fichier(jumeau);
    Photo transitoire(fichier.fileName(), jumeau, fichier.suffix().toLower());
    remplirDepuisLesFaits(faits, fichier.fileName(), transitoire);

    using Texte = std::pair<QString (Photo::*)() const, void (Photo::*)(const QString&)>;
    const Texte textes[] = {
        {&Photo::captionEN, &Photo::setCaptionEN},
        {&Photo::captionFR, &Photo::setCaptionFR},
        {&Photo::titre, &Photo::setTitre},
        {&Photo::titreFR, &Photo::setTitreFR},
        {&Photo::descriptionEN, &Photo::setDescriptionEN},
        {&Photo::city, &Photo::setCity},
        {&Photo::region, &Photo::setRegion},
        {&Photo::country, &Photo::setCountry},
        {&Photo::lieuPrecis, &Photo::setLieuPrecis},
        {&Photo::codePays, &Photo::setCodePays},
        {&Photo::credit, &Photo::setCredit},
        {&Photo::source, &Photo::setSource},
        {&Photo::copyright, &Photo::setCopyright},
        {&Photo::restrictions, &Photo::setRestrictions},
        {&Photo::instructions, &Photo::setInstructions},
        {&Photo::primaryCategory, &Photo::setPrimaryCategory},
        {&Photo::secondaryCategory, &Photo::setSecondaryCategory},
        {&Photo::fonctionAuteur, &Photo::setFonctionAuteur},
        {&Photo::urlDroits, &Photo::setUrlDroits},
        {&Photo::genre, &Photo::setGenre},
        {&Photo::referenceTravail, &Photo::setReferenceTravail},
        {&Photo::redacteur, &Photo::setRedacteur},
        {&Photo::contactEmail, &Photo::setContactEmail},
        {&Photo::contactSite, &Photo::setContactSite},
        {&Photo::contactTelephone, &Photo::setContactTelephone},
        {&Photo::sourceNumerique, &Photo::setSourceNumerique},
        {&Photo::cameraMake, &Photo::setCameraMake},
        {&Photo::cameraModel, &Photo::setCameraModel},
        {&Photo::lensModel, &Photo::setLensModel},
    };
    for (const auto& [lire, ecrire] : textes)
        prendreSiVide(photo, lire, ecrire, transitoire);
    // The keywords stay out of the table above because its pairs only hold QString accessors.
    prendreSiVide(photo, &Photo::tagsEN, &Photo::setTagsEN, transitoire);
    prendreSiVide(photo, &Photo::tagsFR, &Photo::setTagsFR, transitoire);

    // The other languages are merged member by member, not as whole records: a photo with a German
    // title but no German caption keeps its title and takes only the caption from the twin.
    const auto autres = FicheDeLangue::decoderAutresLangues(transitoire.autresLangues());
    for (auto entree = autres.cbegin(); entree != autres.cend(); ++entree) {
        const FicheDeLangue avant = photo.fiche(entree.key());
        FicheDeLangue apres = avant;
        if (apres.titre.isEmpty())
            apres.titre = entree->titre;
        if (apres.legende.isEmpty())
            apres.legende = entree->legende;
        if (apres.motsCles.isEmpty())
            apres.motsCles = entree->motsCles;
        if (apres != avant)
            photo.enregistrerFiche(apres, entree.key());
    }

    prendreSiVide(photo, &Photo::importedTags, &Photo::setImportedTags, transitoire);
    prendreSiVide(photo, &Photo::personnes, &Photo::setPersonnes, transitoire);

    // Width, height and orientation move together, since the orientation is worked out from the
    // two sizes. A photo of 0 x 3000 counts as unmeasured and takes all three from the twin.
    if ((photo.pixelWidth() < 1 || photo.pixelHeight() < 1) && transitoire.pixelWidth() > 0) {
        photo.setPixelWidth(transitoire.pixelWidth());
        photo.setPixelHeight(transitoire.pixelHeight());
        photo.setOrientation(transitoire.orientation());
    }
    // The date and its uncertainty flag travel together. A photo without a date takes what the
    // twin has; an uncertain date gives way only to a twin's date that exists and is certain; a
    // certain date stays.
    if (!photo.dateTaken() || (photo.dateIsUncertain() && !transitoire.dateIsUncertain() && transitoire.dateTaken())) {
        photo.setDateTaken(transitoire.dateTaken());
        photo.setDateIsUncertain(transitoire.dateIsUncertain());
    }
    // Coordinates are replaced as a pair, so a photo with only a latitude never ends up with one
    // half of its position from each file.
    if ((!photo.latitude() || !photo.longitude()) && transitoire.latitude() && transitoire.longitude()) {
        photo.setLatitude(transitoire.latitude());
        photo.setLongitude(transitoire.longitude());
    }
    // status() reads an empty or unknown raw value as aTraiter.
    if (photo.status() == PhotoStatus::aTraiter && photo.hasCompleteDescription())
        photo.setStatus(PhotoStatus::pret);
}

// Reads the twins on another thread, then completes the photos after the wait. The pairs are taken
// by value because they are still used after the suspension; the context is a reference, so the
// caller must keep it alive until the task ends.
QCoro::Task<void> ImportService::completerLesJumeaux(QList<PaireDeCompletion> paires, ModelContext& contexte)
{
    if (paires.isEmpty())
        co_return;
    QStringList jumeaux;
    // Two pairs for one photo give a single identifier here, while the path list keeps one entry
    // per pair.
    QSet<QUuid> identifiants;
    for (const PaireDeCompletion& paire : std::as_const(paires)) {
        jumeaux.push_back(paire.jumeau);
        identifiants.insert(paire.photo);
    }
    // The thread works on its own copy of the paths and returns one set of facts per path, in the
    // same order. The loop below relies on this when it matches faits.at(i) with paires.at(i).
    auto lecture = surUnFil([jumeaux] {
        QList<ImageFileService::FileFacts> lus;
        for (const QString& jumeau : jumeaux) {
            lus.push_back(ImageFileService::readFacts(jumeau));
            lus.back().normalize();
        }
        return lus;
    });
    const QList<ImageFileService::FileFacts> faits = co_await lecture; // named: see importFiles

    // The photos are looked up only after the files are read, so no record is held across the
    // wait. A failed lookup gives an empty list, and each pair is then skipped.
    QHash<QUuid, std::shared_ptr<Photo>> parIdentifiant;
    for (const auto& photo : photosAvecIdentifiants(identifiants, contexte).valeurOu({})) {
        if (!parIdentifiant.contains(photo->identifier()))
            parIdentifiant.insert(photo->identifier(), photo);
    }
    for (qsizetype i = 0; i < paires.size(); ++i) {
        const std::shared_ptr<Photo> photo = parIdentifiant.value(paires.at(i).photo);
        // The companion is tested again here, at the moment of the change. It also settles two
        // pairs for one photo: once the first has set its path, the second is passed over.
        if (!photo || !photo->companionPath().isEmpty())
            continue;
        Annulations::suivre({photo}, [&] {
            photo->setCompanionPath(paires.at(i).jumeau);
            completerPhoto(*photo, faits.at(i), paires.at(i).jumeau);
        });
    }
    (void)Enregistrement::save(contexte); // a failure is recorded and shown by Enregistrement
}

// Finds the companion after its main file took the path `nouvelle`. There is nothing to look for
// when no companion was recorded or when it still exists at its old path. Otherwise the possible
// places are tried in order and the first existing one is returned.
std::optional<QString> ImportService::chercherLeJumeau(
    const QString& ancienChemin, const QString& ancienJumeau, const QString& nouvelle)
{
    if (ancienJumeau.isEmpty() || existe(ancienJumeau))
        return std::nullopt;
    const QFileInfo jumeau(ancienJumeau);
    const QFileInfo principal(nouvelle);
    QStringList essais;
    // This guess needs both files to have shared a folder: for /a/1.dng with /a/1.xmp, a main file
    // now at /b/1.dng gives /b/1.xmp.
    if (jumeau.path() == QFileInfo(ancienChemin).path())
        essais.push_back(principal.path() + u'/' + jumeau.fileName());
    const QString extension = principal.suffix();
    // The extra 1 removes the dot: /b/x.dng loses 4 characters and becomes /b/x, which with the
    // old companion's extension gives /b/x.xmp. A name without extension is kept whole, or its
    // last letter would be cut.
    const QString base = extension.isEmpty() ? nouvelle : nouvelle.chopped(extension.size() + 1);
    essais.push_back(jumeau.suffix().isEmpty() ? base : base + u'.' + jumeau.suffix());
    for (const QString& essai : std::as_const(essais)) {
        // When both files have the same extension, the second guess is the main file itself, which
        // must not become its own companion.
        if (essai != nouvelle && existe(essai))
            return essai;
    }
    return std::nullopt;
}
