// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Geocoder/Geocodeur.h"
#include "platform/Geocoder/GeocodeurDesVilles.h"
#include "platform/Geocoder/IndexDesVilles.h"
#include "platform/Geocoder/VillesDeGeonames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <thread>

static void PrintTo(const QString& texte, std::ostream* os)
{
    *os << '"' << texte.toStdString() << '"';
}

void PrintTo(const Repere& r, std::ostream* os)
{
    *os << '{' << r.localite.toStdString() << " | " << r.sousZoneAdministrative.toStdString() << " | "
        << r.zoneAdministrative.toStdString() << " | " << r.pays.toStdString() << " | " << r.codePaysISO.toStdString()
        << '}';
}

namespace {

Repere marque(const char* texte)
{
    return {QString::fromUtf8(texte), {}, {}, {}, {}};
}

// The place a geocoder gives, or a mark naming the error, for comparing in one go.
Repere placeOuErreur(const ReponseDuGeocodeur& reponse)
{
    if (reponse.erreur)
        return marque(*reponse.erreur == ErreurDeGeocodage::aucunResultat ? "<aucun résultat>" : "<échec>");
    return reponse.reperes.value(0, marque("<aucun repère>"));
}

const Repere aucunResultat = marque("<aucun résultat>");

Repere ville(const char* nom, const char* region, const char* pays, const char* code)
{
    return {QString::fromUtf8(nom), {}, QString::fromUtf8(region), QString::fromUtf8(pays), QString::fromUtf8(code)};
}

struct Position {
    const char* nom;
    double latitude;
    double longitude;
    Repere attendu;
};

} // namespace

TEST(TheSystemGeocoder, answersTheNearestCityOfEachPositionAndNoPlaceFarFromCitiesOrAtABorder)
{
    const Position positions[] = {
        {"Paris, Notre-Dame", 48.8530, 2.3499, ville("Paris", "Île-de-France Region", "France", "FR")},
        {"Richard-Toll, on the Senegal river", 16.4625, -15.7008,
            ville("Richard-Toll", "Saint-Louis Region", "Senegal", "SN")},
        {"Barcelona, Plaça de Catalunya", 41.3874, 2.1686, ville("Barcelona", "Catalonia", "Spain", "ES")},
        {"Shanghai, the Bund", 31.2304, 121.4737, ville("Shanghai", "Shanghai Municipality", "China", "CN")},
        {"Longyearbyen, far north", 78.2232, 15.6267,
            ville("Longyearbyen", "Svalbard", "Svalbard and Jan Mayen", "SJ")},
        {"west of the date line", -16.45, 179.99, ville("Labasa", "Northern", "Fiji", "FJ")},
        {"east of the date line", -16.45, -179.99, ville("Labasa", "Northern", "Fiji", "FJ")},
        {"on the date line, +180", -16.45, 180.0, ville("Labasa", "Northern", "Fiji", "FJ")},
        {"on the date line, -180", -16.45, -180.0, ville("Labasa", "Northern", "Fiji", "FJ")},
        {"Greenwich meridian, +0", 51.4779, 0.0, ville("Blackheath", "England", "United Kingdom", "GB")},
        {"Greenwich meridian, -0", 51.4779, -0.0, ville("Blackheath", "England", "United Kingdom", "GB")},
        {"equator at Pontianak, +0", 0.0, 109.3425, ville("Pontianak", "West Kalimantan", "Indonesia", "ID")},
        {"equator at Pontianak, -0", -0.0, 109.3425, ville("Pontianak", "West Kalimantan", "Indonesia", "ID")},
        {"mid-Atlantic", 30.0, -40.0, aucunResultat},
        {"Gulf of Guinea at 0, 0", 0.0, 0.0, aucunResultat},
        {"Gulf of Guinea at -0, -0", -0.0, -0.0, aucunResultat},
        {"North Pole", 90.0, 0.0, aucunResultat},
        {"North Pole, another meridian", 90.0, -135.0, aucunResultat},
        {"South Pole", -90.0, 0.0, aucunResultat},
        {"Falkland Islands, nearest table city in Argentina", -51.69, -57.86, aucunResultat},
        {"between Richard-Toll and Rosso, across the river", 16.49, -15.75, aucunResultat},
        {"latitude beyond the pole", 90.5, 0.0, aucunResultat},
        {"longitude beyond the date line", 0.0, 180.5, aucunResultat},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 2.35, aucunResultat},
    };
    const auto geocodeur = Geocodeur::systeme();
    for (const auto& p : positions) {
        SCOPED_TRACE(p.nom);
        EXPECT_EQ(placeOuErreur(geocodeur->geocoderALEnvers(p.latitude, p.longitude)), p.attendu);
    }
}

