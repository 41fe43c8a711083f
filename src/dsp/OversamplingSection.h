#pragma once

#include "dsp/HalfBandOversampler.h"

#include <juce_dsp/juce_dsp.h>

// Runs a task on the block at twice the rate (half-band polyphase IIR up and down) and
// defines the chain's latency, the whole-sample part of the oversampler's delay.
class OversamplingSection
{
public:
    OversamplingSection();

    // Sizes everything for the maximum block size (which process must not exceed) and
    // re-derives the latency.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // Up-samples the block, calls task (juce::dsp::AudioBlock<double>&) once with the 2x
    // block, down-samples back into the given block. Channels beyond the prepared count
    // are left as they are. A companion channel of the block's length, if given, takes
    // the same up and down in place with nothing done to it (see HalfBandOversampler).
    template <typename Task>
    void process (juce::dsp::AudioBlock<double>& block, Task&& task, double* companion = nullptr) noexcept
    {
        const auto channels = juce::jmin (block.getNumChannels(), preparedChannels);
        const auto samples = juce::jmin (block.getNumSamples(), (size_t) spec.maximumBlockSize);
        if (channels == 0 || samples == 0)
            return;

        auto part = block.getSubsetChannelBlock (0, channels).getSubBlock (0, samples);
        // The 2x block has the oversampler's channel count; beyond the given block's
        // channels it holds stale audio that the task must not see.
        auto up = oversampler.processSamplesUp (part).getSubsetChannelBlock (0, channels);
        task (up);
        oversampler.processSamplesDown (part, companion);
    }

    // Clears the filters' state, as after prepare.
    void reset() noexcept { oversampler.reset(); }

    int getLatencySamples() const noexcept { return latencySamples; }
    static double getExactLatency() { return HalfBandOversampler::getLatencyInSamples(); }
    HalfBandOversampler& getOversampler() noexcept { return oversampler; }

    int latencySamples = 0;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };

private:
    HalfBandOversampler oversampler;
    size_t preparedChannels = 0;
};
