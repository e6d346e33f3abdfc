/*
 * Minimizes F over two parameters with a Nelder–Mead simplex of three vertices, using 1-based
 * arrays whose slot 0 is unused. P supplies the start and receives the result, which is the
 * centroid of the last pass's two better vertices; rms receives F there. Each pass reflects the
 * worst vertex through that centroid, then expands, accepts, contracts or shrinks. Passes end when
 * the vertex values spread less than 1e-5 about the centroid's value, or after cap passes.
 */
#include "reference_simplex.h"

#include <cmath>

void referenceSimplex(float *P, float *rms, const FitData &data, ReferenceStats *stats, long cap)
{
    long evaluations = 0;
    // F at vertex or point p (coordinates 1 and 2), through a scratch point.
    auto Fat = [&](const float *p) {
        ++evaluations;
        return F(Params{p[1], p[2]}, data);
    };
    const float alpha = 1.0f, beta = 0.5f, gamma = 2.0f;
    float V[4][3];
    float C[3], R[3], E[3], K[3];
    int h = 1, l = 1, flag = 0;
    float y, yLo, yHi, yC, yR, yE, yK, s, m;
    long n;

    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            V[i][j] = P[j];
    // Vertices 2 and 3 are each offset by half of one start coordinate: P = (2, 10) gives (2,10),
    // (3,10) and (2,15). A zero coordinate gives no offset on that axis.
    V[2][1] = static_cast<float>(static_cast<double>(V[2][1]) + static_cast<double>(V[2][1]) * 0.5);
    V[3][2] = static_cast<float>(static_cast<double>(V[3][2]) + static_cast<double>(V[3][2]) * 0.5);
    n = 0;

CHC1:
    y = Fat(V[1]);
    yHi = yLo = y;
    h = l = 1;
    for (int i = 2; i <= 3; ++i) {
        y = Fat(V[i]);
        if (y < yLo) {
            yLo = y;
            l = i;
        }
        if (y > yHi) {
            yHi = y;
            h = i;
        }
    }
    for (int j = 1; j <= 2; ++j) {
        s = 0.0f;
        for (int i = 1; i <= 3; ++i)
            if (i != h)
                s = s + V[i][j];
        C[j] = s / 2.0f;
    }
    yC = Fat(C);
    for (int j = 1; j <= 2; ++j)
        R[j] = ((1.0f + alpha) * C[j]) - (alpha * V[h][j]);
    yR = Fat(R);
    if (yR < yLo)
        goto EXPANSION;
    flag = 1;
    // flag stays 1 only when the reflection is worse than both other vertices; the reflection is
    // then contracted instead of accepted.
    for (int i = 1; i <= 3 && flag == 1; ++i) {
        if (i != h) {
            y = Fat(V[i]);
            if (yR <= y)
                flag = 0;
        }
    }

CHC2:
    if (flag == 0) {
        for (int j = 1; j <= 2; ++j)
            V[h][j] = R[j];
        goto CONVERGE;
    }
    if (yR <= yHi)
        for (int j = 1; j <= 2; ++j)
            V[h][j] = R[j];
    for (int j = 1; j <= 2; ++j)
        K[j] = V[h][j] + (beta * (C[j] - V[h][j]));
    yK = Fat(K);
    // Re-evaluated because V[h] may just have been replaced by R.
    yHi = Fat(V[h]);
    if (yK > yHi) {
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 2; ++j)
                V[i][j] = V[i][j] + (beta * (V[l][j] - V[i][j]));
    } else {
        for (int j = 1; j <= 2; ++j)
            V[h][j] = K[j];
    }
    goto CONVERGE;

EXPANSION:
    for (int j = 1; j <= 2; ++j)
        E[j] = (gamma * R[j]) + ((1.0f - gamma) * C[j]);
    yE = Fat(E);
    if (yE < yLo) {
        for (int j = 1; j <= 2; ++j)
            V[h][j] = E[j];
        goto CONVERGE;
    }
    flag = 0;
    goto CHC2;

CONVERGE:
    s = 0.0f;
    for (int i = 1; i <= 3; ++i) {
        y = Fat(V[i]);
        s = s + ((y - yC) * (y - yC));
    }
    // The spread is measured about yC, not about the mean of the vertex values.
    m = static_cast<float>(std::sqrt(static_cast<double>(s / 3.0f)));
    n = n + 1;
    if (static_cast<double>(m) > 1e-5 && n < cap)
        goto CHC1;

    P[1] = C[1];
    P[2] = C[2];
    *rms = F(Params{P[1], P[2]}, data);
    // Counted by hand because this call bypasses Fat.
    ++evaluations;
    if (stats != nullptr) {
        stats->iterations = n;
        stats->evaluations = evaluations;
    }
}
