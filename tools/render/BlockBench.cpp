/*
 * Measures how fast a plugin processes a signal and compares it with a reference workload run on
 * the same samples in the same block sizes. The host is prepared first, then the input is
 * converted once to the chosen precision, and both candidates go through one shared timing loop.
 * Their median rounds give the cost per sample, the speed against real time and the ratio between
 * the two.
 */
#include "BlockBench.h"

#include "ReferenceWorkload.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace k822host
{
namespace
{
using Clock = std::chrono::steady_clock;

template <typename Sample>
juce::AudioBuffer<Sample> converted (const juce::AudioBuffer<float>& input)
{
    juce::AudioBuffer<Sample> result (input.getNumChannels(), input.getNumSamples());

    for (int c = 0; c < input.getNumChannels(); ++c)
    {
        const auto* in = input.getReadPointer (c);
        auto* out = result.getWritePointer (c);

        for (int i = 0; i < input.getNumSamples(); ++i)
            out[i] = (Sample) in[i];
    }

    return result;
}

// Rounds of `process` over the whole source in blocks, for about `seconds` (at least
// three rounds); the median round's figures.
template <typename Sample, typename Process>
BlockBench::Figures timeRounds (const juce::AudioBuffer<Sample>& source, int blockSize, double sampleRate,
                                double seconds, Process&& process)
{
    const int channels = source.getNumChannels();
    const int total = source.getNumSamples();
    juce::AudioBuffer<Sample> block (channels, blockSize);
    std::vector<double> rounds;

    const auto begin = Clock::now();

    // The clock is checked only between rounds, so a long source can overrun the requested
    // seconds, and three rounds run even when seconds is zero.
    while (rounds.size() < 3 || std::chrono::duration<double> (Clock::now() - begin).count() < seconds)
    {
        const auto start = Clock::now();

        for (int offset = 0; offset < total; offset += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 512 give 512 and 488.
            // blockSize must be positive or the offset never advances.
            const int n = std::min (blockSize, total - offset);
            // Refers to block's memory, so no sample storage is allocated inside the timed round.
            juce::AudioBuffer<Sample> view (block.getArrayOfWritePointers(), channels, n);

            // Processing overwrites the block in place, so fresh input is copied each time. The
            // copy is timed too, equally for plugin and reference.
            for (int c = 0; c < channels; ++c)
                view.copyFrom (c, 0, source, c, offset, n);

            process (view);
        }

        rounds.push_back (std::chrono::duration<double, std::nano> (Clock::now() - start).count());
    }

    std::sort (rounds.begin(), rounds.end());
    // With an even count this is the upper of the two middle rounds, for example index 2 of 4.
    const double median = rounds[rounds.size() / 2];

    BlockBench::Figures figures;
    figures.rounds = (int) rounds.size();
    // Cost is per sample and channel: 48000 stereo samples in 10 ms give about 104 ns, and at 48
    // kHz the next line gives 100 times real time.
    figures.nanosecondsPerSample = median / ((double) total * channels);
    figures.xRealTime = (double) total / sampleRate / (median * 1.0e-9);
    return figures;
}

template <typename Sample>
void runBoth (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
              const BlockRenderer::Settings& settings, double seconds, BlockBench::Result& result)
{
    const auto source = converted<Sample> (input);
    juce::MidiBuffer midi;

    result.plugin = timeRounds (source, settings.blockSize, settings.sampleRate, seconds,
                                [&] (juce::AudioBuffer<Sample>& block) {
                                    // The plugin may leave its own events in the buffer, which
                                    // would otherwise be fed back as input to the next block.
                                    midi.clear();
                                    plugin.processBlock (block, midi);
                                });

    ReferenceWorkload<Sample> reference (settings.sampleRate);
    result.reference = timeRounds (source, settings.blockSize, settings.sampleRate, seconds,
                                   [&] (juce::AudioBuffer<Sample>& block) { reference.process (block); });

    // Above 1 the plugin is the slower one; 2 means it needs twice the reference's time per
    // sample.
    result.xReference = result.plugin.nanosecondsPerSample / result.reference.nanosecondsPerSample;
}
} // namespace

bool BlockBench::run (PluginHost& host, const juce::AudioBuffer<float>& input, const BlockRenderer::Settings& settings,
                      double seconds, Result& result, juce::String& error)
{
    // An empty signal would make the per-sample figure divide by zero.
    if (input.getNumSamples() <= 0)
    {
        error = "the benchmark needs a signal of at least one sample";
        return false;
    }

    if (! BlockRenderer::prepare (host, input.getNumChannels(), settings, error))
        return false;

    // Timed as a real-time host runs it.
    host.plugin().setNonRealtime (false);

    if (settings.doublePrecision)
        runBoth<double> (host.plugin(), input, settings, seconds, result);
    else
        runBoth<float> (host.plugin(), input, settings, seconds, result);

    host.plugin().releaseResources();
    return true;
}
} // namespace k822host
