/*
 * Sizes the oversampler for the coming blocks and takes the latency from it.
 */
#include "dsp/OversamplingSection.h"

OversamplingSection::OversamplingSection() = default;

void OversamplingSection::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);

    const auto channels = (size_t) juce::jmax ((juce::uint32) 1, spec.numChannels);
    oversampler.prepare (channels, (size_t) spec.maximumBlockSize);
    preparedChannels = channels;

    // The cast drops the fraction of a sample, which getExactLatency still reports.
    latencySamples = (int) HalfBandOversampler::getLatencyInSamples();
}
