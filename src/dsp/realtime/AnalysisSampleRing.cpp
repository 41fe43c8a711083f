/*
 * Sizes the sample storage and the fifo together, so that every index the fifo hands out lies
 * inside the vector.
 */
#include "dsp/realtime/AnalysisSampleRing.h"

void AnalysisSampleRing::prepare (int minimumSamples)
{
    const int wanted = juce::jlimit (1, maximumCapacity, minimumSamples);
    // 1000 wanted samples give 1024.
    const int size = juce::nextPowerOfTwo (wanted);

    if (samples.size() != (size_t) size + 1)
    {
        samples.assign ((size_t) size + 1, 0.0f);
        samples.shrink_to_fit();
    }

    fifo.setTotalSize (size + 1);
    fifo.reset();
}
