#include "ChainTestSupport.h"
#include "StagePath.h"

#include "dsp/OversamplingSection.h"
#include "dsp/SmoothedDelayLine.h"

#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
using chaintest::bitIdentical;
using chaintest::ChainRig;
using chaintest::makeNoise;
using chaintest::StagePath;

// Output of a settled chain for the same noise block, after `change` and one block for
// the ramps to arrive.
template <typename Change>
juce::AudioBuffer<double> settledOutput (int index, Change&& change)
{
    ChainRig rig (index);
    rig.settle (2);
    change (rig);
    rig.settle (2);
    auto block = makeNoise (2, 512, 21);
    rig.process (block);
    return block;
}

juce::AudioBuffer<double> neutralOutput (int index)
{
    return settledOutput (index, [] (ChainRig&) {});
}

void expectRatio (const juce::AudioBuffer<double>& changed, const juce::AudioBuffer<double>& reference, double ratio,
                  double tolerance)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
        {
            const double expected = reference.getSample (c, i) * ratio;
            if (tolerance == 0.0)
                ASSERT_EQ (changed.getSample (c, i), expected) << c << ":" << i;
            else
                ASSERT_NEAR (changed.getSample (c, i), expected, tolerance * std::abs (expected) + 1.0e-15) << c << ":" << i;
        }
}
// The chain's meters read what a meter of the test's own reads, for the channel pair from
// `leftEntry` on; with `read`, both are read (and so reset) as well.
void expectMetersAlike (IOMeterProcessor& chain, IOMeterProcessor& own, int leftEntry, bool read)
{
    for (int e : { leftEntry, leftEntry + 1 })
    {
        ASSERT_EQ (chain.peekRms (e), own.peekRms (e)) << "entry " << e;
        ASSERT_EQ (chain.peekPeak (e), own.peekPeak (e)) << "entry " << e;
        if (read)
        {
            ASSERT_EQ (chain.readRms (e), own.readRms (e)) << "entry " << e;
            ASSERT_EQ (chain.readPeak (e), own.readPeak (e)) << "entry " << e;
        }
    }
}
} // namespace

TEST (ChainStages, TrimOutIsTheLastGain)
{
    const auto reference = neutralOutput (1);
    const auto louder = settledOutput (1, [] (ChainRig& r) { r.send (ChainSlot { ChainSetting::trimOut }, 12.0f); });
    expectRatio (louder, reference, (double) std::pow (10.0f, 0.6f), 0.0);
}

TEST (ChainStages, MainOutAndItsNeutralValue)
{
    const auto reference = neutralOutput (1);
    const auto quietest = settledOutput (1, [] (ChainRig& r) { r.send (ChainSlot { ChainSetting::mainOut }, -24.0f); });
    expectRatio (quietest, reference, std::pow (10.0, -1.2), 1.0e-6);

    const auto inactive = settledOutput (1, [] (ChainRig& r) {
        r.chain->setControlActive (SubProcessor::controlMainOut, false);
        r.send (ChainSlot { ChainSetting::mainOut }, -24.0f);
    });
    EXPECT_TRUE (bitIdentical (inactive, reference));
}

TEST (ChainStages, PolarityNegatesExactly)
{
    const auto reference = neutralOutput (1);
    const auto flipped = settledOutput (1, [] (ChainRig& r) { r.send (ChainSlot { ChainSetting::polarity }, 1.0f); });
    expectRatio (flipped, reference, -1.0, 0.0);
}

TEST (ChainStages, SilenceStaysExactlySilent)
{
    ChainRig rig (0);
    for (int b = 0; b < 10; ++b)
        rig.send (ChainSlot { ChainSetting::bandGain, b }, b % 2 == 0 ? 14.0f : -14.0f);
    rig.send (ChainSlot { ChainSetting::drive }, 100.0f);
    rig.settle (3);

    juce::AudioBuffer<double> block (2, 512);
    block.clear();
    rig.process (block);
    EXPECT_EQ (block.getMagnitude (0, 512), 0.0);
}

