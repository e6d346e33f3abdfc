// calibration [PEAKS]: whether --mc's error bars and chi2 mean what they say
// for each kind of table. Populations of PEAKS peaks (default 1000) made as
// the spectra make them: raw intensities H sin(PI J tau_k) with Gaussian
// noise of level NOISE = 1, |H| / NOISE from 5 to 50 and |A| in the
// table's units from 0.4 to 2 where the kind lets it be chosen, both signs,
// J from 120 to 480 Hz, at the default three delays and at eight over 1.93
// to 12 ms; then divided as the kind divides (by nothing, by the noisy
// first intensity, by a noisy reference). Each peak is fitted as the table
// mode fits it and its ERR_A and ERR_J estimated by the Monte Carlo of the
// kind's noise model. Printed per design and kind:
// - the share of true J's and A's within one ERR (68 % is right) and the
//   RMS of z = (fit - truth) / ERR (1 is right; |z| capped at 10);
// - the mean chi2 (N - 2 is right) and the share flagged (probability below
//   0.001: false alarms, 0.1 % is right) with -noise right, half the noise
//   and ten times the noise, and the noise level the run's note would give
//   (as a multiple of -noise; "-" where no note is given).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/settings.h"
#include "fit/fit_choice.h"
#include "precision/design.h"
#include "precision/fit_quality.h"
#include "precision/peak_mc.h"

namespace {

struct Peak {
    std::vector<float> data;
    double A, J;  // the truth, in the table's units
    float height;
};

// One peak of the kind. A in the table's units: H for values in HEIGHT's
// units, H / (H sin(PI J tau_0)) for ratios to the first spectrum (only J
// and S/N chosen), H / |H| times |A| for ratios to a reference of
// unmodulated height |H| / |A|.
Peak simulated(NoiseKind kind, const std::vector<float> &tau, std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_real_distribution<double> Jd(120.0, 480.0), logS(std::log(5.0), std::log(50.0)),
        Ad(0.4, 2.0), coin(0.0, 1.0);
    const double sign = coin(rng) < 0.5 ? -1.0 : 1.0;
    Peak p;
    p.J = Jd(rng);
    double H = sign * std::exp(logS(rng));
    const double A = Ad(rng);
    if (kind == NoiseKind::HeightUnits)
        H *= A / 1.0;  // noise 1 against an amplitude of up to 100
    std::vector<double> I;
    for (const float t : tau)
        I.push_back(H * std::sin(PI * p.J * t) + noise(rng));
    double divisor = 1.0;
    if (kind == NoiseKind::HeightUnits) {
        p.A = H;
        p.height = static_cast<float>(I[0]);
    } else if (kind == NoiseKind::FirstRatios) {
        divisor = I[0];
        p.A = 1.0 / std::sin(PI * p.J * tau[0]);
        p.height = static_cast<float>(I[0]);
    } else {
        const double R = std::fabs(H) / A;
        divisor = R + noise(rng);
        p.A = H / R;
        p.height = static_cast<float>(divisor);
    }
    for (const double v : I)
        p.data.push_back(static_cast<float>(v / divisor));
    return p;
}

struct Result {
    double zJ2 = 0, zA2 = 0;
    int withinJ = 0, withinA = 0, counted = 0;
    std::vector<double> chi2;  // at the right noise
};

void run(NoiseKind kind, const std::vector<float> &tau, int from, int to, Result *out)
{
    const std::optional<JWindow> window = searchWindow(tau.size(), std::nullopt);
    const TrialDesign design{tau, window, NoiseModel(kind, 1.0)};
    for (int i = from; i < to; ++i) {
        std::mt19937 rng(1000003u * static_cast<unsigned>(i) + 7u);
        const Peak p = simulated(kind, tau, rng);
        const int n = static_cast<int>(tau.size());
        const FitData data{tau.data(), p.data.data(), n};
        const PeakFit fit = peakFitFor(data, window);
        FitRecord r;
        r.A = fit.A, r.J = fit.J, r.rms = fit.rms, r.height = p.height, r.snr = p.height;
        out->chi2.push_back(chiSquare(data, design.noise, PeakNoise{r.A, r.J, r.height, r.snr}));
        const Precision e = peakPrecision(r, static_cast<std::uint64_t>(i), design, 1);
        if (!(e.errJ > 0.0f) || !(e.errA > 0.0f))
            continue;
        const double zJ = (fit.J - p.J) / e.errJ, zA = (fit.A - p.A) / e.errA;
        ++out->counted;
        out->withinJ += std::fabs(zJ) <= 1.0;
        out->withinA += std::fabs(zA) <= 1.0;
        out->zJ2 += std::min(zJ * zJ, 100.0);
        out->zA2 += std::min(zA * zA, 100.0);
    }
}

std::string noteRatio(const std::vector<double> &chi2, int dof)
{
    const ImpliedNoise implied = impliedNoise(chi2, dof);
    if (!implied.told)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", implied.ratio);
    return text;
}

}  // namespace

int main(int argc, char **argv)
{
    const int peaks = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::vector<std::pair<std::string, std::vector<float>>> designs = {
        {"3 default", defaultDelays},
        {"8 in 1.93-12 ms", evenDelays(8, DelayRange{0.00193f, 0.012f})}};
    std::printf("%-16s %-17s %7s %7s %7s %7s | %-24s | %-24s | %-24s\n", "design", "table",
                "J in 1", "rms zJ", "A in 1", "rms zA", "chi2 right: mean flag note",
                "half noise: mean flag note", "10x noise: mean flag note");
    for (const auto &d : designs) {
        const int dof = fitDegreesOfFreedom(static_cast<int>(d.second.size()));
        for (const NoiseKind kind :
             {NoiseKind::FirstRatios, NoiseKind::ReferenceRatios, NoiseKind::HeightUnits}) {
            Result half[2];
            std::thread other(run, kind, std::cref(d.second), peaks / 2, peaks, &half[1]);
            run(kind, d.second, 0, peaks / 2, &half[0]);
            other.join();
            Result all = half[0];
            all.chi2.insert(all.chi2.end(), half[1].chi2.begin(), half[1].chi2.end());
            for (const Result *h : {&half[1]}) {
                all.zJ2 += h->zJ2, all.zA2 += h->zA2, all.withinJ += h->withinJ;
                all.withinA += h->withinA, all.counted += h->counted;
            }
            std::printf("%-16s %-17s %6.1f%% %7.2f %6.1f%% %7.2f", d.first.c_str(),
                        noiseKindName(kind), 100.0 * all.withinJ / all.counted,
                        std::sqrt(all.zJ2 / all.counted), 100.0 * all.withinA / all.counted,
                        std::sqrt(all.zA2 / all.counted));
            // -noise half the true noise multiplies chi2 by 4, ten times
            // divides it by 100.
            for (const double factor : {1.0, 4.0, 0.01}) {
                std::vector<double> chi2;
                int flagged = 0;
                double sum = 0.0;
                for (const double c : all.chi2) {
                    chi2.push_back(c * factor);
                    sum += c * factor;
                    flagged += chiSquareProbability(c * factor, dof) < mismatchProbability;
                }
                std::printf(" | %7.2f %6.2f%% %8s", sum / static_cast<double>(chi2.size()),
                            100.0 * flagged / static_cast<double>(chi2.size()),
                            noteRatio(chi2, dof).c_str());
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
}
