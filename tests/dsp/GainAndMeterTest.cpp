#include "ChainTestSupport.h"

#include "dsp/GainRamp.h"
#include "dsp/IOMeterProcessor.h"
#include "dsp/SmoothedDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
juce::AudioBuffer<double> constant (int channels, int samples, double value)
{
    juce::AudioBuffer<double> b (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), value, samples);
    return b;
}
} // namespace

TEST (GainRamp, RampsLinearlyOverOneBlockThenHolds)
{
    GainRamp ramp;
    ramp.currentGain = 1.0;
    ramp.setTargetGain (0.5);

    auto block = constant (2, 4, 1.0);
    ramp.process (block);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (block.getSample (c, 0), 1.0);
        EXPECT_EQ (block.getSample (c, 1), 0.875);
        EXPECT_EQ (block.getSample (c, 2), 0.75);
        EXPECT_EQ (block.getSample (c, 3), 0.625);
    }

    auto next = constant (2, 4, 1.0);
    ramp.process (next);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (next.getSample (1, i), 0.5);
}

TEST (GainRamp, StartsSilentAndIgnoresEmptyBlocks)
{
    GainRamp ramp;
    auto block = constant (1, 8, 1.0);
    ramp.process (block);
    EXPECT_EQ (block.getMagnitude (0, 8), 0.0);

    ramp.setTargetGain (2.0);
    juce::AudioBuffer<double> empty (1, 0);
    ramp.process (empty);
    EXPECT_EQ (ramp.currentGain, 0.0); // a zero-length block ramps nothing

    auto up = constant (1, 2, 1.0);
    ramp.process (up);
    EXPECT_EQ (up.getSample (0, 0), 0.0);
    EXPECT_EQ (up.getSample (0, 1), 1.0);
    EXPECT_EQ (ramp.currentGain, 2.0);
}

TEST (GainRamp, StartAtTargetHoldsTheTargetForOneBlockThenRampsAgain)
{
    GainRamp ramp;
    ramp.setTargetGain (0.5);
    ramp.startAtTarget();

    juce::AudioBuffer<double> empty (1, 0);
    ramp.process (empty); // a zero-length block is no block
    auto block = constant (2, 4, 1.0);
    ramp.process (block);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (block.getSample (c, i), 0.5);

    ramp.setTargetGain (1.0);
    auto next = constant (1, 4, 1.0);
    ramp.process (next);
    EXPECT_EQ (next.getSample (0, 0), 0.5);
    EXPECT_EQ (next.getSample (0, 1), 0.625);
    EXPECT_EQ (next.getSample (0, 3), 0.875);
}

TEST (IOMeterProcessor, HistoryLengthByBlockSize)
{
    struct Case { int blockSize, length; };
    for (const auto& t : { Case { 32, 4 }, Case { 64, 3 }, Case { 128, 3 }, Case { 256, 2 }, Case { 512, 2 },
                           Case { 1024, 2 }, Case { 2048, 1 }, Case { 32768, 1 }, Case { 32769, 16 }, Case { 1, 8 },
                           Case { 0, 16 }, Case { -4, 16 } })
        EXPECT_EQ (IOMeterProcessor::historyLengthFor (t.blockSize), t.length) << t.blockSize;
}

TEST (IOMeterProcessor, RmsMeanStartsFromSilence)
{
    IOMeterProcessor meters;
    meters.prepare (512); // two-block mean

    const auto block = constant (2, 512, 0.1); // -20 dB
    meters.measureRms (block, 0, IOMeterProcessor::inputLeft);
    // Mean of -100 and -20 is -60: not above the floor, so a fresh -60 (a full-scale
    // history would have read -7 here).
    EXPECT_FLOAT_EQ (meters.readRms (IOMeterProcessor::inputLeft), -60.0f);

    meters.measureRms (block, 0, IOMeterProcessor::inputLeft);
    EXPECT_NEAR (meters.readRms (IOMeterProcessor::inputLeft), -17.0f, 1.0e-4f);
}

