#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// Hands one-channel analysis blocks from the audio thread to a message-thread reader
// without locks or allocation: three fixed slots, one owned by the writer, one by the
// reader and one in between, exchanged through an atomic index. The reader never
// touches memory the writer may be filling.
class AnalysisHandover
{
public:
    // Sizes every slot to maxSamples. Slots that already have that size keep their
    // content. Must not overlap writing or reading.
    void prepare (int maxSamples);

    int capacity() const noexcept { return slots[0].getNumSamples(); }

    // Writer (audio thread): the slot to fill, then publish its first numSamples.
    float* writeSlot() noexcept { return slots[(size_t) writeIndex].getWritePointer (0); }
    void publish (int numSamples) noexcept;

    // Reader: takes the newest published slot when there is one (true); otherwise the
    // slot it already holds stays current.
    bool fetch() noexcept;

    // The reader's current block; it may clear it, since the writer never sees it.
    float* readSlot() noexcept { return slots[(size_t) readIndex].getWritePointer (0); }
    int readLength() const noexcept { return lengths[(size_t) readIndex]; }

private:
    static constexpr int freshBit = 4;

    std::array<juce::AudioBuffer<float>, 3> slots;
    std::array<int, 3> lengths {};
    std::atomic<int> middle { 1 };
    int writeIndex = 0;
    int readIndex = 2;
};
