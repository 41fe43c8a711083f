/*
 * One seeded generator runs through the channels in turn, so another length changes what each
 * channel after the first receives.
 */
#include "support/Noise.h"

namespace k822test
{
Noise::Noise (juce::int64 seed, double levelToUse) : random (seed), level (levelToUse) {}

// nextDouble lies in [0, 1): 0.75 at level 0.25 gives 0.125.
double Noise::next() { return level * (2.0 * random.nextDouble() - 1.0); }

std::vector<std::vector<double>> noise (int channels, int length, juce::int64 seed, double level)
{
    Noise source (seed, level);
    std::vector<std::vector<double>> out ((size_t) channels, std::vector<double> ((size_t) length));

    for (auto& channel : out)
        for (auto& sample : channel)
            sample = source.next();

    return out;
}
} // namespace k822test
