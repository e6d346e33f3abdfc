// false_alarms [PEAKS]: how often the chi2 check flags a fit, on simulated
// tables of each kind (made as in calibration.cpp: Gaussian noise on the
// spectra, J 120-480 Hz, S/N 5-50) fitted at the right delays, where every
// flag is a false alarm and the share should be near 0.1 %, and fitted at
// delays given in the wrong order or ten times too long, where the run
// should warn (more than a fifth flagged).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "cli/settings.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "precision/design.h"
#include "precision/fit_quality.h"

namespace {

std::vector<float> spread(int n, double lo, double hi)
{
    return evenDelays(n, DelayRange{static_cast<float>(lo), static_cast<float>(hi)});
}

// A peak of the kind at the true delays; *height is its HEIGHT (noise 1).
std::vector<float> simulated(NoiseKind kind, double J, double snr, const std::vector<float> &tau,
                             std::mt19937 &rng, float *height)
{
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> I;
    for (const float t : tau)
        I.push_back(snr * std::sin(PI * J * t) + noise(rng));
    const double reference = snr + noise(rng);
    std::vector<float> a;
    for (size_t k = 0; k < I.size(); ++k) {
        if (kind == NoiseKind::HeightUnits)
            a.push_back(static_cast<float>(I[k]));
        else if (kind == NoiseKind::FirstRatios)
            a.push_back(k == 0 ? 1.0f : static_cast<float>(I[k] / I[0]));
        else
            a.push_back(static_cast<float>(I[k] / reference));
    }
    *height = static_cast<float>(kind == NoiseKind::ReferenceRatios ? reference : I[0]);
    return a;
}

}  // namespace

int main(int argc, char **argv)
{
    const int peaks = argc > 1 ? std::atoi(argv[1]) : 20000;
    const std::vector<std::pair<std::string, std::vector<float>>> designs = {
        {"3 default", defaultDelays},
        {"6 in 1.93-7.22 ms", spread(6, 0.00193, 0.00722)},
        {"8 in 1.93-12 ms", spread(8, 0.00193, 0.012)}};
    std::printf("%-18s %-17s %10s %10s %10s\n", "design", "table", "right", "reversed", "tenfold");
    for (const auto &d : designs) {
        const int n = static_cast<int>(d.second.size());
        const std::vector<float> reversed(d.second.rbegin(), d.second.rend());
        std::vector<float> tenfold;
        for (const float t : d.second)
            tenfold.push_back(10.0f * t);
        for (const NoiseKind kind :
             {NoiseKind::ReferenceRatios, NoiseKind::FirstRatios, NoiseKind::HeightUnits}) {
            std::printf("%-18s %-17s", d.first.c_str(), noiseKindName(kind));
            for (const std::vector<float> *given :
                 {&d.second, &reversed, static_cast<const std::vector<float> *>(&tenfold)}) {
                std::mt19937 rng(11);
                std::uniform_real_distribution<double> Jd(120.0, 480.0),
                    logS(std::log(5.0), std::log(50.0));
                const std::optional<JWindow> window = searchWindow(given->size(), std::nullopt);
                int flagged = 0;
                for (int i = 0; i < peaks; ++i) {
                    float height = 0.0f;
                    const std::vector<float> a =
                        simulated(kind, Jd(rng), std::exp(logS(rng)), d.second, rng, &height);
                    const FitData data{given->data(), a.data(), n};
                    const PeakFit fit = peakFitFor(data, window);
                    const double chi2 =
                        chiSquare(data, kind, PeakNoise{fit.A, fit.J, height, height});
                    flagged +=
                        chiSquareProbability(chi2, fitDegreesOfFreedom(n)) < mismatchProbability;
                }
                std::printf(" %9.2f%%", 100.0 * flagged / peaks);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
}
