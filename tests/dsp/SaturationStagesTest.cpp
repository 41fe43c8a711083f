/*
 * Checks the saturation stages in isolation: how control values become element amounts,
 * compensation and mix factors, and what processing does to whole blocks. Many cases build a
 * Stages object, which gives the host its rate, prepares the voicing and EQ stages and hands both
 * the same mapped voicing value. The settings are then read back from the saturators, or a sine
 * goes through process and is compared with its own copy, a computed gain or plain finiteness.
 * Amounts glide after a change, so the gain check runs ten blocks and measures the last.
 */
#include "dsp/DualSaturator.h"
#include "dsp/EqSaturationStage.h"
#include "dsp/QuadSaturator.h"
#include "dsp/VoicingStage.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
const juce::dsp::ProcessSpec spec48k { 48000.0, 512, 2 };

// offset is the number of samples already played, so passing block * 512 continues one sine across
// blocks without a jump. Adding c to the phase puts channel 1 one radian ahead, so the channels
// carry different samples.
void fillSine (juce::AudioBuffer<double>& buffer, double amplitude, double frequency, double rate, int offset = 0)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * (i + offset) / rate + c));
}

// Compares bytes, not values: -0.0 and 0.0 count as different, and equal NaN patterns count as
// equal. The shape is taken from a alone, so b must have at least as many channels and samples.
bool bitIdentical (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (double) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

struct Stages
{
    Stages()
    {
        host.setSampleRate (48000.0);
        voicing.prepare (spec);
        eq.prepare (spec);
    }

    // What the chain does with the voicing control value.
    void setVoicingControl (float control, bool active = true)
    {
        // An inactive section sends a plain 0, which differs from control 0: the mapping turns
        // that into -1.
        const float mapped = active ? VoicingStage::mapVoicingControl (control) : 0.0f;
        voicing.setVoicing (mapped);
        eq.setVoicing (mapped);
    }

    // Declared before the two stages, because members are built in this order and both
    // initialisers use the host.
    stk::DSPHost host;
    juce::dsp::ProcessSpec spec = spec48k;
    VoicingStage voicing { host };
    EqSaturationStage eq { host };
};
} // namespace

TEST (SaturationCompounds, DualSpreadsTheAmountOverItsTwoElements)
{
    stk::DSPHost host;
    DualSaturator dual (host);
    dual.prepare (spec48k);

    // What exceeds 1 spills into the second element: 1.5 gives 1.0 and 0.5, while 2.5 fills both
    // and the rest is dropped.
    const std::tuple<float, float, float> cases[] = { { 1.5f, 1.0f, 0.5f }, { 0.3f, 0.3f, 0.0f }, { 2.5f, 1.0f, 1.0f } };
    for (const auto& [v, first, second] : cases)
    {
        dual.setAmount (v);
        EXPECT_FLOAT_EQ (dual.getFirst().amount, first) << v;
        EXPECT_FLOAT_EQ (dual.getSecond().amount, second) << v;
    }
}

TEST (SaturationCompounds, QuadWithEqualPathsReturnsItsInput)
{
    stk::DSPHost host;
    host.setSampleRate (48000.0);
    QuadSaturator quad (host);
    quad.prepare (spec48k);
    // Elements 0 and 1 share one amount and 2 and 3 another, which makes the paths equal even
    // though 0.57 and 0.3 differ.
    quad.setAmount (0, 0.57f);
    quad.setAmount (1, 0.57f);
    quad.setAmount (2, 0.3f);
    quad.setAmount (3, 0.3f);

    juce::AudioBuffer<double> buffer (2, 512), original (2, 512);
    fillSine (buffer, 0.8, 440.0, 48000.0);
    original.makeCopyOf (buffer);
    quad.process (buffer);
    EXPECT_TRUE (bitIdentical (buffer, original));

    // Unequal paths do change it.
    quad.setAmount (3, 0.4f);
    // The first pass left the buffer as it was, so original is still its input here.
    quad.process (buffer);
    EXPECT_FALSE (bitIdentical (buffer, original));
}

