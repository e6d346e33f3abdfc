// The fitting engine: the sine model's objective F and the two-parameter
// downhill simplex (Nelder-Mead) that minimises it.
//
// kova fits I(tau) = A * sin(PI * J * tau) to N intensities per peak. Every
// stored quantity is a float; where the arithmetic is done in double the
// operands are widened by hand, because the printed digits depend on exactly
// where each rounding to single precision happens.
#ifndef KOVA_FIT_H
#define KOVA_FIT_H

#include "reading/delay_count.h"

// The truncated decimal every fit uses, not the full value of pi: the
// printed digits depend on it.
constexpr double PI = 3.14159265;

// What a fit fits, passed to F as GSL passes its params: the delays tau[k]
// (seconds) and the intensities a[k] measured at them, k = 0 ... n - 1.
// Both arrays belong to the caller and must not change during a fit.
struct FitData {
    const float *tau;
    const float *a;
    int n;
};

// A point of the (A, J) plane: amplitude, and J in Hz.
struct Params {
    float A;
    float J;
};

// RMS deviation of the model at p from the data.
float F(const Params &p, const FitData &data);

// The most iterations a fit makes.
constexpr long simplexCap = 500000;
// The stopping rule: another iteration follows one whose convergence measure
// is m and whose number is n while m > 1e-5 and the cap is not reached.
bool simplexGoesOn(float m, long n, long cap = simplexCap);

// What a run of the simplex gives: the fit, F there, and what it cost.
struct SimplexRun {
    Params at;
    float rms;
    long iterations;
    long evaluations;  // calls of F, the final one included
};
// Downhill simplex from `start`. Every fit of the program has the cap
// simplexCap; a lower one lets a fuzzer compare runs that reach the cap (and
// skip their cycles) with the reference quickly.
SimplexRun simplex(const FitData &data, Params start, long cap = simplexCap);

#endif
