#pragma once

#include <cmath>

// Two doubles in one register: the two channels of a stereo pair run through the same
// instructions, so each lane computes exactly what a one-channel loop computes.
// Compilers without GCC's vector extension (or a build defining K822_PORTABLE_LANES)
// get a plain two-lane type that does the same operations lane by lane.
namespace k822lanes
{
#if defined(__GNUC__) && ! defined(__clang__) && ! defined(K822_PORTABLE_LANES)
using Pair = double __attribute__ ((vector_size (16)));
// Two pairs side by side, for two independent filter paths of a channel pair.
using Quad = double __attribute__ ((vector_size (32)));
#else
struct Pair
{
    double v[2];

    Pair() noexcept = default;
    constexpr Pair (double l, double r) noexcept : v { l, r } {}

    double operator[] (int i) const noexcept { return v[i]; }
    double& operator[] (int i) noexcept { return v[i]; }

    Pair& operator+= (Pair o) noexcept
    {
        v[0] += o.v[0];
        v[1] += o.v[1];
        return *this;
    }
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { a.v[0] + b.v[0], a.v[1] + b.v[1] }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { a.v[0] - b.v[0], a.v[1] - b.v[1] }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { a.v[0] * b.v[0], a.v[1] * b.v[1] }; }

struct Quad
{
    double v[4];

    Quad() noexcept = default;
    constexpr Quad (double a, double b, double c, double d) noexcept : v { a, b, c, d } {}

    double operator[] (int i) const noexcept { return v[i]; }
    double& operator[] (int i) noexcept { return v[i]; }
};

inline Quad operator+ (Quad a, Quad b) noexcept
{
    return { a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3] };
}
inline Quad operator- (Quad a, Quad b) noexcept
{
    return { a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3] };
}
inline Quad operator* (Quad a, Quad b) noexcept
{
    return { a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3] };
}
#endif

// Always inlined into the loops that use them, so the four-lane values never cross a call
// (whose passing convention would depend on the machine the caller was built for).
#if defined(__GNUC__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif
inline Quad join (Pair low, Pair high) noexcept { return Quad { low[0], low[1], high[0], high[1] }; }
inline Pair lowPair (Quad q) noexcept { return Pair { q[0], q[1] }; }
inline Pair highPair (Quad q) noexcept { return Pair { q[2], q[3] }; }
#if defined(__GNUC__)
 #pragma GCC diagnostic pop
#endif

// Both lanes set to one value.
inline Pair both (double x) noexcept { return Pair { x, x }; }
} // namespace k822lanes
