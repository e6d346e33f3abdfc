/*
 * The sine model and its closed-form profile at a fixed J, in double, with a golden-section
 * minimiser and intensity-scaling helpers. profileAt gathers s.y and s.s; profileRss and
 * bestAmplitude turn them into RSS and A*, both falling back to A = 0 when sinesVanish.
 */
#include "fit/sine_model.h"

#include <algorithm>
#include <cmath>

double sineAt(double J, double tau)
{
    return std::sin((J * PI) * tau);
}

double modelAt(double A, double J, double tau)
{
    return A * sineAt(J, tau);
}

Profile profileAt(const FitData &data, double J)
{
    Profile p;
    p.n = data.n;
    for (int k = 0; k < data.n; ++k) {
        const double s = sineAt(J, data.tau[k]);
        p.sy += s * static_cast<double>(data.a[k]);
        p.ss += s * s;
    }
    return p;
}

bool sinesVanish(const Profile &p)
{
    // Written as a negated test so that a NaN s.s also counts as vanishing.
    return !(p.ss > 1e-4 * p.n);
}

double profileRss(const Profile &p, double yy)
{
    // For y = (1, 2) and s = (1, 1): yy = 5, sy = 3, ss = 2, so RSS = 5 - 9/2 = 0.5.
    return sinesVanish(p) ? yy : std::max(yy - p.sy * p.sy / p.ss, 0.0);
}

double bestAmplitude(const Profile &p)
{
    return sinesVanish(p) ? 0.0 : p.sy / p.ss;
}

double dotSelf(const FitData &data)
{
    double yy = 0.0;
    for (int k = 0; k < data.n; ++k)
        yy += static_cast<double>(data.a[k]) * static_cast<double>(data.a[k]);
    return yy;
}

GoldenSection goldenSection(const std::function<double(double)> &f, double a, double b,
                            double tolerance, int maxSteps)
{
    constexpr double g = 0.6180339887498949;  // (sqrt(5) - 1) / 2
    double x1 = b - g * (b - a);
    double x2 = a + g * (b - a);
    double f1 = f(x1);
    double f2 = f(x2);
    // Each step keeps one inner point and its f, so only one new f call is made; ties keep the
    // left part.
    for (int i = 0; i < maxSteps && b - a > tolerance; ++i) {
        if (f1 <= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - g * (b - a);
            f1 = f(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + g * (b - a);
            f2 = f(x2);
        }
    }
    return GoldenSection{a, b, f1 <= f2 ? x1 : x2};
}

int unitExponent(float m)
{
    int e = 0;
    std::frexp(m, &e);  // m = f 2^e, f in [0.5, 1): m / 2^(e-1) in [1, 2)
    return e;
}

float largestIntensity(const FitData &data)
{
    float m = 0.0f;
    for (int k = 0; k < data.n; ++k)
        m = std::fmax(m, std::fabs(data.a[k]));
    return m;
}
