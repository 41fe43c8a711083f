// Processing chain 0, 48 kHz stereo, 512-sample blocks, double precision. The
// "xRealTime" counter is seconds of audio processed per second.
#include "dsp/SubProcessor.h"
#include "processor/ParameterSlots.h"
#include "processor/Identifiers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct AudioChain
{
    explicit AudioChain (bool allActive) : chain (host, 0)
    {
        host.setSampleRate (rate);
        juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
        chain.prepare (spec);
        // A fixed seed gives the chain's drift the same random sequence on each run, so timings
        // compare like with like.
        chain.seedDriftRandom (1);

        namespace ids = k822::ids;
        for (const auto& id : { ids::mainOut, ids::trimIn, ids::trimOut, ids::scale, ids::drive, ids::voicing,
                                ids::voicingSat, ids::eqSat })
            chain.set (k822::chainSlotFor (id), 0.0f);

        // These settings go on top of the zeros above, so the slots set in both places end at the
        // values given here.
        if (allActive)
        {
            // The sign alternates by index: band 0 gets +14, band 1 gets -14, band 2 gets +14.
            for (int b = 0; b < k822::numBands; ++b)
                chain.set (k822::chainSlotFor (k822::bandGainIds[b]), b % 2 == 0 ? 14.0f : -14.0f);
            chain.set (k822::chainSlotFor (ids::drive), 100.0f);
            for (const auto& id : ids::driveAmountIds)
                chain.set (k822::chainSlotFor (id), 100.0f);
            chain.set (k822::chainSlotFor (ids::voicing), 3.0f);
            chain.set (k822::chainSlotFor (ids::voicingSat), 100.0f);
            chain.set (k822::chainSlotFor (ids::eqSat), 100.0f);
        }

        buffer.setSize (2, blockSize);
    }

    // The sine's index runs on across blocks, so there is no jump at a block's edge: block 1
    // starts at sample 512, right after block 0's 511. Channel 1 is one radian ahead of channel 0.
    void refill (int block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, 0.3 * std::sin (0.05 * (block * blockSize + i) + c));
    }

    // Declared before the chain, whose constructor takes it; members are built in this order.
    stk::DSPHost host;
    SubProcessor chain;
    juce::AudioBuffer<double> buffer;
};

// Argument 0: default settings; 1: every band at +/-14 dB and every stage active.
void audioChain (benchmark::State& state)
{
    auto rig = std::make_unique<AudioChain> (state.range (0) != 0);
    int block = 0;
    for (auto _ : state)
    {
        // The chain processes the buffer in place, so each pass needs fresh input; the pause keeps
        // the sine calls out of the time.
        state.PauseTiming();
        rig->refill (block++);
        state.ResumeTiming();
        rig->chain.process (rig->buffer);
        benchmark::DoNotOptimize (rig->buffer.getReadPointer (0));
    }
    // The rate flag divides by the measured time: 1000 blocks hold about 10.67 s of audio, so 0.1
    // s of processing gives about 107.
    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * blockSize / rate,
                                                      benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (audioChain)->Arg (0)->Arg (1);
