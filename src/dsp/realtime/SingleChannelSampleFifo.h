#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// [the processor's analysis timer] writes, [the spectrum analyser] reads, both on the
// message thread today but safe apart: a single-producer, single-consumer queue of
// fixed-size one-channel blocks. Every block is allocated by
// prepare; queuing copies into blocks of the same size and never allocates.
template <typename BlockType>
class SingleChannelSampleFifo
{
public:
    static constexpr int ringCapacity = 2048;
    static constexpr int preparedBlockSize = 512;

    SingleChannelSampleFifo();

    // Sizes and clears the staging block and every ring block. Waiting blocks stay
    // counted (now silent): the read and write positions are left alone.
    void prepare();

    // Queues the samples of channel 0 of the block. A filled staging block enters the
    // ring with the next sample; when the ring is full it is dropped instead.
    void update (const BlockType& block);

    int getNumCompleteBuffersAvailable() const;

    // Moves the oldest complete block into destination; false (destination untouched)
    // when there is none, or while a preparation on another thread is clearing the
    // blocks (the reader never waits for it).
    bool getAudioBuffer (BlockType& destination);

    int getSize() const noexcept { return blockSize.load(); }
    bool isPrepared() const noexcept { return prepared.load(); }

private:
    void pushStaging();

    const int channelToUse = 0;
    int fillIndex = 0;
    std::vector<BlockType> ring;
    // The framework's fifo keeps one place free, so it gets one more than it may hold.
    juce::AbstractFifo ringIndex { ringCapacity + 1 };
    BlockType staging;
    std::atomic<bool> prepared { false };
    std::atomic<int> blockSize { 0 };
    // Held by prepare; the reader only tries it. Never taken on the audio thread.
    juce::CriticalSection preparing;

    JUCE_DECLARE_NON_COPYABLE (SingleChannelSampleFifo)
};
