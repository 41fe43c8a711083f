#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace k822host
{
// Test signals to render when there is no input file: a sine, white noise (the same on
// every run, a different sequence per channel) or a logarithmic sweep from 20 Hz to
// 20 kHz (capped below Nyquist). The level is the peak in dB relative to full scale.
class TestSignal
{
public:
    enum class Kind
    {
        sine,
        noise,
        sweep
    };

    static std::optional<Kind> kindFromName (const juce::String& name);
    static juce::String nameOf (Kind kind);

    static juce::AudioBuffer<float> generate (Kind kind, int channels, double sampleRate, int numSamples,
                                              double frequencyHz, double levelDb);
};
} // namespace k822host
