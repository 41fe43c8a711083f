/*
 * Recomputes the glide's step whenever the rate or the setting changes, in either order.
 */
#include "dsp/MSmoother.h"

#include <algorithm>

void MSmoother::setSampleRate (double newRate) noexcept
{
    // Zero, negative or NaN rates keep the last one.
    if (newRate > 0.0)
        sampleRate = newRate;

    updateStep();
}

void MSmoother::setTime (double newTime) noexcept
{
    time = newTime;
    updateStep();
}

void MSmoother::updateStep() noexcept
{
    const auto clamped = (float) std::clamp (time, minimum, maximum);
    step = (double) clamped * sampleRate / 44100.0;
}
