#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace k822host
{
// Peak and RMS over every channel of a buffer, and whether every sample is finite.
// Levels are in dB relative to full scale; silence has no level (an empty optional).
// Non-finite samples are left out of the levels and only clear allFinite.
class SignalStats
{
public:
    static SignalStats measure (const juce::AudioBuffer<float>& buffer);

    std::optional<double> peakDb;
    std::optional<double> rmsDb;
    bool allFinite = true;
    juce::int64 samples = 0;
};
} // namespace k822host
