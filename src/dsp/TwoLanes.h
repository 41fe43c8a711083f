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
#endif

// Both lanes set to one value.
inline Pair both (double x) noexcept { return Pair { x, x }; }
} // namespace k822lanes