TEST (IOMeterProcessor, ReadTakesTheNewestOrRepeatsTheHeldLevel)
{
    IOMeterProcessor meters;
    meters.prepare (512);
    const auto loud = constant (2, 512, 0.5);
    juce::AudioBuffer<double> silent (2, 512);
    silent.clear();

    EXPECT_EQ (meters.readPeak (IOMeterProcessor::outputLeft), -90.0f); // nothing measured yet

    meters.measurePeak (loud, 0, IOMeterProcessor::outputLeft);
    meters.measurePeak (silent, 0, IOMeterProcessor::outputLeft); // silence does not lower it
    const float level = meters.readPeak (IOMeterProcessor::outputLeft);
    EXPECT_NEAR (level, -6.0206f, 1.0e-3f);

    // Nothing new: the held level again, while the store has fallen to its floor.
    EXPECT_EQ (meters.readPeak (IOMeterProcessor::outputLeft), level);
    EXPECT_EQ (meters.peekPeak (IOMeterProcessor::outputLeft), -60.0f);

    meters.measurePeak (silent, 0, IOMeterProcessor::outputLeft);
    EXPECT_EQ (meters.readPeak (IOMeterProcessor::outputLeft), -60.0f); // -100 is below the floor

    juce::AudioBuffer<double> cleared (2, 512);
    cleared.clear();
    meters.measurePeak (cleared, 5, IOMeterProcessor::outputRight); // no such channel
    EXPECT_EQ (meters.readPeak (IOMeterProcessor::outputRight), -60.0f);
}

// A read gives the highest of the blocks' levels, each block's peak converted on its own
// (20 log10, at least -100 dB, as float) and held at the floor from below.
TEST (IOMeterProcessor, PeakReadIsTheHighestBlockLevel)
{
    const auto blockLevel = [] (double magnitude) {
        return (float) juce::jmax (-100.0, 20.0 * std::log10 (magnitude));
    };
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        std::vector<double> peaks;
        float pinned;
    };
    for (const auto& t : { Case { { 0.25, 0.5, 0.125 }, -6.0206f }, Case { { 1.0e-4, 2.0e-3, 1.0e-9 }, -53.9794f },
                           Case { { 1.0e-5 }, -60.0f }, Case { { 0.0 }, -60.0f }, Case { { 0.9, 3.1 }, 9.8272f },
                           Case { { 0.7071, 0.70710678118654757, 0.7071067 }, -3.0103f }, Case { { 0.3, inf, 0.2 }, (float) inf } })
    {
        IOMeterProcessor meters;
        meters.prepare (64);
        float expected = -60.0f;

        for (double p : t.peaks)
        {
            auto block = constant (2, 64, 0.0);
            block.setSample (0, 17, -p); // the magnitude counts, whatever the sign
            block.setSample (1, 3, p * 0.5);
            meters.measure (block, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight);
            expected = juce::jmax (expected, blockLevel (p));
        }

        EXPECT_TRUE (meters.isPeakFresh (IOMeterProcessor::outputLeft));
        EXPECT_EQ (meters.peekPeak (IOMeterProcessor::outputLeft), expected);
        const float level = meters.readPeak (IOMeterProcessor::outputLeft);
        EXPECT_EQ (level, expected);
        if (std::isfinite (t.pinned))
            EXPECT_NEAR (level, t.pinned, 1.0e-3f) << t.peaks.front();
        else
            EXPECT_EQ (level, t.pinned);
        EXPECT_FALSE (meters.isPeakFresh (IOMeterProcessor::outputLeft));
        EXPECT_EQ (meters.readPeak (IOMeterProcessor::outputLeft), level); // held
    }
}

