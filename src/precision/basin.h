// The basin of a peak's fitted J: the range of J over which a fit started
// near the peak's own J can slide back to it. The delays sample
// sin(PI J tau) at a few points only, so other values of J fit the same
// intensities almost as well; a Monte Carlo trial whose J lands beyond the
// basin has fallen into one of those aliases rather than merely scattered.
//
// With y_k = A sin(PI J tau_k) the peak's own intensities at the delays
// tau_0..tau_{N-1}, the best fit at a fixed J' has
//   s_k = sin(PI J' tau_k),   A'* = (s.y) / (s.s),
//   R(J')^2 = min over A' of (1/N) sum_k (A' s_k - y_k)^2
//           = (y.y - (s.y)^2 / (s.s)) / N,
// and R(J') = |y| / sqrt(N) where s.s = 0 (only A' = 0 is left). R is
// proportional to |A| and even in J' and in J, so the basin depends on |J|
// and the delays alone and is computed with A = 1.
#ifndef KOVA_BASIN_H
#define KOVA_BASIN_H

#include <vector>

// An interval of J' >= 0, Hz, unless stated otherwise below.
struct Basin {
    double lo;
    double hi;
};

// R(J') for A = 1 at the delays `tau` (seconds), in double. NaN for no
// delays.
double aliasRms(double Jprime, double J, const std::vector<float> &tau);

// The interval around |J| between the nearest local maxima of R on either
// side. R(0) = |y| / sqrt(N) is the largest R can be, so J' = 0 is always a
// maximum and lo >= 0.
//
// The maxima are found by walking out from |J| in steps of
// 1 / (1000 max tau) Hz (0.14 Hz at a longest delay of 7.22 ms; R's fastest
// swing has a period of 2 / max tau) until R falls 1e-7 below the highest
// value it has reached (for A = 1; R's rounding noise is about 1e-8), and
// then by golden-section search to 1e-6 Hz. A walk goes at most 50 / min tau
// Hz out (and at most 20000 steps, so that a basin costs at most some 40000
// evaluations of R whatever the delays), and not below J' = 0; if it finds no
// maximum there, that end is 0 (below) or +infinity (above). So is every end
// where R(0), the largest R there is, is itself below the fall a maximum
// needs. Equal delays are such a case: the model's shape is then
// the same at every J', R is 0 but where s = 0, and every J fits as well as the peak's own.
//
// J = 0: {-inf, +inf}, the whole axis, as R is then 0 at every J'.
// Non-finite J, fewer than three delays, or a delay that is not a positive
// finite number: {NaN, NaN}, no basin, and inBasin is false for every J.
Basin basinOf(double J, const std::vector<float> &tau);

// Whether a trial's fitted J lies in the basin `b` of the peak whose J is
// `peakJ` (b = basinOf(peakJ, tau)). The trial is taken as already moved to
// the peak's branch ((A, J) -> (-A, -J) where the signs differ), so for
// peakJ < 0 the basin is [-hi, -lo] and for peakJ >= 0 (or J = 0's whole axis)
// it is [lo, hi]. Ends included; false for a non-finite fittedJ.
bool inBasin(float fittedJ, double peakJ, const Basin &b);

#endif
