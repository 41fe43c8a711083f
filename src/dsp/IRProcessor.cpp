#include "dsp/IRProcessor.h"

#include <cmath>

IRProcessor::IRProcessor() = default;

void IRProcessor::prepare (const juce::dsp::ProcessSpec& newSpec,
                           std::function<void (juce::AudioBuffer<double>&)> callback)
{
    spec = newSpec;
    buffer.setSize (1, fftSize, false, true, false);
    fftInput.resize ((size_t) fftSize);
    fftOutput.resize ((size_t) fftSize);
    processingCallback = std::move (callback);
}

bool IRProcessor::isReady() const noexcept
{
    return spec.numChannels != 0 && spec.sampleRate != 0.0 && spec.maximumBlockSize != 0
           && buffer.getNumChannels() > 0 && buffer.getNumSamples() > 0;
}

void IRProcessor::runMeasurement()
{
    if (! isReady() || fftInput.size() < (size_t) fftSize || fftOutput.size() < (size_t) fftSize)
        return;

    const int channels = juce::jmin ((int) spec.numChannels, buffer.getNumChannels());
    for (int c = 0; c < channels; ++c)
    {
        buffer.clear (c, 0, buffer.getNumSamples());
        buffer.setSample (c, 0, 1.0);
    }

    if (processingCallback)
        processingCallback (buffer);

    const auto* out = buffer.getReadPointer (0);
    const int available = buffer.getNumSamples();
    for (int i = 0; i < fftSize; ++i)
        fftInput[(size_t) i] = { i < available ? static_cast<float> (out[i]) : 0.0f, 0.0f };

    fft.perform (fftInput.data(), fftOutput.data(), false);
}

std::vector<double> IRProcessor::getMagnitudes() const
{
    std::vector<double> magnitudes (fftOutput.size() / 2);

    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = std::hypot ((double) fftOutput[k].real(), (double) fftOutput[k].imag());

    return magnitudes;
}
