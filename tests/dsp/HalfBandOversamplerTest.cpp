/*
 * Runs HalfBandOversampler beside juce::dsp::Oversampling, or beside a second instance of itself,
 * and compares the results bit for bit. A block goes up, is altered at twice the rate in the
 * buffer that the up pass returned, and comes back down over its own input, so the down pass has
 * to follow the up pass it belongs to. Filter states carry over from block to block, which is why
 * both sides must see the same sequence of sizes and channel counts. Copies of the input are taken
 * before processing because the passes overwrite it.
 */
#include "ChainTestSupport.h"

#include "dsp/HalfBandOversampler.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

namespace
{
using chaintest::makeNoise;

// The framework's oversampler as the chain used to run it: 2x, half-band polyphase IIR,
// maximum quality, no integer-latency compensation.
juce::dsp::Oversampling<double> frameworkOversampler (size_t channels)
{
    // The second argument is the number of doubling stages, so 1 means 2^1 = 2 times the rate.
    return juce::dsp::Oversampling<double> (channels, 1, juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR,
                                            true, false);
}

// Something done at twice the rate that both must see the same way.
void shape (juce::dsp::AudioBlock<double>& up, int block)
{
    // The tanh makes the signal nonlinear and the small offset repeats over seven samples: with
    // block 3 and i = 5 it is (8 % 7) * 0.001 = 0.001. The offset also puts something into the
    // down filters when the block itself is silent.
    for (size_t c = 0; c < up.getNumChannels(); ++c)
        for (size_t i = 0; i < up.getNumSamples(); ++i)
        {
            auto& x = up.getChannelPointer (c)[i];
            x = std::tanh (1.7 * x) + 1.0e-3 * (double) ((i + (size_t) block) % 7);
        }
}

// Blocks of noise, of quiet noise whose filter states fall under the snap distance, and of
// silence, in sizes from 1 to the maximum.
TEST (HalfBandOversampler, GivesTheFrameworkOversamplersSamplesBitForBit)
{
    // Sizes and levels are read with the same index, so both arrays need the same length, and no
    // size may exceed the 512 given to prepare.
    const int sizes[] = { 512, 1, 17, 333, 64, 512, 2, 100, 512, 511 };
    const double levels[] = { 0.5, 1.0e-9, 0.0, 0.3, 0.0, 2.0, 1.0e-7, 0.0, 0.2, 1.0e-12 };

    for (size_t channels : { (size_t) 1, (size_t) 2, (size_t) 3 })
    {
        SCOPED_TRACE (channels);
        auto framework = frameworkOversampler (channels);
        framework.initProcessing (512);
        framework.reset();

        HalfBandOversampler ours;
        ours.prepare (channels, 512);
        ASSERT_EQ (ours.getNumChannels(), channels);

        for (int b = 0; b < (int) std::size (sizes); ++b)
        {
            SCOPED_TRACE (b);
            auto input = makeNoise ((int) channels, sizes[b], 40 + b, levels[b]);
            // Both oversamplers write their result back into the block they were given, so each
            // gets its own copy.
            auto expected = input;
            auto actual = input;

            juce::dsp::AudioBlock<double> expectedBlock (expected);
            auto expectedUp = framework.processSamplesUp (expectedBlock);

            juce::dsp::AudioBlock<double> actualBlock (actual);
            // Declared outside the guarded scope because the block is still needed after the guard
            // has gone.
            juce::dsp::AudioBlock<double> actualUp;
            {
                // The guard's scope holds just the call under test; making the noise and running
                // the framework stay outside the count.
                k822test::AllocationGuard guard;
                actualUp = ours.processSamplesUp (actualBlock);
                EXPECT_EQ (guard.allocations(), 0u);
            }
            // The shape is checked first, since the memcmp below would read past the end of a
            // shorter block.
            ASSERT_EQ (actualUp.getNumChannels(), channels);
            ASSERT_EQ (actualUp.getNumSamples(), (size_t) (2 * sizes[b]));

            for (size_t c = 0; c < channels; ++c)
                ASSERT_EQ (std::memcmp (actualUp.getChannelPointer (c), expectedUp.getChannelPointer (c),
                                        sizeof (double) * (size_t) (2 * sizes[b])),
                           0)
                    << "up, channel " << c;

            // The returned block refers to the oversampler's own buffer, so shaping it in place is
            // what hands the altered samples to the down pass. Only the base-rate block is passed
            // down, to be overwritten.
            shape (expectedUp, b);
            framework.processSamplesDown (expectedBlock);

            shape (actualUp, b);
            {
                k822test::AllocationGuard guard;
                ours.processSamplesDown (actualBlock);
                EXPECT_EQ (guard.allocations(), 0u);
            }

            EXPECT_TRUE (chaintest::bitIdentical (actual, expected)) << "down";
        }
    }
}

TEST (HalfBandOversampler, ReportsTheFrameworksLatencyAndRestartsFromSilence)
{
    auto framework = frameworkOversampler (2);
    // The latency is asked of the class itself, without an instance or a prepare.
    EXPECT_EQ (HalfBandOversampler::getLatencyInSamples(), framework.getLatencyInSamples());

    HalfBandOversampler ours;
    ours.prepare (2, 64);
    auto first = makeNoise (2, 64, 5);
    // Copied before the first pass overwrites it, so the last run starts from the same input as
    // the first.
    auto again = first;

    juce::dsp::AudioBlock<double> firstBlock (first);
    ours.processSamplesUp (firstBlock);
    ours.processSamplesDown (firstBlock);

    // Different noise moves the filter states away from silence. Without it, a reset that did
    // nothing could go unnoticed more easily.
    auto noise = makeNoise (2, 64, 6);
    juce::dsp::AudioBlock<double> noiseBlock (noise);
    ours.processSamplesUp (noiseBlock);
    ours.processSamplesDown (noiseBlock);

    // The first run followed prepare directly, so equality at the end means reset leaves the same
    // states as prepare does.
    ours.reset();
    juce::dsp::AudioBlock<double> againBlock (again);
    ours.processSamplesUp (againBlock);
    ours.processSamplesDown (againBlock);
    EXPECT_TRUE (chaintest::bitIdentical (again, first));
}
} // namespace