TEST (ChainStages, SettingsTakeEffectWithTheNextBlock)
{
    // The chain's stages only change when it processes (the setting thread only stores);
    // a change sent between blocks governs the next block as if the stages had taken it
    // just before. A band with a boost makes the scale change audible.
    ChainRig rig (1);
    StagePath path (48000.0, 512);
    path.prepare();
    path.setNeutral();
    rig.send (ChainSlot { ChainSetting::bandMinQ, 5 }, 0.5f);
    rig.send (ChainSlot { ChainSetting::bandMaxQ, 5 }, 0.5f);
    rig.send (ChainSlot { ChainSetting::bandGain, 5 }, 9.0f);
    path.setBand (5, 0.5f, std::pow (10.0f, 0.05f * 9.0f));

    double worst = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        if (k == 1)
        {
            rig.send (ChainSlot { ChainSetting::trimOut }, 12.0f);
            rig.send (ChainSlot { ChainSetting::scale }, 6.0f);
            path.trimOut.setTargetGain ((double) std::pow (10.0f, 0.6f));
            path.setScale (6);
            EXPECT_EQ (path.band (5).frequency[0], 880.0f);
        }
        auto a = makeNoise (2, 512, 60 + k);
        auto b = a;
        rig.process (a);
        path.process (b);
        worst = std::max (worst, chaintest::largestDifference (a, b));
    }
    EXPECT_LT (worst, 1.0e-12);
}

TEST (ChainStages, BandSwitchesSkipTheirFilters)
{
    // Switched-off bands do not run, so their coefficient glide does not move: switched on
    // after two blocks, each starts from pass-through, as the path's bands do that only
    // run from then on.
    ChainRig rig (1);
    StagePath path (48000.0, 512);
    path.prepare();
    path.setNeutral();
    for (int b = 0; b < 10; ++b)
    {
        // A boost, so a band that ran would glide away from its pass-through start.
        rig.send (ChainSlot { ChainSetting::bandMinQ, b }, 0.6f);
        rig.send (ChainSlot { ChainSetting::bandMaxQ, b }, 0.6f);
        rig.send (ChainSlot { ChainSetting::bandGain, b }, 9.0f);
        rig.send (ChainSlot { ChainSetting::bandActive, b }, 0.0f);
        path.setBand (b, 0.6f, std::pow (10.0f, 0.05f * 9.0f));
        path.active[(size_t) b] = false;
    }

    double whileOff = 0.0, afterwards = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        if (k == 2)
            for (int b = 0; b < 10; ++b)
            {
                rig.send (ChainSlot { ChainSetting::bandActive, b }, 1.0f);
                path.active[(size_t) b] = true;
            }
        auto a = makeNoise (2, 512, 80 + k);
        auto b = a;
        rig.process (a);
        path.process (b);
        (k < 2 ? whileOff : afterwards) = std::max (k < 2 ? whileOff : afterwards, chaintest::largestDifference (a, b));
    }
    EXPECT_LT (whileOff, 1.0e-12);
    EXPECT_LT (afterwards, 1.0e-12);
}

TEST (ChainStages, LatencyIsThreeSamplesAtEveryRate)
{
    // Pins the framework's 2x half-band IIR latency: a change there shifts the bypass.
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (int chainIndex : { 0, 1 })
        {
            ChainRig rig (chainIndex, rate);
            EXPECT_EQ (rig.chain->getLatencySamples(), 3) << rate;

            auto spec = rig.spec;
            rig.chain->prepare (spec);
            EXPECT_EQ (rig.chain->getLatencySamples(), 3);
        }
    }
}

TEST (ChainStages, PreparingTheResponseChainRaisesTheBlockSize)
{
    stk::DSPHost host;
    SubProcessor response (host, 1);
    juce::dsp::ProcessSpec spec { 48000, 256, 2 };
    response.prepare (spec);
    EXPECT_EQ (spec.maximumBlockSize, 2048u);
    EXPECT_EQ (response.getMaximumPieceSize(), 2048);

    juce::dsp::ProcessSpec mono { 48000, 256, 1 };
    response.prepare (mono);
    EXPECT_EQ (response.getProcessSpec().numChannels, 1u);
}

TEST (ChainStages, TheOversamplingSectionTakesTheChannelCount)
{
    for (const juce::uint32 channels : { 1u, 2u })
    {
        OversamplingSection section;
        section.prepare ({ 48000, 256, channels });
        EXPECT_EQ (section.getOversampler().getNumChannels(), (size_t) channels);
    }
}

