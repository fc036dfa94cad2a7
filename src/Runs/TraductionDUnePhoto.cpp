// SPDX-License-Identifier: GPL-3.0-or-later
// The translation of one photo: its request with retries, the reading of the answer, and the
// outcome applied on the main thread.
#include "Runs/TraductionCoordinator.h"

#include "Library/Annulations/Annulations.h"
#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/Caracteres.h"
#include "Runs/EssaisDAnalyse.h"
#include "Runs/PlanDeTraduction.h"
#include "Service/PVAccount.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

using Kind = SorteDIssue;

// A text member trimmed of white space and line breaks; empty for anything else.
QString texte(const QJsonValue& valeur)
{
    return valeur.isString() ? valeur.toString().trimmed() : QString();
}

} // namespace

QString TraductionCoordinator::cleDIdempotence(const QString& lot, const QUuid& photo)
{
    // Built from the batch and the photo alone, so each new attempt at the same photo in the same
    // batch gives the same key. QUuid writes lowercase digits, hence the toUpper: batch "b1" and
    // photo 3f25… give "b1:3F25…:traduction".
    return lot + u':' + photo.toString(QUuid::WithoutBraces).toUpper() + u":traduction"_s;
}

FicheDeLangue TraductionCoordinator::ficheDepuisReponse(const QJsonObject& champs)
{
    // A missing member reads as an undefined value, which texte() turns into an empty string, so
    // an incomplete reply still gives a usable sheet.
    FicheDeLangue fiche{texte(champs.value(u"title")), texte(champs.value(u"caption")), {}};
    const QJsonValue motsCles = champs.value(u"keywords");
    const QJsonArray liste = motsCles.toArray();
    // toArray() gives an empty list for anything but an array, and all_of is true on an empty
    // list, so the type has to be tested as well. One element that is not a string discards the
    // whole list: ["lac", 3] gives no keywords.
    const bool textes = motsCles.isArray()
        && std::all_of(liste.cbegin(), liste.cend(), [](const QJsonValue& v) { return v.isString(); });
    if (!textes)
        return fiche;
    for (const QJsonValue& valeur : liste) {
        if (QString motCle = sansEspacesAuxBouts(valeur.toString()); !motCle.isEmpty())
            fiche.motsCles.append(std::move(motCle));
    }
    return fiche;
}

QCoro::Task<TraductionCoordinator::Outcome> TraductionCoordinator::traduireUnePhoto(Job travail, PVClient client,
    QString lot, std::shared_ptr<DrapeauDArret> arret, Horloge& horloge, std::stop_token jeton)
{
    // Starts as cancelled with zero credits; the credit fields are filled only on success, so the
    // other outcomes add nothing to the run's total.
    Outcome issue{travail.id, travail.fileName, Kind::cancelled, {}, {}, std::nullopt, 0, 0};
    const auto finir = [&](Kind kind, QString message = {}, std::optional<QString> fatal = std::nullopt) {
        issue.kind = kind;
        issue.message = std::move(message);
        issue.fatal = std::move(fatal);
        return issue;
    };
    // Checked before the first request, so a job launched just as the run stops ends without
    // sending anything.
    if (jeton.stop_requested() || arret->estLeve())
        co_return finir(Kind::cancelled);

    // Computed once, outside the loop: a retry under another key would be a new request to the
    // service and could be charged again.
    const QString cle = cleDIdempotence(lot, travail.id);
    // Lives across the whole loop, because the decision after a failure depends on the attempts
    // already made.
    EssaisDAnalyse essais(EssaisDAnalyse::connexionPerduePourLaTraduction());
    for (;;) {
        // The task's stop reaches the exchange, which then fails as cancelled.
        auto requete = surUnFil([client, lot, cle, demande = travail.demande, jeton] {
            return client.translate(lot, cle, demande, jeton);
        });
        const Resultat<TravailDuService, PVError> reponse = co_await requete;
        if (reponse.aUneValeur()) {
            issue.fiche = ficheDepuisReponse(reponse->fields);
            issue.creditsCharged = reponse->creditsCharged;
            issue.creditsRemaining = reponse->credits;
            co_return finir(Kind::success);
        }
        // The decision either asks for another attempt or already carries the kind, message and
        // run-stopping text of the final outcome.
        const EssaisDAnalyse::Decision decision = essais.apresLEchec(reponse.echec());
        if (!decision.reessayer)
            co_return finir(decision.kind, decision.message, decision.fatal);
        // A value from the wait means that it ended the job, and that value becomes the outcome;
        // no value means the delay has passed and the loop sends the request again. The flag is
        // read through a callback, so that a stop raised by another photo is seen during the wait.
        QCoro::Task<std::optional<EssaisDAnalyse::Decision>> attente
            = essais.attendre(decision, jeton, horloge, [&arret] { return arret->estLeve(); });
        if (const auto suite = co_await attente)
            co_return finir(suite->kind, suite->message, suite->fatal);
    }
}

void TraductionCoordinator::ajouterUnEchec(
    const QUuid& photo, const QString& fileName, const QString& message, bool debitee)
{
    // The counter and the list grow together. The list is copied, extended and set back whole,
    // because observers are notified by the setter.
    setFailed(failed() + 1);
    QList<Failure> liste = failures();
    liste.append({QUuid::createUuid(), photo, fileName, message, debitee});
    setFailures(std::move(liste));
}

void TraductionCoordinator::arreter(const std::optional<QString>& message)
{
    // The first message wins: later failures of photos still in flight don't replace the cause of
    // the stop. The flag goes up even when there is no message to show.
    if (!fatalMessage())
        setFatalMessage(message);
    arret()->lever();
}

