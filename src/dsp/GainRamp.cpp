/*
 * Multiplies every channel in place by the same constant or linearly ramped gain.
 */
#include "dsp/GainRamp.h"

void GainRamp::apply (Span span, double* const* channels, int numChannels, int numSamples) noexcept
{
    const double start = span.start;
    const double step = span.step;

    for (int c = 0; c < numChannels; ++c)
    {
        double* x = channels[c];

        if (step == 0.0)
        {
            for (int i = 0; i < numSamples; ++i)
                x[i] *= start;
        }
        else
        {
            // From 0 to 1 over four samples: 0, 0.25, 0.5, 0.75; the next block starts at 1.
            for (int i = 0; i < numSamples; ++i)
                x[i] *= start + i * step;
        }
    }
}
