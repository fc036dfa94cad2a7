// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/RepriseDesLotsRetenus.h"

#include "Models/Reglages/AppSettings.h"
#include "Models/Vocabulaires/Vocabulaire.h"
#include "Runs/AnalysisCoordinator.h"
#include "Runs/LotRetenu.h"
#include "Runs/TraductionCoordinator.h"
#include "Runs/TravauxEnCours.h"
#include "Service/PVAccount.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/SurUnFil.h"

#include <QCoro/QCoroFuture>

#include <coroutine>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ageMaximal = 3 * 24 * 3600; // seconds

// The pass under way, and the runs waiting for its end.
struct Passe {
    bool enCours = false;
    std::vector<std::coroutine_handle<>> attentes;
};

Passe& passe()
{
    FilPrincipal::exiger("repriseEnCours");
    static Passe p;
    return p;
}

// `co_await FinDeLaPasse{}` resumes once the pass under way has ended.
struct FinDeLaPasse {
    bool await_ready() const noexcept { return !passe().enCours; }
    void await_suspend(std::coroutine_handle<> suite) const { passe().attentes.push_back(suite); }
    void await_resume() const noexcept {}
};

// Whether a close that failed so leaves nothing to do with the batch: it is gone, or the service
// will never take the close. An entry whose close may pass later stays.
bool fermetureAbandonnee(const PVError& erreur)
{
    switch (erreur.cas()) {
    case PVError::Cas::http:
        if (erreur.code() == u"lot_introuvable")
            return true;
        if (erreur.status() == 401 || erreur.status() == 403)
            return false;
        if (erreur.code() == u"refus")
            return true;
        return !(erreur.status() == 429 || erreur.status() >= 500 || erreur.code() == u"surcharge");
    case PVError::Cas::transport: return false;
    default: return true;
    }
}

// Fetches again and applies the answers of the photos in flight of a closed entry, through a
// coordinator of its kind made for that alone.
QCoro::Task<void> reglerLesPhotosEnVol(const LotRetenu& lot, const PVClient& client,
    std::shared_ptr<ModelContainer> conteneur, PVAccount& compte, AppSettings& settings)
{
    if (lot.sorte == LotRetenu::Sorte::analyse) {
        QCoro::Task<void> reprise = AnalysisCoordinator::reprendre(lot, client, std::move(conteneur), settings, compte);
        co_await reprise;
        co_return;
    }
    const auto coordinateur = std::make_shared<TraductionCoordinator>(settings, compte, Horloge::systeme());
    coordinateur->setLangueDuLot(depuisRawValue<MetadataLanguage>(lot.langue));
    QCoro::Task<void> reprise = coordinateur->reprendre(lot, client, settings.sanitizeRules(), std::move(conteneur));
    co_await reprise;
}

QCoro::Task<void> unePasse(PVAccount& compte, AppSettings& settings)
{
    const QString cleDuCompte = compte.email().trimmed().toLower();
    const PVClient client{settings.serverURL(), compte.token(), {}};
    for (const LotRetenu& entree : LotRetenu::tous()) {
        if (TravauxEnCours::lotsEnCours().contains(entree.id))
            continue;
        if (!entree.compte.isEmpty() && entree.compte != cleDuCompte)
            continue;
        if (!entree.ferme) {
            auto fermer = surUnFil([client, id = entree.id] { return client.closeBatch(id, u"annulé"_s); });
            const Resultat<PVClient::Liberation, PVError> fermeture = co_await fermer;
            if (!fermeture.aUneValeur()) {
                if (fermetureAbandonnee(fermeture.echec()))
                    LotRetenu::oublier(entree.id);
                continue;
            }
            if (compte.credits() != fermeture->available)
                compte.setCredits(fermeture->available);
            compte.saveCache();
            LotRetenu::marquerFerme(entree.id);
        }
        const auto fermee = LotRetenu::trouver(entree.id);
        if (!fermee || !fermee->ferme)
            continue;
        if (!fermee->enVol.isEmpty()) {
            auto conteneur = TravauxEnCours::conteneurDesReprises().lock();
            if (!conteneur)
                continue; // nothing to apply the answers to: a later pass settles them
            QCoro::Task<void> reglement = reglerLesPhotosEnVol(*fermee, client, std::move(conteneur), compte, settings);
            co_await reglement;
            const auto reglee = LotRetenu::trouver(entree.id);
            if (!reglee || !reglee->enVol.isEmpty())
                continue;
        }
        LotRetenu::oublier(entree.id);
    }

    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-ageMaximal);
    QList<LotRetenu> lots = LotRetenu::tous();
    lots.removeIf([&](const LotRetenu& lot) {
        return !TravauxEnCours::lotsEnCours().contains(lot.id) && lot.ouvertLe <= limite;
    });
    LotRetenu::enregistrerTous(lots);
}

} // namespace

bool repriseEnCours()
{
    return passe().enCours;
}

QCoro::Task<void> reprendreLesLotsRetenus(PVAccount& compte, AppSettings& settings, bool attendreLaPasseEnCours)
{
    if (passe().enCours) {
        if (attendreLaPasseEnCours)
            co_await FinDeLaPasse{};
        co_return;
    }
    if (!compte.isSignedIn())
        co_return;
    passe().enCours = true;
    try {
        QCoro::Task<void> corps = unePasse(compte, settings);
        co_await corps;
    } catch (const std::exception&) {
        // The pass reports nothing; what it could not settle stays for the next one.
    }
    passe().enCours = false;
    for (const auto suite : std::exchange(passe().attentes, {}))
        suite.resume();
}

void installerLaRepriseDesLotsRetenus(PVAccount& compte, AppSettings& settings)
{
    TravauxEnCours::repriseDesLotsRetenus()
        = [&compte, &settings] { return reprendreLesLotsRetenus(compte, settings, true); };
    compte.setLotsRetenus({[] { return !LotRetenu::tous().isEmpty(); },
        [&compte, &settings] { return reprendreLesLotsRetenus(compte, settings); }});
}
