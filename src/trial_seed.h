// Seeds for the per-peak Monte Carlo. Every trial of every peak draws its
// noise from a generator seeded on its own, and the seeds of neighbouring
// trials, peaks and runs must be unrelated: with seeds base + k, the runs
// started with --seed s and --seed s + 1 share 999 of their 1000 trials.
#ifndef KOVA_TRIAL_SEED_H
#define KOVA_TRIAL_SEED_H

#include <cstdint>
#include <string_view>

// The output of a SplitMix64 generator (Steele, Lea and Flood 2014) on its
// step from `state`:
//   z = state + 0x9e3779b97f4a7c15
//   z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9
//   z = (z ^ (z >> 27)) * 0x94d049bb133111eb
//   return z ^ (z >> 31)
// all modulo 2^64. A bijection in which any change of the input flips each
// output bit with a probability close to 1/2.
std::uint64_t splitMix64(std::uint64_t state);

// The seed of trial `trial` of the peak with key `peakKey` in a run with base
// `base` (the --seed value, or the clock read once per run):
//   h = splitMix64(base), h = splitMix64(h ^ peakKey), h = splitMix64(h ^ trial)
// and the seed is the high 32 bits of h. Each step is a bijection, so for
// fixed other arguments distinct bases, keys or trials give distinct 64-bit
// h; only the cut to 32 bits can make two seeds equal, as often as for
// random numbers.
std::uint32_t trialSeed(std::uint64_t base, std::uint64_t peakKey, std::uint32_t trial);

// The key of a peak assigned a residue label rather than a number (a numbered
// peak's key is its number): the 64-bit FNV-1a hash of the label's bytes,
//   h = 0xcbf29ce484222325; for each byte b: h = (h ^ b) * 0x100000001b3.
std::uint64_t labelKey(std::string_view label);

#endif
