#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

// One level spectrum in dB from the newest 4096 samples: flat-top window, magnitudes
// scaled so that a full-scale sine on a bin reads 0 dB, then tilted around 5 kHz.
class SpectrumFrameGenerator
{
public:
    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numBins = fftSize / 2;
    static constexpr float floorDb = -90.0f;

    SpectrumFrameGenerator();

    // Transforms the buffer's first fftSize samples of channel 0. Entries 0 .. numBins - 1
    // of the spectrum then hold dB values: floor for silence, and the tilt scales the
    // others, so a quiet low bin may read below the floor.
    void produceFrame (const juce::AudioBuffer<float>& buffer, float floor, float rate);

    // Entry i belongs to i * rate / fftSize Hz. Read between frames, on the thread that
    // produces them.
    const std::vector<float>& getFftData() const noexcept { return fftData; }
    float getSampleRate() const noexcept { return sampleRate; }

private:
    void updateTilt (float rate);

    std::vector<float> fftData;
    juce::dsp::FFT fft { fftOrder };
    std::vector<float> window;
    // The tilt factor of each bin depends only on the bin and the rate.
    std::vector<float> tilt;
    float tiltRate = 0.0f;
    float sampleRate = 44100.0f;

    JUCE_DECLARE_NON_COPYABLE (SpectrumFrameGenerator)
};
