// SplitMix64 (Steele, Lea and Flood 2014): a 64-bit mixing step, for seeds
// and for the names of temporary files alike.
#ifndef KOVA_SPLIT_MIX_H
#define KOVA_SPLIT_MIX_H

#include <cstdint>

// The generator's output on its step from `state`:
//   z = state + 0x9e3779b97f4a7c15
//   z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9
//   z = (z ^ (z >> 27)) * 0x94d049bb133111eb
//   return z ^ (z >> 31)
// all modulo 2^64. A bijection in which any change of the input flips each
// output bit with a probability close to 1/2.
inline std::uint64_t splitMix64(std::uint64_t state)
{
    std::uint64_t z = state + 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

#endif
