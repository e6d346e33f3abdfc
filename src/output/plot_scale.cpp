#include "output/plot_scale.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

namespace {

// "-0.0" reads as a sign the value does not have: a value that rounds to
// zero is written without one.
std::string withoutNegativeZero(std::string text)
{
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// v written to `decimals` places; a negative count rounds to tens,
// hundreds, ...
std::string toDecimals(double v, int decimals)
{
    char s[400];
    if (decimals >= 0) {
        std::snprintf(s, sizeof s, "%.*f", decimals, v);
    } else {
        const double unit = std::pow(10.0, -decimals);
        std::snprintf(s, sizeof s, "%.0f", std::round(v / unit) * unit);
    }
    return withoutNegativeZero(s);
}

}  // namespace

Rounded roundedToError(double value, double error, int digits)
{
    if (!(error > 0.0) || !std::isfinite(error)) {
        char e[64];
        std::snprintf(e, sizeof e, "%.*f", digits, error);
        return {toDecimals(value, digits), e};
    }
    // printf's own rounding to two significant digits says where the
    // second digit falls, also where rounding adds a digit (9.96 is 10).
    char s[64];
    std::snprintf(s, sizeof s, "%.1e", error);
    const int exponent = std::atoi(std::strchr(s, 'e') + 1);
    const int decimals = 1 - exponent;
    return {toDecimals(value, decimals), toDecimals(std::atof(s), decimals)};
}
