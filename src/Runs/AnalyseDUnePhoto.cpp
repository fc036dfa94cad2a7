// SPDX-License-Identifier: GPL-3.0-or-later
// The job of one photo in an analysis run.
#include "Runs/AnalysisCoordinator.h"

#include "Files/ImageFileService.h"
#include "Models/Langues/LangueInterface.h"
#include "Runs/EssaisDAnalyse.h"
#include "Service/PVError.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

using Outcome = AnalysisCoordinator::PhotoOutcome;
// At most this many names are held for display; noterFichierEnCours drops the oldest beyond it.
constexpr qsizetype fichiersMontres = 12;

// The context's place replaced by the one found for the photo's position.
void placerLeContexte(AnalysisContext& contexte, const GeocodingService::Place& lieu)
{
    contexte.city = lieu.city;
    contexte.department = lieu.department;
    contexte.region = lieu.region;
    contexte.country = lieu.country;
    contexte.countryCode = lieu.countryCode;
    // The text keeps city, region and country but not the department, and skips empty parts so
    // that no stray comma appears: "Lyon", "" and "France" give "Lyon, France".
    QStringList parties;
    for (const QString& partie : {lieu.city, lieu.region, lieu.country}) {
        if (!partie.isEmpty())
            parties.append(partie);
    }
    contexte.location = parties.join(u", "_s);
}

// Both parameters are references read by a coroutine, so the caller keeps them alive until the
// task ends. An outcome other than `found` gives none, and the photo is then analysed with the
// context it already had.
QCoro::Task<std::optional<GeocodingService::Place>> lieuDe(
    GeocodingService& service, const AnalysisCoordinator::Coordonnees& position)
{
    QFuture<GeocodingService::Outcome> futur = service.lookup(position.latitude, position.longitude);
    auto surveillance = qCoro(futur); // named: GCC 12 mishandles temporaries inside a co_await
    co_await surveillance.waitForFinished();
    // Tested before result() is called, which needs a result to be there: a cancelled lookup can
    // finish without one.
    if (futur.isCanceled() || futur.resultCount() < 1)
        co_return std::nullopt;
    const GeocodingService::Outcome issue = futur.result();
    if (issue.cas != GeocodingService::Outcome::Cas::found)
        co_return std::nullopt;
    co_return issue.place;
}

} // namespace

// The first sending and the recovery of lost answers both build their key here, so the same batch
// and photo must give the same text. Changing the separator, the braces or the case would make a
// photo already sent look like a new one.
QString AnalysisCoordinator::cleDIdempotence(const QString& lot, const QUuid& photo)
{
    return lot + u':' + photo.toString(QUuid::WithoutBraces).toUpper();
}

// Names are added as photos start and are not taken out as they finish: a thirteenth name pushes
// out the first, and the list is emptied by start and terminer.
void AnalysisCoordinator::noterFichierEnCours(const QString& nom)
{
    QStringList noms = currentFileNames();
    noms.append(nom);
    while (noms.size() > fichiersMontres)
        noms.removeFirst();
    setCurrentFileNames(std::move(noms));
}

// Three separate things end a run: a fatal message, the raised stop flag, or a stop asked of the
// task itself. It is asked before sending a photo and by the group between launches.
bool AnalysisCoordinator::peutContinuer(const std::stop_token& jeton) const
{
    if (fatalMessage())
        return false;
    if (arret() && arret()->estLeve())
        return false;
    return !jeton.stop_requested();
}

