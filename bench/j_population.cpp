// j_population [PEAKS]: how often the table fit finds the true J at designs of
// 3 to 16 delays, against an exhaustive windowed search and a local fit
// started at the truth, over peaks of amplitude 1e-3 to 1e8 of both signs
// (even in the logarithm), J from 120 to 480 Hz and Gaussian noise of 2 to
// 20 % of |A| on every point. A fit counts as right when its J lies within
// 4 sigma_J of the truth, sigma_J from linear propagation at the truth.
// Columns: the share right for kova 1.2's fit (classicFit), today's table
// fit (peakFitFor), the exhaustive search (a grid of 0.05 Hz over the window,
// then the simplex), and the local fit from the truth; then the same in the
// 120-200 Hz band.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "cli/settings.h"
#include "fit/classic_fit.h"
#include "fit/fit_choice.h"
#include "fit/j_search.h"
#include "fit/peak_fit.h"
#include "fit/sine_model.h"
#include "precision/design.h"

#include "reference_fits.h"

namespace {

struct Design {
    std::string name;
    std::vector<float> tau;
};

std::vector<float> spread(int n, double lo, double hi)
{
    return evenDelays(n, DelayRange{static_cast<float>(lo), static_cast<float>(hi)});
}

// sigma_J of the linearised least-squares fit at the truth, per unit noise.
double sigmaJ(double A, double J, const std::vector<float> &tau, double sigma)
{
    double aa = 0.0, aj = 0.0, jj = 0.0;
    for (const float t : tau) {
        const double x = PI * J * t;
        const double dA = std::sin(x);
        const double dJ = A * PI * t * std::cos(x);
        aa += dA * dA;
        aj += dA * dJ;
        jj += dJ * dJ;
    }
    return sigma * std::sqrt(aa / (aa * jj - aj * aj));
}

}  // namespace

int main(int argc, char **argv)
{
    const int peaks = argc > 1 ? std::atoi(argv[1]) : 2000;
    const bool exhaustive = argc <= 2 || std::string(argv[2]) != "fast";
    const std::vector<Design> designs = {
        {"3 default", defaultDelays},
        {"4 in 1.93-7.22 ms", spread(4, 0.00193, 0.00722)},
        {"6 in 1.93-7.22 ms", spread(6, 0.00193, 0.00722)},
        {"5 in 1.93-12 ms", spread(5, 0.00193, 0.012)},
        {"8 in 1.93-12 ms", spread(8, 0.00193, 0.012)},
        {"12 in 1.93-12 ms", spread(12, 0.00193, 0.012)},
        {"16 in 1.93-15 ms", spread(16, 0.00193, 0.015)},
    };
    std::printf("%-20s %5s  %7s %7s %7s %7s   120-200 Hz: %7s %7s %7s %7s\n", "design", "noise",
                "1.2", "table", "exhaust", "truth", "1.2", "table", "exhaust", "truth");
    for (const Design &d : designs) {
        const int n = static_cast<int>(d.tau.size());
        const std::optional<JWindow> window = searchWindow(d.tau.size(), std::nullopt);
        const JWindow w = window ? *window : defaultJWindow;
        for (const double noise : {0.02, 0.05, 0.10, 0.20}) {
            std::mt19937 rng(2026);
            std::uniform_real_distribution<double> logA(-3.0, 8.0), Jd(120.0, 480.0);
            std::normal_distribution<double> gauss(0.0, 1.0);
            int right[4] = {}, band[4] = {}, inBand = 0;
            std::vector<float> a(n);
            for (int i = 0; i < peaks; ++i) {
                const double A = (rng() % 2 ? 1.0 : -1.0) * std::pow(10.0, logA(rng));
                const double J = Jd(rng);
                for (int k = 0; k < n; ++k)
                    a[k] = static_cast<float>(A * std::sin(PI * J * d.tau[k]) +
                                              noise * std::fabs(A) * gauss(rng));
                const FitData data{d.tau.data(), a.data(), n};
                const double limit = 4.0 * sigmaJ(A, J, d.tau, noise * std::fabs(A));
                const PeakFit fits[4] = {
                    onBranchOf(classicFit(data), 1.0f), onBranchOf(peakFitFor(data, window), 1.0f),
                    exhaustive ? exhaustiveFit(data, w) : PeakFit{}, polishFrom(data, A, J)};
                const bool low = J < 200.0;
                inBand += low;
                for (int f = 0; f < 4; ++f) {
                    const bool ok = std::fabs(fits[f].J - J) <= limit;
                    right[f] += ok;
                    band[f] += ok && low;
                }
            }
            auto pc = [](int k, int of) { return 100.0 * k / of; };
            std::printf("%-20s %4.0f%%  %6.2f%% %6.2f%% %6.2f%% %6.2f%%               %6.2f%% "
                        "%6.2f%% %6.2f%% %6.2f%%\n",
                        d.name.c_str(), noise * 100, pc(right[0], peaks), pc(right[1], peaks),
                        pc(right[2], peaks), pc(right[3], peaks), pc(band[0], inBand),
                        pc(band[1], inBand), pc(band[2], inBand), pc(band[3], inBand));
            std::fflush(stdout);
        }
    }
}
