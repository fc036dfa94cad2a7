// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sending/EnvoiCoordinator.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Sending/Destination.h"
#include "Sending/FichiersDEnvoi.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Stops and closes a batch, then answers questions about it. arreter only asks: the workers notice
// and wind down, and executerLeLot calls terminer once they have ended. terminer settles the
// states, bytes and saves, then publishes the summary. The queries derive their figures from the
// observed fields, and relancerLesEchecs feeds the items not sent back into start.
void EnvoiCoordinator::arreter()
{
    if (!isRunning_ || arretDemande_)
        return;
    setArretDemande(true);
    // Raised before the uploads are interrupted, so that a worker whose upload breaks off finds it
    // up and neither retries nor takes another item.
    drapeau->lever();
    for (Destination* destination : destinationsOuvertes)
        destination->annuler();
    // Wakes a worker waiting between two tries.
    if (tache_)
        tache_->annuler();
}

void EnvoiCoordinator::terminer(const QString& dossier)
{
    // marquer also adds each of these items to annules_, which the summary below reads.
    for (qsizetype i = 0; i < elements_.size(); ++i) {
        if (elements_.at(i).etat.restant())
            marquer(i, ElementDEnvoi::Etat::annule());
    }
    // The last uploads may have ended since the latest refresh.
    (void)releverLesCompteurs();
    qint64 envoyes = 0;
    for (const ElementDEnvoi& element : std::as_const(elements_))
        envoyes += std::min(element.taille, element.envoyes);
    setOctetsEnvoyes(envoyes);
    supprimerSansErreur(dossier);
    enregistrerSiBesoin(true);
    // Cleared before the summary is set, so whoever reacts to the summary finds the batch over and
    // can start another.
    setIsRunning(false);
    setDernierBilan(
        BilanDeLot::nouveau(termines_, echecs_, arretDemande_ || fatalMessage_ || annules_ > 0, annules_));
    dossierDuLot.reset();
    // Comes last, as this method runs inside the very task that tache_ holds.
    tache_.reset();
}

void EnvoiCoordinator::enregistrerSiBesoin(bool force)
{
    if (modificationsEnAttente < 1)
        return;
    const Horloge::Instant maintenant = horloge.maintenant();
    // Unforced saves are more than 2 s apart, although the refresh asks about every 100 ms.
    if (!force && maintenant - dernierEnregistrement <= 2s)
        return;
    // One save is enough, through the first photo still in the library: the batch's photos are
    // taken to share one context.
    for (const std::shared_ptr<Photo>& photo : std::as_const(photos)) {
        if (ModelContext* contexte = photo->modelContext()) {
            (void)Enregistrement::save(*contexte);
            break;
        }
    }
    modificationsEnAttente = 0;
    dernierEnregistrement = maintenant;
}

void EnvoiCoordinator::relancerLesEchecs(const AppSettings& reglages, const JeuDeChamps& jeu)
{
    if (isRunning_ || !serveur_)
        return;
    // Holds the photos itself, because start empties the table they come from.
    QList<std::shared_ptr<Photo>> aRelancer;
    for (const QUuid& id : idsNonEnvoyes()) {
        const std::shared_ptr<Photo> photo = photos.value(id);
        if (photo && photo->modelContext() != nullptr)
            aRelancer.append(photo);
    }
    if (!aRelancer.isEmpty())
        start(aRelancer, *serveur_, reglages, jeu);
}

QList<QUuid> EnvoiCoordinator::idsEnEchec() const
{
    QList<QUuid> ids;
    // Read through elements() rather than elements_, so that the access is observed.
    for (const ElementDEnvoi& element : elements())
        if (element.etat.cas() == ElementDEnvoi::Etat::Cas::echec)
            ids.append(element.id);
    return ids;
}

QList<QUuid> EnvoiCoordinator::idsNonEnvoyes() const
{
    QList<QUuid> ids;
    for (const ElementDEnvoi& element : elements()) {
        const auto cas = element.etat.cas();
        if (cas == ElementDEnvoi::Etat::Cas::echec || cas == ElementDEnvoi::Etat::Cas::annule)
            ids.append(element.id);
    }
    return ids;
}

qint64 EnvoiCoordinator::nonEnvoyes() const
{
    return echecs() + annules();
}

qint64 EnvoiCoordinator::restants() const
{
    return std::ranges::count_if(elements(), [](const ElementDEnvoi& e) { return e.etat.restant(); });
}

double EnvoiCoordinator::avancement() const
{
    const qint64 total = octetsTotaux();
    if (total < 1)
        return 0;
    // Capped because the total is corrected while the batch runs.
    return std::min(1.0, double(octetsEnvoyes()) / double(total));
}

std::optional<QString> EnvoiCoordinator::tempsRestant() const
{
    const qint64 total = octetsTotaux();
    const qint64 envoyes = octetsEnvoyes();
    const double rythme = debit();
    // The rate can be zero or negative, for instance after a retry sets a byte counter back.
    if (!isRunning() || rythme <= 1.0 || envoyes >= total)
        return std::nullopt;
    const double secondes = double(total - envoyes) / rythme;
    if (!std::isfinite(secondes) || secondes <= 0)
        return std::nullopt;
    // Seconds are cut and minutes rounded: 59.9 s shows 59 s, 89 s shows 1 min and 90 s shows 2
    // min.
    if (secondes < 60)
        return formaterTraduit(u"environ %d s restantes"_s, {qint64(secondes)});
    return formaterTraduit(u"environ %d min restantes"_s, {qint64(std::llround(secondes / 60))});
}
