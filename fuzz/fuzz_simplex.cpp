// Differential: the program's simplex (cached values, cycle skipping) against
// the reference rendering (uncached), on data points, delays and a start
// taken from the input as raw floats; and the normalised fits against their
// definition. The input's first byte is the number of delays (3 to 64), the
// next the iteration cap of the comparisons (64 to 64 + 16320 / delays):
// runs that reach such a cap skip their cycles just as runs to the
// program's cap of 500000 do, at a few thousandths of the cost (the tests
// compare runs to the program's own cap).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "fit/classic_fit.h"
#include "fit/fit.h"
#include "fit/peak_fit.h"
#include "fit/sine_model.h"
#include "fuzz_input.h"
#include "reference_simplex.h"

namespace {

bool sameBits(float x, float y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

void checkSimplex(const float start[2], const FitData &data, long cap)
{
    float Q[3] = {0.0f, start[0], start[1]};
    float rmsQ = 0.0f;
    ReferenceStats reference;
    const SimplexRun run = simplex(data, Params{start[0], start[1]}, cap);
    referenceSimplex(Q, &rmsQ, data, &reference, cap);
    if (!sameBits(run.at.A, Q[1]) || !sameBits(run.at.J, Q[2]) || !sameBits(run.rms, rmsQ) ||
        run.iterations != reference.iterations)
        __builtin_trap();
}

// A normalised fit is the simplex on a_k / (sigma 2^(e-1)) from (1.1, 260),
// its A multiplied back, its RMS F on the peak's own data.
void checkNormalisedFit(const FitData &data, long cap)
{
    const float m = largestIntensity(data);
    if (m == 0.0f || !std::isfinite(m))
        return;
    int e = 0;
    std::frexp(m, &e);
    std::vector<float> scaled(static_cast<std::size_t>(data.n));
    for (const int sigma : {1, -1}) {
        const PeakFit got = normalisedFit(data, e, sigma, cap);
        for (int k = 0; k < data.n; ++k)
            scaled[k] = std::ldexp(data.a[k], 1 - e) * static_cast<float>(sigma);
        const Params at =
            simplex(FitData{data.tau, scaled.data(), data.n}, Params{1.1f, 260.0f}, cap).at;
        const float A = std::ldexp(at.A, e - 1) * static_cast<float>(sigma);
        if (!sameBits(got.A, A) || !sameBits(got.J, at.J) ||
            !sameBits(got.rms, F(Params{A, at.J}, data)))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int n = input.delayCount();
    // The cost of a run is about the cap times the delays.
    const long cap = 64 + 64L * input.byte() / n;
    const std::vector<float> a = input.numbers(n);
    const std::vector<float> tau = input.numbers(n);
    const float start[2] = {input.number(), input.number()};
    if (!input.whole())
        return 0;
    const FitData fitData{tau.data(), a.data(), n};
    checkSimplex(start, fitData, cap);
    checkNormalisedFit(fitData, cap);
    return 0;
}