TEST (SaturationStages, EverySaturatorRunsAtTwentyFiveHertz)
{
    Stages s;
    // One-pole coefficient for a 25 Hz corner at the host's rate, about 0.99673.
    const double expected = std::exp (-juce::MathConstants<double>::twoPi * 25.0 / 48000.0);
    for (int e = 0; e < 4; ++e)
        EXPECT_DOUBLE_EQ (s.eq.getQuadSaturator().getElement (e).dcFilter[0].coefficient, expected) << e;
    EXPECT_DOUBLE_EQ (s.eq.getVoicingSaturator().getFirst().dcFilter[1].coefficient, expected);
    EXPECT_DOUBLE_EQ (s.eq.getDualSaturator().getSecond().dcFilter[0].coefficient, expected);
    EXPECT_DOUBLE_EQ (s.voicing.getVoicingSaturator().getSecond().dcFilter[0].coefficient, expected);
    EXPECT_DOUBLE_EQ (s.voicing.getDualSaturator().getFirst().dcFilter[0].coefficient, expected);
}

TEST (SaturationStages, VoicingTable)
{
    struct Case
    {
        float control;
        bool active;
        float clipAmount, compensationDb, quadPercent;
    };
    // Control 0 maps to -1, five sixths of the way from -6 to 0, so the clip amount is 0.01 + 5/6
    // * 0.18 = 0.16 and the compensation -0.1 - 5/6 * 1.6 = -1.4333. From mapped 0 upwards both
    // stay at 0.19 and -1.7. The quad percentage spans the whole range instead: (-1 + 6) / 12 is
    // 41.67 %.
    const Case cases[] = {
        { -6.0f, true, 0.01f, -0.1f, 0.0f },
        { 0.0f, true, 0.16f, -1.4333333f, 41.666667f },
        { 0.9f, true, 0.19f, -1.7f, 50.416667f },
        { 6.0f, true, 0.19f, -1.7f, 100.0f },
        { -6.0f, false, 0.19f, -1.7f, 50.0f },
    };

    for (const auto& c : cases)
    {
        Stages s;
        s.setVoicingControl (c.control, c.active);
        auto& vs = s.voicing.getVoicingSaturator();
        EXPECT_NEAR (vs.getSecond().amount, c.clipAmount, 1e-6f) << c.control;
        EXPECT_NEAR (vs.getCompensationDb(), c.compensationDb, 1e-5f) << c.control;

        // The EQ stage keeps voicing 0 and its quad spreads from 0.57 / 0.045 by p.
        auto& quad = s.eq.getQuadSaturator();
        EXPECT_FLOAT_EQ (s.eq.getVoicingSaturator().getSecond().amount, 0.57f);
        EXPECT_FLOAT_EQ (s.eq.getVoicingSaturator().getCompensationDb(), -4.2f);
        EXPECT_FLOAT_EQ (quad.getElement (0).amount, 0.57f);
        EXPECT_FLOAT_EQ (quad.getElement (2).amount, 0.045f);
        // For control 0 this is 0.57 + 0.001342 * 41.667, about 0.6259. Elements 0 and 2 stay put,
        // so the paths drift apart as the voicing rises.
        EXPECT_NEAR (quad.getElement (1).amount, 0.57f + 0.001342f * c.quadPercent, 1e-6f) << c.control;
        EXPECT_NEAR (quad.getElement (3).amount, 0.045f + 0.001342f * c.quadPercent, 1e-6f) << c.control;
    }
}

TEST (SaturationStages, VoicingMappingEnds)
{
    // Two straight lines meet at control 0, which maps to -1. The lower climbs 5 over six units,
    // so -3 gives -3.5; the upper climbs 7, so 3 gives 2.5.
    const std::pair<float, float> cases[] = { { -6.0f, -6.0f }, { -3.0f, -3.5f }, { 0.0f, -1.0f }, { 3.0f, 2.5f }, { 6.0f, 6.0f } };
    for (const auto& [control, mapped] : cases)
        EXPECT_NEAR (VoicingStage::mapVoicingControl (control), mapped, 1e-6f) << control;
}

