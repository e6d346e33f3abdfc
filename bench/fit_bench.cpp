// Fits per second and F evaluations per fit, for the program's simplex (F
// once per new point) and for the reference rendering (F at every vertex
// read), on the same data sets; and the table fit at 3 to 64 delays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cli/settings.h"
#include "fit/classic_fit.h"
#include "fit/fit.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "precision/error_sim.h"
#include "precision/noise.h"
#include "reference_simplex.h"

namespace {

struct DataSet {
    std::vector<float> a;
    float start[2];
};

const std::vector<float> &delays = defaultDelays;

// The error simulation's data: the reference peak plus noise at S/N 20.
std::vector<DataSet> noisyReference()
{
    std::vector<DataSet> sets;
    Generator g;
    g.seed(12345);
    for (int i = 0; i < 256; ++i) {
        DataSet s{};
        for (int k = 0; k < 3; ++k)
            s.a.push_back(static_cast<float>(std::sin(PI * 300.0 * delays[k]) + grand(20.0f, &g)));
        s.start[0] = 1.0f;
        s.start[1] = 300.0f;
        sets.push_back(s);
    }
    return sets;
}

// Peaks as a table holds them, scaled so that A is of order 1 (the scale
// the starting point 1.1 is made for): A from 0.3 to 3, J between 240 and
// 340 Hz, a few per cent of noise, each fitted from (1.1, 260); at the
// default delays unless others are given.
std::vector<DataSet> tableLike(const std::vector<float> &tau = delays)
{
    std::vector<DataSet> sets;
    srandom(54321);
    auto uniform = [] { return static_cast<double>(random()) / 2147483647.0; };
    for (int i = 0; i < 256; ++i) {
        DataSet s{};
        const double A = 0.3 + 2.7 * uniform();
        const double J = 240.0 + 100.0 * uniform();
        for (const float t : tau)
            s.a.push_back(
                static_cast<float>(A * (std::sin(PI * J * t) + 0.03 * (uniform() - 0.5))));
        s.start[0] = 1.1f;
        s.start[1] = 260.0f;
        sets.push_back(s);
    }
    return sets;
}

// Peaks in the raw units of a spectrum, where the absolute stopping rule
// often lets the plain fit run to its cap of 500000 iterations: A from 1e5
// to 1e6 (even in the logarithm), J from 150 to 450 Hz, 0.1 per cent noise.
std::vector<DataSet> rawUnits()
{
    std::vector<DataSet> sets;
    srandom(777);
    auto uniform = [] { return static_cast<double>(random()) / 2147483647.0; };
    for (int i = 0; i < 64; ++i) {
        DataSet s{};
        const double A = std::pow(10.0, 5.0 + uniform());
        const double J = 150.0 + 300.0 * uniform();
        for (int k = 0; k < 3; ++k)
            s.a.push_back(
                static_cast<float>(A * (std::sin(PI * J * delays[k]) + 0.001 * (uniform() - 0.5))));
        s.start[0] = 1.1f;
        s.start[1] = 260.0f;
        sets.push_back(s);
    }
    return sets;
}

// n delays spread evenly from 1.93 to 10.8 ms.
std::vector<float> evenDelays(int n)
{
    std::vector<float> tau;
    for (int k = 0; k < n; ++k)
        tau.push_back(static_cast<float>(0.00193 + (0.0108 - 0.00193) * k / (n - 1)));
    return tau;
}

template <typename Fit>
void run(benchmark::State &state, const std::vector<DataSet> &sets, Fit fit,
         const std::vector<float> &tau = delays)
{
    size_t i = 0;
    long evaluations = 0;
    long fits = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const DataSet &s = sets[i++ % sets.size()];
        const FitData data{tau.data(), s.a.data(), static_cast<int>(tau.size())};
        float P[3] = {0.0f, s.start[0], s.start[1]};
        float rms = 0.0f;
        evaluations += fit(P, &rms, data);
        benchmark::DoNotOptimize(P);
        ++fits;
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - begin;
        slowest = std::max(slowest, took.count());
    }
    state.SetItemsProcessed(fits);
    state.counters["evals/fit"] = static_cast<double>(evaluations) / static_cast<double>(fits);
    state.counters["slowest_ms"] = slowest;
}

long cached(float *P, float *rms, const FitData &data)
{
    const SimplexRun run = simplex(data, Params{P[1], P[2]});
    P[1] = run.at.A;
    P[2] = run.at.J;
    *rms = run.rms;
    return run.evaluations;
}

long reference(float *P, float *rms, const FitData &data)
{
    ReferenceStats stats;
    referenceSimplex(P, rms, data, &stats);
    return stats.evaluations;
}

long store(const PeakFit &fit, float *P, float *rms)
{
    P[1] = fit.A;
    P[2] = fit.J;
    *rms = fit.rms;
    return 0;
}

// kova 1.2's table fit at every delay count: the plain run, and two
// normalised runs where the plain one stopped short. Evaluations are not
// counted here.
long table(float *P, float *rms, const FitData &data)
{
    return store(classicFit(data), P, rms);
}

// Today's table fit: the classic fit at three delays, the global J search
// from four on.
long searched(float *P, float *rms, const FitData &data)
{
    return store(peakFitFor(data, searchWindow(static_cast<std::size_t>(data.n), std::nullopt)), P,
                 rms);
}

void BM_NoisyReference_Simplex(benchmark::State &s)
{
    run(s, noisyReference(), cached);
}
void BM_NoisyReference_Reference(benchmark::State &s)
{
    run(s, noisyReference(), reference);
}
void BM_TableLike_Simplex(benchmark::State &s)
{
    run(s, tableLike(), cached);
}
void BM_TableLike_Reference(benchmark::State &s)
{
    run(s, tableLike(), reference);
}

void BM_RawUnits_Simplex(benchmark::State &s)
{
    run(s, rawUnits(), cached);
}
void BM_TableLike_TableFit(benchmark::State &s)
{
    run(s, tableLike(), table);
}
void BM_RawUnits_TableFit(benchmark::State &s)
{
    run(s, rawUnits(), table);
}
// kova 1.2's table fit at N delays spread evenly from 1.93 to 10.8 ms.
void BM_TableLike_ClassicFit_Delays(benchmark::State &s)
{
    const std::vector<float> tau = evenDelays(static_cast<int>(s.range(0)));
    run(s, tableLike(tau), table, tau);
}
// Today's table fit at the same delays.
void BM_TableLike_TableFit_Delays(benchmark::State &s)
{
    const std::vector<float> tau = evenDelays(static_cast<int>(s.range(0)));
    run(s, tableLike(tau), searched, tau);
}

BENCHMARK(BM_NoisyReference_Simplex);
BENCHMARK(BM_NoisyReference_Reference);
BENCHMARK(BM_TableLike_Simplex);
BENCHMARK(BM_TableLike_Reference);
BENCHMARK(BM_RawUnits_Simplex);
BENCHMARK(BM_TableLike_TableFit);
BENCHMARK(BM_RawUnits_TableFit);
BENCHMARK(BM_TableLike_ClassicFit_Delays)->Arg(3)->Arg(6)->Arg(8)->Arg(12)->Arg(16)->Arg(64);
BENCHMARK(BM_TableLike_TableFit_Delays)->Arg(3)->Arg(6)->Arg(8)->Arg(12)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
