#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// 2x up- and down-sampling through half-band polyphase allpass filters: the framework's
// own maximum-quality design, run with the framework's arithmetic, so the samples are
// exactly those of its oversampler. A channel pair runs through the filters side by side
// in one register; further channels run one by one.
class HalfBandOversampler
{
public:
    static constexpr int maximumStages = 16;

    HalfBandOversampler();

    // Sizes the 2x buffer and the states for this many channels and input samples, and
    // clears the states.
    void prepare (size_t numChannels, size_t maximumBlockSize);
    void reset() noexcept;

    // The block at twice the rate, in this object's buffer, with the input's channels.
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept;
    // From the buffer filled by processSamplesUp (and worked on since) back into output.
    void processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept;

    // Up and straight back down in place, with nothing done at twice the rate: the same
    // samples as the two calls above, in one pass.
    void processUpDown (juce::dsp::AudioBlock<double>& block) noexcept;

    // In samples at the input rate, as the framework reports it for this design.
    static double getLatencyInSamples();

    size_t getNumChannels() const noexcept { return numChannels; }

    // One direction's allpass coefficients: the direct path's first, then the delayed path's.
    struct Stages
    {
        std::array<double, maximumStages> alpha {};
        int direct = 0;
        int delayed = 0;
        int count() const noexcept { return direct + delayed; }
    };

private:
    Stages up, down;
    size_t numChannels = 0;
    size_t maximumSamples = 0;
    juce::AudioBuffer<double> buffer;
    // Per channel: the up states, then the down states, then the down path's delay.
    std::vector<double> states;
    int stride = 0;

    double* upState (size_t channel) noexcept { return states.data() + channel * (size_t) stride; }
    double* downState (size_t channel) noexcept { return upState (channel) + up.count(); }
    double& downDelay (size_t channel) noexcept { return downState (channel)[down.count()]; }

    void snapStates (int offset, int count) noexcept;
};
