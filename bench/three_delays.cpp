// three_delays [PEAKS] [DELAYS...]: how often J comes back right (within 20
// Hz of the truth) at three delays of several designs, for every kind of
// table, S/N 50 to 5 and both signs of A, J from 120 to 480 Hz. Columns: the
// classic fit from (1.1, 260) alone; the global J search in 50-700 Hz
// alone; the classic fit checked against the noise alone (noiseCheckedFit
// without a window); the table mode's fit (searchWindow for the delays,
// then the noise check); an exhaustive search (least RSS on a 0.05 Hz grid
// of the window, then the simplex); the simplex started at the truth; and
// the share of peaks whose table-mode J is not the classic fit's to the bit.
// Extra designs may be given as comma-separated delays in seconds.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/settings.h"
#include "fit/classic_fit.h"
#include "fit/fit_choice.h"
#include "fit/j_search.h"
#include "fit/peak_fit.h"
#include "fit/sine_model.h"
#include "precision/noise_checked_fit.h"
#include "precision/peak_mc.h"
#include "text/split_mix.h"

#include "reference_fits.h"

namespace {

struct Design {
    std::string name;
    std::vector<float> tau;
};

// A uniform number in [0, 1) from a SplitMix64 state.
double uniform(std::uint64_t *state)
{
    *state = splitMix64(*state);
    return static_cast<double>(*state >> 11) * 0x1.0p-53;
}

}  // namespace

int main(int argc, char **argv)
{
    const int peaks = argc > 1 ? std::atoi(argv[1]) : 400;
    std::vector<Design> designs = {
        {"1.93/3.73/7.22", defaultDelays},
        {"3/6/10", {0.003f, 0.006f, 0.010f}},
        {"2.5/4.5/8.5", {0.0025f, 0.0045f, 0.0085f}},
        {"2.9/5.3/9.1", {0.0029f, 0.0053f, 0.0091f}},
    };
    for (int i = 2; i < argc; ++i) {
        Design d{argv[i], {}};
        for (char *p = argv[i]; *p != '\0';) {
            d.tau.push_back(std::strtof(p, &p));
            if (*p == ',')
                ++p;
        }
        designs.push_back(d);
    }
    std::printf("%-14s %-16s %4s  %7s %7s %7s %7s %7s %7s  %7s\n", "delays, ms", "table", "S/N",
                "classic", "search", "checked", "kova", "exhaust", "truth", "changed");
    const NoiseKind kinds[] = {NoiseKind::ReferenceRatios, NoiseKind::FirstRatios,
                               NoiseKind::HeightUnits};
    for (const Design &d : designs) {
        const int n = static_cast<int>(d.tau.size());
        const std::optional<JWindow> window = searchWindow(d.tau, std::nullopt);
        for (const NoiseKind kind : kinds) {
            for (const float SN : {50.0f, 20.0f, 10.0f, 5.0f}) {
                std::uint64_t state = 2026;
                Generator g;
                int right[6] = {}, replaced = 0;
                std::vector<float> a(n);
                for (int i = 0; i < peaks; ++i) {
                    const double J = 120.0 + 360.0 * uniform(&state);
                    const double sign = uniform(&state) < 0.5 ? -1.0 : 1.0;
                    const double size = std::pow(10.0, -3.0 + 11.0 * uniform(&state));
                    const double first = std::sin(PI * J * d.tau[0]);
                    FitRecord r;
                    r.J = static_cast<float>(J);
                    r.snr = SN;
                    r.A = static_cast<float>(kind == NoiseKind::FirstRatios ? 1.0 / first
                                                                            : sign * size);
                    r.height = kind == NoiseKind::HeightUnits ? static_cast<float>(r.A * first)
                                                              : std::fabs(r.A);
                    g.seed(static_cast<std::uint32_t>(state >> 32));
                    drawTrialPoints(NoiseModel(kind), PeakNoise{r.A, r.J, r.height, r.snr}, d.tau,
                                    &g, a.data());
                    const FitData data{d.tau.data(), a.data(), n};
                    const PointNoise noise{kind, r.height, r.snr};
                    const PeakFit classic = onBranchOf(classicFit(data), 1.0f);
                    const PeakFit search = searchFit(data, defaultJWindow).value_or(classic);
                    const PeakFit checked =
                        onBranchOf(fitKnowingNoise(data, std::nullopt, noise), 1.0f);
                    const PeakFit chosen = onBranchOf(fitKnowingNoise(data, window, noise), 1.0f);
                    const PeakFit fits[6] = {classic,
                                             search,
                                             checked,
                                             chosen,
                                             exhaustiveFit(data, defaultJWindow),
                                             polishFrom(data, r.A, J)};
                    for (int f = 0; f < 6; ++f)
                        right[f] += std::fabs(static_cast<double>(fits[f].J) - J) <= 20.0;
                    replaced += chosen.J != classic.J;
                }
                auto pc = [&](int k) { return 100.0 * k / peaks; };
                std::printf("%-14s %-16s %4.0f  %6.1f%% %6.1f%% %6.1f%% %6.1f%% %6.1f%% %6.1f%%  "
                            "%6.1f%%\n",
                            d.name.c_str(), noiseKindName(kind), static_cast<double>(SN),
                            pc(right[0]), pc(right[1]), pc(right[2]), pc(right[3]), pc(right[4]),
                            pc(right[5]), pc(replaced));
                std::fflush(stdout);
            }
        }
    }
}