namespace
{
// The unprocessed half of the matrix modes only passes up and down: the one-pass form gives
// the two passes' samples, block after block, quiet tails included.
TEST (HalfBandOversampler, UpAndDownInOnePassGivesTheTwoPassesSamples)
{
    const int sizes[] = { 512, 1, 17, 333, 64, 512, 2, 100 };
    const double levels[] = { 0.5, 1.0e-9, 0.0, 0.3, 1.0e-7, 2.0, 0.0, 0.2 };

    for (size_t channels : { (size_t) 1, (size_t) 2 })
    {
        SCOPED_TRACE (channels);
        // Two instances with separate states take the same blocks. A difference left in a state by
        // one block can therefore show up in a later one.
        HalfBandOversampler twoPasses, onePass;
        twoPasses.prepare (channels, 512);
        onePass.prepare (channels, 512);

        for (int b = 0; b < (int) std::size (sizes); ++b)
        {
            SCOPED_TRACE (b);
            auto expected = makeNoise ((int) channels, sizes[b], 70 + b, levels[b]);
            auto actual = expected;

            juce::dsp::AudioBlock<double> expectedBlock (expected);
            // The returned block is dropped because nothing is done at the double rate; the down
            // pass takes the samples from the instance.
            twoPasses.processSamplesUp (expectedBlock);
            twoPasses.processSamplesDown (expectedBlock);

            juce::dsp::AudioBlock<double> actualBlock (actual);
            {
                k822test::AllocationGuard guard;
                onePass.processUpDown (actualBlock);
                EXPECT_EQ (guard.allocations(), 0u);
            }

            EXPECT_TRUE (chaintest::bitIdentical (actual, expected));
        }
    }
}
} // namespace

