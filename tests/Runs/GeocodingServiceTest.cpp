// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/GeocodingService.h"

#include "platform/Geocoder/Geocodeur.h"
#include "platform/Threads/FileSerie.h"
#include "support/AffichageQt.h"
#include "support/FinDeTache.h"
#include "support/HorlogeFactice.h"
#include "support/NumeroDuFil.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using Outcome = GeocodingService::Outcome;
using Place = GeocodingService::Place;

// Checks that the geocoding service spaces out its requests, caches answers by rounded position,
// turns geocoder failures into outcomes and copes with cancelled lookups, concurrent callers and
// its own destruction. Banc ties the pieces together: a fake clock decides when slots come, a
// scripted geocoder records each request, and a queue runs the requests away from the test's
// thread. A test calls lookup, then avancer, and only then reads the future and the recorded
// requests. The last test goes to the system's geocoder instead. PrintTo lets a failed comparison
// show an outcome in words.
void PrintTo(const Outcome& issue, std::ostream* os)
{
    // Indexed by the enumerator's value, so the names must follow the order of Outcome::Cas; a
    // further enumerator without a name here would read past the end.
    static const char* const cas[] = {"found", "noResult", "temporaryFailure"};
    *os << cas[static_cast<int>(issue.cas)];
    if (issue.cas == Outcome::Cas::found) {
        const auto& p = issue.place;
        *os << '{' << p.city.toStdString() << " | " << p.region.toStdString() << " | " << p.country.toStdString()
            << " | " << p.countryCode.toStdString() << " | " << p.department.toStdString() << '}';
    }
}

namespace {

// Holds the coordinates as the geocoder received them, not as the cache key rounds them: a lookup
// at 45.764 is recorded as 45.764.
struct Demande {
    double latitude;
    double longitude;
    std::chrono::milliseconds moment; // since the start of the test's clock
    friend bool operator==(const Demande&, const Demande&) = default;
};

// A geocoder that gives one scripted answer and notes each request with the fake clock's time
// and the thread it came on.
class GeocodeurFactice final : public Geocodeur {
public:
    // Keeps a reference to the clock, which must therefore outlive the geocoder.
    explicit GeocodeurFactice(const HorlogeFactice& horloge) : m_horloge(horloge) {}

    // Runs on the queue's thread and takes no lock, so a test reads the records only after
    // attendre() has let the queue finish.
    ReponseDuGeocodeur geocoderALEnvers(double latitude, double longitude) const override
    {
        // Noted before the throw below, so that a request that fails still counts.
        demandes.push_back({latitude, longitude, m_horloge.ecoule()});
        fils.insert(numeroDuFil());
        if (jette)
            throw std::runtime_error("panne");
        return reponse;
    }

    // Each placemark lists locality, area, region, country and country code; Place puts the area
    // last, as the department.
    ReponseDuGeocodeur reponse{
        {{QStringLiteral("Lyon"), QStringLiteral("Rhône"), QStringLiteral("Auvergne-Rhône-Alpes"),
            QStringLiteral("France"), QStringLiteral("FR")}},
        std::nullopt};
    // When set, the call throws and reponse is not used.
    bool jette = false;
    // Mutable because the overridden method is const.
    mutable std::vector<Demande> demandes;
    mutable std::set<int> fils;

private:
    const HorlogeFactice& m_horloge;
};

// What the service should make of the default scripted answer: "Rhône", second in the placemark,
// comes last here.
const Place lyon{QStringLiteral("Lyon"), QStringLiteral("Auvergne-Rhône-Alpes"), QStringLiteral("France"),
    QStringLiteral("FR"), QStringLiteral("Rhône")};

// A service over the scripted geocoder, with a clock and a request queue of the test's own.
struct Banc {
    // Moves the clock on, then waits for the requests whose slot came meanwhile.
    void avancer(Horloge::Duree duree)
    {
        // The clock moves first, since that is what makes slots due; waiting before it would find
        // no request to wait for. A step of 0ms is enough to start a request whose slot is already
        // there.
        horloge.avancer(duree);
        requetes->attendre();
    }

