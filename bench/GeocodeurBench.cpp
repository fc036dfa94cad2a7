// SPDX-License-Identifier: GPL-3.0-or-later
// Reading libgeonames' table, building the index of its cities once, and 100,000 reverse
// geocodings over the built index: near cities (where photos are taken) and anywhere on Earth.
#include "platform/Geocoder/GeocodeurDesVilles.h"
#include "platform/Geocoder/IndexDesVilles.h"
#include "platform/Geocoder/VillesDeGeonames.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr int nombreDeRecherches = 100'000;

// Reads the table on the first call and hands the same vector to every later caller, so the
// searches and the index don't pay for the reading again.
const std::vector<Ville>& table()
{
    static const std::vector<Ville> villes = villesDeGeonames();
    return villes;
}

std::vector<std::pair<double, double>> positions(bool presDesVilles)
{
    // The fixed seed gives the same positions at every run, which keeps the figures comparable.
    std::mt19937 aleas(42);
    std::uniform_real_distribution<double> unite(-1, 1), longitude(-180, 180), ecart(-0.3, 0.3);
    std::uniform_int_distribution<std::size_t> ville(0, table().size() - 1);
    std::vector<std::pair<double, double>> resultat;
    for (int i = 0; i < nombreDeRecherches; ++i) {
        if (presDesVilles) {
            const Ville& v = table()[ville(aleas)];
            // A shift may pass the edge of the map: latitude 89.9 plus 0.3 is held to 90, and
            // longitude 179.9 plus 0.3 stops at 180 instead of wrapping to the other side.
            resultat.emplace_back(std::clamp(v.latitude + ecart(aleas), -90.0, 90.0),
                std::clamp(v.longitude + ecart(aleas), -180.0, 180.0));
        } else {
            // The arcsine spreads points evenly over the sphere's surface; evenly drawn latitudes
            // would crowd the poles. A draw of 0.5 gives 30 degrees, so half the points lie
            // between 30 south and 30 north.
            resultat.emplace_back(std::asin(unite(aleas)) * 180 / std::numbers::pi, longitude(aleas));
        }
    }
    return resultat;
}

void BM_LireLaTableDeGeonames(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(villesDeGeonames());
    state.counters["villes"] = static_cast<double>(table().size());
}
BENCHMARK(BM_LireLaTableDeGeonames)->Unit(benchmark::kMillisecond);

void BM_ConstruireLIndex(benchmark::State& state)
{
    for (auto _ : state) {
        // The index consumes the vector it is given, so each iteration needs a fresh copy, made
        // with the clock stopped.
        state.PauseTiming();
        auto villes = table();
        state.ResumeTiming();
        IndexDesVilles index(std::move(villes));
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_ConstruireLIndex)->Unit(benchmark::kMillisecond);

void rechercher(benchmark::State& state, bool presDesVilles)
{
    const GeocodeurDesVilles geocodeur([] { return table(); });
    (void)geocodeur.geocoderALEnvers(0, 0); // builds the index
    const auto aChercher = positions(presDesVilles);
    std::size_t trouvees = 0;
    for (auto _ : state) {
        // Reset so that the count covers one pass, whatever the number of iterations.
        trouvees = 0;
        for (const auto& [latitude, longitude] : aChercher)
            trouvees += geocodeur.geocoderALEnvers(latitude, longitude).reperes.size();
        benchmark::DoNotOptimize(trouvees);
    }
    // Inverted rate, the time per search: a pass of 50 ms shows as 0.5 µs.
    state.counters["par_recherche"] = benchmark::Counter(
        nombreDeRecherches, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["trouvees"] = static_cast<double>(trouvees) / nombreDeRecherches;
}

void BM_100000RecherchesPresDesVilles(benchmark::State& state)
{
    rechercher(state, true);
}
BENCHMARK(BM_100000RecherchesPresDesVilles)->Unit(benchmark::kMillisecond);

void BM_100000RecherchesPartoutSurTerre(benchmark::State& state)
{
    rechercher(state, false);
}
BENCHMARK(BM_100000RecherchesPartoutSurTerre)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