// The processor's dry delay line, set to the chain's latency, in blocks of any size.
TEST (ChainStages, ImpulseThroughALatencyDelayArrivesAtTheLatency)
{
    for (int blockSize : { 1, 3, 7, 512 })
    {
        SCOPED_TRACE (blockSize);
        ChainRig rig (0, 48000.0, 512);
        SmoothedDelayLine delay;
        delay.prepare (rig.spec);
        delay.setDelay (rig.chain->getLatencySamples(), -1);

        juce::AudioBuffer<double> signal (2, 1024);
        signal.clear();
        signal.setSample (0, 0, 1.0);
        signal.setSample (1, 0, -0.5);

        for (int start = 0; start < 1024; start += blockSize)
        {
            juce::AudioBuffer<double> piece (signal.getArrayOfWritePointers(), 2, start, std::min (blockSize, 1024 - start));
            delay.process (piece);
        }

        for (int i = 0; i < 1024; ++i)
        {
            ASSERT_EQ (signal.getSample (0, i), i == 3 ? 1.0 : 0.0) << i;
            ASSERT_EQ (signal.getSample (1, i), i == 3 ? -0.5 : 0.0) << i;
        }
    }
}

TEST (ChainStages, OversizedBlockEqualsTheSameAudioInPreparedPieces)
{
    for (int index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        const int maximum = index == 0 ? 64 : 2048;
        ChainRig whole (index, 48000.0, 64), pieces (index, 48000.0, 64);
        for (auto* r : { &whole, &pieces })
        {
            r->send (ChainSlot { ChainSetting::bandGain, 8 }, 9.0f);
            r->send (ChainSlot { ChainSetting::drive }, 40.0f);
            r->send (ChainSlot { ChainSetting::trimIn }, -3.0f);
        }

        const int total = 3 * maximum + 37;
        auto a = makeNoise (2, total, 17);
        auto b = a;
        whole.process (a);
        for (int start = 0; start < total; start += maximum)
        {
            juce::AudioBuffer<double> piece (b.getArrayOfWritePointers(), 2, start, std::min (maximum, total - start));
            pieces.process (piece);
        }
        EXPECT_TRUE (bitIdentical (a, b));
    }
}

TEST (ChainStages, MonoBufferAndItsMeters)
{
    ChainRig rig (0, 48000.0, 512, 1);
    rig.settle (2);
    auto mono = makeNoise (1, 512, 12);
    rig.process (mono);
    for (int i = 0; i < 512; ++i)
        ASSERT_TRUE (std::isfinite (mono.getSample (0, i)));

    auto& m = rig.chain->meters;
    EXPECT_EQ (m.readPeak (IOMeterProcessor::inputRight), -60.0f);
    EXPECT_EQ (m.readPeak (IOMeterProcessor::outputRight), -60.0f);
    EXPECT_EQ (m.readRms (IOMeterProcessor::inputRight), m.readRms (IOMeterProcessor::inputLeft));
    EXPECT_GT (m.readPeak (IOMeterProcessor::inputLeft), -20.0f);
}

TEST (ChainStages, MonoBufferOnAStereoChainLeavesChannelOneAlone)
{
    // The 2x section's own buffer keeps two channels; channel 1 there holds the last
    // stereo block's audio, which must not drive the upper bands' channel-1 filters. What
    // channel 1 holds after a stereo block rings out in the next silent stereo block, the
    // same whether mono blocks came between or not.
    ChainRig withMono (1), without (1);
    for (auto* rig : { &withMono, &without })
        for (int b = 0; b < 10; ++b)
            rig->send (ChainSlot { ChainSetting::bandGain, b }, 9.0f);

    for (auto* rig : { &withMono, &without })
    {
        auto stereo = makeNoise (2, 512, 40);
        rig->process (stereo);
    }
    for (int i = 0; i < 4; ++i)
    {
        auto mono = makeNoise (1, 512, 41 + i);
        withMono.process (mono);
    }

    juce::AudioBuffer<double> a (2, 512), b (2, 512);
    a.clear();
    b.clear();
    withMono.process (a);
    without.process (b);
    EXPECT_GT (b.getMagnitude (1, 0, 512), 1.0e-6); // there is a ring-out to compare
    EXPECT_EQ (std::memcmp (a.getReadPointer (1), b.getReadPointer (1), 512 * sizeof (double)), 0);
}

