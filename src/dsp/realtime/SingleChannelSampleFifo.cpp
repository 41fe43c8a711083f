/*
 * Cuts a stream of samples into fixed-size blocks and queues them for a reader. update fills the
 * staging block, pushStaging copies a full one into the next free ring place, and getAudioBuffer
 * copies the oldest one out. prepare has to run first; until then update ignores its input.
 */
#include "dsp/realtime/SingleChannelSampleFifo.h"

template <typename BlockType>
SingleChannelSampleFifo<BlockType>::SingleChannelSampleFifo() : ring ((size_t) ringCapacity + 1)
{
}

template <typename BlockType>
void SingleChannelSampleFifo<BlockType>::prepare()
{
    const juce::ScopedLock sl (preparing);
    // Cleared before the sizing, so an update that starts meanwhile returns at once.
    prepared = false;
    blockSize = preparedBlockSize;

    const auto sizeAndClear = [] (BlockType& b)
    {
        if (b.getNumChannels() != 1 || b.getNumSamples() != preparedBlockSize)
            b.setSize (1, preparedBlockSize, false, true, false);

        b.clear();
    };

    sizeAndClear (staging);
    for (auto& b : ring)
        sizeAndClear (b);

    fillIndex = 0;
    prepared = true;
}

template <typename BlockType>
void SingleChannelSampleFifo<BlockType>::pushStaging()
{
    int start1, size1, start2, size2;
    ringIndex.prepareToWrite (1, start1, size1, start2, size2);

    if (size1 > 0)
    {
        auto& target = ring[(size_t) start1];
        target.copyFrom (0, 0, staging, 0, 0, staging.getNumSamples());
        // Counted only after the copy, so the reader is not offered a half-filled block.
        ringIndex.finishedWrite (size1);
    }
}

template <typename BlockType>
void SingleChannelSampleFifo<BlockType>::update (const BlockType& block)
{
    // An unprepared queue has no staging block to fill.
    if (! prepared.load() || block.getNumChannels() <= channelToUse)
        return;

    const auto* samples = block.getReadPointer (channelToUse);
    auto* stage = staging.getWritePointer (0);
    const int length = staging.getNumSamples();

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        // Tested before the write: 1024 samples after the first preparation queue one block, and
        // the second waits for sample 1025.
        if (fillIndex == length)
        {
            pushStaging();
            fillIndex = 0;
        }

        stage[fillIndex++] = samples[i];
    }
}

template <typename BlockType>
int SingleChannelSampleFifo<BlockType>::getNumCompleteBuffersAvailable() const
{
    return ringIndex.getNumReady();
}

template <typename BlockType>
bool SingleChannelSampleFifo<BlockType>::getAudioBuffer (BlockType& destination)
{
    const juce::ScopedTryLock notPreparing (preparing);
    if (! notPreparing.isLocked())
        return false;

    int start1, size1, start2, size2;
    ringIndex.prepareToRead (1, start1, size1, start2, size2);

    if (size1 <= 0)
        return false;

    destination.makeCopyOf (ring[(size_t) start1]);
    // Frees the place only after the copy, so the writer cannot refill it midway.
    ringIndex.finishedRead (size1);
    return true;
}

// The template's bodies are in this file, so each buffer type in use needs its instantiation here.
template class SingleChannelSampleFifo<juce::AudioBuffer<float>>;
