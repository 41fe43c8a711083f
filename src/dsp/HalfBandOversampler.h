#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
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
    // Built here, in the caller, rather than handed back through memory from the filter
    // loops' side.
    juce::dsp::AudioBlock<double> processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept
    {
        const size_t channels = std::min (input.getNumChannels(), numChannels);
        const size_t n = std::min (input.getNumSamples(), maximumSamples);
        upsample (input, channels, n);
        return juce::dsp::AudioBlock<double> (buffer.getArrayOfWritePointers(), channels, 2 * n);
    }
    // From the buffer filled by processSamplesUp (and worked on since) back into output.
    //
    // A mono companion channel (output's length) may ride along: it goes up and straight
    // back down in place, through states of its own, with the samples processUpDown gives
    // it alone. It runs in the pair's loop, whose recursions leave room for its own.
    void processSamplesDown (juce::dsp::AudioBlock<double>& output, double* companion = nullptr) noexcept;

    // The companion's states back to silence, as when it starts carrying another signal.
    void resetCompanion() noexcept;

    // Up and straight back down in place, with nothing done at twice the rate: the same
    // samples as the two calls above; one channel in one pass.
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

    // Channels 0 and 1 of the framework's design as the pair loops keep them: the first
    // three sections of both paths as four lanes each (direct left, right, delayed left,
    // right), then the up design's fourth direct section as a pair.
    struct PairStates
    {
        double up[14] {};
        double down[12] {};
        double delay[2] {};
    };

private:
    Stages up, down;
    // The designs' coefficients laid out as PairStates lays out the states.
    double upAlphaLanes[14] {};
    double downAlphaLanes[12] {};
    // The framework's design: channels 0 and 1 run as a pair and keep their states in
    // pairStates, not in states.
    bool designed = false;
    PairStates pairStates;
    size_t numChannels = 0;
    size_t maximumSamples = 0;
    juce::AudioBuffer<double> buffer;
    // Per channel: the up states, then the down states, then the down path's delay.
    std::vector<double> states;
    int stride = 0;
    // The companion's states, laid out as one channel's in states.
    std::array<double, 2 * maximumStages + 1> companionStates {};
    // The 2x samples of a channel that goes up and down in one call, for designs without
    // a loop of their own.
    std::vector<double> scratch;

    void upsample (const juce::dsp::AudioBlock<const double>& input, size_t channels, size_t n) noexcept;
    // One channel through the loops that take any design, with the states laid out as in states.
    void upOne (const double* in, double* out, double* state, size_t n) const noexcept;
    void downOne (const double* in, double* out, double* state, double& delay, size_t n) const noexcept;
    // One channel up and straight back down in place, its states laid out as in states.
    void upDownChannel (double* samples, double* channelStates, size_t n) noexcept;

    bool pairFormFor (size_t channel) const noexcept { return designed && channel < 2 && numChannels >= 2; }
    // A paired channel's states into (and back from) its place in states, for the loops
    // that run one channel.
    void unpackChannel (size_t channel) noexcept;
    void packChannel (size_t channel) noexcept;

    double* upState (size_t channel) noexcept { return states.data() + channel * (size_t) stride; }
    double* downState (size_t channel) noexcept { return upState (channel) + up.count(); }
    double& downDelay (size_t channel) noexcept { return downState (channel)[down.count()]; }
};
