// Linear error propagation for the sine model (at the default delays unless
// others are given), the yardstick of the Monte Carlo tests.
#ifndef KOVA_TESTS_PROPAGATION_H
#define KOVA_TESTS_PROPAGATION_H

#include <cmath>
#include <cstdlib>
#include <vector>

#include "cli/settings.h"
#include "precision/error_sim.h"
#include "precision/noise.h"
#include "precision/spread.h"

struct Propagated {
    double errA, errJ;
};

// The rows of (Jac^T Jac)^-1 Jac^T for a peak (A, J): how each parameter
// moves, to first order, with the noise at each delay.
struct Sensitivity {
    std::vector<double> dA, dJ;
};

inline Sensitivity sensitivityOf(double A, double J, const std::vector<float> &tau = defaultDelays)
{
    double aa = 0, aj = 0, jj = 0;
    std::vector<double> cA, cJ;
    for (const float t : tau) {
        cA.push_back(std::sin(M_PI * J * t));
        cJ.push_back(A * M_PI * t * std::cos(M_PI * J * t));
        aa += cA.back() * cA.back(), aj += cA.back() * cJ.back(), jj += cJ.back() * cJ.back();
    }
    const double det = aa * jj - aj * aj;
    Sensitivity s;
    for (size_t k = 0; k < cA.size(); ++k) {
        s.dA.push_back((jj * cA[k] - aj * cJ[k]) / det);
        s.dJ.push_back((aa * cJ[k] - aj * cA[k]) / det);
    }
    return s;
}

// sigma_J of a fit whose every point has noise sigma: sigma times the norm
// of J's row.
inline double linearSigmaJ(double A, double J, const std::vector<float> &tau, double sigma)
{
    const Sensitivity s = sensitivityOf(A, J, tau);
    double v = 0;
    for (const double d : s.dJ)
        v += d * d;
    return sigma * std::sqrt(v);
}

// The standard deviations of A and J at the delays tau,
// sigma sqrt(diag((J^T J)^-1)), with
// sigma the error simulation's noise at the given S/N relative to A:
// sqrt(1/3 - 2/pi^2) / (0.36 S/N) times A.
inline Propagated propagatedErrors(double A, double J, double SN,
                                   const std::vector<float> &tau = defaultDelays)
{
    const Sensitivity s = sensitivityOf(A, J, tau);
    const double sigma = std::fabs(A) * std::sqrt(1.0 / 3.0 - 2.0 / (M_PI * M_PI)) / (0.36 * SN);
    double vA = 0, vJ = 0;
    for (size_t k = 0; k < s.dA.size(); ++k)
        vA += s.dA[k] * s.dA[k], vJ += s.dJ[k] * s.dJ[k];
    return {sigma * std::sqrt(vA), sigma * std::sqrt(vJ)};
}

// The same propagation for the half-width of the central 68 %, which is
// what --mc reports: the noise is raised-cosine, not normal, and its
// central 68 % is some 6 per cent wider than its standard deviation, so
// the linearised A and J are drawn here from the noise itself. The noise
// of each point is `pointNoise` (|A| unless given) over S/N; with
// `referenceNoise` F, the points are also divided by a reference of 1 with
// noise F / S/N, which moves A by -A times that noise.
inline Propagated propagatedSpread(double A, double J, double snr, double pointNoise = NAN,
                                   double referenceNoise = 0.0)
{
    if (std::isnan(pointNoise))
        pointNoise = std::fabs(A);
    const Sensitivity s = sensitivityOf(A, J);
    Generator g;
    g.seed(1);
    std::vector<double> a, j;
    for (int i = 0; i < 100000; ++i) {
        double da = 0, dj = 0;
        for (size_t k = 0; k < s.dA.size(); ++k) {
            const double noise =
                pointNoise * static_cast<double>(grand(static_cast<float>(snr), &g));
            da += s.dA[k] * noise, dj += s.dJ[k] * noise;
        }
        if (referenceNoise != 0.0)
            da -= A * referenceNoise * static_cast<double>(grand(static_cast<float>(snr), &g));
        a.push_back(da), j.push_back(dj);
    }
    return {centralSpread(a), centralSpread(j)};
}

#endif
