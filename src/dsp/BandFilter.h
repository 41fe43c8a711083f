#pragma once

#include "dsp/SmoothedIIRFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// One EQ band: a peaking biquad per stereo channel whose coefficients glide. The two
// channels carry their own frequency, Q and gain so the drift can set them apart.
class BandFilter
{
public:
    explicit BandFilter (int bandIndex) noexcept : band (bandIndex) {}

    // Stores rate, block size and channels, prepares both channel filters for the rate,
    // recomputes the targets and clears the state.
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;

    // Both channels' target coefficients from frequency, Q and gain. A design that does
    // not come out finite (gain 0, Q 0) keeps the previous targets.
    void recompute() noexcept;

    // Channel 0 through filters[0], channel 1 through filters[1], in place; further
    // channels are left alone. Tiny and non-finite states are cleared afterwards.
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void process (juce::dsp::AudioBlock<double>& block) noexcept;
    void process (double* const* channels, int numChannels, int numSamples) noexcept;

    // Several bands in series over the same block, each processing as its own process
    // call would; the channel pair runs through them together.
    static void processSeries (BandFilter* const* bands, int count, juce::dsp::AudioBlock<double>& block) noexcept;

    int getBandIndex() const noexcept { return band; }

    // The frequency limit, as a fraction of the filter's rate.
    static constexpr double maximumFrequencyRatio = 0.476;

    double sampleRate = 44100.0;
    juce::uint32 maximumBlockSize = 512;
    juce::uint32 numChannels = 1;
    std::array<float, 2> frequency { 100.0f, 100.0f };
    std::array<float, 2> q { 0.707f, 0.707f };
    std::array<float, 2> gain { 1.0f, 1.0f };
    std::array<SmoothedIIRFilter, 2> filters;

private:
    void recomputeChannel (int channel) noexcept;
    static void processRunning (BandFilter* const* bands, int count, juce::dsp::AudioBlock<double>& block) noexcept;

    int band;
};
