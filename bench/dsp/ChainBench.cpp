// Processing chain 0, 48 kHz stereo, double precision, against a reference workload
// that any machine runs at its own speed: ten static peaking biquads of the framework in
// series over the same stereo blocks. Counters: "xRealTime" is seconds of audio per
// second; "nsPerSample" is per sample and channel; "xReference" is the chain's cost as a
// multiple of the reference's on the same blocks, which holds across machines far better
// than either time alone.
#include "dsp/SubProcessor.h"
#include "ReferenceWorkload.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int numChannels = 2;
constexpr int sourceLength = 1 << 15;

// A signal that does not repeat within a block or within the source, so neither the
// chain nor the reference can settle into a pattern.
const juce::AudioBuffer<double>& sourceSignal()
{
    static const auto source = [] {
        juce::AudioBuffer<double> s (numChannels, sourceLength);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < sourceLength; ++i)
                s.setSample (c, i, 0.3 * std::sin (0.05 * i + c) + 0.05 * std::sin (0.0131 * i));
        return s;
    }();
    return source;
}

// Copies the next block of the source into the work buffer (part of the measured time,
// for the chain and the reference alike).
struct BlockFeed
{
    explicit BlockFeed (int size) : blockSize (size) { buffer.setSize (numChannels, blockSize); }

    void next() noexcept
    {
        if (offset + blockSize > sourceLength)
            offset = 0;
        for (int c = 0; c < numChannels; ++c)
            buffer.copyFrom (c, 0, sourceSignal(), c, offset, blockSize);
        offset += blockSize;
    }

    int blockSize;
    int offset = 0;
    juce::AudioBuffer<double> buffer;
};

using ReferenceFilters = k822host::ReferenceWorkload<double>;

struct AudioChain
{
    AudioChain (bool allActive, int blockSize) : chain (host, 0), feed (blockSize)
    {
        host.setSampleRate (rate);
        juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, numChannels };
        chain.prepare (spec);
        chain.seedDriftRandom (1);

        for (const auto setting : { ChainSetting::mainOut, ChainSetting::trimIn, ChainSetting::trimOut, ChainSetting::scale,
                                     ChainSetting::drive, ChainSetting::voicing, ChainSetting::voicingSat, ChainSetting::eqSat })
            chain.set ({ setting }, 0.0f);

        if (allActive)
        {
            for (int b = 0; b < k822::numBands; ++b)
                chain.set (ChainSlot { ChainSetting::bandGain, b }, b % 2 == 0 ? 14.0f : -14.0f);
            chain.set (ChainSlot { ChainSetting::drive }, 100.0f);
            for (int e = 0; e < k822::numDriveEngines; ++e)
                chain.set ({ ChainSetting::driveAmount, e }, 100.0f);
            chain.set (ChainSlot { ChainSetting::voicing }, 3.0f);
            chain.set (ChainSlot { ChainSetting::voicingSat }, 100.0f);
            chain.set (ChainSlot { ChainSetting::eqSat }, 100.0f);
        }

        // Past the fade-ins, so the figures are those of steady processing.
        for (int i = 0; i < (int) (0.2 * rate) / blockSize + 1; ++i)
            step();
    }

    void step() noexcept
    {
        feed.next();
        chain.process (feed.buffer);
    }

    stk::DSPHost host;
    SubProcessor chain;
    BlockFeed feed;
};

template <typename Step>
double nanosecondsPerSample (Step&& step, int blockSize, int blocks)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < blocks; ++i)
        step();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / ((double) blocks * blockSize * numChannels);
}

// The reference's cost per sample and channel at 512-sample blocks: the median of a few
// runs, measured once per program run.
double referenceCost()
{
    static const double cost = [] {
        ReferenceFilters reference (rate);
        BlockFeed feed (512);
        auto step = [&] {
            feed.next();
            reference.process (feed.buffer);
            benchmark::DoNotOptimize (feed.buffer.getReadPointer (0));
        };
        nanosecondsPerSample (step, 512, 200);
        std::vector<double> runs;
        for (int r = 0; r < 9; ++r)
            runs.push_back (nanosecondsPerSample (step, 512, 400));
        std::nth_element (runs.begin(), runs.begin() + 4, runs.end());
        return runs[4];
    }();
    return cost;
}

