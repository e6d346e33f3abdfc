#include "trial_seed.h"

std::uint64_t splitMix64(std::uint64_t state)
{
    std::uint64_t z = state + 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

// Mixing after every argument, not once over their sum or xor, is what keeps
// (base, key, trial) and (base + 1, key, trial - 1) apart.
std::uint32_t trialSeed(std::uint64_t base, std::uint64_t peakKey, std::uint32_t trial)
{
    std::uint64_t h = splitMix64(base);
    h = splitMix64(h ^ peakKey);
    h = splitMix64(h ^ trial);
    return static_cast<std::uint32_t>(h >> 32);
}

std::uint64_t labelKey(std::string_view label)
{
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : label) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3u;
    }
    return h;
}
