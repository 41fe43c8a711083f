/*
 * Builds a ready-to-run SubProcessor for tests and supplies the repeatable signals and exact
 * comparison they need. Constructing a ChainRig sets the host rate, prepares the chain, seeds its
 * drift and sends the neutral values, so a test has only its own settings to send before it calls
 * settle and processes its buffers. Noise is fixed by its seed and the sine by its arguments, so
 * two rigs can get the same input and their outputs can be compared bit for bit.
 */
#pragma once

#include "dsp/SubProcessor.h"
#include "support/Noise.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace chaintest
{
// A chain prepared like the processor prepares it, with the neutral parameter values
// sent the way the processor replays them after preparing.
struct ChainRig
{
    explicit ChainRig (int index, double rate = 48000.0, int blockSize = 512, int channels = 2)
        : chain (std::make_unique<SubProcessor> (host, index))
    {
        host.setSampleRate (rate);
        spec = { rate, (juce::uint32) blockSize, (juce::uint32) channels };
        chain->prepare (spec);
        chain->seedDriftRandom (1234);

        for (const auto setting : { ChainSetting::mainOut, ChainSetting::trimIn, ChainSetting::trimOut, ChainSetting::scale,
                                     ChainSetting::drive, ChainSetting::voicing, ChainSetting::voicingSat, ChainSetting::eqSat })
            send ({ setting }, 0.0f);
    }

    void send (ChainSlot slot, float value) { chain->set (slot, value); }

    void process (juce::AudioBuffer<double>& buffer) { chain->process (buffer); }

    // Runs silence through the chain so ramps and band refreshes have happened.
    void settle (int blocks = 4)
    {
        juce::AudioBuffer<double> silence ((int) spec.numChannels, (int) spec.maximumBlockSize);
        for (int i = 0; i < blocks; ++i)
        {
            // The chain writes its output into this buffer, so without clearing it each round the
            // next block would be fed the previous output instead of silence.
            silence.clear();
            chain->process (silence);
        }
    }

    // Must stay declared before chain: members are built in declaration order and chain's
    // constructor takes the host. Destruction runs the other way, so the host outlives the chain.
    stk::DSPHost host;
    juce::dsp::ProcessSpec spec {};
    std::unique_ptr<SubProcessor> chain;
};

inline juce::AudioBuffer<double> makeNoise (int channels, int samples, juce::int64 seed, double level = 0.25)
{
    juce::AudioBuffer<double> buffer (channels, samples);
    return k822test::Noise (seed, level).fill (buffer);
}

inline juce::AudioBuffer<double> makeSine (int channels, int samples, double frequency, double rate, double level = 0.5)
{
    juce::AudioBuffer<double> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, level * std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate));
    return buffer;
}

inline bool bitIdentical (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    // Sizes are checked first so that memcmp never reads past the shorter buffer. Comparing bytes
    // is stricter than ==: 0.0 and -0.0 differ, while NaNs with the same bits match.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (double) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace chaintest
