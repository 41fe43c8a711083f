// Saturation stages alone, 48 kHz stereo, 512-sample blocks, double precision. The
// "xRealTime" counter is seconds of audio processed per second.
#include "dsp/DriveEngines.h"
#include "dsp/EqSaturationStage.h"
#include "dsp/VoicingStage.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct SaturationSection
{
    explicit SaturationSection (bool full)
    {
        // The host starts at 44100, so it gets this rate before any stage prepares: clients read
        // the host's rate when they compute their coefficients.
        host.setSampleRate (rate);
        const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2 };
        drive.prepare (spec);
        voicing.prepare (spec);
        eq.prepare (spec);

        // With the drive at 0 DriveEngines gives every engine the amount 0.1, whatever its own
        // setting, because the drive scales the distance from 0.1. At 100 that distance counts in
        // full.
        DriveEngines::Settings settings;
        settings.drive = full ? 100.0f : 0.0f;
        settings.amounts.fill (full ? 100.0f : 0.0f);
        drive.update (settings);

        // Both runs use the same voicing, so for these two stages they differ in the saturation
        // amount only.
        const float mapped = VoicingStage::mapVoicingControl (0.0f);
        voicing.setVoicing (mapped);
        eq.setVoicing (mapped);
        voicing.setSaturation (full ? 100.0f : 0.0f);
        eq.setSaturation (full ? 100.0f : 0.0f);

        // A few blocks of a signal that is not periodic in the block length, copied into
        // the work buffer before each step (the copy is part of the measured time).
        source.setSize (2, blockSize * sourceBlocks);
        for (int c = 0; c < source.getNumChannels(); ++c)
        {
            auto* x = source.getWritePointer (c);
            for (int i = 0; i < source.getNumSamples(); ++i)
                x[i] = 0.3 * std::sin (0.05 * i + c) + 0.05 * std::sin (0.0131 * i);
        }
        buffer.setSize (2, blockSize);
    }

    // Refills the buffer the stages overwrite, so no iteration starts from processed samples.
    // Block 17 wraps to source block 1 and copies from sample 512.
    void load (int block) noexcept
    {
        const int offset = (block % sourceBlocks) * blockSize;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.copyFrom (c, 0, source, c, offset, blockSize);
    }

    static constexpr int sourceBlocks = 16;
    juce::AudioBuffer<double> source;
    // Declared ahead of the stages, which are constructed from it and are therefore destroyed
    // before it.
    stk::DSPHost host;
    DriveEngines drive { host };
    VoicingStage voicing { host };
    EqSaturationStage eq { host };
    juce::AudioBuffer<double> buffer;
};

template <typename Step>
void run (benchmark::State& state, bool full, Step&& step)
{
    // Built before the loop, so construction, prepare and the source signal stay out of the
    // measured time.
    SaturationSection section (full);
    int block = 0;
    for (auto _ : state)
    {
        section.load (block++);
        step (section);
        benchmark::DoNotOptimize (section.buffer.getReadPointer (0));
    }
    // 3000 iterations cover 3000 * 512 / 48000 = 32 seconds of audio; kIsRate divides that by the
    // measured time, so 2 seconds give 16.
    state.counters["xRealTime"] = benchmark::Counter ((double) state.iterations() * blockSize / rate,
                                                      benchmark::Counter::kIsRate);
}

void driveEngines (benchmark::State& state)
{
    run (state, state.range (0) != 0, [] (SaturationSection& s) { s.drive.process (s.buffer); });
}

void voicingStage (benchmark::State& state)
{
    run (state, state.range (0) != 0, [] (SaturationSection& s) { s.voicing.process (s.buffer); });
}

void eqSaturationStage (benchmark::State& state)
{
    run (state, state.range (0) != 0, [] (SaturationSection& s) { s.eq.process (s.buffer); });
}

void allSaturationStages (benchmark::State& state)
{
    // One load serves all three stages here, while each single-stage benchmark pays for its own
    // copy, so their times do not simply add up to this one.
    run (state, state.range (0) != 0, [] (SaturationSection& s) {
        s.drive.process (s.buffer);
        s.voicing.process (s.buffer);
        s.eq.process (s.buffer);
    });
}
} // namespace

// Argument 0: default settings; 1: drive, every engine, Voicing Sat and Eq Sat at 100.
BENCHMARK (driveEngines)->Arg (0)->Arg (1);
BENCHMARK (voicingStage)->Arg (0)->Arg (1);
BENCHMARK (eqSaturationStage)->Arg (0)->Arg (1);
BENCHMARK (allSaturationStages)->Arg (0)->Arg (1);
