// The oversampled bands alone: three peaking bands in series over a stereo pair at 96 kHz,
// re-tuned a little every 1400 samples as the drift does, so their coefficients are
// always gliding. Arguments: samples per block (twice the chain's block). "nsPerSample" is
// per sample and channel; small blocks show the cost each block pays before any sample.
#include "dsp/BandFilter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>

namespace
{
constexpr double rate = 96000.0;
constexpr int numBands = 3;
constexpr int sourceLength = 1 << 14;
constexpr int retuneInterval = 1400;

struct GlidingBands
{
    explicit GlidingBands (int size) : blockSize (size)
    {
        const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
        const float frequencies[numBands] = { 4000.0f, 8000.0f, 16000.0f };
        for (int b = 0; b < numBands; ++b)
        {
            bands[(size_t) b].frequency = { frequencies[b], frequencies[b] };
            bands[(size_t) b].gain = { 1.01f, 0.99f };
            bands[(size_t) b].prepare (spec);
            pointers[(size_t) b] = &bands[(size_t) b];
        }

        source.setSize (2, sourceLength);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < sourceLength; ++i)
                source.setSample (c, i, 0.3 * std::sin (0.05 * i + c) + 0.05 * std::sin (0.0131 * i));
        buffer.setSize (2, blockSize);

        for (int i = 0; i < 40000 / blockSize; ++i)
            step();
    }

    void step() noexcept
    {
        if (offset + blockSize > sourceLength)
            offset = 0;
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, source, c, offset, blockSize);
        offset += blockSize;

        sinceRetune += blockSize;
        if (sinceRetune >= retuneInterval)
        {
            sinceRetune = 0;
            ++retunes;
            for (size_t b = 0; b < (size_t) numBands; ++b)
            {
                const float deviation = 1.0f + 0.05f * (float) ((retunes + (int) b) % 5 - 2) / 2.0f;
                bands[b].q = { 0.71f * deviation, 0.71f / deviation };
                bands[b].recompute();
            }
        }

        juce::dsp::AudioBlock<double> block (buffer);
        BandFilter::processSeries (pointers.data(), numBands, block);
    }

    int blockSize;
    std::array<BandFilter, numBands> bands { BandFilter (7), BandFilter (8), BandFilter (9) };
    std::array<BandFilter*, numBands> pointers {};
    juce::AudioBuffer<double> source, buffer;
    int offset = 0, sinceRetune = 0, retunes = 0;
};

void glidingBands (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    GlidingBands bands ((int) state.range (0));

    std::int64_t blocks = 0;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        bands.step();
        benchmark::DoNotOptimize (bands.buffer.getReadPointer (0));
        ++blocks;
    }

    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["nsPerSample"] = elapsed.count() / ((double) blocks * bands.blockSize * 2);
}
} // namespace

BENCHMARK (glidingBands)->Arg (1024)->Arg (32);
