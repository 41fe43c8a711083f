// The whole processor in each matrix mode, 48 kHz stereo, 512-sample blocks, double
// precision, at default settings: what the matrix road adds to the chain. The
// "xRealTime" counter is seconds of audio processed per second.
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "support/TestHelpers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int sourceBlocks = 16;

std::unique_ptr<PluginProcessor> processorInMode (int matrixMode)
{
    auto p = std::make_unique<PluginProcessor>();
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->prepareToPlay (rate, blockSize);

    auto* mode = p->getParameterState().getParameter (k822::ids::matrixMode);
    mode->setValueNotifyingHost (mode->convertTo0to1 ((float) matrixMode));
    return p;
}

juce::AudioBuffer<double> sourceSignal()
{
    juce::AudioBuffer<double> source (2, blockSize * sourceBlocks);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < source.getNumSamples(); ++i)
            source.setSample (c, i, 0.3 * std::sin (0.05 * i + c) + 0.1 * std::sin (0.0131 * i * (c + 1)));
    return source;
}

// One processor fed the source block after block.
struct Feed
{
    Feed (PluginProcessor& p, const juce::AudioBuffer<double>& s) : processor (p), source (s) {}

    PluginProcessor& processor;
    const juce::AudioBuffer<double>& source;
    juce::AudioBuffer<double> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    int block = 0;

    void next()
    {
        const int offset = (block++ % sourceBlocks) * blockSize;
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, source, c, offset, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
};

void processorInMatrixMode (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const k822test::TempHome home;
    auto p = processorInMode ((int) state.range (0));
    const auto source = sourceSignal();
    Feed feed { *p, source };

    for (auto _ : state)
        feed.next();

    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * blockSize / rate,
                                                      benchmark::Counter::kIsRate);
}

// A mode's cost over Stereo within one process: a processor in Stereo and one in the
// mode take turns every few blocks, so a slow spell of a shared machine falls on both
// alike. "overStereo" is the median over the turns of the mode's time over Stereo's,
// less one.
void matrixModeOverStereo (benchmark::State& state)
{
    constexpr int blocksPerTurn = 8;
    const juce::ScopedJuceInitialiser_GUI framework;
    const k822test::TempHome home;
    auto stereo = processorInMode (0);
    auto other = processorInMode ((int) state.range (0));
    const auto source = sourceSignal();
    Feed stereoFeed { *stereo, source }, otherFeed { *other, source };

    const auto timed = [] (Feed& feed) {
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocksPerTurn; ++b)
            feed.next();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    };

    std::vector<double> ratios;
    ratios.reserve (1 << 16);
    bool stereoFirst = true;
    for (auto _ : state)
    {
        // Which goes first alternates, so neither always follows the other in the caches.
        double s = 0.0, m = 0.0;
        if (stereoFirst)
        {
            s = timed (stereoFeed);
            m = timed (otherFeed);
        }
        else
        {
            m = timed (otherFeed);
            s = timed (stereoFeed);
        }
        stereoFirst = ! stereoFirst;
        if (ratios.size() < ratios.capacity())
            ratios.push_back (m / s);
    }

    const auto middle = ratios.begin() + (std::ptrdiff_t) (ratios.size() / 2);
    std::nth_element (ratios.begin(), middle, ratios.end());
    state.counters["overStereo"] = ratios.empty() ? 0.0 : *middle - 1.0;
}
} // namespace

// 0 Stereo, 1 L, 2 R, 3 Mid, 4 Side.
BENCHMARK (processorInMatrixMode)->DenseRange (0, 4);
BENCHMARK (matrixModeOverStereo)->DenseRange (1, 4);
