#pragma once

#include <juce_core/juce_core.h>

#include <type_traits>
#include <vector>

namespace k822test
{
// The tests' one white noise: uniform in [-level, level), the same samples for the same
// seed in every program. Buffers fill channel after channel.
class Noise
{
public:
    explicit Noise (juce::int64 seed, double level = 0.25);

    double next();

    // Any buffer with getNumChannels, getNumSamples, getSample and setSample.
    template <typename Buffer>
    Buffer& fill (Buffer& buffer)
    {
        using Sample = std::decay_t<decltype (buffer.getSample (0, 0))>;

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, static_cast<Sample> (next()));

        return buffer;
    }

private:
    juce::Random random;
    double level;
};

// One vector of noise per channel.
std::vector<std::vector<double>> noise (int channels, int length, juce::int64 seed, double level = 0.25);
} // namespace k822test
