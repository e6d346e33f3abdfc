// A series of 8 Sparky lists of 10^4 peaks each, read, matched and fitted
// (the series mode, in process), against the same data as one seriesTab
// table with 8 intensity columns (the table mode). The CPU of each; the
// series should cost at most 1.5 times the table's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/settings.h"
#include "fit/fit.h"
#include "modes/series_mode.h"
#include "modes/table_mode.h"

namespace {

constexpr int peakCount = 10000;
// Eight delays: one Sparky list and one Z_A column per delay, in this order.
const std::vector<float> delays = {0.00193f, 0.0033f, 0.0047f, 0.0061f,
                                   0.0075f,  0.0089f, 0.0103f, 0.0117f};

// The lists, the series file and the table, removed when the benchmark ends.
struct Files {
    std::string dir, series, table;
    // Removes the eight lists, the series file and the table before the directory, since rmdir
    // only removes an empty directory; it runs when the static Files in files() is destroyed at
    // exit.
    ~Files()
    {
        for (std::size_t k = 0; k < delays.size(); ++k)
            std::remove((dir + "/tau" + std::to_string(k + 1) + ".list").c_str());
        std::remove(series.c_str());
        std::remove(table.c_str());
        rmdir(dir.c_str());
    }
};

// Two consecutive i share a residue number n = i / 2 + 1, even i taking CA and odd i CB: i = 0
// gives "C1CA-D2N-H", i = 3 gives "D2CB-E3N-H". The index n % 20 stays within the 20 letters.
std::string label(int i)
{
    const char residues[] = "ACDEFGHIKLMNPQRSTVWY";
    const int n = i / 2 + 1;
    return std::string(1, residues[n % 20]) + std::to_string(n) + (i % 2 == 0 ? "CA" : "CB") + "-" +
           residues[(n + 1) % 20] + std::to_string(n + 1) + "N-H";
}

// The intensities, written once and read by both runs: A of 10^5 to 10^6
// of both signs, J of 150 to 450 Hz, 3 % noise.
std::vector<std::vector<std::string>> intensities()
{
    // A fixed seed, so every run writes the same intensities.
    srandom(37);
    auto uniform = [] { return static_cast<double>(random()) / 2147483647.0; };
    std::vector<std::vector<std::string>> values(peakCount);
    for (int i = 0; i < peakCount; ++i) {
        // The sign alternates with i, so half the peaks are negative.
        const double A = (i % 2 == 0 ? 1 : -1) * (1e5 + 9e5 * uniform());
        const double J = 150.0 + 300.0 * uniform();
        for (const float t : delays) {
            char s[32];
            // Formatted once as text, so the lists and the table carry identical strings.
            std::snprintf(s, sizeof s, "%.1f",
                          A * (std::sin(PI * J * t) + 0.03 * (uniform() - 0.5)));
            values[i].push_back(s);
        }
    }
    return values;
}

void writeFiles(Files *f)
{
    // mkdtemp fills in the XXXXXX in place; without a directory nothing can be written, so the run
    // aborts.
    char dir[] = "/tmp/kova-series-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr)
        std::abort();
    const auto values = intensities();
    f->dir = dir;
    f->series = f->dir + "/series.txt";
    f->table = f->dir + "/same.ser";
    std::FILE *series = std::fopen(f->series.c_str(), "w");
    for (std::size_t k = 0; k < delays.size(); ++k) {
        const std::string name = "tau" + std::to_string(k + 1) + ".list";
        // Each series line pairs a delay with its list's name, relative to the directory.
        std::fprintf(series, "%g %s\n", static_cast<double>(delays[k]), name.c_str());
        std::FILE *list = std::fopen((f->dir + "/" + name).c_str(), "w");
        std::fprintf(list, "      Assignment         w1         w2         w3   Data Height\n\n");
        for (int i = 0; i < peakCount; ++i)
            std::fprintf(list, "%24s %10.3f %10.3f %10.3f %12s\n", label(i).c_str(), 56.1, 121.3,
                         8.21, values[i][k].c_str());
        std::fclose(list);
    }
    std::fclose(series);
    std::FILE *table = std::fopen(f->table.c_str(), "w");
    // One Z_A column per delay, numbered from 0.
    std::fprintf(table, "VARS   INDEX X_AXIS Y_AXIS Z_AXIS HEIGHT ASS");
    for (std::size_t k = 0; k < delays.size(); ++k)
        std::fprintf(table, " Z_A%zu", k);
    std::fprintf(table, "\nFORMAT %%5d %%9.3f %%9.3f %%9.3f %%+e %%s\n\n");
    for (int i = 0; i < peakCount; ++i) {
        // HEIGHT is the first delay's intensity and ASS the same label as in the lists, followed
        // by all eight intensities.
        std::fprintf(table, " %5d 1.0 2.0 3.0 %s %s", i + 1, values[i][0].c_str(),
                     label(i).c_str());
        for (const std::string &v : values[i])
            std::fprintf(table, " %s", v.c_str());
        std::fputc('\n', table);
    }
    std::fclose(table);
}

const Files &files()
{
    // Static, so both benchmarks share one set of files; an empty dir means they are not yet
    // written.
    static Files f;
    if (f.dir.empty())
        writeFiles(&f);
    return f;
}

void BM_SeriesOfLists(benchmark::State &state)
{
    Settings settings;
    settings.seriesFile = files().series;
    // The same NOISE in both runs, so they do the same work.
    settings.NOISE = 20000.0f;
    std::FILE *sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        // No input stream, since the series file names its lists; the other three streams go to
        // /dev/null.
        const StageEnd end = seriesStage(settings, {nullptr, sink, sink, sink});
        benchmark::DoNotOptimize(end.status);
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * peakCount);
}

void BM_SameDataAsOneTable(benchmark::State &state)
{
    Settings settings;
    settings.nmrDrawTab = files().table;
    // The table holds no delays, so they are given in the settings.
    settings.tau = delays;
    settings.delaysGiven = true;
    settings.NOISE = 20000.0f;
    std::FILE *sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        // Reopened on every iteration so each run reads the table from its start; the open and
        // close are timed with it.
        std::FILE *table = std::fopen(files().table.c_str(), "r");
        const StageEnd end = peakTableStage(settings, {table, sink, sink, sink});
        benchmark::DoNotOptimize(end.status);
        std::fclose(table);
    }
    std::fclose(sink);
    // Items are peaks, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * peakCount);
}

BENCHMARK(BM_SeriesOfLists)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SameDataAsOneTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
