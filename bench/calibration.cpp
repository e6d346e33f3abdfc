// calibration [PEAKS]: whether --mc's ERR_J means what it says for each kind
// of table. Simulated tables of each kind (the way its intensities are made,
// with Gaussian noise of level NOISE in the spectra), J from 120 to 480 Hz,
// S/N from 5 to 50, at the default three delays and at six delays over the
// same 1.93 to 7.22 ms. Each peak is fitted as the table mode fits it and
// its ERR_J estimated by the Monte Carlo, once with the noise of the table's
// kind and once with the noise of ratios to a reference (kova 1.2's only
// model). With z = (J - true J) / ERR_J, a calibrated ERR_J has about 68 %
// of |z| within 1 and an RMS of z near 1. The last column is the share of
// fits whose chi2 against the model's noise has a probability below 0.001:
// false alarms, which should stay near 0.1 % where the model is the kind's.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "cli/settings.h"
#include "fit/fit_choice.h"
#include "fit/peak_fit.h"
#include "fit/read_and_fit.h"
#include "precision/design.h"
#include "precision/fit_quality.h"
#include "precision/peak_mc.h"

namespace {

std::vector<float> spread(int n, double lo, double hi)
{
    return evenDelays(n, DelayRange{static_cast<float>(lo), static_cast<float>(hi)});
}

// One simulated peak line of the kind: its intensities and HEIGHT, with the
// noise level 1 in spectrum units and the unmodulated amplitude snr.
struct CalibrationPeak {
    FitRecord r;
    std::vector<float> data;
};

CalibrationPeak simulatedPeak(NoiseKind kind, double J, double snr, const std::vector<float> &tau,
                              std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0.0, 1.0);
    const int n = static_cast<int>(tau.size());
    std::vector<double> I(n);
    for (int k = 0; k < n; ++k)
        I[k] = snr * std::sin(PI * J * tau[k]) + noise(rng);
    CalibrationPeak p;
    FitRecord &r = p.r;
    std::vector<float> &data = p.data;
    data.resize(n);
    if (kind == NoiseKind::HeightUnits) {
        for (int k = 0; k < n; ++k)
            data[k] = static_cast<float>(I[k]);
        r.height = static_cast<float>(I[0]);
    } else if (kind == NoiseKind::FirstRatios) {
        for (int k = 0; k < n; ++k)
            data[k] = k == 0 ? 1.0f : static_cast<float>(I[k] / I[0]);
        r.height = static_cast<float>(I[0]);
    } else {
        const double reference = snr + noise(rng);
        for (int k = 0; k < n; ++k)
            data[k] = static_cast<float>(I[k] / reference);
        r.height = static_cast<float>(reference);
    }
    r.snr = r.height;  // NOISE = 1
    return p;
}

const char *name(NoiseKind k)
{
    return noiseKindName(k);
}

}  // namespace

int main(int argc, char **argv)
{
    const int peaks = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::vector<std::pair<std::string, std::vector<float>>> designs = {
        {"3 default", defaultDelays}, {"6 in 1.93-7.22 ms", spread(6, 0.00193, 0.00722)}};
    std::printf("%-18s %-17s %-17s %8s %8s %9s\n", "design", "table", "noise model", "|z|<=1",
                "rms z", "chi2 flag");
    for (const auto &d : designs) {
        const std::optional<JWindow> window = searchWindow(d.second.size(), std::nullopt);
        for (const NoiseKind kind :
             {NoiseKind::ReferenceRatios, NoiseKind::FirstRatios, NoiseKind::HeightUnits}) {
            std::vector<NoiseKind> models = {kind};
            if (kind != NoiseKind::ReferenceRatios)
                models.push_back(NoiseKind::ReferenceRatios);
            for (const NoiseKind model : models) {
                std::mt19937 rng(7);
                std::uniform_real_distribution<double> Jd(120.0, 480.0),
                    logS(std::log(5.0), std::log(50.0));
                int within = 0, counted = 0, flagged = 0;
                double z2 = 0.0;
                const TrialDesign design{d.second, window, model};
                for (int i = 0; i < peaks; ++i) {
                    const double J = Jd(rng);
                    const double snr = std::exp(logS(rng));
                    CalibrationPeak peak = simulatedPeak(kind, J, snr, d.second, rng);
                    FitRecord &r = peak.r;
                    const int n = static_cast<int>(d.second.size());
                    const PeakFit fit =
                        peakFitFor(FitData{d.second.data(), peak.data.data(), n}, window);
                    r.A = fit.A;
                    r.J = fit.J;
                    r.rms = fit.rms;
                    const double chi2 = chiSquare(FitData{d.second.data(), peak.data.data(), n},
                                                  model, PeakNoise{r.A, r.J, r.height, r.snr});
                    flagged +=
                        chiSquareProbability(chi2, fitDegreesOfFreedom(n)) < mismatchProbability;
                    const Precision p = peakPrecision(r, static_cast<std::uint64_t>(i), design, 1);
                    if (!std::isfinite(p.errJ) || !(p.errJ > 0.0f))
                        continue;
                    const double z = (fit.J - J) / p.errJ;
                    ++counted;
                    within += std::fabs(z) <= 1.0;
                    z2 += std::min(z * z, 100.0);  // one wild fit does not swamp the figure
                }
                std::printf("%-18s %-17s %-17s %7.1f%% %8.2f %8.2f%%\n", d.first.c_str(),
                            name(kind), name(model), 100.0 * within / counted,
                            std::sqrt(z2 / counted), 100.0 * flagged / peaks);
                std::fflush(stdout);
            }
        }
    }
}
