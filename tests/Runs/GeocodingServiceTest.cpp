// SPDX-License-Identifier: GPL-3.0-or-later
#include "Runs/GeocodingService.h"

#include "Runs/Echeancier.h"
#include "platform/Geocodeur/Geocodeur.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using Outcome = GeocodingService::Outcome;
using Place = GeocodingService::Place;

static void PrintTo(const QString& texte, std::ostream* os)
{
    *os << '"' << texte.toStdString() << '"';
}

void PrintTo(const Outcome& issue, std::ostream* os)
{
    static const char* const cas[] = {"found", "noResult", "temporaryFailure"};
    *os << cas[static_cast<int>(issue.cas)];
    if (issue.cas == Outcome::Cas::found) {
        const auto& p = issue.place;
        *os << '{' << p.city.toStdString() << " | " << p.region.toStdString() << " | " << p.country.toStdString()
            << " | " << p.countryCode.toStdString() << " | " << p.department.toStdString() << '}';
    }
}

namespace {

// A clock that stands still until the test moves it on, running the work that falls due.
class EcheancierFactice final : public Echeancier {
public:
    Instant maintenant() const override
    {
        std::lock_guard garde(m_verrou);
        return m_maintenant;
    }

    void programmer(Instant moment, std::function<void()> travail) override
    {
        std::lock_guard garde(m_verrou);
        m_travaux.emplace(moment, std::move(travail));
    }

    // Moves the clock on by `duree`, running on this thread, in order, the work due meanwhile.
    void avancer(std::chrono::milliseconds duree)
    {
        std::unique_lock garde(m_verrou);
        const Instant fin = m_maintenant + duree;
        while (!m_travaux.empty() && m_travaux.begin()->first <= fin) {
            m_maintenant = std::max(m_maintenant, m_travaux.begin()->first);
            auto travail = std::move(m_travaux.begin()->second);
            m_travaux.erase(m_travaux.begin());
            garde.unlock();
            travail();
            garde.lock();
        }
        m_maintenant = fin;
    }

    static constexpr Instant debut = Instant{} + 1000h;

private:
    mutable std::mutex m_verrou;
    Instant m_maintenant = debut;
    std::multimap<Instant, std::function<void()>> m_travaux;
};

struct Demande {
    double latitude;
    double longitude;
    std::chrono::milliseconds moment; // since the start of the test's clock
    friend bool operator==(const Demande&, const Demande&) = default;
};

// A geocoder that gives one scripted answer and notes each request with the fake clock's time.
class GeocodeurFactice final : public Geocodeur {
public:
    explicit GeocodeurFactice(const EcheancierFactice& horloge) : m_horloge(horloge) {}

    ReponseDuGeocodeur geocoderALEnvers(double latitude, double longitude) const override
    {
        demandes.push_back({latitude, longitude,
            std::chrono::duration_cast<std::chrono::milliseconds>(m_horloge.maintenant() - EcheancierFactice::debut)});
        if (jette)
            throw std::runtime_error("panne");
        return reponse;
    }

    ReponseDuGeocodeur reponse{{{QStringLiteral("Lyon"), QStringLiteral("Rhône"), QStringLiteral("Auvergne-Rhône-Alpes"),
                                   QStringLiteral("France"), QStringLiteral("FR")}},
        std::nullopt};
    bool jette = false;
    mutable std::vector<Demande> demandes;

private:
    const EcheancierFactice& m_horloge;
};

const Place lyon{QStringLiteral("Lyon"), QStringLiteral("Auvergne-Rhône-Alpes"), QStringLiteral("France"),
    QStringLiteral("FR"), QStringLiteral("Rhône")};

class AGeocodingService : public ::testing::Test {
protected:
    std::shared_ptr<EcheancierFactice> horloge = std::make_shared<EcheancierFactice>();
    std::shared_ptr<GeocodeurFactice> geocodeur = std::make_shared<GeocodeurFactice>(*horloge);
    GeocodingService service{geocodeur, horloge};
};

} // namespace

TEST_F(AGeocodingService, startsOneRequestPerSlotOfOnePointTwoSecondsInTheOrderOfTheLookups)
{
    auto a = service.lookup(45.76, 4.84);
    auto b = service.lookup(48.85, 2.35);
    auto c = service.lookup(43.30, 5.37);
    EXPECT_FALSE(a.isFinished()); // even the first request runs in the service's context

    horloge->avancer(0ms);
    ASSERT_TRUE(a.isFinished());
    EXPECT_EQ(a.result(), Outcome::found(lyon));
    horloge->avancer(1199ms);
    EXPECT_FALSE(b.isFinished());
    EXPECT_EQ(geocodeur->demandes.size(), 1u);
    horloge->avancer(1ms);
    EXPECT_TRUE(b.isFinished());
    horloge->avancer(1200ms);
    EXPECT_TRUE(c.isFinished());

    // After a quiet spell the next request starts at once: unused slots do not pile up.
    horloge->avancer(10s);
    auto d = service.lookup(50.63, 3.06);
    horloge->avancer(0ms);
    EXPECT_TRUE(d.isFinished());

    EXPECT_EQ(geocodeur->demandes,
        (std::vector<Demande>{{45.76, 4.84, 0ms}, {48.85, 2.35, 1200ms}, {43.30, 5.37, 2400ms}, {50.63, 3.06, 12400ms}}));
}

