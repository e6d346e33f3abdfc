// The Monte Carlo precision of one peak: a few trials at the peak's A, J,
// height and S/N as raw floats, at 3 to 64 raw delays, for every kind of
// table's noise and every search window. The error bars must not be
// negative, the alias share must lie within 0..1, and the basin of J must
// hold J.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "precision/basin.h"
#include "precision/noise_kind.h"
#include "precision/peak_mc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int delays = input.delayCount();
    const NoiseKind kinds[] = {NoiseKind::ReferenceRatios, NoiseKind::FirstRatios,
                               NoiseKind::HeightUnits};
    const NoiseKind kind = kinds[input.byte() % 3];
    const std::optional<JWindow> window = input.window(static_cast<std::size_t>(delays));
    FitRecord r;
    r.A = input.number();
    r.J = input.number();
    r.height = input.number();
    r.snr = input.number();
    const std::vector<float> tau = input.numbers(delays);
    if (!input.whole())
        return 0;

    const Basin basin = basinOf(r.J, tau);
    const double j = std::fabs(static_cast<double>(r.J));
    if (!std::isnan(basin.lo) && !(basin.lo <= j && j <= basin.hi))
        __builtin_trap();
    const Precision p = peakPrecision(r, 1, TrialDesign{tau, window, kind}, 1, 3);
    if (p.errA < 0.0f || p.errJ < 0.0f || p.alias < 0.0f || p.alias > 1.0f)
        __builtin_trap();
    return 0;
}
