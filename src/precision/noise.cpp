#include "precision/noise.h"

#include <cmath>
#include <ctime>

#include "fit/fit.h"
#include "text/split_mix.h"

// Raised-cosine noise by rejection: a candidate b, uniform on [-1, 1], is
// kept with probability cos^2(PI b / 2), so b has that density, mean 0 and
// variance 1/3 - 2/pi^2 (a standard deviation just above 0.36). Scaling by
// 1 / (0.36 ratio) makes the noise's standard deviation close to 1 / ratio.
// Each attempt takes two numbers from the generator: first the acceptance
// number, then the candidate.
float grand(float ratio, Generator *g)
{
    float b;
    for (;;) {
        const float u = static_cast<float>(static_cast<double>(g->next()) / 2147483647.0);
        const float v = static_cast<float>(static_cast<double>(g->next()) / 2147483647.0);
        b = v * 2.0f - 1.0f;
        const double c = std::pow(std::cos(PI / 2.0 * static_cast<double>(b)), 2.0);
        if (!(static_cast<double>(u) > c))
            break;
    }
    return static_cast<float>(static_cast<double>(b) *
                              (1.0 / (static_cast<double>(ratio) * grandScale)));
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

double simulationNoise(float SN)
{
    return std::sqrt(1.0 / 3.0 - 2.0 / (PI * PI)) /
           (grandScale * std::fabs(static_cast<double>(SN)));
}

std::uint64_t seedBase(const std::optional<std::uint32_t> &seed)
{
    return seed ? *seed : static_cast<std::uint64_t>(std::time(nullptr));
}
