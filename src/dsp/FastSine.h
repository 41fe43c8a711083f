#pragma once

// The hot saturation loops are built twice, for AVX2 and for the baseline, and the
// loader picks one for the machine. FMA is left out on purpose: both builds round
// every operation the same way, so the output does not depend on the machine.
#if defined(__GNUC__) && defined(__x86_64__) && ! defined(__SANITIZE_THREAD__)
 #define K822_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define K822_VECTOR_CLONES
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