    // Declared before the geocoder and the service because both refer to it; members are destroyed
    // in reverse order, so it also goes last.
    HorlogeFactice horloge;
    std::shared_ptr<FileSerie> requetes = std::make_shared<FileSerie>(QStringLiteral("geocodage"));
    std::shared_ptr<GeocodeurFactice> geocodeur = std::make_shared<GeocodeurFactice>(horloge);
    GeocodingService service{geocodeur, requetes, horloge};
};

// Each TEST_F gets a new Banc, hence a clock at zero, an empty cache and no slot taken.
class AGeocodingService : public ::testing::Test, protected Banc {};

} // namespace

TEST_F(AGeocodingService, startsOneRequestPerSlotOfOnePointTwoSecondsInTheOrderOfTheLookups)
{
    // Three lookups at time 0 get the slots at 0, 1200 and 2400 ms.
    auto a = service.lookup(45.76, 4.84);
    auto b = service.lookup(48.85, 2.35);
    auto c = service.lookup(43.30, 5.37);
    EXPECT_FALSE(a.isFinished()); // even the first request runs in the service's context

    avancer(0ms);
    // An ASSERT, because result() blocks on an unfinished future: a missing answer would hang the
    // test instead of failing it.
    ASSERT_TRUE(a.isFinished());
    EXPECT_EQ(a.result(), Outcome::found(lyon));
    // One millisecond short of the second slot; the 1 ms step below reaches it exactly.
    avancer(1199ms);
    EXPECT_FALSE(b.isFinished());
    EXPECT_EQ(geocodeur->demandes.size(), 1u);
    avancer(1ms);
    EXPECT_TRUE(b.isFinished());
    avancer(1200ms);
    EXPECT_TRUE(c.isFinished());

    // After a quiet spell the next request starts at once: unused slots do not pile up.
    avancer(10s);
    // The clock now stands at 1200 + 1200 + 10000 = 12400 ms, the moment expected for this
    // request.
    auto d = service.lookup(50.63, 3.06);
    avancer(0ms);
    EXPECT_TRUE(d.isFinished());

    EXPECT_EQ(geocodeur->demandes,
        (std::vector<Demande>{
            {45.76, 4.84, 0ms}, {48.85, 2.35, 1200ms}, {43.30, 5.37, 2400ms}, {50.63, 3.06, 12400ms}}));
}

TEST_F(AGeocodingService, answersACachedPositionAtOnceWithoutARequestOrASlot)
{
    auto premiere = service.lookup(45.764, 4.8357);
    avancer(0ms);
    ASSERT_EQ(premiere.result(), Outcome::found(lyon));

    // 45.7649 is written 45.76 too: the same entry.
    auto memeCle = service.lookup(45.7649, 4.8357);
    // Finished without any call to avancer, so the answer can only come from the cache.
    ASSERT_TRUE(memeCle.isFinished());
    EXPECT_EQ(memeCle.result(), Outcome::found(lyon));

    // The hit took no slot: the next request still comes one interval after the first.
    auto autre = service.lookup(45.77, 4.8357);
    // 45.77 is another key and needs a request. Had the hit used the slot at 1200 ms, this one
    // would have waited until 2400 ms.
    avancer(1200ms);
    EXPECT_TRUE(autre.isFinished());
    EXPECT_EQ(geocodeur->demandes, (std::vector<Demande>{{45.764, 4.8357, 0ms}, {45.77, 4.8357, 1200ms}}));
}

TEST(TheGeocodingCacheKey, writesTwoDecimalsWithAPointAndAMinusSignWhateverTheLocale)
{
    struct Cas {
        double latitude, longitude;
        const char* cle;
    };
    // Values are rounded, not cut: 4.8357 gives 4.84. A value that rounds to zero loses its sign,
    // so -0.004 and 0.004 share "0.00", while -0.006 becomes "-0.01".
    const Cas cas[] = {
        {45.764, 4.8357, "45.76,4.84"},
        {45.7649, 4.8357, "45.76,4.84"},
        {-33.8688, -151.2093, "-33.87,-151.21"},
        {90, -180, "90.00,-180.00"},
        {0.0, -0.0, "0.00,0.00"},
        {-0.004, 0.004, "0.00,0.00"},
        {-0.006, 1e-9, "-0.01,0.00"},
    };
    const QLocale precedente;
    // French writes a decimal comma, so a key formatted with the default locale would come out as
    // "45,76".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // EXPECT lets the loop run on after a mismatch; an ASSERT would return before the previous
    // locale is put back and affect later tests.
    for (const auto& c : cas)
        EXPECT_EQ(GeocodingService::cleDuCache(c.latitude, c.longitude), QString::fromLatin1(c.cle)) << c.cle;
    QLocale::setDefault(precedente);
}

