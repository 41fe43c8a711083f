#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

#if JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif

// Denormals off for a scope, as juce::ScopedNoDenormals turns them off, but left alone
// under a caller that has turned them off already (the plug-in's own block does). On
// Intel the control register is read inline, once: a short block's set-up costs less
// than the calls to ask it, set it and restore it.
class ScopedDenormalsOff
{
public:
    ScopedDenormalsOff() noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        saved = _mm_getcsr();
        restore = (saved & flushAndZero) != flushAndZero;
        if (restore)
            _mm_setcsr (saved | flushAndZero);
#else
        if (! juce::FloatVectorOperations::areDenormalsDisabled())
            fallback.emplace();
#endif
    }

    ~ScopedDenormalsOff() noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        if (restore)
            _mm_setcsr (saved);
#endif
    }

    ScopedDenormalsOff (const ScopedDenormalsOff&) = delete;
    ScopedDenormalsOff& operator= (const ScopedDenormalsOff&) = delete;

private:
#if JUCE_USE_SSE_INTRINSICS
    // Flush to zero and denormals are zero.
    static constexpr unsigned int flushAndZero = 0x8040u;
    unsigned int saved = 0;
    bool restore = false;
#else
    std::optional<juce::ScopedNoDenormals> fallback;
#endif
};
