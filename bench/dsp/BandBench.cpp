// Band series alone, over a stereo pair, re-tuned a little every 1400 samples as the
// drift does, so their coefficients are always gliding:
// - glidingBands: the oversampled bands, three peaking bands at 96 kHz (arguments:
//   samples per block, twice the chain's block);
// - flatBands: bands 1 to 7 at 48 kHz at a gain of exactly 1, as at the defaults, which
//   pass their samples unchanged while their glides move.
// "nsPerSample" is per sample and channel; small blocks show the cost each block pays
// before any sample.
#include "dsp/BandFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr int sourceLength = 1 << 14;
constexpr int retuneInterval = 1400;

struct BandRig
{
    BandRig (int size, double rate, std::vector<float> frequencies, std::array<float, 2> gain) : blockSize (size)
    {
        const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
        for (size_t b = 0; b < frequencies.size(); ++b)
        {
            bands.emplace_back ((int) b);
            bands.back().frequency = { frequencies[b], frequencies[b] };
            bands.back().gain = gain;
            bands.back().prepare (spec);
        }
        for (auto& band : bands)
            pointers.push_back (&band);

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
            for (size_t b = 0; b < bands.size(); ++b)
            {
                const float deviation = 1.0f + 0.05f * (float) ((retunes + (int) b) % 5 - 2) / 2.0f;
                bands[b].q = { 0.71f * deviation, 0.71f / deviation };
                bands[b].recompute();
            }
        }

        juce::dsp::AudioBlock<double> block (buffer);
        BandFilter::processSeries (pointers.data(), (int) pointers.size(), block);
    }

    int blockSize;
    std::vector<BandFilter> bands;
    std::vector<BandFilter*> pointers;
    juce::AudioBuffer<double> source, buffer;
    int offset = 0, sinceRetune = 0, retunes = 0;
};

void run (benchmark::State& state, BandRig& bands)
{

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

void glidingBands (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    BandRig bands ((int) state.range (0), 96000.0, { 4000.0f, 8000.0f, 16000.0f }, { 1.01f, 0.99f });
    run (state, bands);
}

void flatBands (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    BandRig bands ((int) state.range (0), 48000.0, { 31.0f, 63.0f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f },
                   { 1.0f, 1.0f });
    run (state, bands);
}
} // namespace

BENCHMARK (glidingBands)->Arg (1024)->Arg (32);
BENCHMARK (flatBands)->Arg (512)->Arg (16);
