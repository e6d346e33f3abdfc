// The reference rendering of the simplex: written step for step as the algorithm states it,
// evaluating F at a vertex every time the algorithm needs the vertex's value. Test-only: it is the
// reference the program's simplex must match bit for bit.
#ifndef KOVA_TESTS_REFERENCE_SIMPLEX_H
#define KOVA_TESTS_REFERENCE_SIMPLEX_H

#include "fit/fit.h"

struct ReferenceStats {
    long iterations = 0;
    long evaluations = 0;
};

// `cap`: the most iterations, as simplex takes it.
void referenceSimplex(float *P, float *rms, const FitData &data, ReferenceStats *stats = nullptr,
                      long cap = simplexCap);

#endif
