// The 2x half-band oversampler alone over a stereo pair, up and back down with nothing
// between, as the chain runs it (argument: samples per block at the input rate); with a
// mono companion riding along, as the matrix modes run it. "nsPerSample" is per input
// sample and channel of the pair; small blocks show the cost each block pays before any
// sample.
#include "dsp/HalfBandOversampler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace
{
constexpr int sourceLength = 1 << 14;

void measureOversampler (benchmark::State& state, bool withCompanion)
{
    const int blockSize = (int) state.range (0);
    HalfBandOversampler oversampler;
    oversampler.prepare (2, (size_t) blockSize);

    juce::AudioBuffer<double> source (3, sourceLength), buffer (3, blockSize);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < sourceLength; ++i)
            source.setSample (c, i, 0.3 * std::sin (0.05 * i + c) + 0.05 * std::sin (0.0131 * i));

    int offset = 0;
    std::int64_t blocks = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (offset + blockSize > sourceLength)
            offset = 0;
        for (int c = 0; c < 3; ++c)
            buffer.copyFrom (c, 0, source, c, offset, blockSize);
        offset += blockSize;

        juce::dsp::AudioBlock<double> pair (buffer.getArrayOfWritePointers(), 2, (size_t) blockSize);
        oversampler.processSamplesUp (pair);
        oversampler.processSamplesDown (pair, withCompanion ? buffer.getWritePointer (2) : nullptr);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        ++blocks;
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["nsPerSample"] = elapsed.count() / ((double) blocks * blockSize * 2);
}

void halfBandPair (benchmark::State& state) { measureOversampler (state, false); }
void halfBandPairWithCompanion (benchmark::State& state) { measureOversampler (state, true); }
} // namespace

BENCHMARK (halfBandPair)->Arg (512)->Arg (16);
BENCHMARK (halfBandPairWithCompanion)->Arg (512)->Arg (16);