TEST(TheSystemGeocoder, namesPlacesInEnglishWhateverTheLanguageOfTheProcess)
{
    const QByteArray langue = qgetenv("LANGUAGE");
    const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
    qputenv("LANGUAGE", "fr");
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    const auto villes = villesDeGeonames();
    std::setlocale(LC_MESSAGES, messages.c_str());
    qputenv("LANGUAGE", langue);

    const auto barcelone = std::find_if(villes.begin(), villes.end(), [](const Ville& v) {
        return v.codePays == u"ES" && std::abs(v.latitude - 41.389) < 0.01 && std::abs(v.longitude - 2.159) < 0.01;
    });
    ASSERT_NE(barcelone, villes.end());
    EXPECT_EQ(barcelone->nom, QStringLiteral("Barcelona"));
    EXPECT_EQ(barcelone->region, QStringLiteral("Catalonia"));
    EXPECT_EQ(barcelone->pays, QStringLiteral("Spain"));
    EXPECT_GT(villes.size(), 20'000u);
}

namespace {

Ville villeDuTableau(const char* nom, const char* code, double latitude, double longitude)
{
    return {QString::fromUtf8(nom), QStringLiteral("Région"), QStringLiteral("Pays ") + QString::fromUtf8(code),
        QString::fromUtf8(code), latitude, longitude};
}

ReponseDuGeocodeur geocoder(std::vector<Ville> villes, double latitude, double longitude)
{
    return GeocodeurDesVilles([&villes] { return villes; }).geocoderALEnvers(latitude, longitude);
}

QString localite(const ReponseDuGeocodeur& reponse)
{
    return placeOuErreur(reponse).localite;
}

} // namespace

TEST(AGeocoderOverCities, measuresDistancesAlongTheSphereNotInDegrees)
{
    // At 80° north a degree of longitude is 19 km: 4° east is nearer than 0.8° south.
    const std::vector<Ville> nord{villeDuTableau("Sud", "AA", 79.2, 0), villeDuTableau("Est", "AA", 80, 4)};
    EXPECT_EQ(localite(geocoder(nord, 80, 0)), u"Est");

    // Across the date line, 0.49° west beats 1.01° east.
    const std::vector<Ville> ligne{
        villeDuTableau("Est", "AA", -16.45, -179), villeDuTableau("Ouest", "AA", -16.45, 179.5)};
    EXPECT_EQ(localite(geocoder(ligne, -16.45, -179.99)), u"Ouest");

    // At the pole every meridian gives the same nearest city.
    const std::vector<Ville> pole{villeDuTableau("Loin", "AA", 89.2, -60), villeDuTableau("Près", "AA", 89.5, 120)};
    for (double longitude : {0.0, 45.0, -179.0, 120.0})
        EXPECT_EQ(localite(geocoder(pole, 90, longitude)), u"Près") << longitude;
}

TEST(AGeocoderOverCities, givesNoPlaceBeyondItsDistanceOrWhereAnotherCountryIsNearlyAsClose)
{
    // On the equator one degree of longitude is 111.2 km.
    const std::vector<Ville> seule{villeDuTableau("Seule", "AA", 0, 0)};
    EXPECT_EQ(localite(geocoder(seule, 0, 0.89)), u"Seule");
    EXPECT_EQ(placeOuErreur(geocoder(seule, 0, 0.91)), aucunResultat);

    const std::vector<Ville> frontiere{villeDuTableau("Ici", "AA", 0, 0), villeDuTableau("Voisine", "AA", 0, -0.4),
        villeDuTableau("LaBas", "BB", 0, 0.6)};
    EXPECT_EQ(localite(geocoder(frontiere, 0, 0.19)), u"Ici");             // LaBas 2.2 times as far
    EXPECT_EQ(placeOuErreur(geocoder(frontiere, 0, 0.21)), aucunResultat); // LaBas 1.9 times as far
    EXPECT_EQ(localite(geocoder(frontiere, 0, 0.45)), u"LaBas");           // Ici 3 times as far
    EXPECT_EQ(localite(geocoder(frontiere, 0, -0.19)), u"Ici"); // Voisine is as close, but in the same country
}

TEST(AGeocoderOverCities, answersWithTheCitysRegionCountryAndCode)
{
    const std::vector<Ville> villes{{QStringLiteral("Lyon"), QStringLiteral("Auvergne-Rhône-Alpes"),
        QStringLiteral("France"), QStringLiteral("FR"), 45.748, 4.847}};
    const auto reponse = geocoder(villes, 45.764, 4.8357);
    EXPECT_FALSE(reponse.erreur);
    ASSERT_EQ(reponse.reperes.size(), 1);
    EXPECT_EQ(reponse.reperes[0], ville("Lyon", "Auvergne-Rhône-Alpes", "France", "FR"));
}

TEST(AGeocoderOverCities, failsWithAnEmptyTableAndReadsItsTableOnceWhateverTheThreads)
{
    EXPECT_EQ(geocoder({}, 48.85, 2.35).erreur, ErreurDeGeocodage::echec);

    std::atomic<int> lectures = 0;
    const GeocodeurDesVilles geocodeur([&lectures] {
        ++lectures;
        return std::vector<Ville>{villeDuTableau("Seule", "AA", 0, 0)};
    });
    EXPECT_EQ(lectures, 0);
    std::vector<std::jthread> fils;
    std::atomic<int> trouvees = 0;
    for (int f = 0; f < 8; ++f)
        fils.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                trouvees += geocodeur.geocoderALEnvers(0, i * 0.005).reperes.size();
        });
    fils.clear();
    EXPECT_EQ(lectures, 1);
    EXPECT_EQ(trouvees, 800);
}

