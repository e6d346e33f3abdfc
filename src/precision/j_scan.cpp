/*
 * Builds the grid of J values a scan visits and runs the error simulation at each one, giving
 * every J a fixed clock of its own so that its trials draw the same noise wherever that J recurs.
 * The two worst helpers then summarise the rows.
 */
#include "precision/j_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "precision/noise.h"

std::vector<double> scanValues(JWindow scan, float step)
{
    const double lo = scan.lo, hi = scan.hi, h = step;
    // A J within a millionth of a step of HI is HI: 120 + 36 * 10 must not
    // miss 480 by rounding.
    const double steps = std::floor((hi - lo) / h + 1e-6);
    // An infinite or NaN count, as a zero step gives, also fails this test, so such a scan is
    // empty too.
    if (!(steps < static_cast<double>(maxScanValues)))
        return {};
    std::vector<double> Js;
    for (int i = 0; i <= static_cast<int>(steps); ++i)
        Js.push_back(std::min(lo + i * h, hi));
    if (Js.back() < hi) {
        // The steps give at most maxScanValues values, so HI may only be appended below that
        // count: 0 to 10 by 3 gives 0, 3, 6, 9, and then 10.
        if (Js.size() == maxScanValues)
            return {};
        Js.push_back(hi);
    }
    return Js;
}

std::uint32_t scanSeed(std::uint64_t base, double J)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &J, sizeof bits);
    return trialSeed(base, bits, 0);
}

std::vector<ScanRow> scanErrors(float SN, const std::vector<double> &Js,
                                const std::vector<float> &tau, const std::optional<JWindow> &window,
                                std::uint64_t base, const ScanTrials &trials,
                                const std::function<void(std::size_t)> &done)
{
    std::vector<ScanRow> rows;
    for (const double J : Js) {
        const std::time_t start = static_cast<std::time_t>(scanSeed(base, J));
        const SimulatedPeak peak{J, trials.kind, trials.fitting};
        // The clock always reads the same start, so trial k is seeded with start + k.
        rows.push_back({J, simulateErrors(SN, peak, tau, window, [start] { return start; })});
        if (done)
            done(rows.size());
    }
    return rows;
}

double worstErrJ(const std::vector<ScanRow> &rows)
{
    double worst = NAN;
    // fmax drops a NaN operand, so NaN rows are skipped, and only an empty or all-NaN scan gives
    // NaN.
    for (const ScanRow &r : rows)
        worst = std::fmax(worst, static_cast<double>(r.e.errJ));
    return worst;
}

double worstAlias(const std::vector<ScanRow> &rows)
{
    double worst = NAN;
    for (const ScanRow &r : rows)
        worst = std::fmax(worst, static_cast<double>(r.e.alias));
    return worst;
}
