#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>

namespace k822host
{
// A yardstick that every machine runs at its own speed: ten static peaking biquads of the
// framework in series on each channel (octaves from 31.25 Hz, +/-6 dB, Q 0.7). Timings
// of the plug-in divided by this one's on the same blocks compare across machines.
template <typename Sample>
class ReferenceWorkload
{
public:
    static constexpr int numFilters = 10;
    static constexpr int maximumChannels = 2;

    explicit ReferenceWorkload (double sampleRate)
    {
        for (int b = 0; b < numFilters; ++b)
        {
            const double frequency = 31.25 * std::pow (2.0, b);
            auto c = juce::dsp::IIR::Coefficients<Sample>::makePeakFilter (sampleRate, (Sample) frequency,
                                                                         (Sample) 0.7, b % 2 == 0 ? 2 : (Sample) 0.5);
            for (auto& channel : filters)
                channel[(size_t) b].coefficients = c;
        }
    }

    void process (juce::AudioBuffer<Sample>& buffer) noexcept
    {
        for (int c = 0; c < juce::jmin (buffer.getNumChannels(), maximumChannels); ++c)
        {
            juce::dsp::AudioBlock<Sample> block (buffer.getArrayOfWritePointers() + c, 1,
                                                 (size_t) buffer.getNumSamples());
            juce::dsp::ProcessContextReplacing<Sample> context (block);
            for (auto& f : filters[(size_t) c])
                f.process (context);
        }
    }

private:
    std::array<std::array<juce::dsp::IIR::Filter<Sample>, numFilters>, maximumChannels> filters;
};
} // namespace k822host
