#include "plot_scale.h"

#include <cmath>
#include <cstdio>

std::vector<double> tickValues(double lo, double hi)
{
    const double raw = (hi - lo) / 5.0;
    if (!(raw > 0.0) || !std::isfinite(raw))
        return {};
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (const double f : {1.0, 2.0, 5.0, 10.0})
        if (f * power >= raw) {
            step = f * power;
            break;
        }
    // Counted from the first tick, not summed, so rounding cannot add or
    // lose a tick on the way; a value within rounding of 0 is 0.
    std::vector<double> t;
    const double first = std::ceil(lo / step);
    for (int k = 0; k <= 10; ++k) {
        const double v = (first + k) * step;
        if (v > hi + step * 1e-9)
            break;
        t.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return t;
}

std::string compactNumber(double v, int digits)
{
    char s[64];
    std::snprintf(s, sizeof s, "%.*g", digits, v);
    std::string t = s;
    const size_t e = t.find('e');
    if (e == std::string::npos)
        return t;
    std::string exponent = t.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    return t.substr(0, e + 1) + (negative ? "-" : "") + exponent;
}