namespace {

double haversineKm(double la1, double lo1, double la2, double lo2)
{
    const double r = std::numbers::pi / 180;
    const double sinLa = std::sin((la2 - la1) * r / 2);
    const double sinLo = std::sin((lo2 - lo1) * r / 2);
    const double a = sinLa * sinLa + std::cos(la1 * r) * std::cos(la2 * r) * sinLo * sinLo;
    return 2 * 6371.0088 * std::asin(std::sqrt(a));
}

} // namespace

TEST(ACityIndex, findsWhatASearchThroughEveryCityFinds)
{
    // Uniform positions on the sphere and a dense cluster, so that both sparse and crowded parts
    // of the tree are searched.
    std::mt19937 aleas(20260512);
    std::uniform_real_distribution<double> unite(-1, 1), longitude(-180, 180), proche(-0.5, 0.5);
    auto aleatoire = [&] { return std::pair{std::asin(unite(aleas)) * 180 / std::numbers::pi, longitude(aleas)}; };
    std::vector<Ville> villes;
    for (int i = 0; i < 3000; ++i) {
        auto [la, lo] = i % 3 ? aleatoire() : std::pair{46 + proche(aleas), 6 + proche(aleas)};
        villes.push_back(villeDuTableau("v", i % 2 ? "AA" : "BB", la, lo));
    }
    const IndexDesVilles index(villes);
    std::vector<double> distances(villes.size());
    for (int q = 0; q < 2000; ++q) {
        auto [la, lo] = q % 4 ? aleatoire() : std::pair{46 + proche(aleas), 6 + proche(aleas)};
        for (std::size_t i = 0; i < villes.size(); ++i)
            distances[i] = haversineKm(la, lo, villes[i].latitude, villes[i].longitude);
        const auto meilleure = std::size_t(std::min_element(distances.begin(), distances.end()) - distances.begin());
        const double distance = distances[meilleure];
        const auto trouvee = index.plusProche(la, lo);
        ASSERT_TRUE(trouvee);
        ASSERT_EQ(trouvee->ville->latitude, villes[meilleure].latitude) << la << ", " << lo;
        ASSERT_EQ(trouvee->ville->longitude, villes[meilleure].longitude) << la << ", " << lo;
        ASSERT_NEAR(trouvee->distanceKm, distance, 1e-6);

        const double rayon = distance * 3;
        bool existe = false;
        for (std::size_t i = 0; i < villes.size() && !existe; ++i)
            existe = villes[i].codePays == u"BB" && distances[i] < rayon;
        ASSERT_EQ(index.existeDansLeRayon(la, lo, rayon, [](const Ville& v) { return v.codePays == u"BB"; }), existe);
    }
}
