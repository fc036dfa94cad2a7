// SPDX-License-Identifier: GPL-3.0-or-later
// The results of photos whose answer was lost, asked for again under their idempotency keys.
#include "Runs/AnalysisCoordinator.h"

#include "Files/ImageFileService.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/Vocabulaire.h"
#include "Runs/CategoriesProposees.h"
#include "Runs/EssaisDAnalyse.h"
#include "Runs/PhotosEnVol.h"
#include "Service/PVError.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

using Outcome = AnalysisCoordinator::PhotoOutcome;

} // namespace

// Takes its arguments by value, as it runs across awaits. Photos are asked for one after the
// other, each with its picture and context made anew, and each answer is recorded through
// enregistrerLIssue like that of a normal run.
QCoro::Task<void> AnalysisCoordinator::recupererLesAnalysesEnVol(LotRetenu lot, PVClient client,
    MetadataLanguage langue, QStringList categories, bool ascii, QString interdits, AnalysisParameters parametres,
    std::shared_ptr<ModelContainer> conteneur)
{
    const auto garde = shared_from_this();
    // Takes the photo off the coordinator's waiting list and leaves the retained batch as it is.
    // What stays on that list is counted as cancelled by terminer.
    const auto nePlusAttendre = [&](const QUuid& id) {
        Attentes attentes = enAttente();
        attentes.remove(id);
        setEnAttente(std::move(attentes));
    };
    // Goes further than nePlusAttendre: the photo also leaves the in-flight list of the retained
    // batch, so it is not asked for again.
    const auto oublier = [&](const QUuid& id) {
        LotRetenu::retirerEnVol(id, lot.id);
        nePlusAttendre(id);
    };
    const auto trouvees = photosEnVol(lot, conteneur->mainContext(), oublier);
    if (!trouvees)
        co_return;

    // The same clamp and quality as in analyserUnePhoto, so equal parameters prepare the picture
    // in the same way.
    const int cote = int(std::clamp<qint64>(parametres.maxImageEdge, 1, 1 << 16));
    const double qualite = parametres.jpegQuality;
    for (const auto& photo : *trouvees) {
        Outcome issue{photo->identifier(), photo->fileName(), Outcome::Kind::success, {}, {}, {}, 0, 0, std::nullopt};
        // Built from the photo's present fields; no place lookup is made here, unlike in
        // analyserUnePhoto.
        const AnalysisContext contexte = AnalysisContext::pour(*photo, settings_, langue, lot.remplacer);
        const QString chemin = photo->imageURL().toLocalFile();
        auto faireLImage
            = surUnFil([chemin, cote, qualite] { return ImageFileService::jpegForUpload(chemin, cote, qualite); });
        const std::optional<ImageFileService::JPEGAEnvoyer> image = co_await faireLImage;
        if (!image) {
            // Asking with another picture could have it analysed and charged as this photo: the
            // photo fails for its file instead.
            issue.kind = Outcome::Kind::failure;
            // No picture has two causes, told apart by whether the file is still there: missing,
            // or present but unreadable.
            issue.message = QFileInfo::exists(chemin)
                ? traduire(u"Image illisible : format non pris en charge ou fichier abîmé."_s)
                : traduire(u"Fichier introuvable à l'emplacement d'origine."_s);
            // Done before the failure is recorded, so that terminer does not count the photo as
            // cancelled as well.
            nePlusAttendre(issue.id);
            enregistrerLIssue(issue, lot.id, langue, ascii, interdits, settings_.reverseGeocode(), conteneur);
            continue;
        }
        const QString cle = cleDIdempotence(lot.id, issue.id);
        // No stop token is passed, unlike in analyserUnePhoto: a run that was stopped still
        // collects the answers to what it had sent.
        auto requete = surUnFil([client, id = lot.id, cle, octets = image->octets, type = image->typeMedia, contexte] {
            return client.analyze(id, cle, octets, type, contexte);
        });
        const Resultat<TravailDuService, PVError> reponse = co_await requete;
        if (reponse.aUneValeur()) {
            nePlusAttendre(issue.id);
            // Counted here as one, since creditsCharged is not copied from the answer into this
            // outcome.
            setCreditsUsed(creditsUsed() + 1);
            issue.result = AnalysisResult::lire(reponse->fields, langue, categories);
            enregistrerLIssue(issue, lot.id, langue, ascii, interdits, settings_.reverseGeocode(), conteneur);
        } else if (EssaisDAnalyse::sansReprise(reponse.echec())) {
            // The failure is final, so the photo is forgotten and counted as cancelled here; being
            // off the waiting list, it is not counted a second time by terminer. After another
            // kind of failure the photo stays in flight and waiting.
            oublier(issue.id);
            setCancelledCount(cancelledCount() + 1);
        }
    }
}

// Recovers a retained batch outside a normal run, with a coordinator made for that purpose. It
// does not set isRunning, so the shared counter of running jobs does not move.
QCoro::Task<void> AnalysisCoordinator::reprendre(
    LotRetenu lot, PVClient client, std::shared_ptr<ModelContainer> conteneur, AppSettings& settings, PVAccount& compte)
{
    // Made with std::make_shared because recupererLesAnalysesEnVol calls shared_from_this, which
    // throws on an object that no shared pointer owns.
    const auto coordinateur
        = std::make_shared<AnalysisCoordinator>(analyseDuLot(), settings, compte, Horloge::systeme());
    // Both values come from the batch rather than from the present settings, which may have
    // changed since it was sent.
    coordinateur->setPlafondMotsCles(lot.plafondMotsCles);
    coordinateur->setRemplacerDuLot(lot.remplacer);
    // The stored text must match exactly; one that names no language gives English. Read before
    // `lot` is moved into the call below.
    const MetadataLanguage langue = depuisRawValue<MetadataLanguage>(lot.langue).value_or(MetadataLanguage::anglais);
    const ReglesDeTexte regles = settings.sanitizeRules();
    // Named arguments: GCC 12 mishandles temporaries with destructors inside a co_await.
    QStringList categories = categoriesProposees();
    const AnalysisParameters parametres;
    co_await coordinateur->recupererLesAnalysesEnVol(std::move(lot), std::move(client), langue, std::move(categories),
        regles.asciiOnly, regles.forbiddenCharacters, parametres, std::move(conteneur));
}
