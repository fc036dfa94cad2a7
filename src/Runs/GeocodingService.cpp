// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/GeocodingService.h"

#include "platform/Geocoder/Geocodeur.h"
#include "platform/Threads/FilPrincipal.h"
#include "platform/Threads/FileSerie.h"

#include <QHash>
#include <QPromise>

#include <map>
#include <mutex>
#include <optional>

namespace {

// Turns the geocoder's landmark into a place, or none when city, region and country are all empty:
// a country code alone is not enough.
std::optional<GeocodingService::Place> placeDuRepere(const Repere& repere)
{
    GeocodingService::Place place;
    // Without a locality the sub-administrative area stands in as the city, and the department
    // then stays empty so that the same name is not given twice. With a locality, the area becomes
    // the department.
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
    // A small negative value such as -0.004 is printed as "-0.00"; without this, the two sides of
    // zero would have different cache keys.
    return texte == u"-0.00" ? QStringLiteral("0.00") : texte;
}

} // namespace

// What a request needs once it is on the queue. Each request holds a share of it, so one already
// queued can finish and cache its place after the service is gone.
struct GeocodingService::Etat {
    const std::shared_ptr<const Geocodeur> geocodeur;
    std::mutex verrou; // guards the two fields below
    QHash<QString, Place> cache;
    // The lowest possible instant, so the first lookup gets the current moment as its slot.
    Horloge::Instant prochainCreneau = Horloge::Instant::min();

    Outcome demander(const QString& cle, double latitude, double longitude)
    {
        ReponseDuGeocodeur reponse;
        try {
            // The geocoder is called without the lock, so lookups on other threads can read the
            // cache and take slots during a slow request.
            reponse = geocodeur->geocoderALEnvers(latitude, longitude);
        } catch (...) {
            // An exception becomes an outcome, so that the caller's promise still receives its
            // result and is finished.
            return Outcome::temporaryFailure();
        }
        if (reponse.erreur) {
            return *reponse.erreur == ErreurDeGeocodage::aucunResultat ? Outcome::noResult()
                                                                       : Outcome::temporaryFailure();
        }
        // Only the first landmark is used, even if the geocoder gave several.
        const auto place = reponse.reperes.isEmpty() ? std::nullopt : placeDuRepere(reponse.reperes.first());
        if (!place) {
            return Outcome::noResult();
        }
        std::lock_guard garde(verrou);
        cache.insert(cle, *place);
        return Outcome::found(*place);
    }
};

struct GeocodingService::Attentes {
    Horloge& horloge;
    const std::shared_ptr<FileSerie> requetes;
    // The alarm of each lookup waiting for its slot, under the slot's moment: no two are alike.
    std::map<Horloge::Instant, Alarme> alarmes;

    void attendreLeCreneau(Horloge::Instant creneau, std::function<void()> requete)
    {
        // Rounded up to the clock's unit, so that the alarm is not set for a moment before the
        // slot, which would shorten the gap between two requests.
        const auto delai = std::chrono::ceil<Horloge::Duree>(creneau - horloge.maintenant());
        alarmes[creneau] = horloge.programmer(delai, [this, creneau, requete = std::move(requete)]() mutable {
            requetes->ajouter(std::move(requete));
            alarmes.erase(creneau);
        });
    }
};

GeocodingService::GeocodingService(
    std::shared_ptr<const Geocodeur> geocodeur, std::shared_ptr<FileSerie> requetes, Horloge& horloge)
    : m_horloge(horloge), m_etat(std::make_shared<Etat>(std::move(geocodeur))),
      m_attentes(std::make_shared<Attentes>(horloge, std::move(requetes)))
{
}

GeocodingService::~GeocodingService() = default;

GeocodingService& GeocodingService::shared()
{
    // Never destroyed: it serves every caller up to the end of the process.
    static GeocodingService* const service = new GeocodingService(
        Geocodeur::systeme(), std::make_shared<FileSerie>(QStringLiteral("com.pictavo.geocodage")));
    return *service;
}

QString GeocodingService::cleDuCache(double latitude, double longitude)
{
    return avecDeuxDecimales(latitude) + u',' + avecDeuxDecimales(longitude);
}

QFuture<GeocodingService::Outcome> GeocodingService::lookup(double latitude, double longitude)
{
    const QString cle = cleDuCache(latitude, longitude);
    Horloge::Instant creneau;
    {
        // One lock covers both the search in the cache and the taking of a slot, so two threads
        // cannot get the same slot. A position found in the cache uses none.
        std::lock_guard garde(m_etat->verrou);
        if (const auto trouvee = m_etat->cache.constFind(cle); trouvee != m_etat->cache.cend()) {
            return QtFuture::makeReadyFuture(Outcome::found(*trouvee));
        }
        // The slot is taken before any wait, so that lookups made at the same moment start their
        // requests one interval apart, in the order they got here.
        creneau = std::max(m_etat->prochainCreneau, m_horloge.maintenant());
        // Three uncached lookups made at 0 ms on an idle service get the slots 0, 1200 and 2400
        // ms, and the next free one is 3600 ms. Slots therefore strictly increase, which makes
        // them usable as keys of the alarms.
        m_etat->prochainCreneau = creneau + intervalle;
    }
    // Held through a shared pointer because a QPromise cannot be copied, while the std::function
    // that carries the request needs a copyable callable.
    auto promesse = std::make_shared<QPromise<Outcome>>();
    promesse->start();
    QFuture<Outcome> futur = promesse->future();
    // Captures the state and not the service, whose life may end before the request runs. If the
    // request is dropped instead, the last share of the promise goes with it, and Qt then ends the
    // future as cancelled.
    auto requete = [etat = m_etat, promesse, cle, latitude, longitude] {
        promesse->addResult(etat->demander(cle, latitude, longitude));
        promesse->finish();
    };
    // The alarms belong to the main thread, so the wait is set up there. The weak pointer keeps
    // this call from prolonging their life: if the service has gone meanwhile, the request is
    // simply dropped.
    FilPrincipal::executer([attentes = std::weak_ptr(m_attentes), creneau, requete = std::move(requete)]() mutable {
        if (const auto vivantes = attentes.lock()) {
            vivantes->attendreLeCreneau(creneau, std::move(requete));
        }
    });
    return futur;
}
