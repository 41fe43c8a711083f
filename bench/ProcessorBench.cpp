// The whole processor in each matrix mode, 48 kHz stereo, 512-sample blocks, double
// precision, at default settings: what the matrix road adds to the chain. The
// "xRealTime" counter is seconds of audio processed per second.
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "support/TestHelpers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int sourceBlocks = 16;

void processorInMatrixMode (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const k822test::TempHome home;
    auto p = std::make_unique<PluginProcessor>();
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->prepareToPlay (rate, blockSize);

    auto* mode = p->getParameterState().getParameter (k822::ids::matrixMode);
    mode->setValueNotifyingHost (mode->convertTo0to1 ((float) state.range (0)));

    juce::AudioBuffer<double> source (2, blockSize * sourceBlocks), buffer (2, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < source.getNumSamples(); ++i)
            source.setSample (c, i, 0.3 * std::sin (0.05 * i + c) + 0.1 * std::sin (0.0131 * i * (c + 1)));

    juce::MidiBuffer midi;
    int block = 0;
    for (auto _ : state)
    {
        const int offset = (block++ % sourceBlocks) * blockSize;
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, source, c, offset, blockSize);
        p->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * blockSize / rate,
                                                      benchmark::Counter::kIsRate);
}
} // namespace

// 0 Stereo, 1 L, 2 R, 3 Mid, 4 Side.
BENCHMARK (processorInMatrixMode)->DenseRange (0, 4);