TEST_F(AGeocodingService, answersACachedPositionAtOnceWithoutARequestOrASlot)
{
    auto premiere = service.lookup(45.764, 4.8357);
    horloge->avancer(0ms);
    ASSERT_EQ(premiere.result(), Outcome::found(lyon));

    // 45.7649 is written 45.76 too: the same entry.
    auto memeCle = service.lookup(45.7649, 4.8357);
    ASSERT_TRUE(memeCle.isFinished());
    EXPECT_EQ(memeCle.result(), Outcome::found(lyon));

    // The hit took no slot: the next request still comes one interval after the first.
    auto autre = service.lookup(45.77, 4.8357);
    horloge->avancer(1200ms);
    EXPECT_TRUE(autre.isFinished());
    EXPECT_EQ(geocodeur->demandes, (std::vector<Demande>{{45.764, 4.8357, 0ms}, {45.77, 4.8357, 1200ms}}));
}

TEST(TheGeocodingCacheKey, writesTwoDecimalsWithAPointAndAMinusSignWhateverTheLocale)
{
    struct Cas {
        double latitude, longitude;
        const char* cle;
    };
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
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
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
    const Cas cas[] = {
        {"every part", {{ville, arrondissement, region, pays, code}}, Outcome::found({ville, region, pays, code, arrondissement})},
        {"no locality: the area is the city and no department",
            {{{}, arrondissement, region, pays, code}}, Outcome::found({arrondissement, region, pays, code, {}})},
        {"area named as the locality: no department", {{ville, ville, region, pays, code}}, Outcome::found({ville, region, pays, code, {}})},
        {"only a region", {{{}, {}, region, {}, {}}}, Outcome::found({{}, region, {}, {}, {}})},
        {"the first of two", {{ville, {}, {}, {}, {}}, {QStringLiteral("Autre"), {}, region, pays, code}},
            Outcome::found({ville, {}, {}, {}, {}})},
        {"only a country code", {{{}, {}, {}, {}, code}}, Outcome::noResult()},
        {"no placemark", {}, Outcome::noResult()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto horloge = std::make_shared<EcheancierFactice>();
        auto geocodeur = std::make_shared<GeocodeurFactice>(*horloge);
        geocodeur->reponse = {c.reperes, std::nullopt};
        GeocodingService service(geocodeur, horloge);
        auto issue = service.lookup(10, 20);
        horloge->avancer(0ms);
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
    const Cas cas[] = {
        {"no place there", ErreurDeGeocodage::aucunResultat, false, Outcome::noResult()},
        {"the geocoder failed", ErreurDeGeocodage::echec, false, Outcome::temporaryFailure()},
        {"the geocoder threw", std::nullopt, true, Outcome::temporaryFailure()},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        geocodeur->reponse = {{}, c.erreur};
        geocodeur->jette = c.jette;
        geocodeur->demandes.clear();
        for (int fois = 0; fois < 2; ++fois) {
            auto issue = service.lookup(45.76, 4.84);
            horloge->avancer(GeocodingService::intervalle);
            ASSERT_TRUE(issue.isFinished());
            EXPECT_EQ(issue.result(), c.attendue);
        }
        EXPECT_EQ(geocodeur->demandes.size(), 2u);
    }
}

TEST_F(AGeocodingService, makesAndCachesTheRequestOfALookupCancelledWhileWaitingForItsSlot)
{
    auto premiere = service.lookup(48.85, 2.35);
    auto annulee = service.lookup(45.76, 4.84);
    annulee.cancel();
    horloge->avancer(GeocodingService::intervalle);
    EXPECT_EQ(geocodeur->demandes.size(), 2u);

    auto encore = service.lookup(45.76, 4.84);
    ASSERT_TRUE(encore.isFinished());
    EXPECT_EQ(encore.result(), Outcome::found(lyon));
    EXPECT_EQ(geocodeur->demandes.size(), 2u);
}

TEST_F(AGeocodingService, givesLookupsFromManyThreadsAtOnceSlotsOneIntervalApart)
{
    constexpr int fils = 8, parFil = 5;
    std::mutex verrou;
    QList<QFuture<Outcome>> issues;
    {
        std::vector<std::jthread> appelants;
        for (int f = 0; f < fils; ++f)
            appelants.emplace_back([&, f] {
                for (int i = 0; i < parFil; ++i) {
                    auto issue = service.lookup(f, i);
                    std::lock_guard garde(verrou);
                    issues.push_back(issue);
                }
            });
    }
    horloge->avancer(0ms);
    for (int i = 1; i < fils * parFil; ++i)
        horloge->avancer(GeocodingService::intervalle);

    ASSERT_EQ(geocodeur->demandes.size(), std::size_t{fils * parFil});
    for (std::size_t i = 0; i < geocodeur->demandes.size(); ++i)
        EXPECT_EQ(geocodeur->demandes[i].moment, GeocodingService::intervalle * static_cast<int>(i));
    for (const auto& issue : issues)
        EXPECT_TRUE(issue.isFinished());
}

TEST(TheSharedGeocodingService, findsThePlaceOfAPositionWithTheSystemsGeocoder)
{
    auto issue = GeocodingService::shared().lookup(48.853, 2.3499);
    issue.waitForFinished();
    EXPECT_EQ(issue.result(),
        Outcome::found({QStringLiteral("Paris"), QStringLiteral("Île-de-France Region"), QStringLiteral("France"),
            QStringLiteral("FR"), {}}));
}
