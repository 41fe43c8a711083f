/*
 * Gathers one peak and one sum of squares across all channels in double precision, then turns both
 * into decibels.
 */
#include "SignalStats.h"

#include <cmath>

namespace k822host
{
namespace
{
std::optional<double> toDb (double gain)
{
    // A gain of 0.5 gives about -6.02, while log10 of zero would be minus infinity.
    if (gain <= 0.0)
        return std::nullopt;

    return 20.0 * std::log10 (gain);
}
} // namespace

SignalStats SignalStats::measure (const juce::AudioBuffer<float>& buffer)
{
    SignalStats stats;
    double peak = 0.0, sumOfSquares = 0.0;
    juce::int64 counted = 0;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto* data = buffer.getReadPointer (c);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double x = data[i];

            if (! std::isfinite (x))
            {
                stats.allFinite = false;
                continue;
            }

            peak = std::max (peak, std::abs (x));
            sumOfSquares += x * x;
            ++counted;
        }
    }

    // This is the length of one channel, whereas counted adds up the finite samples of all
    // channels.
    stats.samples = buffer.getNumSamples();
    stats.peakDb = toDb (peak);
    // With nothing counted, 0 / 0 would be NaN, which the test in toDb lets through.
    stats.rmsDb = counted > 0 ? toDb (std::sqrt (sumOfSquares / (double) counted)) : std::nullopt;
    return stats;
}
} // namespace k822host
