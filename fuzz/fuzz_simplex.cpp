// Differential: the program's simplex (cached values, cycle skipping) against
// the reference rendering (uncached), on data points, delays and a start
// taken from the input as raw floats; and the normalised fits against their
// definition.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "fit.h"
#include "reference_simplex.h"
#include "table_fit.h"

namespace {

bool sameBits(float x, float y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

void checkSimplex(const float start[2], const FitData &data)
{
    float Q[3] = {0.0f, start[0], start[1]};
    float rmsQ = 0.0f;
    ReferenceStats reference;
    const SimplexRun run = simplex(data, Params{start[0], start[1]});
    referenceSimplex(Q, &rmsQ, data, &reference);
    if (!sameBits(run.at.A, Q[1]) || !sameBits(run.at.J, Q[2]) || !sameBits(run.rms, rmsQ) ||
        run.iterations != reference.iterations)
        __builtin_trap();
}

// A normalised fit is the simplex on a_k / (sigma 2^(e-1)) from (1.1, 260),
// its A multiplied back, its RMS F on the peak's own data.
void checkNormalisedFit(const FitData &data)
{
    const float m =
        std::fmax(std::fabs(data.a[0]), std::fmax(std::fabs(data.a[1]), std::fabs(data.a[2])));
    if (m == 0.0f || !std::isfinite(m))
        return;
    int e = 0;
    std::frexp(m, &e);
    for (const int sigma : {1, -1}) {
        const PeakFit got = normalisedFit(data, e, sigma);
        float scaled[3];
        for (int k = 0; k < 3; ++k)
            scaled[k] = std::ldexp(data.a[k], 1 - e) * static_cast<float>(sigma);
        const Params at = simplex(FitData{data.tau, scaled, 3}, Params{1.1f, 260.0f}).at;
        const float A = std::ldexp(at.A, e - 1) * static_cast<float>(sigma);
        if (!sameBits(got.A, A) || !sameBits(got.J, at.J) ||
            !sameBits(got.rms, F(Params{A, at.J}, data)))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *input, std::size_t size)
{
    float v[8];
    if (size < sizeof v)
        return 0;
    std::memcpy(v, input, sizeof v);
    const FitData data{v + 3, v, 3};
    checkSimplex(v + 6, data);
    checkNormalisedFit(data);
    return 0;
}
