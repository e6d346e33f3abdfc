// The noise of every Monte Carlo run (-err, --mc, --j-scan, --design): the
// generator, the raised-cosine noise drawn from it, and the seeds trials
// start it from.
//
// Every trial of every peak draws its noise from a generator seeded on its
// own, and the seeds of neighbouring trials, peaks and runs must be
// unrelated: with seeds base + k, the runs started with --seed s and
// --seed s + 1 share 999 of their 1000 trials.
#ifndef KOVA_NOISE_H
#define KOVA_NOISE_H

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <type_traits>

// A generator with random()'s sequence: the same type and size of state as
// random() has by default (128 bytes), reseeded as srandom reseeds it, so
// that seed(s) draws what random() draws after srandom(s); but one per
// thread, with no state shared. Its state points into itself, so it is
// never copied.
class Generator {
public:
    Generator() { initstate_r(1, state_, sizeof state_, &data_); }
    Generator(const Generator &) = delete;
    Generator &operator=(const Generator &) = delete;
    void seed(std::uint32_t s) { srandom_r(s, &data_); }
    // The next number, 0 to 2^31 - 1, as random() gives it.
    long next()
    {
        std::int32_t r = 0;
        random_r(&data_, &r);
        return r;
    }

private:
    char state_[128] = {};
    random_data data_{};
};
static_assert(!std::is_copy_constructible_v<Generator> && !std::is_copy_assignable_v<Generator>,
              "a copy's state would point into the original");

// One raised-cosine noise value with standard deviation close to 1 / ratio,
// drawn from *g.
float grand(float ratio, Generator *g);

// grand's scale: its values are b / (grandScale ratio), b of standard
// deviation sqrt(1/3 - 2/pi^2), just above grandScale.
constexpr double grandScale = 0.36;

// The standard deviation of grand(SN)'s values: sqrt(1/3 - 2/PI^2) /
// (grandScale |SN|), the noise of a simulated peak relative to its size.
double simulationNoise(float SN);

// The seed of trial `trial` of the peak with key `peakKey` in a run with base
// `base` (the --seed value, or the clock read once per run):
//   h = splitMix64(base), h = splitMix64(h ^ peakKey), h = splitMix64(h ^ trial)
// and the seed is the high 32 bits of h (split_mix.h). Each step is a
// bijection, so for fixed other arguments distinct bases, keys or trials
// give distinct 64-bit h; only the cut to 32 bits can make two seeds equal,
// as often as for random numbers.
std::uint32_t trialSeed(std::uint64_t base, std::uint64_t peakKey, std::uint32_t trial);

// The base of a run's trial seeds: the seed given (--seed N), else the
// clock, read once.
std::uint64_t seedBase(const std::optional<std::uint32_t> &seed);

// The key of a peak assigned a residue label rather than a number (a numbered
// peak's key is its number): the 64-bit FNV-1a hash of the label's bytes,
//   h = 0xcbf29ce484222325; for each byte b: h = (h ^ b) * 0x100000001b3.
std::uint64_t labelKey(std::string_view label);

#endif