// A NaN sample counts for no magnitude wherever it sits: the peak is that of the other
// samples, through the pair pass and the single-channel one alike.
TEST (IOMeterProcessor, NaNSamplesLeaveThePeakOfTheRest)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const int blockSize : { 1, 7, 16, 64 })
        for (int at = 0; at < blockSize; ++at)
        {
            auto block = constant (2, blockSize, 0.01);
            block.setSample (0, at, nan);
            block.setSample (1, at, nan);
            block.setSample (0, (at + blockSize / 2) % blockSize, blockSize == 1 ? nan : -0.5);

            IOMeterProcessor meters;
            meters.prepare (blockSize);
            meters.measure (block, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight);
            meters.measurePeak (block, 0, IOMeterProcessor::inputLeft);
            meters.measurePeak (block, 1, IOMeterProcessor::inputRight);

            // A block of nothing but NaN reads as silence, at the floor.
            const float left = blockSize == 1 ? -60.0f : (float) (20.0 * std::log10 (0.5));
            const float right = blockSize == 1 ? -60.0f : (float) (20.0 * std::log10 (0.01));
            EXPECT_NEAR (left, blockSize == 1 ? -60.0f : -6.0206f, 1.0e-4f);
            EXPECT_NEAR (right, blockSize == 1 ? -60.0f : -40.0f, 1.0e-4f);
            EXPECT_EQ (meters.peekPeak (IOMeterProcessor::outputLeft), left) << blockSize << " " << at;
            EXPECT_EQ (meters.peekPeak (IOMeterProcessor::inputLeft), left) << blockSize << " " << at;
            EXPECT_EQ (meters.peekPeak (IOMeterProcessor::outputRight), right) << blockSize << " " << at;
            EXPECT_EQ (meters.peekPeak (IOMeterProcessor::inputRight), right) << blockSize << " " << at;
        }
}

// The RMS rule written out plainly, as an independent reference: every block's level in
// dB (at least -100), the mean of the last few levels oldest first, the stored level
// raised to the mean + 3 dB when the mean exceeds it; a read takes it and puts the floor
// back, or repeats the level last taken when nothing arrived.
struct PlainRmsMeter
{
    explicit PlainRmsMeter (int length) : levels ((size_t) length, -100.0f) {}

    void block (const double* x, int n)
    {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += x[i] * x[i];
        const double r = sum > 0.0 ? std::sqrt (sum / n) : 0.0;
        levels[(size_t) start] = (float) (r > 0.0 ? juce::jmax (-100.0, 20.0 * std::log10 (r)) : -100.0);
        start = (start + 1) % (int) levels.size();

        float total = 0.0f;
        for (size_t k = 0; k < levels.size(); ++k)
            total += levels[(start + k) % levels.size()];
        const float mean = total / (float) levels.size();
        stored = mean > stored ? mean + 3.0f : stored;
        fresh = true;
    }

    float read()
    {
        if (fresh)
            held = stored;
        stored = -60.0f;
        fresh = false;
        return held;
    }

    std::vector<float> levels;
    int start = 0;
    float stored = -60.0f, held = -90.0f;
    bool fresh = false;
};

TEST (IOMeterProcessor, RmsReadsFollowThePlainRule)
{
    // Levels in dB per block, a read after every `readEvery` blocks: bursts, steady tones with
    // a small wobble, levels a hair under and over the floor, silence.
    std::vector<double> levels;
    for (int i = 0; i < 40; ++i)
        levels.push_back (-20.0 + 0.004 * (i % 7) - 0.003 * (i % 5));
    for (double d : { -0.02, -0.011, -0.01, -0.009, -0.005, 0.0, 0.003, 0.02, 2.9, 3.0, 3.1 })
        for (int i = 0; i < 6; ++i)
            levels.push_back (-60.0 + d);
    for (int i = 0; i < 30; ++i)
        levels.push_back (i % 10 == 0 ? -3.0 : -40.0 - 0.5 * i);
    for (int i = 0; i < 12; ++i)
        levels.push_back (-200.0); // silence
    for (int i = 0; i < 60; ++i)
        levels.push_back (-30.0 + 0.001 * i); // creeping up

    for (int blockSize : { 16, 64, 512 })
        for (int readEvery : { 1, 3, 10, 1000 })
        {
            IOMeterProcessor meters;
            meters.prepare (blockSize);
            const int length = IOMeterProcessor::historyLengthFor (blockSize);
            PlainRmsMeter left (length), right (length);
            int block = 0;

            for (double db : levels)
            {
                auto b = constant (2, blockSize, 0.0);
                const double amplitude = db < -150.0 ? 0.0 : std::pow (10.0, db / 20.0);
                for (int i = 0; i < blockSize; ++i)
                {
                    // Left at the level itself, right 3 dB above it with a different shape.
                    b.setSample (0, i, amplitude * (i % 2 == 0 ? 1.0 : -1.0));
                    b.setSample (1, i, 1.4125 * amplitude * (i % 3 == 0 ? -1.0 : 1.0));
                }
                meters.measure (b, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight);
                left.block (b.getReadPointer (0), blockSize);
                right.block (b.getReadPointer (1), blockSize);

                ASSERT_EQ (meters.peekRms (IOMeterProcessor::outputLeft), left.stored) << blockSize << " " << block;
                ASSERT_EQ (meters.peekRms (IOMeterProcessor::outputRight), right.stored) << blockSize << " " << block;

                if (++block % readEvery == 0)
                {
                    ASSERT_EQ (meters.readRms (IOMeterProcessor::outputLeft), left.read()) << blockSize << " " << block;
                    ASSERT_EQ (meters.readRms (IOMeterProcessor::outputRight), right.read()) << blockSize << " " << block;
                }
            }
        }
}

