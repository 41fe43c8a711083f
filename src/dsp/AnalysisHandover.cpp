/*
 * Rotates three slots between writer and reader by swapping indices, so publishing and fetching
 * never copy samples; an unfetched block is replaced by the next.
 */
#include "dsp/AnalysisHandover.h"

void AnalysisHandover::prepare (int maxSamples)
{
    maxSamples = juce::jmax (1, maxSamples);

    if (slots[0].getNumChannels() == 1 && slots[0].getNumSamples() == maxSamples)
        return;

    for (auto& s : slots)
        s.setSize (1, maxSamples, false, true, false);

    lengths = {};
    writeIndex = 0;
    middle.store (1);
    readIndex = 2;
}

void AnalysisHandover::publish (int numSamples) noexcept
{
    lengths[(size_t) writeIndex] = juce::jlimit (0, capacity(), numSamples);
    // From the initial state this stores 0 | 4 and hands back slot 1; the mask strips a fresh bit
    // the reader never collected.
    writeIndex = middle.exchange (writeIndex | freshBit, std::memory_order_acq_rel) & 3;
}

bool AnalysisHandover::fetch() noexcept
{
    if ((middle.load (std::memory_order_acquire) & freshBit) == 0)
        return false;

    readIndex = middle.exchange (readIndex, std::memory_order_acq_rel) & 3;
    return true;
}
