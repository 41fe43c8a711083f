/*
 * Runs DriftRandom in lockstep with juce::Random and demands equal draws and equal seeds, for
 * fixed seeds, after a reseed and from a system seed. It then checks that skipping a number of
 * draws in one jump leaves the same state as making them one by one.
 */
#include "dsp/DriftRandom.h"

#include <gtest/gtest.h>

#include <limits>

// The drift's draws must be exactly the framework's: the recorded renders depend on them.
TEST (DriftRandom, DrawsTheFrameworksSequenceForEverySeedAndRange)
{
    const juce::int64 seeds[] = { 0, 1, -1, 4, 99, 822, 1234, 0x123456789abcLL, 0x7edcba9876543210LL,
                                  std::numeric_limits<juce::int64>::max(), std::numeric_limits<juce::int64>::min(),
                                  juce::Random (5).nextInt64() };
    const int ranges[] = { 1, 2, 3, 7, 10, 100, 9999, 10000, 65536, 1 << 30, std::numeric_limits<int>::max() };

    for (const auto seed : seeds)
    {
        for (const int range : ranges)
        {
            juce::Random reference (seed);
            DriftRandom ours (seed);
            for (int i = 0; i < 4000; ++i)
                ASSERT_EQ (ours.nextInt (range), reference.nextInt (range)) << seed << " " << range << " " << i;
            // With range 1 each draw is 0 and proves nothing, so the seed has to show that both
            // generators moved on alike.
            EXPECT_EQ (ours.getSeed(), reference.getSeed());
        }

        // Full-range draws and ranges mixed in one sequence, after a reseed.
        juce::Random reference (7);
        DriftRandom ours (7);
        reference.setSeed (seed);
        ours.setSeed (seed);
        for (int i = 0; i < 20000; ++i)
        {
            // i % 11 walks the eleven ranges. As 3 and 11 share no factor, none is lost to the
            // full-range draws: index 0 is passed over at i = 0 but used at i = 11.
            if (i % 3 == 0)
                ASSERT_EQ (ours.nextInt(), reference.nextInt()) << seed << " " << i;
            else
                ASSERT_EQ (ours.nextInt (ranges[i % 11]), reference.nextInt (ranges[i % 11])) << seed << " " << i;
        }
    }
}

TEST (DriftRandom, UnseededStartsFromASystemSeedAndThenFollowsIt)
{
    DriftRandom a, b;
    EXPECT_NE (a.getSeed(), b.getSeed());

    // The seed must be read before a draws anything, as each draw moves it on.
    juce::Random reference (a.getSeed());
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (a.nextInt (10000), reference.nextInt (10000)) << i;
}

TEST (DriftRandom, SkipMovesOnExactlyAsTheDrawsWould)
{
    const juce::int64 seeds[] = { 0, 1, -1, 1234, 0x123456789abcLL, std::numeric_limits<juce::int64>::min() };

    for (const auto seed : seeds)
    {
        for (const int count : { 1, 2, 12, 1000 })
        {
            DriftRandom drawn (seed), skipped (seed);
            // The jump depends on the count alone, so one jump serves every round and both the
            // seeds above and below zero.
            const auto jump = DriftRandom::jumpOf (count);
            for (int round = 0; round < 50; ++round)
            {
                for (int i = 0; i < count; ++i)
                    drawn.nextInt (10000);
                skipped.skip (jump);
                // Checking after each round shows that jumps add up: with a count of 12, the
                // fiftieth round compares the states 600 draws in.
                ASSERT_EQ (skipped.getSeed(), drawn.getSeed()) << seed << " " << count << " " << round;
            }
            EXPECT_EQ (skipped.nextInt (10000), drawn.nextInt (10000));
        }
    }
}