// Every parameter is taken by value because the coroutine outlives the call that made it. The path
// is place lookup, picture, then the exchange with its retries. This method saves nothing: it
// hands back an outcome that the caller records.
QCoro::Task<AnalysisCoordinator::PhotoOutcome> AnalysisCoordinator::analyserUnePhoto(PhotoJob travail, PVClient client,
    BatchHandle lot, MetadataLanguage langue, QStringList categories, std::stop_token jeton)
{
    // The job holds the coordinator for as long as it runs.
    const auto garde = shared_from_this();
    Outcome issue{travail.id, travail.fileName, Outcome::Kind::cancelled, {}, {}, {}, 0, 0, std::nullopt};
    // Works on the shared `issue`, so whatever was filled in earlier, such as the place found,
    // goes out with a failure or a cancellation too. Message and fatal text are overwritten at
    // each call, empty by default.
    const auto finir = [&](Outcome::Kind kind, QString message = {}, std::optional<QString> fatal = std::nullopt) {
        issue.kind = kind;
        issue.message = std::move(message);
        issue.fatal = std::move(fatal);
        return issue;
    };

    // preparerLesTravaux gives coordinates just to photos without a location, so the place found
    // here does not replace one the photo already had.
    if (travail.coordonnees) {
        auto recherche = lieuDe(GeocodingService::shared(), *travail.coordonnees);
        issue.lieu = co_await recherche;
        if (issue.lieu)
            placerLeContexte(travail.context, *issue.lieu);
    }

    const QString chemin = travail.url.toLocalFile();
    if (!QFileInfo::exists(chemin))
        co_return finir(Outcome::Kind::failure, traduire(u"Fichier introuvable à l'emplacement d'origine."_s));

    // Clamped as a 64-bit value before the narrowing to int: 0 becomes 1 and 100000 becomes 65536.
    const int cote = int(std::clamp<qint64>(lot.parameters.maxImageEdge, 1, 1 << 16));
    const double qualite = lot.parameters.jpegQuality;
    // Futures are named before they are awaited: temporaries inside an await are not safe with
    // every compiler this builds with.
    auto faireLImage
        = surUnFil([chemin, cote, qualite] { return ImageFileService::jpegForUpload(chemin, cote, qualite); });
    const std::optional<ImageFileService::JPEGAEnvoyer> image = co_await faireLImage;
    if (!image)
        co_return finir(
            Outcome::Kind::failure, traduire(u"Image illisible : format non pris en charge ou fichier abîmé."_s));

    // Making the picture takes time, during which the run may have been stopped; asking again here
    // avoids sending a photo for nothing.
    if (!peutContinuer(jeton))
        co_return finir(Outcome::Kind::cancelled);

    const QString cle = cleDIdempotence(lot.id, travail.id);
    // Held as its own copy because start puts a new flag in the coordinator for each run: this
    // photo keeps following the flag of the run it belongs to.
    const std::shared_ptr<DrapeauDArret> drapeau = arret();
    EssaisDAnalyse essais;
    // Each turn sends the same key and the same bytes, so a retry stays the same request. The loop
    // ends on an answer, on a failure that is not to be retried, or when the wait itself gives a
    // final decision.
    for (;;) {
        // The task's stop reaches the exchange, which then fails as cancelled.
        auto requete = surUnFil(
            [client, id = lot.id, cle, octets = image->octets, type = image->typeMedia, contexte = travail.context,
                jeton] { return client.analyze(id, cle, octets, type, contexte, jeton); });
        const Resultat<TravailDuService, PVError> reponse = co_await requete;
        if (reponse.aUneValeur()) {
            // An answer shows that the service accepts requests again, so the notice of slowing
            // down goes.
            if (throttleNotice())
                setThrottleNotice(std::nullopt);
            issue.result = AnalysisResult::lire(reponse->fields, langue, categories);
            issue.creditsCharged = reponse->creditsCharged;
            issue.creditsRemaining = reponse->credits;
            co_return finir(Outcome::Kind::success);
        }
        const EssaisDAnalyse::Decision decision = essais.apresLEchec(reponse.echec());
        if (!decision.reessayer)
            co_return finir(decision.kind, decision.message, decision.fatal);
        // The wait also watches the stop flag and the fatal message, which another photo of the
        // group may set meanwhile. A value from it is the photo's final outcome; none means try
        // again.
        QCoro::Task<std::optional<EssaisDAnalyse::Decision>> attente = essais.attendre(
            decision, jeton, horloge, [&] { return (drapeau && drapeau->estLeve()) || fatalMessage().has_value(); });
        if (const auto suite = co_await attente)
            co_return finir(suite->kind, suite->message, suite->fatal);
    }
}