TEST (SaturationStages, VoicingSatSetsTheDualAndTheMakeUp)
{
    Stages s;
    // Voicing Sat 0 is not off: the first element keeps an amount of 0.01 and only the second
    // passes through.
    s.voicing.setSaturation (0.0f);
    EXPECT_FLOAT_EQ (s.voicing.getDualSaturator().getFirst().amount, 0.01f);
    EXPECT_TRUE (s.voicing.getDualSaturator().getSecond().isPassThrough());
    EXPECT_FLOAT_EQ (s.voicing.makeUpAmount, 0.01f);

    s.voicing.setSaturation (100.0f);
    EXPECT_FLOAT_EQ (s.voicing.getDualSaturator().getFirst().amount, 0.1f);
    EXPECT_FLOAT_EQ (s.voicing.makeUpAmount, 0.1f);
}

TEST (SaturationStages, VoicingStageOnQuietMaterialIsNearlyTheCompensation)
{
    // At -18 dB staging a quiet signal barely clips, so the stage's gain is the
    // compensation and make-up (control -6, Voicing Sat 100: -0.1 dB and -0.8 dB)
    // times the cubic clip's small-signal gain on its wet parts.
    Stages s;
    s.setVoicingControl (-6.0f);
    s.voicing.setSaturation (100.0f);

    juce::AudioBuffer<double> buffer (2, 512);
    // Ten blocks are 5120 samples, past the 2400-sample glide, so the last one is measured with
    // settled amounts.
    for (int block = 0; block < 10; ++block)
    {
        fillSine (buffer, 0.01, 375.0, 48000.0, block * 512);
        s.voicing.process (buffer);
    }

    // The same stretch of sine as the tenth block. A 375 Hz period is 128 samples, so 512 samples
    // hold four whole periods and the RMS does not depend on the phase.
    juce::AudioBuffer<double> reference (2, 512);
    fillSine (reference, 0.01, 375.0, 48000.0, 9 * 512);
    const double smallSignal = 1.5 * 1.5 * 1.5 * (double) std::pow (10.0f, -0.2f);
    // Each clip blends dry and wet by its amount, 0.01 for the voicing and 0.1 for Voicing Sat.
    // With smallSignal near 2.129 the product is about 1.1255, and -0.9 dB brings the expected
    // gain to about 1.0147.
    const double clipGain = (1.0 - 0.01 + 0.01 * smallSignal) * (1.0 - 0.1 + 0.1 * smallSignal);
    const double expected = clipGain * std::pow (10.0, -0.9 / 20.0);
    EXPECT_NEAR (buffer.getRMSLevel (0, 0, 512) / reference.getRMSLevel (0, 0, 512), expected, 1e-4);
}

TEST (SaturationStages, EqSatMixFactors)
{
    // The factor does not rise all the way: it is 0.008420 at 0.72 and back to 0.007943, about -42
    // dB, at 1.
    const std::pair<float, double> cases[] = { { 0.0f, 0.0 }, { 0.25f, 0.005597 }, { 0.5f, 0.007924 }, { 0.72f, 0.008420 }, { 1.0f, 0.007943 } };
    for (const auto& [e, factor] : cases)
        EXPECT_NEAR (EqSaturationStage::mixFactor (e), factor, 1e-6) << e;
}

TEST (SaturationStages, EqSatZeroLeavesTheBlockBitIdentical)
{
    Stages s;
    s.setVoicingControl (2.0f);
    s.eq.setSaturation (0.0f);

    juce::AudioBuffer<double> buffer (2, 512), original (2, 512);
    fillSine (buffer, 0.9, 1000.0, 48000.0);
    // -0.0 plus +0.0 gives +0.0, so even a silent copy mixed in could flip this sign bit, which
    // bitIdentical would notice.
    buffer.setSample (0, 7, -0.0);
    original.makeCopyOf (buffer);

    k822test::AllocationGuard guard;
    s.eq.process (buffer);
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (bitIdentical (buffer, original));
}

