#include "dsp/OversamplingSection.h"

OversamplingSection::OversamplingSection() : oversampler (makeOversampler (2)) {}

std::unique_ptr<juce::dsp::Oversampling<double>> OversamplingSection::makeOversampler (size_t numChannels)
{
    // The factor argument is the exponent: 1 gives 2x.
    return std::make_unique<juce::dsp::Oversampling<double>> (
        juce::jmax ((size_t) 1, numChannels), 1, juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR, true, false);
}

void OversamplingSection::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    spec.maximumBlockSize = juce::jmax ((juce::uint32) 1, spec.maximumBlockSize);

    bypassDelay.prepare (spec);

    const auto channels = (size_t) juce::jmax ((juce::uint32) 1, spec.numChannels);
    if (oversampler->numChannels != channels)
        oversampler = makeOversampler (channels);

    oversampler->initProcessing ((size_t) spec.maximumBlockSize);
    oversampler->reset();
    preparedChannels = channels;

    const int previous = latencySamples;
    latencySamples = (int) oversampler->getLatencyInSamples();

    if (latencySamples != previous)
        bypassDelay.setDelay (latencySamples, -1);
}
