#include "peak_mc.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "table_fit.h"

namespace {

// A generator with random()'s sequence: the same type and size of state as
// random() has by default (128 bytes), reseeded like srandom. Its state
// points into itself, so it is never copied.
class Generator {
public:
    Generator() { initstate_r(1, state_, sizeof state_, &data_); }
    Generator(const Generator &) = delete;
    Generator &operator=(const Generator &) = delete;
    void seed(std::uint32_t s) { srandom_r(s, &data_); }
    random_data *get() { return &data_; }

private:
    char state_[128] = {};
    random_data data_{};
};

}  // namespace

Precision peakPrecision(const FitRecord &r, const std::vector<float> &tau, const Clock &clock)
{
    Precision p;
    if (r.snr == 0.0f || !std::isfinite(r.snr))
        return p;
    const int n = static_cast<int>(tau.size());
    std::vector<float> points(tau.size());
    const FitData data{tau.data(), points.data(), n};
    Generator g;
    double sumA = 0.0;
    double sumJ = 0.0;
    for (int k = 1; k <= simulationTrials; ++k) {
        g.seed(static_cast<std::uint32_t>(clock()) + static_cast<std::uint32_t>(k));
        for (int i = 0; i < n; ++i)
            points[i] = noisyIntensity(r.A, r.J, tau[i], grand(r.snr, g.get()));
        const PeakFit fit = onBranchOf(tableFit(data), r.J);
        const double dA = static_cast<double>(fit.A) - static_cast<double>(r.A);
        const double dJ = static_cast<double>(fit.J) - static_cast<double>(r.J);
        sumA += dA * dA;
        sumJ += dJ * dJ;
    }
    p.errA = static_cast<float>(std::sqrt(sumA / simulationTrials));
    p.errJ = static_cast<float>(std::sqrt(sumJ / simulationTrials));
    return p;
}

// Peaks are handed out one at a time; each result goes to its peak's place,
// so the order of the report does not depend on which thread was faster.
std::vector<Precision> peaksPrecision(const std::vector<Reported> &peaks,
                                      const std::vector<float> &tau, const Clock &clock,
                                      unsigned threads, const std::function<void(size_t)> &done)
{
    std::vector<Precision> precision(peaks.size());
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};
    size_t told = 0;  // the last count the calling thread passed to done
    auto work = [&](bool reports) {
        for (size_t i = next++; i < peaks.size(); i = next++) {
            precision[i] = peakPrecision(*peaks[i].record, tau, clock);
            const size_t count = ++finished;
            if (reports && done && count > told) {
                told = count;
                done(count);
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads && t < peaks.size(); ++t) {
        try {
            helpers.emplace_back(work, false);
        } catch (const std::system_error &) {
            break;  // the threads already started, and this one, share the work
        }
    }
    work(true);
    for (std::thread &h : helpers)
        h.join();
    if (done && told < finished)
        done(finished);
    return precision;
}
