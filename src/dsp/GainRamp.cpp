#include "dsp/GainRamp.h"

void GainRamp::process (juce::AudioBuffer<double>& buffer) noexcept
{
    process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples(), buffer.hasBeenCleared());
}

void GainRamp::process (double* const* channels, int numChannels, int numSamples, bool knownSilent) noexcept
{
    if (numSamples <= 0)
        return;

    const double target = targetGain.load();

    if (jumpToTarget)
    {
        currentGain = target;
        jumpToTarget = false;
    }

    if (! knownSilent)
    {
        const double start = currentGain * scale;
        const double end = target * scale;
        const double step = (end - start) / numSamples;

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

    currentGain = target;
}
