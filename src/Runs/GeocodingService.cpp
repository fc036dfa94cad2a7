// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/GeocodingService.h"

#include "Runs/Echeancier.h"
#include "platform/Geocodeur/Geocodeur.h"

#include <QHash>
#include <QPromise>

#include <exception>
#include <mutex>
#include <optional>

namespace {

std::optional<GeocodingService::Place> placeDuRepere(const Repere& repere)
{
    GeocodingService::Place place;
    place.city = !repere.localite.isEmpty() ? repere.localite : repere.sousZoneAdministrative;
    place.department = repere.sousZoneAdministrative != place.city ? repere.sousZoneAdministrative : QString();
    place.region = repere.zoneAdministrative;
    place.country = repere.pays;
    place.countryCode = repere.codePaysISO;
    if (place.city.isEmpty() && place.region.isEmpty() && place.country.isEmpty()) {
        return std::nullopt;
    }
    return place;
}

QString avecDeuxDecimales(double valeur)
{
    const QString texte = QString::number(valeur, 'f', 2);
    return texte == u"-0.00" ? QStringLiteral("0.00") : texte;
}

} // namespace

struct GeocodingService::Etat {
    const std::shared_ptr<const Geocodeur> geocodeur;
    std::mutex verrou; // guards the two fields below
    QHash<QString, Place> cache;
    Echeancier::Instant prochainCreneau = Echeancier::Instant::min();

    Outcome demander(const QString& cle, double latitude, double longitude)
    {
        ReponseDuGeocodeur reponse;
        try {
            reponse = geocodeur->geocoderALEnvers(latitude, longitude);
        } catch (const std::exception&) {
            return Outcome::temporaryFailure();
        }
        if (reponse.erreur) {
            return *reponse.erreur == ErreurDeGeocodage::aucunResultat ? Outcome::noResult() : Outcome::temporaryFailure();
        }
        const auto place = reponse.reperes.isEmpty() ? std::nullopt : placeDuRepere(reponse.reperes.first());
        if (!place) {
            return Outcome::noResult();
        }
        std::lock_guard garde(verrou);
        cache.insert(cle, *place);
        return Outcome::found(*place);
    }
};

GeocodingService::GeocodingService(std::shared_ptr<const Geocodeur> geocodeur, std::shared_ptr<Echeancier> contexte)
    : m_etat(std::make_shared<Etat>(std::move(geocodeur)))
    , m_contexte(std::move(contexte))
{
}

GeocodingService& GeocodingService::shared()
{
    static GeocodingService service(Geocodeur::systeme(), Echeancier::surUnFilDedie());
    return service;
}

QString GeocodingService::cleDuCache(double latitude, double longitude)
{
    return avecDeuxDecimales(latitude) + u',' + avecDeuxDecimales(longitude);
}

QFuture<GeocodingService::Outcome> GeocodingService::lookup(double latitude, double longitude)
{
    auto promesse = std::make_shared<QPromise<Outcome>>();
    promesse->start();
    QFuture<Outcome> futur = promesse->future();
    const QString cle = cleDuCache(latitude, longitude);

    Echeancier::Instant creneau;
    {
        std::lock_guard garde(m_etat->verrou);
        if (const auto trouvee = m_etat->cache.constFind(cle); trouvee != m_etat->cache.cend()) {
            promesse->addResult(Outcome::found(*trouvee));
            promesse->finish();
            return futur;
        }
        // The slot is taken before any wait, so that lookups made at the same moment start their
        // requests one interval apart, in the order they got here.
        creneau = std::max(m_etat->prochainCreneau, m_contexte->maintenant());
        m_etat->prochainCreneau = creneau + intervalle;
    }
    m_contexte->programmer(creneau, [etat = m_etat, promesse, cle, latitude, longitude] {
        promesse->addResult(etat->demander(cle, latitude, longitude));
        promesse->finish();
    });
    return futur;
}
