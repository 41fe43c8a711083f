#include "dsp/FastSine.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// pi in three parts: the first two have 24 significant bits, so k * part is exact for
// every k the reduction sees, and the subtraction from a nearby argument is exact too.
constexpr double piDouble = 3.141592653589793116;
constexpr double piA = (double) (float) piDouble;
constexpr double piB = (double) (float) (piDouble - piA);
constexpr double piC = (piDouble - piA - piB) + 1.2246467991473532e-16;

constexpr double invPi = 0.318309886183790671538;

// Adding 1.5 * 2^52 rounds to an integer and leaves that integer in the low mantissa bits.
constexpr double roundingShift = 6755399441055744.0;

// Taylor terms of sin up to r^15: below 1e-11 on [-pi/2, pi/2], far inside half a float ulp.
constexpr double t3 = -1.0 / 6.0;
constexpr double t5 = 1.0 / 120.0;
constexpr double t7 = -1.0 / 5040.0;
constexpr double t9 = 1.0 / 362880.0;
constexpr double t11 = -1.0 / 39916800.0;
constexpr double t13 = 1.0 / 6227020800.0;
constexpr double t15 = -1.0 / 1307674368000.0;

inline float reducedSine (float input) noexcept
{
    const double x = input;
    const double shifted = x * invPi + roundingShift;
    const double k = shifted - roundingShift;

    std::uint64_t kBits;
    std::memcpy (&kBits, &shifted, sizeof (kBits));

    const double r = ((x - k * piA) - k * piB) - k * piC;
    const double r2 = r * r;
    double p = t15;
    p = p * r2 + t13;
    p = p * r2 + t11;
    p = p * r2 + t9;
    p = p * r2 + t7;
    p = p * r2 + t5;
    p = p * r2 + t3;
    p = r + r * r2 * p;

    // sin(x) = (-1)^k sin(r): flip the sign for odd k.
    std::uint64_t pBits;
    std::memcpy (&pBits, &p, sizeof (pBits));
    pBits ^= kBits << 63;
    std::memcpy (&p, &pBits, sizeof (p));
    return (float) p;
}
} // namespace

K822_VECTOR_CLONES void FastSine::process (const float* in, float* out, int numSamples) noexcept
{
    // Infinity comes out as NaN from the reduction itself; only huge finite arguments
    // need the library. Compared as integers so that the scan vectorises (NaN counts as
    // huge, which the library handles as well).
    std::int32_t limitBits;
    std::memcpy (&limitBits, &reductionLimit, sizeof (limitBits));
    std::int32_t anyHuge = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        std::int32_t bits;
        std::memcpy (&bits, in + i, sizeof (bits));
        anyHuge |= (std::int32_t) ((bits & 0x7fffffff) > limitBits);
    }

    if (anyHuge != 0)
    {
        for (int i = 0; i < numSamples; ++i)
            out[i] = FastSine::sin (in[i]);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        out[i] = reducedSine (in[i]);
}

float FastSine::sin (float x) noexcept
{
    return std::abs (x) <= reductionLimit ? reducedSine (x) : std::sin (x);
}
