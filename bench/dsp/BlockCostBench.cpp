// What a short block costs in the meters and the drive engines alone: 48 kHz stereo,
// double precision, 16-sample blocks, the stages' fixed cost per block dominating. The
// time is per stereo block, the copy of the block into the work buffer included.
#include "dsp/DriveEngines.h"
#include "dsp/IOMeterProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int shortBlock = 16;
constexpr int sourceLength = 1 << 12;

struct ShortBlocks
{
    ShortBlocks()
    {
        source.setSize (2, sourceLength);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < sourceLength; ++i)
                source.setSample (c, i, 0.3 * std::sin (0.05 * i + c) + 0.05 * std::sin (0.0131 * i));
        buffer.setSize (2, shortBlock);
    }

    void next() noexcept
    {
        offset = offset + shortBlock > sourceLength ? 0 : offset;
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, source, c, offset, shortBlock);
        offset += shortBlock;
    }

    juce::AudioBuffer<double> source, buffer;
    int offset = 0;
};

template <typename Step>
void run (benchmark::State& state, Step&& step)
{
    ShortBlocks blocks;
    for (int i = 0; i < 1000; ++i)
    {
        blocks.next();
        step (blocks.buffer);
    }
    for (auto _ : state)
    {
        blocks.next();
        step (blocks.buffer);
        benchmark::DoNotOptimize (blocks.buffer.getReadPointer (0));
    }
}

// Input and output meters, as the chain measures a block.
void metersShortBlocks (benchmark::State& state)
{
    IOMeterProcessor meters;
    meters.prepare (shortBlock);
    run (state, [&] (juce::AudioBuffer<double>& b) {
        meters.measure (b, IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight);
        meters.measure (b, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight);
    });
}

void driveEnginesShortBlocks (benchmark::State& state)
{
    stk::DSPHost host;
    host.setSampleRate (rate);
    DriveEngines drive (host);
    drive.prepare ({ rate, (juce::uint32) shortBlock, 2 });
    DriveEngines::Settings settings;
    settings.drive = state.range (0) != 0 ? 100.0f : 0.0f;
    settings.amounts.fill (state.range (0) != 0 ? 100.0f : 0.0f);
    drive.update (settings);
    run (state, [&] (juce::AudioBuffer<double>& b) { drive.process (b); });
}
} // namespace

BENCHMARK (metersShortBlocks);
// Argument 0: default settings; 1: drive and every engine at 100.
BENCHMARK (driveEnginesShortBlocks)->Arg (0)->Arg (1);