TEST (ChainStages, InputMetersReadAfterTrimIn)
{
    ChainRig rig (0);
    rig.send (ChainSlot { ChainSetting::trimIn }, -20.0f);
    rig.settle (2);
    auto& m = rig.chain->meters;
    for (int e = 0; e < IOMeterProcessor::numEntries; ++e)
        m.readPeak (e);

    juce::AudioBuffer<double> block (2, 512);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.5, 512);
    rig.process (block);

    const float expected = 20.0f * std::log10 (0.5f * std::pow (10.0f, -1.0f));
    EXPECT_NEAR (m.readPeak (IOMeterProcessor::inputLeft), expected, 1.0e-3f);
    EXPECT_NEAR (m.readPeak (IOMeterProcessor::inputRight), expected, 1.0e-3f);
}

TEST (ChainStages, InputMetersReadWhatAMeterOfTheirOwnReads)
{
    // The chain finds the input meters' sums and peaks in a pass it shares with the pad; the
    // readings must be those of a meter measuring the same blocks itself.
    for (int blockSize : { 16, 100, 512 })
    {
        ChainRig rig (0, 48000.0, blockSize);
        IOMeterProcessor own;
        own.prepare (blockSize);

        // Past the trim's fade-in, so the meters see the blocks as they arrive.
        juce::AudioBuffer<double> silence (2, blockSize);
        for (int b = 0; b < 9600 / blockSize + 1; ++b)
        {
            silence.clear();
            own.measure (silence, IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight);
            rig.process (silence);
        }

        for (int b = 0; b < 24; ++b)
        {
            auto block = makeNoise (2, blockSize, 70 + b, b % 5 == 0 ? 0.5 : 0.02);
            if (b == 7)
                block.setSample (1, blockSize / 2, std::numeric_limits<double>::quiet_NaN());
            own.measure (block, IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight);
            rig.process (block);

            ASSERT_NO_FATAL_FAILURE (expectMetersAlike (rig.chain->meters, own, IOMeterProcessor::inputLeft, b % 6 == 5))
                << blockSize << " block " << b;
        }
    }
}

TEST (ChainStages, OutputGainsAndMetersOfTheAudioChain)
{
    // The chain applies the output gains and polarity and finds the output meters' sums
    // and peaks in one pass. Settled, ramping and with the polarity flipped, the output
    // must be a neutral chain's (seeded alike) times each sample's gains, and the meters
    // must read what a meter of their own reads of the blocks the chain hands back.
    struct Send { int block; ChainSetting setting; float value; };
    const Send sends[] = { { 3, ChainSetting::mainOut, -6.0f }, { 6, ChainSetting::polarity, 1.0f },
                           { 8, ChainSetting::trimOut, 3.0f },  { 9, ChainSetting::mainOut, 2.0f },
                           { 13, ChainSetting::polarity, 0.0f }, { 15, ChainSetting::trimOut, 0.0f },
                           { 17, ChainSetting::mainOut, 0.0f }, { 19, ChainSetting::polarity, 1.0f } };
    const auto gainOf = [] (float db) { return (double) std::pow (10.0f, 0.05f * db); };

    for (int blockSize : { 16, 100, 512 })
    {
        ChainRig rig (0, 48000.0, blockSize), neutral (0, 48000.0, blockSize);
        IOMeterProcessor own;
        own.prepare (blockSize);

        juce::AudioBuffer<double> silence (2, blockSize);
        for (int b = 0; b < 9600 / blockSize + 1; ++b)
        {
            silence.clear();
            rig.process (silence);
            neutral.process (silence);
            own.measure (silence, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight);
        }

        double mainOut = 1.0, trimOut = 1.0, sign = 1.0;
        for (int b = 0; b < 24; ++b)
        {
            double mainTarget = mainOut, trimTarget = trimOut;
            for (const auto& s : sends)
                if (s.block == b)
                {
                    rig.send (ChainSlot { s.setting }, s.value);
                    if (s.setting == ChainSetting::mainOut)
                        mainTarget = gainOf (s.value);
                    else if (s.setting == ChainSetting::trimOut)
                        trimTarget = gainOf (s.value);
                    else
                        sign = s.value != 0.0f ? -1.0 : 1.0;
                }

            auto block = makeNoise (2, blockSize, 170 + b, b % 5 == 0 ? 0.5 : 0.02);
            if (b == 20)
                block.clear();
            auto reference = block;
            rig.process (block);
            neutral.process (reference);
            own.measure (block, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight);

            // Each gain glides linearly over the block in which it arrives.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                {
                    const double m = mainOut + i * (mainTarget - mainOut) / blockSize;
                    const double t = trimOut + i * (trimTarget - trimOut) / blockSize;
                    const double expected = reference.getSample (c, i) * m * t * sign;
                    ASSERT_NEAR (block.getSample (c, i), expected, 1.0e-14 * std::abs (expected))
                        << blockSize << " block " << b << " channel " << c << " sample " << i;
                }
            mainOut = mainTarget;
            trimOut = trimTarget;

            ASSERT_NO_FATAL_FAILURE (expectMetersAlike (rig.chain->meters, own, IOMeterProcessor::outputLeft, b % 6 == 5))
                << blockSize << " block " << b;
        }
    }
}

