#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <functional>
#include <vector>

// The response measurement: a unit sample run through the response chain, then a
// 2048-point transform of what comes out. Runs on the message thread only.
class IRProcessor
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;

    IRProcessor();

    // Sizes the buffer and both transform vectors and binds the chain that measures.
    // The caller keeps this from overlapping a measurement.
    void prepare (const juce::dsp::ProcessSpec& newSpec,
                  std::function<void (juce::AudioBuffer<double>&)> callback);

    bool isReady() const noexcept;

    // Unit sample through the callback, then the forward transform (not scaled).
    void runMeasurement();

    // Measures until two passes in a row differ by less than toleranceDb in every bin,
    // at most maxPasses times; returns the passes run. The chain's gains and band
    // coefficients glide, so right after a preparation single passes are not settled.
    int runSettledMeasurement (int maxPasses, double toleranceDb);

    // |fftOutput[k]| for the first half of the transform.
    std::vector<double> getMagnitudes() const;
    // The same into destination, which is resized only when its size differs.
    void copyMagnitudes (std::vector<double>& destination) const;

    std::function<void (juce::AudioBuffer<double>&)> processingCallback;
    juce::AudioBuffer<double> buffer;
    juce::dsp::FFT fft { fftOrder };
    std::vector<std::complex<float>> fftInput;
    std::vector<std::complex<float>> fftOutput;
    juce::dsp::ProcessSpec spec { 44100.0, 256, 1 };

private:
    static bool withinDecibels (const std::vector<double>& a, const std::vector<double>& b, double toleranceDb) noexcept;

    // Two passes of a settled measurement, sized by prepare.
    std::vector<double> previousPass, currentPass;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRProcessor)
};
