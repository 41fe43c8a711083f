#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cmath>

// A gain that moves linearly, over each block, from the gain the previous block ended
// on to the newest target, so gain changes never step.
class GainRamp
{
public:
    GainRamp() = default;

    // Any thread.
    void setTargetGain (double newTarget) noexcept { targetGain.store (newTarget); }
    double getTargetGain() const noexcept { return targetGain.load(); }

    // Every channel, in place. The target is read once, so a target that lands during
    // the block is ramped to in the next one instead of jumping at this block's end.
    void process (juce::AudioBuffer<double>& buffer) noexcept
    {
        // Asked before the write pointers are taken, which mark the buffer as not clear.
        const bool cleared = buffer.hasBeenCleared();
        process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples(), cleared);
    }

    void process (double* const* channels, int numChannels, int numSamples, bool knownSilent = false) noexcept
    {
        if (numSamples <= 0)
            return;

        const auto span = take (numSamples);

        // A settled gain of exactly 1 changes no sample.
        if (! knownSilent && ! (span.step == 0.0 && span.start == 1.0))
            apply (span, channels, numChannels, numSamples);
    }

    // The next block starts at the target instead of ramping to it: after a prepare there
    // is no sound to glide from, and a ramp from the old gain would last a block of any length.
    void startAtTarget() noexcept { jumpToTarget = true; }

    // One block's ramp: the gain of its sample i, as process applies it.
    struct Span
    {
        double start = 1.0;
        double step = 0.0;
        double at (int i) const noexcept { return step == 0.0 ? start : start + i * step; }
    };

    // The ramp over the next block of this many samples, for a caller that applies it
    // itself; moves the ramp on as process does.
    Span take (int numSamples) noexcept
    {
        Span span;
        if (numSamples <= 0)
            return span;

        const double target = targetGain.load();

        if (jumpToTarget)
        {
            currentGain = target;
            jumpToTarget = false;
        }

        span.start = currentGain * scale;

        // Settled: the step worked out below would be exactly 0, without the division.
        if (target == currentGain && std::isfinite (span.start))
        {
            span.step = 0.0;
            currentGain = target;
            return span;
        }

        span.step = (target * scale - span.start) / numSamples;
        currentGain = target;
        return span;
    }

    double scale = 1.0;
    std::atomic<double> targetGain { 0.0 };
    double currentGain = 0.0;

private:
    static void apply (Span span, double* const* channels, int numChannels, int numSamples) noexcept;

    bool jumpToTarget = false;
};