TEST (ChainStages, DenormalsAreOffWhileProcessingAndTheCallersModeStays)
{
    // Denormal input reads as zero inside the chain, so a settled chain gives exact
    // silence for it, whether or not its caller turned denormals off; afterwards the
    // caller's own mode is back.
    const bool before = juce::FloatVectorOperations::areDenormalsDisabled();

    for (const bool callerDisabled : { false, true, false })
    {
        SCOPED_TRACE (callerDisabled);
        ChainRig rig (0, 48000.0, 64);
        rig.settle (4);
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (callerDisabled);

        juce::AudioBuffer<double> block (2, 64);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                block.setSample (c, i, (i % 2 == 0 ? 1.0 : -1.0) * 3.0e-310 * (1 + i));
        ASSERT_TRUE (std::fpclassify (block.getSample (0, 5)) == FP_SUBNORMAL || callerDisabled);
        rig.process (block);

        EXPECT_EQ (juce::FloatVectorOperations::areDenormalsDisabled(), callerDisabled);
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (before);
        EXPECT_EQ (block.getMagnitude (0, 0, 64), 0.0);
        EXPECT_EQ (block.getMagnitude (1, 0, 64), 0.0);
    }
}

TEST (ChainStages, ResponseChainLeavesTheMetersAlone)
{
    ChainRig rig (1);
    auto block = makeNoise (2, 512, 2);
    rig.process (block);
    for (int e = 0; e < 4; ++e)
    {
        EXPECT_FALSE (rig.chain->meters.isPeakFresh (e));
        EXPECT_FALSE (rig.chain->meters.isRmsFresh (e));
    }
}

TEST (ChainStages, UnpreparedChainPassesTheBufferUnchanged)
{
    stk::DSPHost host;
    SubProcessor chain (host, 0);
    auto block = makeNoise (2, 128, 3);
    const auto input = block;
    chain.process (block);
    EXPECT_TRUE (bitIdentical (block, input));
}

TEST (ChainStages, ProcessingAllocatesNothing)
{
    for (int index : { 0, 1 })
    {
        ChainRig rig (index, 48000.0, 512);
        for (int b = 0; b < 10; ++b)
            rig.send (ChainSlot { ChainSetting::bandGain, b }, b % 2 == 0 ? 14.0f : -14.0f);
        rig.send (ChainSlot { ChainSetting::drive }, 100.0f);
        for (int e = 0; e < 6; ++e)
            rig.send (ChainSlot { ChainSetting::driveAmount, e }, 100.0f);
        rig.send (ChainSlot { ChainSetting::voicingSat }, 100.0f);
        rig.send (ChainSlot { ChainSetting::eqSat }, 100.0f);
        rig.send (ChainSlot { ChainSetting::voicing }, 3.0f);

        auto block = makeNoise (2, 512, 5);
        auto oversized = makeNoise (2, 3000, 6);
        k822test::AllocationGuard guard;
        for (int i = 0; i < 20; ++i)
        {
            rig.process (block);
            rig.send (ChainSlot { ChainSetting::scale }, (float) (i % 15));
            rig.send (ChainSlot { ChainSetting::trimOut }, (float) (i % 7) - 3.0f);
        }
        rig.process (oversized);
        EXPECT_EQ (guard.allocations(), 0u) << index;
    }
}

