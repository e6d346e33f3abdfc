// refit_population [PEAKS]: how often the table fit lands at the true J, for
// peaks of amplitude 1e-3 to 1e8 of both signs (even in the logarithm), J
// from 150 to 450 Hz, Gaussian noise relative to the amplitude, at the
// default delays. The normalised refits are run at two scales: intensities
// brought to 64..128 (kova 1.1) and to 1..2 (kova 1.2). A fit is at the
// true J when its J (on the peak's branch) lies in the basin of the true J.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "cli/settings.h"
#include "fit/classic_fit.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "precision/basin.h"

namespace {

// The table fit with the normalised refits made at intensities of 2^(top-1)
// to 2^top: top = 7 is kova 1.1's rule, top = 1 kova 1.2's (peakFitFor).
PeakFit tableFitAt(const FitData &data, int top)
{
    const PeakFit plain = plainFit(data);
    float m = 0.0f;
    for (int k = 0; k < data.n; ++k)
        m = std::fmax(m, std::fabs(data.a[k]));
    const double bar = static_cast<double>(plain.rms) - 1e-3 * static_cast<double>(m);
    if (m == 0.0f || !std::isfinite(m) || !(bar > 0.0))
        return plain;
    int e = 0;
    std::frexp(m, &e);
    PeakFit best;
    for (const int sigma : {1, -1}) {
        std::vector<float> scaled;
        for (int k = 0; k < data.n; ++k)
            scaled.push_back(std::ldexp(data.a[k], top - e) * static_cast<float>(sigma));
        PeakFit f = plainFit(FitData{data.tau, scaled.data(), data.n});
        f.A = std::ldexp(f.A, e - top) * static_cast<float>(sigma);
        f.rms = F(Params{f.A, f.J}, data);
        if (sigma == 1 || f.rms < best.rms)
            best = f;
    }
    return static_cast<double>(best.rms) < bar ? onBranchOf(best, 1.0f) : plain;
}

}  // namespace

int main(int argc, char **argv)
{
    const int peaks = argc > 1 ? std::atoi(argv[1]) : 20000;
    const std::vector<float> &tau = defaultDelays;
    std::printf("noise  peaks  at true J (64-128)  at true J (1-2)  J > 1000 Hz (64-128)  (1-2)\n");
    for (const double noise : {0.0, 0.02, 0.05, 0.10, 0.20}) {
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> logA(-3.0, 8.0), J(150.0, 450.0);
        std::normal_distribution<double> gauss(0.0, 1.0);
        int right[2] = {0, 0}, wild[2] = {0, 0};
        for (int i = 0; i < peaks; ++i) {
            const double A = (rng() % 2 ? 1.0 : -1.0) * std::pow(10.0, logA(rng)), j = J(rng);
            std::vector<float> a;
            for (const float t : tau)
                a.push_back(static_cast<float>(A * (std::sin(PI * j * t) + noise * gauss(rng))));
            const FitData data{tau.data(), a.data(), static_cast<int>(tau.size())};
            const Basin basin = basinOf(j, tau);
            const int tops[2] = {7, 1};
            for (int r = 0; r < 2; ++r) {
                const PeakFit fit = onBranchOf(tableFitAt(data, tops[r]), static_cast<float>(j));
                right[r] += inBasin(fit.J, j, basin);
                wild[r] += std::fabs(fit.J) > 1000.0f;
            }
        }
        std::printf("%4.0f %%  %5d  %17.2f %%  %14.2f %%  %19.2f %%  %5.2f %%\n", 100 * noise,
                    peaks, 100.0 * right[0] / peaks, 100.0 * right[1] / peaks,
                    100.0 * wild[0] / peaks, 100.0 * wild[1] / peaks);
    }
    return 0;
}