TEST (SaturationStages, EqSatZeroStillMovesTheGlides)
{
    Stages s;
    s.setVoicingControl (0.0f);
    s.eq.setSaturation (0.0f);

    juce::AudioBuffer<double> buffer (2, 512);
    // Four blocks would be 2048 samples and end inside the glide, so five is the least that works.
    for (int block = 0; block < 5; ++block)
    {
        fillSine (buffer, 0.5, 375.0, 48000.0, block * 512);
        s.eq.process (buffer);
    }
    // 2560 samples are past the 2400-sample glide, so raising Eq Sat later finds the
    // parallel path's saturators where a running path would have them.
    EXPECT_FALSE (s.eq.getVoicingSaturator().getSecond().amountRamp[0].isSmoothing());
    EXPECT_FALSE (s.eq.getQuadSaturator().getElement (3).amountRamp[1].isSmoothing());
}

TEST (SaturationStages, UnpreparedEqStageLeavesTheBlock)
{
    stk::DSPHost host;
    EqSaturationStage eq (host);
    eq.setSaturation (100.0f);
    juce::AudioBuffer<double> buffer (2, 64), original (2, 64);
    fillSine (buffer, 0.5, 375.0, 48000.0);
    original.makeCopyOf (buffer);
    // The stage was never prepared, so even at Eq Sat 100 it has to hand the block back untouched.
    eq.process (buffer);
    EXPECT_TRUE (bitIdentical (buffer, original));
}

TEST (SaturationStages, EqSatAddsASmallSaturatedCopy)
{
    Stages s;
    s.setVoicingControl (0.0f);
    s.eq.setSaturation (100.0f);

    juce::AudioBuffer<double> buffer (2, 512), original (2, 512);
    // The factor listed for full Eq Sat, 0.007943, times the 0.5 peak is about 0.004, which lies
    // between the limits 0.0005 and 0.01 below.
    double largestChange = 0.0;
    for (int block = 0; block < 20; ++block)
    {
        fillSine (buffer, 0.5, 375.0, 48000.0, block * 512);
        original.makeCopyOf (buffer);
        s.eq.process (buffer);
        for (int i = 0; i < 512; ++i)
            largestChange = std::max (largestChange, std::abs (buffer.getSample (0, i) - original.getSample (0, i)));
    }
    // The mixed-in copy sits some 40 dB below the signal.
    EXPECT_GT (largestChange, 0.5 * 1e-3);
    EXPECT_LT (largestChange, 0.5 * 0.02);
}

TEST (SaturationStages, BlocksLongerThanThePreparedSizeNeedNoAllocation)
{
    Stages s;
    s.setVoicingControl (0.0f);
    s.eq.setSaturation (50.0f);
    s.voicing.setSaturation (50.0f);

    // The response measurement's 2048-sample blocks on a chain prepared for 512, and more.
    for (int length : { 2048, 5000 })
    {
        juce::AudioBuffer<double> buffer (2, length);
        fillSine (buffer, 0.5, 440.0, 48000.0);
        k822test::AllocationGuard guard;
        s.voicing.process (buffer);
        s.eq.process (buffer);
        EXPECT_EQ (guard.allocations(), 0u) << length;
        for (int i = 0; i < length; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (1, i)));
    }
}

TEST (SaturationStages, NaNBurstIsGoneWithinOneBlock)
{
    for (float eqSat : { 0.0f, 100.0f })
    {
        Stages s;
        s.setVoicingControl (0.0f);
        s.voicing.setSaturation (100.0f);
        s.eq.setSaturation (eqSat);

        juce::AudioBuffer<double> buffer (2, 512);
        fillSine (buffer, 0.5, 440.0, 48000.0);
        // i % 2 picks the channel and i % 3 the kind of value, so both channels get NaN and
        // infinity: sample 102 puts infinity in channel 0, sample 105 in channel 1.
        for (int i = 100; i < 140; ++i)
            buffer.setSample (i % 2, i, i % 3 == 0 ? std::numeric_limits<double>::infinity()
                                                    : std::numeric_limits<double>::quiet_NaN());
        s.voicing.process (buffer);
        s.eq.process (buffer);

        // The output of the burst block itself is not checked. A filter or ramp that kept a
        // non-finite value would show in this next block.
        fillSine (buffer, 0.5, 440.0, 48000.0, 512);
        s.voicing.process (buffer);
        s.eq.process (buffer);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << eqSat << ": " << c << ", " << i;
    }
}
