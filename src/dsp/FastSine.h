#pragma once

// The hot saturation loops are built for AVX-512 (with its 32 registers at every width,
// which the four-lane filter loops need), for AVX2 and for the baseline, and the loader
// picks one for the machine. Contraction into fused multiply-adds is switched off:
// every build then rounds each operation the same way, so the output does not depend on
// the machine it runs on.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && ! defined(__SANITIZE_THREAD__)
 #define K822_VECTOR_CLONES \
     __attribute__ ((target_clones ("arch=x86-64-v4", "avx2", "default"), optimize ("fp-contract=off")))
#else
 #define K822_VECTOR_CLONES
#endif

// For the helpers of such loops, so that each machine-specific build gets its own copy.
#if defined(__GNUC__)
 #define K822_ALWAYS_INLINE inline __attribute__ ((always_inline))
#else
 #define K822_ALWAYS_INLINE inline
#endif

// Sine of single-precision arguments, evaluated in double precision so that the rounded
// result matches a library sinf to the last bit in nearly every case. Written as plain
// loops over arrays so the compiler vectorises it; the saturators call it on whole runs.
class FastSine
{
public:
    // out[i] = sin(in[i]); in and out may be the same array.
    static void process (const float* in, float* out, int numSamples) noexcept;

    static float sin (float x) noexcept;

    // Beyond this magnitude the argument reduction is handed to the library sine.
    static constexpr float reductionLimit = 65536.0f;
};
