#include "dsp/GainRamp.h"

void GainRamp::process (juce::AudioBuffer<double>& buffer) noexcept
{
    process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples(), buffer.hasBeenCleared());
}

GainRamp::Span GainRamp::take (int numSamples) noexcept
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
    span.step = (target * scale - span.start) / numSamples;
    currentGain = target;
    return span;
}

void GainRamp::process (double* const* channels, int numChannels, int numSamples, bool knownSilent) noexcept
{
    if (numSamples <= 0)
        return;

    const auto span = take (numSamples);

    if (! knownSilent)
    {
        const double start = span.start;
        const double step = span.step;

        for (int c = 0; c < numChannels; ++c)
        {
            double* x = channels[c];

            if (step == 0.0)
            {
                if (start != 1.0)
                    for (int i = 0; i < numSamples; ++i)
                        x[i] *= start;
            }
            else
            {
                for (int i = 0; i < numSamples; ++i)
                    x[i] *= start + i * step;
            }
        }
    }
}