template <typename Step>
void measure (benchmark::State& state, int blockSize, Step&& step)
{
    const double reference = referenceCost();
    std::int64_t blocks = 0;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        step();
        ++blocks;
    }

    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const double perSample = elapsed.count() / ((double) blocks * blockSize * numChannels);
    state.counters["xRealTime"] = 1.0e9 / (perSample * numChannels * rate);
    state.counters["nsPerSample"] = perSample;
    state.counters["xReference"] = perSample / reference;
}

void referenceWorkload (benchmark::State& state)
{
    ReferenceFilters reference (rate);
    BlockFeed feed (512);
    measure (state, 512, [&] {
        feed.next();
        reference.process (feed.buffer);
        benchmark::DoNotOptimize (feed.buffer.getReadPointer (0));
    });
}

// Arguments: 0 default settings, 1 every band at +/-14 dB and every stage active; then
// the block size.
void audioChain (benchmark::State& state)
{
    const int blockSize = (int) state.range (1);
    auto rig = std::make_unique<AudioChain> (state.range (0) != 0, blockSize);
    measure (state, blockSize, [&] {
        rig->step();
        benchmark::DoNotOptimize (rig->feed.buffer.getReadPointer (0));
    });
}

// The fixed cost of a block within one process: the chain at 16-sample blocks, the chain
// at 512 and the reference take turns over the same length of signal, so a slow spell of
// a shared machine falls on all three alike. Per turn, the fixed cost of a 16-sample
// block is (ns per sample and channel at 16 - at 512) x 32; "fixedNs" is its median over
// the turns, and "fixedInReference" the median of it over the reference's ns per sample
// and channel in the same turn, which compares across builds and machines.
void fixedCostPerBlock (benchmark::State& state)
{
    constexpr int turnSamples = 2048;
    const bool allActive = state.range (0) != 0;
    auto small = std::make_unique<AudioChain> (allActive, 16);
    auto large = std::make_unique<AudioChain> (allActive, 512);
    ReferenceFilters reference (rate);
    BlockFeed referenceFeed (512);

    const auto timed = [] (auto&& step, int blockSize) {
        return nanosecondsPerSample (step, blockSize, turnSamples / blockSize);
    };
    const auto smallStep = [&] {
        small->step();
        benchmark::DoNotOptimize (small->feed.buffer.getReadPointer (0));
    };
    const auto largeStep = [&] {
        large->step();
        benchmark::DoNotOptimize (large->feed.buffer.getReadPointer (0));
    };
    const auto referenceStep = [&] {
        referenceFeed.next();
        reference.process (referenceFeed.buffer);
        benchmark::DoNotOptimize (referenceFeed.buffer.getReadPointer (0));
    };

    std::vector<double> fixed, inReference;
    fixed.reserve (1 << 16);
    inReference.reserve (1 << 16);
    int turn = 0;

    for (auto _ : state)
    {
        // The order turns too, so none of the three always follows another in the caches.
        double ns16 = 0.0, ns512 = 0.0, nsReference = 0.0;
        switch (turn++ % 3)
        {
            case 0: ns16 = timed (smallStep, 16), ns512 = timed (largeStep, 512), nsReference = timed (referenceStep, 512); break;
            case 1: ns512 = timed (largeStep, 512), nsReference = timed (referenceStep, 512), ns16 = timed (smallStep, 16); break;
            default: nsReference = timed (referenceStep, 512), ns16 = timed (smallStep, 16), ns512 = timed (largeStep, 512); break;
        }

        if (fixed.size() < fixed.capacity())
        {
            fixed.push_back ((ns16 - ns512) * 32.0);
            inReference.push_back (fixed.back() / nsReference);
        }
    }

    const auto median = [] (std::vector<double>& v) {
        if (v.empty())
            return 0.0;
        const auto middle = v.begin() + (std::ptrdiff_t) (v.size() / 2);
        std::nth_element (v.begin(), middle, v.end());
        return *middle;
    };
    state.counters["fixedNs"] = median (fixed);
    state.counters["fixedInReference"] = median (inReference);
}
} // namespace

BENCHMARK (referenceWorkload);
BENCHMARK (audioChain)->ArgsProduct ({ { 0, 1 }, { 512, 64, 16 } });
BENCHMARK (fixedCostPerBlock)->Arg (0)->Arg (1);