TEST (ChainStages, EveryParameterLandsInItsCopy)
{
    stk::DSPHost host;
    SubProcessor c (host, 0);

    // Every setting, read back through get; the copies the processor and the pages read
    // directly also there.
    const std::vector<ChainSlot> slots {
        { ChainSetting::bypass }, { ChainSetting::scale }, { ChainSetting::matrixMode }, { ChainSetting::matrixSolo },
        { ChainSetting::bandLink, 2 }, { ChainSetting::polarity }, { ChainSetting::mainOut }, { ChainSetting::drive },
        { ChainSetting::voicingSat }, { ChainSetting::eqSat }, { ChainSetting::eqMulti }, { ChainSetting::driveMulti },
        { ChainSetting::trimIn }, { ChainSetting::trimOut }, { ChainSetting::driveAmount, 3 },
        { ChainSetting::driveEngineActive, 5 }, { ChainSetting::bandActive, 9 }, { ChainSetting::bandGain, 0 },
        { ChainSetting::bandMinQ, 4 }, { ChainSetting::bandMaxQ, 7 },
    };
    const auto direct = [&c] (size_t n) {
        switch (n)
        {
            case 0: return c.bypassValue.load();
            case 1: return c.scaleValue.load();
            case 2: return c.matrixModeValue.load();
            case 3: return c.matrixSoloValue.load();
            case 4: return c.bandLink.get (2);
            default: return c.get (ChainSlot {});
        }
    };

    // A value of its own for each, so no two settings can share a copy unseen.
    const auto valueOf = [] (size_t n) { return 0.625f + (float) n; };
    const auto expectEveryValue = [&] {
        for (size_t n = 0; n < slots.size(); ++n)
        {
            EXPECT_EQ (c.get (slots[n]), valueOf (n)) << n;
            if (n < 5)
            {
                EXPECT_EQ (direct (n), valueOf (n)) << n;
            }
        }
    };
    for (size_t n = 0; n < slots.size(); ++n)
        c.set (slots[n], valueOf (n));
    expectEveryValue();

    // A setting the chains do not read changes nothing, and reads as 0.
    c.set (ChainSlot {}, 9.0f);
    EXPECT_EQ (c.get (ChainSlot {}), 0.0f);
    expectEveryValue();

    // Voicing is stored mapped: 0 to -1, (0, 6] onto (-1, 6], [-6, 0) onto [-6, -1).
    struct Voicing { float control, stored; };
    for (const auto& v : { Voicing { 0, -1 }, Voicing { 6, 6 }, Voicing { 3, 2.5f }, Voicing { -6, -6 }, Voicing { -3, -3.5f } })
    {
        c.set (ChainSlot { ChainSetting::voicing }, v.control);
        EXPECT_FLOAT_EQ (c.get (ChainSlot { ChainSetting::voicing }), v.stored) << v.control;
    }
}

TEST (ChainStages, NonFiniteBurstDoesNotPoisonTheChain)
{
    // A host block with a NaN or an infinity must not leave any stage's memory broken:
    // once clean audio returns, the output is finite again by the second clean block.
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        for (const bool active : { false, true })
        {
            SCOPED_TRACE (juce::String (bad) + (active ? " all stages active" : " neutral"));
            ChainRig rig (0);
            if (active)
            {
                for (int b = 0; b < 10; ++b)
                    rig.send (ChainSlot { ChainSetting::bandGain, b }, 9.0f);
                rig.send (ChainSlot { ChainSetting::drive }, 100.0f);
                rig.send (ChainSlot { ChainSetting::voicingSat }, 100.0f);
                rig.send (ChainSlot { ChainSetting::eqSat }, 100.0f);
            }
            rig.settle (2);

            auto burst = makeNoise (2, 512, 7);
            burst.setSample (0, 100, bad);
            burst.setSample (1, 300, -bad);
            rig.process (burst);

            bool finite = false;
            for (int block = 0; block < 2 && ! finite; ++block)
            {
                auto clean = makeNoise (2, 512, 8 + block);
                rig.process (clean);
                finite = true;
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 512; ++i)
                        finite = finite && std::isfinite (clean.getSample (c, i));
            }
            EXPECT_TRUE (finite);
        }
    }
}
