#include "precision/design.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "fit/fit.h"
#include "fit/sine_model.h"
#include "precision/noise.h"
#include "text/split_mix.h"

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The most points of J' an alias check walks over.
constexpr int maxAliasPoints = 20000;

// Larger than any alias shortfall (at most aliasMargin).
constexpr double firstDelayPenalty = 1000.0;

// Everything a score needs about each candidate delay, computed once: the
// model's derivatives at each J of the goal, and its sine at each J' of the
// fit's window.
class Tables {
public:
    Tables(const std::vector<float> &candidates, const DesignGoal &goal)
        : goal_(goal), sigma_(simulationNoise(goal.SN)), candidates_(candidates)
    {
        float longest = 0.0f;
        for (const float t : candidates)
            longest = std::max(longest, t);
        const double span = static_cast<double>(goal.reach.hi) - goal.reach.lo;
        // R's narrowest minima are some 1 / max tau wide: a hundredth of that
        // finds their depth to a few per cent.
        step_ = std::max(1.0 / (100.0 * static_cast<double>(longest)), span / maxAliasPoints);
        points_ = static_cast<int>(span / step_ - primeOffset) + 1;
        for (const float t : candidates) {
            const double tau = static_cast<double>(t);
            for (const double J : goal.Js) {
                sines_.push_back(sineAt(J, tau));
                slopes_.push_back(PI * tau * std::cos((J * PI) * tau));
            }
            for (int i = 0; i < points_; ++i)
                window_.push_back(sineAt(primeAt(i), tau));
        }
    }

    // The worst sigma_J of the design (candidate indices).
    double worstErrJ(const std::vector<int> &design) const
    {
        double worst = 0.0;
        const std::size_t nJ = goal_.Js.size();
        for (std::size_t j = 0; j < nJ; ++j) {
            double aa = 0.0, aj = 0.0, jj = 0.0;
            for (const int c : design) {
                const double a = sines_[c * nJ + j];
                const double d = slopes_[c * nJ + j];
                aa += a * a;
                aj += a * d;
                jj += d * d;
            }
            const double det = aa * jj - aj * aj;
            const double v = det > 0.0 ? sigma_ * std::sqrt(aa / det) : infinity;
            worst = std::max(worst, v);
        }
        return worst;
    }

    // How far the worst J falls short of the alias margin, in sigmas; a
    // shortest delay outside the first delay's range falls shorter than any
    // alias, and the more the farther out.
    double shortfall(const std::vector<int> &design) const
    {
        if (goal_.firstDelay) {
            float first = candidates_[design.front()];
            for (const int c : design)
                first = std::min(first, candidates_[c]);
            const double lo = goal_.firstDelay->min, hi = goal_.firstDelay->max;
            const double t = first;
            if (t < lo || t > hi)
                return firstDelayPenalty + (t < lo ? lo - t : t - hi) / (hi - lo + 1e-6);
        }
        std::vector<double> ss(points_, 0.0);
        for (const int c : design)
            for (int i = 0; i < points_; ++i)
                ss[i] += window_[c * points_ + i] * window_[c * points_ + i];
        double worst = 0.0;
        std::vector<double> rss(points_);
        for (std::size_t j = 0; j < goal_.Js.size(); ++j) {
            const double d = aliasDistance(design, j, ss, &rss);
            worst = std::max(worst, aliasMargin - d / sigma_);
        }
        return worst;
    }

private:
    // Where every sine is 0 (J' tau_k whole numbers for every k, as round
    // delays and round J' make easy), s.s is rounding noise and so is the
    // RSS computed there, often far below its value a hair away. The grid
    // is shifted off round J' by an irrational part of a step.
    static constexpr double primeOffset = 0.3819660112501051;
    double primeAt(int i) const { return goal_.reach.lo + (i + primeOffset) * step_; }