namespace
{
// Prepared for two channels, fed blocks of one channel and of two in turn: channel 0 goes
// on from where either kind of block left it, channel 1 waits where it stopped.
TEST (HalfBandOversampler, OneChannelBlocksBetweenPairBlocksKeepEachChannelsStates)
{
    // Blocks 0 to 3 have 2, 1, 1 and 2 channels. When block 3 starts, channel 0 has seen 64 + 17 +
    // 1 = 82 samples, while channel 1 goes on from its sample 64.
    const int channelCounts[] = { 2, 1, 1, 2, 1, 2, 2, 1 };
    const int sizes[] = { 64, 17, 1, 333, 512, 2, 100, 511 };
    const double levels[] = { 0.5, 0.3, 1.0e-9, 0.2, 1.0e-7, 0.0, 2.0, 0.4 };

    auto framework = frameworkOversampler (2);
    // A second reference is needed because shaping changes what the down filters have seen, so the
    // shaped and the plain runs drift apart in state.
    auto frameworkPlain = frameworkOversampler (2);
    for (auto* f : { &framework, &frameworkPlain })
    {
        f->initProcessing (512);
        f->reset();
    }

    HalfBandOversampler twoPasses, onePass;
    twoPasses.prepare (2, 512);
    onePass.prepare (2, 512);

    for (int b = 0; b < (int) std::size (sizes); ++b)
    {
        SCOPED_TRACE (b);
        auto expected = makeNoise (channelCounts[b], sizes[b], 90 + b, levels[b]);
        auto actual = expected;
        auto direct = expected;

        juce::dsp::AudioBlock<double> expectedBlock (expected);
        auto expectedUp = framework.processSamplesUp (expectedBlock);
        shape (expectedUp, b);
        framework.processSamplesDown (expectedBlock);

        juce::dsp::AudioBlock<double> actualBlock (actual);
        auto actualUp = twoPasses.processSamplesUp (actualBlock);
        shape (actualUp, b);
        twoPasses.processSamplesDown (actualBlock);
        EXPECT_TRUE (chaintest::bitIdentical (actual, expected)) << "two passes";

        // Up and down with nothing between, against the framework's pair on its own.
        auto plain = makeNoise (channelCounts[b], sizes[b], 90 + b, levels[b]);
        // The plain reference is made again with the same arguments, since the first copy has been
        // overwritten by now.
        juce::dsp::AudioBlock<double> directBlock (direct), plainBlock (plain);
        onePass.processUpDown (directBlock);
        frameworkPlain.processSamplesUp (plainBlock);
        frameworkPlain.processSamplesDown (plainBlock);
        EXPECT_TRUE (chaintest::bitIdentical (direct, plain)) << "one pass";
    }
}
} // namespace

namespace
{
// A companion channel rides through the pair's passes (or a lone channel's) and leaves
// with exactly the samples of its own up/down, whatever is done to the pair at twice the
// rate, and starts again from silence when told to.
TEST (HalfBandOversampler, ACompanionTakesTheSamplesOfItsOwnUpAndDown)
{
    const int channelCounts[] = { 2, 2, 1, 2, 2, 1, 2, 2, 2 };
    const int sizes[] = { 512, 1, 17, 333, 64, 100, 2, 511, 512 };
    const double levels[] = { 0.5, 0.3, 1.0e-9, 0.2, 1.0e-7, 0.0, 2.0, 0.4, 1.0e-8 };
    // The companion restarts at block 6 while the pair carries on, so pairAlone is deliberately
    // not reset there. A reset that also touched the pair's states would break the pair
    // comparison.
    const int resetBefore = 6;

    HalfBandOversampler carrier, pairAlone, companionAlone;
    carrier.prepare (2, 512);
    pairAlone.prepare (2, 512);
    companionAlone.prepare (1, 512);

    for (int b = 0; b < (int) std::size (sizes); ++b)
    {
        SCOPED_TRACE (b);
        if (b == resetBefore)
        {
            carrier.resetCompanion();
            companionAlone.reset();
        }

        auto pair = makeNoise (channelCounts[b], sizes[b], 120 + b, levels[b]);
        auto expectedPair = pair;
        // Blocks 2, 5 and 8 give the companion a level of 1.0e-8, the others 0.6, so its quiet
        // blocks do not line up with the pair's.
        auto companion = makeNoise (1, sizes[b], 140 + b, b % 3 == 2 ? 1.0e-8 : 0.6);
        auto expectedCompanion = companion;

        juce::dsp::AudioBlock<double> pairBlock (pair);
        {
            k822test::AllocationGuard guard;
            auto up = carrier.processSamplesUp (pairBlock);
            shape (up, b);
            // The companion is handed over with the down call alone and is overwritten in place.
            // It is a bare pointer, so it must hold as many samples as the pair's block.
            carrier.processSamplesDown (pairBlock, companion.getWritePointer (0));
            EXPECT_EQ (guard.allocations(), 0u);
        }

        juce::dsp::AudioBlock<double> expectedBlock (expectedPair), expectedCompanionBlock (expectedCompanion);
        auto up = pairAlone.processSamplesUp (expectedBlock);
        shape (up, b);
        pairAlone.processSamplesDown (expectedBlock);
        // The companion's reference has no shaping between up and down: whatever shape does to the
        // pair must not reach it.
        companionAlone.processUpDown (expectedCompanionBlock);

        EXPECT_TRUE (chaintest::bitIdentical (pair, expectedPair)) << "pair";
        EXPECT_TRUE (chaintest::bitIdentical (companion, expectedCompanion)) << "companion";
    }
}
} // namespace
