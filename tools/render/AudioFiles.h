#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace k822host
{
// Reading and writing the tool's audio files. Failures come back as one-line reasons.
class AudioFiles
{
public:
    // The longest input read into memory, per channel (about 93 minutes at 48 kHz).
    static constexpr juce::int64 maximumSamples = juce::int64 (1) << 28;

    static bool read (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate,
                      juce::String& error);

    // Writes through a temporary file so that a failed write never leaves a cut-off file
    // (or destroys the input when both are the same file). 32 bits are IEEE float.
    static bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate,
                          int bitsPerSample, juce::String& error);
};
} // namespace k822host
