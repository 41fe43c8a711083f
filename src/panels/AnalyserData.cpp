/*
 * Drains queued blocks into a sliding window, oldest sample first, and transforms that window at
 * most once per call. New blocks wait in a small ring until the queue has been read, so after a
 * long backlog only those that still fit the window are copied into it. The caller supplies the
 * sample rate with each call.
 */
#include "panels/AnalyserData.h"

#include <cstring>

AnalyserData::AnalyserData (Queue& queueToDrain)
    : monoBuffer (1, SpectrumFrameGenerator::fftSize),
      queue (queueToDrain),
      recent (1, SpectrumFrameGenerator::fftSize),
      block (1, Queue::preparedBlockSize)
{
    monoBuffer.clear();
    recent.clear();
    block.clear();
}

void AnalyserData::pullAndAnalyse (double sampleRate)
{
    const int waiting = queue.getNumCompleteBuffersAvailable();
    if (waiting <= 0)
        return;

    constexpr int blockLength = Queue::preparedBlockSize;
    const bool overrun = waiting >= Queue::ringCapacity;
    int taken = 0;

    while (taken < waiting && queue.getAudioBuffer (block))
    {
        if (! overrun)
            recent.copyFrom (0, (taken % windowBlocks) * blockLength, block, 0, 0, blockLength);

        ++taken;
    }

    if (overrun || taken == 0)
        return;

    // Shift the window left by the blocks kept, then append them oldest first.
    const int kept = juce::jmin (taken, windowBlocks);
    const int keptSamples = kept * blockLength;
    auto* window = monoBuffer.getWritePointer (0);
    std::memmove (window, window + keptSamples, sizeof (float) * (size_t) (SpectrumFrameGenerator::fftSize - keptSamples));

    for (int k = 0; k < kept; ++k)
    {
        // Counts from the oldest kept block. With windowBlocks at 4 and 6 blocks taken, index runs
        // from 2 to 5 and reads ring places 2, 3, 0 and 1.
        const int index = taken - kept + k;
        monoBuffer.copyFrom (0, SpectrumFrameGenerator::fftSize - keptSamples + k * blockLength, recent, 0,
                             (index % windowBlocks) * blockLength, blockLength);
    }

    generator.produceFrame (monoBuffer, SpectrumFrameGenerator::floorDb, (float) sampleRate);
}