    // sqrt of the least RSS outside the basin of Js[j] (A = 1); 0 for a J
    // the window does not hold, infinite where nothing lies outside.
    double aliasDistance(const std::vector<int> &design, std::size_t j,
                         const std::vector<double> &ss, std::vector<double> *rss) const
    {
        const double J = goal_.Js[j];
        if (J < goal_.reach.lo || J > goal_.reach.hi)
            return 0.0;
        const std::size_t nJ = goal_.Js.size();
        double yy = 0.0;
        for (const int c : design)
            yy += sines_[c * nJ + j] * sines_[c * nJ + j];
        std::vector<double> &r = *rss;
        for (int i = 0; i < points_; ++i) {
            double sy = 0.0;
            for (const int c : design)
                sy += window_[c * points_ + i] * sines_[c * nJ + j];
            r[i] = profileRss(Profile{sy, ss[i], static_cast<int>(design.size())}, yy);
        }
        // Down to the minimum at J, then out to the maxima on either side.
        int at =
            std::clamp(static_cast<int>(std::lround((J - goal_.reach.lo) / step_ - primeOffset)), 0,
                       points_ - 1);
        while (at > 0 && r[at - 1] < r[at])
            --at;
        while (at + 1 < points_ && r[at + 1] < r[at])
            ++at;
        int lo = at, hi = at;
        while (lo > 0 && r[lo - 1] >= r[lo])
            --lo;
        while (hi + 1 < points_ && r[hi + 1] >= r[hi])
            ++hi;
        double least = infinity;
        for (int i = 0; i < lo; ++i)
            least = std::min(least, r[i]);
        for (int i = hi + 1; i < points_; ++i)
            least = std::min(least, r[i]);
        return std::sqrt(least);
    }

    const DesignGoal &goal_;
    double sigma_;
    std::vector<float> candidates_;
    double step_ = 0.0;
    int points_ = 0;
    std::vector<double> sines_, slopes_;  // [candidate][J]
    std::vector<double> window_;          // [candidate][J']
};

LinearScore scoreOf(const Tables &t, const std::vector<int> &design)
{
    return {t.shortfall(design), t.worstErrJ(design)};
}

// Moves each delay in turn to its best candidate until none moves. Where
// the design already keeps the margin, a move must first lower the worst
// sigma_J, which is cheap to tell, before its aliases are checked.
LinearScore descend(const Tables &t, int candidates, std::vector<int> *design)
{
    LinearScore best = scoreOf(t, *design);
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i < design->size(); ++i) {
            std::vector<int> trial = *design;
            for (int c = 0; c < candidates; ++c) {
                if (c == (*design)[i])
                    continue;
                trial[i] = c;
                const double worst = t.worstErrJ(trial);
                if (best.shortfall == 0.0 && !(worst < best.worstErrJ))
                    continue;
                const LinearScore s{t.shortfall(trial), worst};
                if (isBetter(s, best)) {
                    best = s;
                    (*design)[i] = c;
                    moved = true;
                }
            }
        }
    }
    std::sort(design->begin(), design->end());
    return best;
}

// The candidate nearest to each delay.
std::vector<int> nearestCandidates(const std::vector<float> &delays,
                                   const std::vector<float> &candidates)
{
    std::vector<int> design;
    for (const float d : delays) {
        const auto above = std::lower_bound(candidates.begin(), candidates.end(), d);
        int c = static_cast<int>(above - candidates.begin());
        if (c == static_cast<int>(candidates.size()) ||
            (c > 0 && d - candidates[c - 1] < *above - d))
            --c;
        design.push_back(c);
    }
    return design;
}

// A float as strtof reads its decimal with `digits` significant digits.
float asPrinted(double v, int digits)
{
    char s[40];
    std::snprintf(s, sizeof s, "%.*g", digits, v);
    return std::strtof(s, nullptr);
}

}  // namespace

std::vector<double> rankedValues(const std::vector<double> &Js)
{
    if (Js.size() <= maxRankedValues)
        return Js;
    std::vector<double> kept;
    const double last = static_cast<double>(Js.size() - 1);
    for (std::size_t i = 0; i < maxRankedValues; ++i)
        kept.push_back(Js[static_cast<std::size_t>(
            std::lround(last * static_cast<double>(i) / (maxRankedValues - 1)))]);
    return kept;
}

