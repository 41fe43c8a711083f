/*
 * Computes a spectrum in place: samples, transform and final dB values share fftData, so each
 * frame overwrites the last. A frame copies, windows, transforms, brings the tilt up to date and
 * then converts each bin to dB.
 */
#include "panels/SpectrumFrameGenerator.h"

#include <cmath>

SpectrumFrameGenerator::SpectrumFrameGenerator()
    : fftData ((size_t) (2 * fftSize), 0.0f), window ((size_t) fftSize), tilt ((size_t) numBins, 1.0f)
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) fftSize,
                                                              juce::dsp::WindowingFunction<float>::flatTop, true);

    // Nothing analysed yet reads as silence, so the bars start empty.
    std::fill (fftData.begin(), fftData.begin() + numBins, floorDb);
}

void SpectrumFrameGenerator::updateTilt (float rate)
{
    // The logarithms are computed only when the rate changes.
    if (rate == tiltRate)
        return;

    tiltRate = rate;

    for (int i = 1; i < numBins; ++i)
    {
        const float f = ((float) i / (float) fftSize) * rate;
        float factor = 1.0f;

        if (f > 0.0f)
        {
            // The factor multiplies the dB value: at 10 kHz t is -0.7 and the factor about 0.92,
            // so -40 dB becomes about -36.9.
            const float t = -0.7f * std::log2 (f / 5000.0f);
            factor = t > -100.0f ? std::pow (10.0f, t / 20.0f) : 0.0f;
        }

        tilt[(size_t) i] = factor;
    }
}

void SpectrumFrameGenerator::produceFrame (const juce::AudioBuffer<float>& buffer, float floor, float rate)
{
    sampleRate = rate;

    // Clearing first pads a short or empty buffer with zeros.
    std::fill (fftData.begin(), fftData.end(), 0.0f);
    if (buffer.getNumChannels() > 0)
        std::copy_n (buffer.getReadPointer (0), juce::jmin (fftSize, buffer.getNumSamples()), fftData.begin());

    juce::FloatVectorOperations::multiply (fftData.data(), window.data(), fftSize);
    fft.performFrequencyOnlyForwardTransform (fftData.data(), true);

    updateTilt (rate);

    for (int i = 0; i < numBins; ++i)
    {
        auto& v = fftData[(size_t) i];
        v = std::isfinite (v) ? v / (float) numBins : 0.0f;
        v = v > 0.0f ? juce::jmax (20.0f * std::log10 (v), floor) : floor;

        // Bins at the floor skip the tilt, so silence stays level.
        if (i > 0 && v > floor)
            v *= tilt[(size_t) i];
    }
}