// Blocks whose mean level comes to rest a hair under, at and over the stored level, and
// 0.01 dB under it where the meter may keep the stored level without working the mean
// out; quiet, ordinary and far too loud levels. Every stored level and read is the plain
// rule's.
TEST (IOMeterProcessor, RmsAtTheStoredLevelsEdgeFollowsThePlainRule)
{
    for (const double settle : { -80.0, -20.0, 0.0, 96.99, 97.01, 195.0, 230.0 })
        for (const int blockSize : { 16, 512, 1 })
            for (const double offset : { -3.0, -0.0101, -0.01, -0.0099, -1.0e-4, -1.0e-6, 0.0, 1.0e-6, 1.0e-4, 0.02 })
            {
                IOMeterProcessor meters;
                meters.prepare (blockSize);
                const int length = IOMeterProcessor::historyLengthFor (blockSize);
                PlainRmsMeter reference (length);
                double target = settle;

                const auto block = [&] (double db) {
                    auto b = constant (2, blockSize, 0.0);
                    const double amplitude = std::pow (10.0, db / 20.0);
                    for (int i = 0; i < blockSize; ++i)
                        b.setSample (0, i, amplitude * (i % 2 == 0 ? 1.0 : -1.0));
                    meters.measure (b, IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight);
                    reference.block (b.getReadPointer (0), blockSize);
                    ASSERT_EQ (meters.peekRms (IOMeterProcessor::inputLeft), reference.stored)
                        << settle << " " << blockSize << " " << offset;
                };

                for (int i = 0; i < 3 * length + 2; ++i)
                    block (settle);
                // Levels that bring the mean to the stored level plus the offset.
                target = (double) reference.stored + offset;
                for (int i = 0; i < 3 * length + 2; ++i)
                    block (target);
                ASSERT_EQ (meters.readRms (IOMeterProcessor::inputLeft), reference.read());
                for (int i = 0; i < 2 * length + 1; ++i)
                    block (target + (i % 2 == 0 ? 0.001 : -0.001));
                ASSERT_EQ (meters.readRms (IOMeterProcessor::inputLeft), reference.read());
            }
}

TEST (SmoothedDelayLine, StandaloneDelayAndCapacityGuards)
{
    SmoothedDelayLine line (0);
    EXPECT_EQ (line.getCapacity(), 4);
    line.setDelay (10.0);
    EXPECT_EQ (line.getDelay (0), 3);

    line.prepare ({ 100.0, 64, 2 });
    EXPECT_EQ (line.getCapacity(), 100);
    line.setDelay (2.7, 1);
    EXPECT_EQ (line.getDelay (0), 3);
    EXPECT_EQ (line.getDelay (1), 2);

    juce::AudioBuffer<double> ramp (3, 6);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 6; ++i)
            ramp.setSample (c, i, i + 1);
    line.process (ramp);
    const double expected0[] = { 0, 0, 0, 1, 2, 3 }, expected1[] = { 0, 0, 1, 2, 3, 4 };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (ramp.getSample (0, i), expected0[i]);
        EXPECT_EQ (ramp.getSample (1, i), expected1[i]);
        EXPECT_EQ (ramp.getSample (2, i), i + 1); // beyond channel 1: untouched
    }

    line.setDelay (0.0);
    auto same = ramp;
    line.process (same);
    EXPECT_TRUE (chaintest::bitIdentical (same, ramp));
}
