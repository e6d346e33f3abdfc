// The sine model I(tau) = A sin(PI J tau) and what follows from it at a
// fixed J, in double precision: the one place kova writes this maths (the
// bit-exact objective F in fit.h aside, whose rounding is its own).
//
// At a fixed J the model is linear in A, so the best A and the residual sum
// of squares of intensities y_k at the delays tau_k follow in closed form:
//   s_k = sin(PI J tau_k),   A*(J) = (s.y) / (s.s),
//   RSS(J) = y.y - (s.y)^2 / (s.s).
// Near a J where every sine vanishes (J tau_k whole numbers for all k, as at
// 500 Hz with delays of 4, 6, 8 and 12 ms, and at J near 0) the model tends,
// with A growing without bound, to a straight line through the origin, which
// can fit noisy points better than any true curve: a false minimum at an
// absurd A. Sines whose RMS is below 1e-2 measure nothing a spectrum can
// show, so there the profile is that of A = 0: RSS = y.y.
#ifndef KOVA_SINE_MODEL_H
#define KOVA_SINE_MODEL_H

#include <functional>

#include "fit/fit.h"

// sin(PI J tau), the product PI J formed first, as the fits form it.
double sineAt(double J, double tau);

// A sin(PI J tau).
double modelAt(double A, double J, double tau);

// The sums at one J that RSS and A* are made of, over n points.
struct Profile {
    double sy = 0.0;  // s.y
    double ss = 0.0;  // s.s
    int n = 0;
};

// The profile of the data at J.
Profile profileAt(const FitData &data, double J);

// Whether the sines at this J are too small to measure (s.s <= 1e-4 n).
bool sinesVanish(const Profile &p);

// RSS(J) from the profile and y.y (y.y itself where the sines vanish; never
// below 0, which rounding can reach at an exact fit).
double profileRss(const Profile &p, double yy);

// A*(J); 0 where the sines vanish.
double bestAmplitude(const Profile &p);

// y.y of the data's intensities.
double dotSelf(const FitData &data);

// Golden-section search for the least f in [a, b]: the bracket shrinks by
// 0.618 per step until it is narrower than `tolerance` (or after `maxSteps`
// steps). For the greatest f, pass -f.
struct GoldenSection {
    double lo, hi;  // the last bracket
    double best;    // the better of its two inner points
};
GoldenSection goldenSection(const std::function<double(double)> &f, double a, double b,
                            double tolerance, int maxSteps = 1000000);

// The exponent e with m / 2^(e - 1) in [1, 2), for m > 0 and finite: dividing
// intensities of largest size m by 2^(e - 1) (exactly, with ldexp) puts them
// where the simplex's start and 1e-5 rule are the right size.
int unitExponent(float m);

// The largest |a_k|: the peak's size.
float largestIntensity(const FitData &data);

#endif
