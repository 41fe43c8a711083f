#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// Whole-sample delay of channels 0 and 1 (no interpolation). The chain uses one to keep
// the bypassed dry signal aligned with its latency; the processor can hold more.
class SmoothedDelayLine
{
public:
    static constexpr int numChannels = 2;
    static constexpr int minimumCapacity = 4;

    // Capacity max(4, maximumDelay + 1) until prepare sets one second.
    explicit SmoothedDelayLine (int maximumDelay = 500);

    // One second of ring (at least 4 samples) for both channels, cleared; positions
    // restart at 0. The delay is kept (clamped to the new capacity).
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Delay in samples for channel 0 or 1, or both with -1; clamped to [0, capacity - 1].
    void setDelay (double delayInSamples, int channel = -1) noexcept;
    int getDelay (int channel) const noexcept { return wholeDelay[(size_t) channel]; }

    // In place: each sample goes into the ring and is replaced by the one `delay` samples
    // older. Channels beyond 1 are left alone.
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void processChannel (int channel, double* samples, int numSamples) noexcept;

    // Writes the samples without producing output, as if they had been processed: keeps
    // the ring current while its output is not needed.
    void push (const juce::AudioBuffer<double>& buffer) noexcept;
    void pushChannel (int channel, const double* samples, int numSamples) noexcept;

    // Clears the ring and restarts the positions.
    void reset() noexcept;

    int getCapacity() const noexcept { return capacity; }

    double sampleRate = 44100.0;

private:
    template <bool withOutput>
    void run (int channel, const double* input, double* output, int numSamples) noexcept;

    int capacity;
    juce::AudioBuffer<double> buffer;
    std::array<int, numChannels> writePosition {};
    std::array<int, numChannels> readPosition {};
    std::array<double, numChannels> delay {};
    std::array<int, numChannels> wholeDelay {};
};
