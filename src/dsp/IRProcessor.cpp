/*
 * Finds the magnitude response of a processing callback by feeding it an impulse and transforming
 * the result. prepare must run first, since it sizes the storage that each pass reuses. Passes
 * overwrite the same buffer and fftOutput, so the magnitude readers describe whichever pass ran
 * last. The settled variant repeats passes and compares their magnitudes until the curve stops
 * moving.
 */
#include "dsp/IRProcessor.h"

#include <algorithm>
#include <cmath>

IRProcessor::IRProcessor() = default;

void IRProcessor::prepare (const juce::dsp::ProcessSpec& newSpec,
                           std::function<void (juce::AudioBuffer<double>&)> callback)
{
    spec = newSpec;
    // One channel whatever the spec says, so the channel count in runMeasurement never exceeds 1
    // with this buffer.
    buffer.setSize (1, fftSize, false, true, false);
    fftInput.resize ((size_t) fftSize);
    fftOutput.resize ((size_t) fftSize);
    previousPass.resize ((size_t) fftSize / 2);
    currentPass.resize ((size_t) fftSize / 2);
    processingCallback = std::move (callback);
}

bool IRProcessor::isReady() const noexcept
{
    // The default spec already passes the first three tests; before prepare it is the empty buffer
    // that fails.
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
        // The callback works in place, so the last pass's response must go before the new impulse.
        buffer.clear (c, 0, buffer.getNumSamples());
        buffer.setSample (c, 0, 1.0);
    }

    if (processingCallback)
        processingCallback (buffer);

    const auto* out = buffer.getReadPointer (0);
    // Read after the callback, which may have resized the buffer; a shorter result is padded with
    // zeros.
    const int available = buffer.getNumSamples();
    for (int i = 0; i < fftSize; ++i)
        fftInput[(size_t) i] = { i < available ? static_cast<float> (out[i]) : 0.0f, 0.0f };

    fft.perform (fftInput.data(), fftOutput.data(), false);
}

int IRProcessor::runSettledMeasurement (int maxPasses, double toleranceDb)
{
    runMeasurement();
    copyMagnitudes (previousPass);
    int passes = 1;

    while (passes < maxPasses)
    {
        runMeasurement();
        ++passes;
        copyMagnitudes (currentPass);

        if (withinDecibels (previousPass, currentPass, toleranceDb))
            break;

        // The newest pass becomes the reference, and the older vector is reused without
        // allocating.
        std::swap (previousPass, currentPass);
    }

    return passes;
}

bool IRProcessor::withinDecibels (const std::vector<double>& a, const std::vector<double>& b,
                                  double toleranceDb) noexcept
{
    // A silent pass is the chain still gliding in from a preparation, never a settled
    // curve: its gains start at 0.
    const auto silent = [] (const std::vector<double>& m) {
        return std::all_of (m.begin(), m.end(), [] (double v) { return v == 0.0; });
    };

    if (a.size() != b.size() || silent (a) || silent (b))
        return false;

    // Compared as a ratio, with a floor far below anything drawn, so silent bins compare.
    constexpr double floor = 1.0e-10;
    // For 0.5 dB the ratio is about 1.059: 1.0 against 1.05 agrees, against 1.06 does not.
    const double ratio = std::pow (10.0, toleranceDb / 20.0);

    for (size_t k = 0; k < a.size(); ++k)
    {
        const double x = std::max (a[k], floor);
        const double y = std::max (b[k], floor);
        // Negated so that NaN counts as a mismatch. The comparisons are strict, so a tolerance of
        // 0 never settles.
        if (! (x < y * ratio && y < x * ratio))
            return false;
    }

    return true;
}

std::vector<double> IRProcessor::getMagnitudes() const
{
    std::vector<double> magnitudes;
    copyMagnitudes (magnitudes);
    return magnitudes;
}

void IRProcessor::copyMagnitudes (std::vector<double>& destination) const
{
    // Bins 0 to 1023 of 2048; the Nyquist bin is left out.
    const size_t count = fftOutput.size() / 2;
    if (destination.size() != count)
        destination.resize (count);

    for (size_t k = 0; k < count; ++k)
        destination[k] = std::hypot ((double) fftOutput[k].real(), (double) fftOutput[k].imag());
}