bool isBetter(const LinearScore &a, const LinearScore &b)
{
    if (a.shortfall != b.shortfall)
        return a.shortfall < b.shortfall;
    return a.worstErrJ < b.worstErrJ;
}

LinearScore linearScore(const std::vector<float> &tau, const DesignGoal &goal)
{
    std::vector<int> all;
    for (std::size_t k = 0; k < tau.size(); ++k)
        all.push_back(static_cast<int>(k));
    return scoreOf(Tables(tau, goal), all);
}

std::vector<float> candidateDelays(DelayRange range)
{
    const double lo = range.min, hi = range.max;
    const double raw = (hi - lo) / 200.0;
    double step = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * step >= raw) {
            step *= m;
            break;
        }
    std::vector<float> candidates{range.min};
    for (double k = std::floor(lo / step) + 1; k * step < hi; ++k) {
        const float c = asPrinted(k * step, 6);
        if (c > candidates.back() && c < range.max)
            candidates.push_back(c);
    }
    candidates.push_back(range.max);
    return candidates;
}

std::vector<float> evenDelays(int n, DelayRange range)
{
    std::vector<float> delays;
    const double lo = range.min, hi = range.max;
    for (int k = 0; k < n; ++k)
        delays.push_back(k == 0       ? range.min
                         : k + 1 == n ? range.max
                                      : asPrinted(lo + k * (hi - lo) / (n - 1), 6));
    return delays;
}

std::vector<std::vector<float>> rankedDesigns(const DesignGoal &goal,
                                              const std::vector<float> &candidates, int starts,
                                              const std::function<void(int)> &progress)
{
    const Tables tables(candidates, goal);
    const int count = static_cast<int>(candidates.size());
    struct Found {
        LinearScore score;
        std::vector<int> design;
    };
    std::vector<Found> found;
    std::uint64_t state = 0x6b6f7661u;  // the random starts' fixed sequence
    for (int s = 0; s < starts; ++s) {
        std::vector<int> design = nearestCandidates(
            evenDelays(goal.n, {candidates.front(), candidates.back()}), candidates);
        if (s > 0)
            for (int &c : design)
                c = static_cast<int>((state = splitMix64(state)) %
                                     static_cast<std::uint64_t>(count));
        const LinearScore score = descend(tables, count, &design);
        const bool seen = std::any_of(found.begin(), found.end(),
                                      [&](const Found &f) { return f.design == design; });
        if (!seen)
            found.push_back({score, design});
        if (progress)
            progress(s + 1);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found &a, const Found &b) { return isBetter(a.score, b.score); });
    std::vector<std::vector<float>> ranked;
    for (const Found &f : found) {
        std::vector<float> delays;
        for (const int c : f.design)
            delays.push_back(candidates[c]);
        ranked.push_back(delays);
    }
    return ranked;
}

DelayRange firstDelayRange(JWindow scan, DelayRange range)
{
    const float servesLo = static_cast<float>(1.0 / (6.0 * scan.lo));
    const float servesHi = static_cast<float>(5.0 / (6.0 * scan.hi));
    const auto within = [&](float t) { return std::clamp(t, range.min, range.max); };
    return DelayRange{within(std::min(servesLo, servesHi)), within(std::max(servesLo, servesHi))};
}

double secondsPerScore(const DesignGoal &goal, const std::vector<float> &candidates)
{
    const Tables tables(candidates, goal);
    const std::vector<int> design =
        nearestCandidates(evenDelays(goal.n, {candidates.front(), candidates.back()}), candidates);
    constexpr int timed = 5;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < timed; ++k)
        scoreOf(tables, design);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / timed;
}

std::vector<double> weakenedValues(float tau0, const std::vector<double> &Js)
{
    std::vector<double> weak;
    for (const double J : Js)
        if (std::fabs(sineAt(J, tau0)) < 0.5)
            weak.push_back(J);
    return weak;
}
