// What many tests share: bit comparison of floats, a fixed clock, and data
// to fit at the default delays.
#ifndef KOVA_TESTS_FIXTURES_H
#define KOVA_TESTS_FIXTURES_H

#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "cli/settings.h"
#include "fit/fit.h"

// Floats compared bit for bit: a fit must round exactly as the reference
// does, and a NaN equals itself here.
inline bool sameBits(float x, float y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// A clock that always reads the same second, so that Monte Carlo runs are
// the same on every test run.
inline std::time_t fixedClock()
{
    return 1765400000;
}

// Intensities with the delays they were measured at; data() is what F and
// simplex take.
struct Points {
    std::vector<float> tau = defaultDelays;
    std::vector<float> a;

    FitData data() const { return FitData{tau.data(), a.data(), static_cast<int>(a.size())}; }
};

// The model's intensities A sin(PI J tau_k) at the delays, rounded once.
inline Points modelPoints(double A, double J, const std::vector<float> &tau = defaultDelays)
{
    Points p;
    p.tau = tau;
    for (const float t : tau)
        p.a.push_back(static_cast<float>(A * std::sin(PI * J * static_cast<double>(t))));
    return p;
}

#endif
