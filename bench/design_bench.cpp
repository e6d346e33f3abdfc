// The time of --design's two parts for N delays: the search ranked by linear
// propagation (rankedDesigns, its 16 starts) and one Monte Carlo scan of a
// design (scanErrors: 1000 trials at each of 31 J's); --design runs the
// search once and at most four scans (three ranked designs and the even
// spread).
#include <benchmark/benchmark.h>

#include <vector>

#include "precision/design.h"
#include "precision/j_scan.h"

namespace {

DesignGoal goal(int n)
{
    return {n, scanValues({150.0f, 450.0f}, 10.0f), 10.0f, defaultJWindow};
}

void BM_DesignSearch(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> candidates = candidateDelays(defaultDelayRange);
    for (auto _ : state)
        benchmark::DoNotOptimize(rankedDesigns(goal(n), candidates, 16));
}
BENCHMARK(BM_DesignSearch)
    ->Arg(3)
    ->Arg(6)
    ->Arg(12)
    ->Arg(24)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_DesignScan(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> tau = evenDelays(n, defaultDelayRange);
    const std::vector<double> Js = scanValues({150.0f, 450.0f}, 10.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanErrors(10.0f, Js, tau, defaultJWindow, 1));
}
BENCHMARK(BM_DesignScan)->Arg(6)->Arg(12)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