void TraductionCoordinator::nePlusAttendre(const QUuid& photo)
{
    // Removing a photo that is not waiting leaves an equal value, so nobody is notified.
    Attentes attentes = enAttente();
    attentes.remove(photo);
    setEnAttente(std::move(attentes));
}

void TraductionCoordinator::appliquerResultat(const Outcome& issue, const QString& lot, const ReglesDeTexte& regles,
    const std::shared_ptr<ModelContainer>& conteneur)
{
    setCreditsUsed(creditsUsed() + issue.creditsCharged);
    // An answer that cost nothing leaves the known balance alone; outcomes other than success
    // carry a remaining balance of 0, which must not be written to the account.
    if (issue.creditsCharged >= 1)
        noterLeSolde(issue.creditsRemaining);

    ModelContext& contexte = conteneur->mainContext();
    std::shared_ptr<Photo> photo;
    // Looked up again by identifier, since the photo may have left the library while its request
    // was away; `photo` then stays null.
    if (const auto trouvees = photosAvecIdentifiants({issue.id}, contexte); trouvees && !trouvees->isEmpty())
        photo = trouvees->first();

    bool compter = false; // counted as completed once saved
    switch (issue.kind) {
    case Kind::success: {
        const std::optional<MetadataLanguage> langue = langueDuLot();
        // With nowhere to write the translation, the job still counts as completed rather than
        // failed.
        if (!photo || !langue) {
            compter = true;
            break;
        }
        // Only the target's empty fields take the translation.
        const FicheDeLangue courante = photo->fiche(*langue);
        // Works on a copy of the sheet as it is now, so text typed during the request is kept. A
        // photo with the title "Lac" and no caption keeps "Lac" and receives only the caption.
        FicheDeLangue nouvelle = courante;
        if (nouvelle.titre.isEmpty())
            nouvelle.titre = restreindreTexte(issue.fiche.titre, regles.asciiOnly, regles.forbiddenCharacters);
        if (nouvelle.legende.isEmpty())
            nouvelle.legende = restreindreTexte(issue.fiche.legende, regles.asciiOnly, regles.forbiddenCharacters);
        if (nouvelle.motsCles.isEmpty())
            nouvelle.motsCles = restreindreMotsCles(issue.fiche.motsCles, regles.asciiOnly, regles.forbiddenCharacters);
        // Nothing changed for one of two reasons, which a fresh plan tells apart: if the photo
        // still needs a translation, the answer brought nothing usable and is a charged failure;
        // otherwise its fields were filled meanwhile and the job is completed.
        if (nouvelle == courante) {
            if (PlanDeTraduction::pour(*photo, *langue, toutesLesLangues()).aTraduire()) {
                ajouterUnEchec(issue.id, issue.fileName,
                    traduire(u"Traduction reçue (et débitée), mais vide : rien n'a été posé dans la fiche."_s), true);
            } else {
                compter = true;
            }
            break;
        }
        Fiches avantLaRun = avant();
        // Only the first sheet is kept, so that undo returns to the state before the run even if a
        // photo is applied twice; `apres` takes the latest one instead.
        if (!avantLaRun.contains(issue.id)) {
            avantLaRun.insert(issue.id, courante);
            setAvant(std::move(avantLaRun));
        }
        Fiches apresLaRun = apres();
        apresLaRun.insert(issue.id, nouvelle);
        setApres(std::move(apresLaRun));
        Annulations::suivre({photo}, [&] { photo->enregistrerFiche(nouvelle, *langue); });
        compter = true;
        break;
    }
    case Kind::failure: ajouterUnEchec(issue.id, issue.fileName, issue.message, false); break;
    // The photo that met the fatal error counts as cancelled, not failed: the message concerns the
    // whole run.
    case Kind::fatal:
        arreter(issue.message);
        setCancelledCount(cancelledCount() + 1);
        break;
    // Counted nowhere yet: the photo waits in `enAttente`, and traduireLeLot counts as cancelled
    // those still there at the end.
    case Kind::perdue: {
        if (issue.fatal)
            arreter(issue.fatal);
        Attentes attentes = enAttente();
        attentes.insert(issue.id, issue.fileName);
        setEnAttente(std::move(attentes));
        break;
    }
    case Kind::cancelled: setCancelledCount(cancelledCount() + 1); break;
    }

    // The in-flight entry and the completed counter change only after the save, so a photo is
    // never shown as completed before its translation is stored.
    if (Enregistrement::save(contexte)) {
        // A lost answer stays in flight, so that its key fetches it again at no cost.
        if (issue.kind != Kind::perdue)
            LotRetenu::retirerEnVol(issue.id, lot);
        if (compter)
            setCompleted(completed() + 1);
        return;
    }
    // A translation written into the photo but not stored stays in flight too: its key can still
    // fetch it, and it is kept by the next save that works.
    if (issue.kind != Kind::perdue && !(compter && issue.kind == Kind::success))
        LotRetenu::retirerEnVol(issue.id, lot);
    // What would have been completed becomes a failure instead, so the photo is still counted
    // once.
    if (compter) {
        ajouterUnEchec(issue.id, issue.fileName,
            traduire(u"Traduction reçue (et débitée), mais la bibliothèque n'a pas pu l'enregistrer. Elle reste "
                     u"affichée tant que l'app est ouverte, et sera gardée dès qu'un enregistrement réussira."_s),
            true);
    }
    // Without a known problem the run still stops, only with no message.
    const std::optional<QString> probleme = Enregistrement::shared().probleme();
    arreter(probleme ? std::optional(traduire(*probleme)) : std::nullopt);
}