TEST(AGeocodingLookup, buildsThePlaceFromTheFirstPlacemark)
{
    const QString ville = QStringLiteral("Ville"), arrondissement = QStringLiteral("Arrondissement"),
                  region = QStringLiteral("Région"), pays = QStringLiteral("Pays"), code = QStringLiteral("PA");
    struct Cas {
        const char* nom;
        QList<Repere> reperes;
        Outcome attendue;
    };
    // The department is filled only when there is a locality and the area differs from it. A
    // region alone makes a place, a country code alone does not.
    const Cas cas[] = {
        {"every part", {{ville, arrondissement, region, pays, code}},
            Outcome::found({ville, region, pays, code, arrondissement})},
        {"no locality: the area is the city and no department", {{{}, arrondissement, region, pays, code}},
            Outcome::found({arrondissement, region, pays, code, {}})},
        {"area named as the locality: no department", {{ville, ville, region, pays, code}},
            Outcome::found({ville, region, pays, code, {}})},
        {"only a region", {{{}, {}, region, {}, {}}}, Outcome::found({{}, region, {}, {}, {}})},
        {"the first of two", {{ville, {}, {}, {}, {}}, {QStringLiteral("Autre"), {}, region, pays, code}},
            Outcome::found({ville, {}, {}, {}, {}})},
        {"only a country code", {{{}, {}, {}, {}, code}}, Outcome::noResult()},
        {"no placemark", {}, Outcome::noResult()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new service for each case: they share the position 10, 20, and one service would
        // answer the second case from its cache.
        Banc banc;
        banc.geocodeur->reponse = {c.reperes, std::nullopt};
        auto issue = banc.service.lookup(10, 20);
        banc.avancer(0ms);
        ASSERT_TRUE(issue.isFinished());
        EXPECT_EQ(issue.result(), c.attendue);
    }
}

TEST_F(AGeocodingService, turnsGeocoderErrorsIntoOutcomesAndAsksAgainNextTime)
{
    struct Cas {
        const char* nom;
        std::optional<ErreurDeGeocodage> erreur;
        bool jette;
        Outcome attendue;
    };
    // An exception from the geocoder is treated like the error echec; neither it nor an empty
    // result reaches the caller as an exception.
    const Cas cas[] = {
        {"no place there", ErreurDeGeocodage::aucunResultat, false, Outcome::noResult()},
        {"the geocoder failed", ErreurDeGeocodage::echec, false, Outcome::temporaryFailure()},
        {"the geocoder threw", std::nullopt, true, Outcome::temporaryFailure()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        geocodeur->reponse = {{}, c.erreur};
        geocodeur->jette = c.jette;
        // Cleared so that the count below covers this case only.
        geocodeur->demandes.clear();
        for (int fois = 0; fois < 2; ++fois) {
            auto issue = service.lookup(45.76, 4.84);
            // A whole interval each time, because the previous lookup, perhaps of the case before,
            // took a slot.
            avancer(GeocodingService::intervalle);
            ASSERT_TRUE(issue.isFinished());
            EXPECT_EQ(issue.result(), c.attendue);
        }
        // Two lookups of one position made two requests: neither noResult nor temporaryFailure is
        // cached.
        EXPECT_EQ(geocodeur->demandes.size(), 2u);
    }
}

TEST_F(AGeocodingService, makesAndCachesTheRequestOfALookupCancelledWhileWaitingForItsSlot)
{
    // Takes the slot at time 0, so that the next lookup is still waiting when it is cancelled.
    auto premiere = service.lookup(48.85, 2.35);
    auto annulee = service.lookup(45.76, 4.84);
    annulee.cancel();
    // One step covers both slots, the one at 0 and the one an interval later.
    avancer(GeocodingService::intervalle);
    EXPECT_EQ(geocodeur->demandes.size(), 2u);

    auto encore = service.lookup(45.76, 4.84);
    ASSERT_TRUE(encore.isFinished());
    EXPECT_EQ(encore.result(), Outcome::found(lyon));
    EXPECT_EQ(geocodeur->demandes.size(), 2u);
}

TEST(AGeocodingServiceThatGoes, dropsTheLookupsStillWaitingForTheirSlot)
{
    // Built by hand rather than with Banc, since the service must go while the clock, the queue
    // and the geocoder remain.
    HorlogeFactice horloge;
    const auto requetes = std::make_shared<FileSerie>(QStringLiteral("geocodage"));
    const auto geocodeur = std::make_shared<GeocodeurFactice>(horloge);
    QFuture<Outcome> premiere, suivante, dUnAutreFil;
    {
        GeocodingService service(geocodeur, requetes, horloge);
        // Even this first lookup is still waiting when the service goes, as the clock has not
        // moved.
        premiere = service.lookup(45.76, 4.84);
        suivante = service.lookup(48.85, 2.35);
        // Made on another thread: its wait reaches the main thread only once the service is gone.
        std::jthread([&] { dUnAutreFil = service.lookup(43.30, 5.37); }).join();
    }
    // Delivers what the other thread posted for the service that is gone; the hour that follows
    // then passes every slot that could still have fired.
    QCoreApplication::sendPostedEvents();
    horloge.avancer(1h);
    requetes->attendre();

    EXPECT_TRUE(geocodeur->demandes.empty());
    // The futures end cancelled instead of staying pending, so nobody waits on them forever.
    for (const auto* issue : {&premiere, &suivante, &dUnAutreFil}) {
        EXPECT_TRUE(issue->isFinished());
        EXPECT_TRUE(issue->isCanceled());
    }
}

TEST_F(AGeocodingService, givesLookupsFromManyThreadsAtOnceSlotsOneIntervalApart)
{
    constexpr int fils = 8, parFil = 5;
    std::mutex verrou;
    QList<QFuture<Outcome>> issues;
    {
        // The jthreads join at the end of this block, so all 40 lookups are made before the posted
        // events are delivered.
        std::vector<std::jthread> appelants;
        for (int f = 0; f < fils; ++f)
            appelants.emplace_back([&, f] {
                for (int i = 0; i < parFil; ++i) {
                    // Each pair of whole degrees is a different cache key, so every lookup needs
                    // its own request.
                    auto issue = service.lookup(f, i);
                    // Locked after the lookup, so that the mutex protects only the list and the
                    // lookups themselves still compete.
                    std::lock_guard garde(verrou);
                    issues.push_back(issue);
                }
            });
    }
    // The lookups made on other threads hand their wait for the slot over to the main thread.
    QCoreApplication::sendPostedEvents();
    avancer(0ms);
    for (int i = 1; i < fils * parFil; ++i)
        avancer(GeocodingService::intervalle);

    ASSERT_EQ(geocodeur->demandes.size(), std::size_t{fils * parFil});
    // Which lookup gets which slot depends on the threads, so only the times are checked: request
    // i runs at i intervals.
    for (std::size_t i = 0; i < geocodeur->demandes.size(); ++i)
        EXPECT_EQ(geocodeur->demandes[i].moment, GeocodingService::intervalle * static_cast<int>(i));
    for (const auto& issue : issues)
        EXPECT_TRUE(issue.isFinished());
    // Every request ran on the service's one queue thread, none on the callers' or the main thread.
    EXPECT_EQ(geocodeur->fils.size(), 1u);
    EXPECT_FALSE(geocodeur->fils.contains(numeroDuFil()));
}

TEST(TheSharedGeocodingService, findsThePlaceOfAPositionWithTheSystemsGeocoder)
{
    // Needs a working geocoder on the machine; the names expected are the ones it gives, "Region"
    // included.
    EXPECT_EQ(finDe(GeocodingService::shared().lookup(48.853, 2.3499)),
        Outcome::found({QStringLiteral("Paris"), QStringLiteral("Île-de-France Region"), QStringLiteral("France"),
            QStringLiteral("FR"), {}}));
}
