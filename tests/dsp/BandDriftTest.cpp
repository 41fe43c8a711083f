#include "ChainTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using chaintest::ChainRig;

// Chain 1 refreshes every band on every run with zero deviations, so one block shows
// what a refresh computes.
struct Refreshed
{
    float effectiveQ, filterQ, filterGain;
};

Refreshed refreshBand (ChainRig& rig, int band)
{
    rig.settle (1);
    const auto& f = rig.chain->getBandFilter (band);
    return { rig.chain->effectiveBandQ.get (band), f.q[0], f.gain[0] };
}
} // namespace

TEST (BandDrift, ProportionalQFollowsTheGainsSize)
{
    struct Case { float gain, minQ, maxQ, expected; };
    ChainRig rig (1);
    for (const auto& t : { Case { 0, 0.24f, 0.71f, 0.24f }, Case { 14, 0.24f, 0.71f, 0.71f },
                           Case { -14, 0.24f, 0.71f, 0.71f }, Case { 7, 0.24f, 0.71f, 0.475f },
                           Case { -7, 0.24f, 0.71f, 0.475f }, Case { 3.5f, 0.388f, 1.2373f, 0.600325f } })
    {
        SCOPED_TRACE (t.gain);
        rig.send (ChainSlot { ChainSetting::bandGain, 4 }, t.gain);
        rig.send (ChainSlot { ChainSetting::bandMinQ, 4 }, t.minQ);
        rig.send (ChainSlot { ChainSetting::bandMaxQ, 4 }, t.maxQ);
        const auto r = refreshBand (rig, 4);
        EXPECT_NEAR (r.effectiveQ, t.expected, 1.0e-5f);
        EXPECT_EQ (r.filterQ, r.effectiveQ);
    }
}

TEST (BandDrift, InactiveQAndGainControlsUseTheirNeutralValues)
{
    ChainRig rig (1);
    rig.send (ChainSlot { ChainSetting::bandGain, 2 }, 14.0f);
    rig.chain->setBandQActive (2, false);
    auto r = refreshBand (rig, 2);
    EXPECT_FLOAT_EQ (r.effectiveQ, 0.71f); // still shown
    EXPECT_FLOAT_EQ (r.filterQ, 0.707f);
    EXPECT_FLOAT_EQ (r.filterGain, std::pow (10.0f, 0.7f));

    rig.chain->setBandGainActive (2, false);
    rig.send (ChainSlot { ChainSetting::eqMulti }, 50.0f);
    r = refreshBand (rig, 2);
    EXPECT_EQ (r.filterGain, 1.0f);
}

TEST (BandDrift, EqMultiScalesTheLinearGain)
{
    struct Case { float gainDb, multi; bool active; float factor; };
    ChainRig rig (1);
    for (const auto& t : { Case { 6, 50, true, 1.25f }, Case { 6, -50, true, 0.75f }, Case { -14, 50, true, 0.75f },
                           Case { -6, -50, true, 1.25f }, Case { 0, 50, true, 1.0f }, Case { 6, 50, false, 1.0f },
                           Case { 6, 0, true, 1.0f }, Case { 9, 20, true, 1.1f } })
    {
        SCOPED_TRACE (juce::String (t.gainDb) + " dB, multi " + juce::String (t.multi));
        rig.chain->setControlActive (SubProcessor::controlEqMulti, t.active);
        rig.send (ChainSlot { ChainSetting::bandGain, 5 }, t.gainDb);
        rig.send (ChainSlot { ChainSetting::eqMulti }, t.multi);
        const auto r = refreshBand (rig, 5);
        EXPECT_NEAR (r.filterGain, std::pow (10.0f, t.gainDb / 20.0f) * t.factor, 1.0e-6f);
    }

    // At -50 a small boost turns into a cut; at +50 a -14 dB cut deepens to -16.5 dB.
    rig.chain->setControlActive (SubProcessor::controlEqMulti, true);
    rig.send (ChainSlot { ChainSetting::bandGain, 5 }, 0.83f);
    rig.send (ChainSlot { ChainSetting::eqMulti }, -50.0f);
    EXPECT_LT (refreshBand (rig, 5).filterGain, 1.0f);
    rig.send (ChainSlot { ChainSetting::bandGain, 5 }, -14.0f);
    rig.send (ChainSlot { ChainSetting::eqMulti }, 50.0f);
    EXPECT_NEAR (20.0f * std::log10 (refreshBand (rig, 5).filterGain), -16.5f, 0.01f);
}

TEST (BandDrift, RefreshIntervalsRunOnTheSampleClock)
{
    // Short blocks so the block grid hardly rounds the intervals up.
    constexpr int blockSize = 16;
    constexpr double rate = 48000.0;
    const double blockMs = blockSize * 1000.0 / rate;

    struct Case { int band; float gainDb; double intervalMs; };
    for (const auto& t : { Case { 1, 1.0f, 12 }, Case { 2, 1.0f, 30 }, Case { 0, -3.0f, 15 }, Case { 8, -3.0f, 27 },
                           Case { 7, 12.5f, 29 }, Case { 1, 14.0f, 12 } })
    {
        SCOPED_TRACE (juce::String (t.band) + " at " + juce::String (t.gainDb) + " dB");
        ChainRig rig (0, rate, blockSize);
        rig.send (ChainSlot { ChainSetting::bandGain, t.band }, t.gainDb);

        std::vector<double> refreshes;
        double last = rig.chain->getBandRefreshTime (t.band);
        juce::AudioBuffer<double> block (2, blockSize);

        // One second of audio, however fast this machine renders it.
        for (int i = 0; i < (int) rate / blockSize; ++i)
        {
            block.clear();
            rig.process (block);
            if (rig.chain->getBandRefreshTime (t.band) != last)
                refreshes.push_back (last = rig.chain->getBandRefreshTime (t.band));
        }

        EXPECT_DOUBLE_EQ (rig.chain->getDriftClockMs(), 1000.0);
        ASSERT_GT (refreshes.size(), 10u);
        EXPECT_EQ (refreshes.front(), 0.0); // the first block refreshes every band
        for (size_t k = 1; k < refreshes.size(); ++k)
        {
            const double gap = refreshes[k] - refreshes[k - 1];
            EXPECT_GE (gap, t.intervalMs);
            EXPECT_LT (gap, t.intervalMs * 1.000927 + blockMs + 1.0e-9);
        }
    }
}

TEST (BandDrift, GainChangeWaitsForTheBandsNextRefresh)
{
    ChainRig rig (0, 48000.0, 48); // 1 ms blocks
    rig.settle (1);
    const auto& band = rig.chain->getBandFilter (2);
    ASSERT_EQ (band.gain[0], 1.0f);

    rig.send (ChainSlot { ChainSetting::bandGain, 2 }, 1.0f); // band 3 from 0 dB up: every 30 ms
    int blocks = 0;
    while (band.gain[0] == 1.0f && blocks < 100)
    {
        rig.settle (1);
        ++blocks;
    }
    EXPECT_GE (blocks, 30);
    EXPECT_LE (blocks, 31);
    EXPECT_FLOAT_EQ (band.gain[0], std::pow (10.0f, 0.05f));
}

TEST (BandDrift, DeviationsSetTheChannelsApartOnlyInTheAudioChain)
{
    for (int index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        ChainRig rig (index);
        for (int b = 0; b < 10; ++b)
            rig.send (ChainSlot { ChainSetting::bandGain, b }, 6.0f);
        rig.settle (1);

        for (int b = 0; b < 10; ++b)
        {
            const auto& f = rig.chain->getBandFilter (b);
            const float lin = std::pow (10.0f, 0.3f);
            const float q = rig.chain->effectiveBandQ.get (b);

            if (index == 1)
            {
                EXPECT_EQ (f.q[0], f.q[1]);
                EXPECT_EQ (f.gain[0], f.gain[1]);
                EXPECT_EQ (f.q[0], q);
                continue;
            }

            EXPECT_GE (f.q[0], q);
            EXPECT_LE (f.q[0], q * 1.0015f + 1.0e-6f);
            EXPECT_LE (f.q[1], q * 1.002f + 1.0e-6f);

            if (b < 7)
            {
                EXPECT_EQ (f.gain[0], lin);
                EXPECT_EQ (f.gain[1], lin);
            }
            else
            {
                EXPECT_LE (std::abs (f.gain[1] - f.gain[0]) / lin, 0.002f + 1.0e-6f);
                EXPECT_GE (f.gain[0], lin);
                // The same draws move the gain as they move the Q.
                EXPECT_NEAR (f.gain[0] / lin, f.q[0] / q, 1.0e-6f);
                EXPECT_NEAR (f.gain[1] / lin, f.q[1] / q, 1.0e-6f);
            }
            EXPECT_NE (f.q[0], f.q[1]);
        }
    }
}

TEST (BandDrift, SeededAudioChainsDriftIdentically)
{
    ChainRig a (0), b (0);
    a.chain->seedDriftRandom (99);
    b.chain->seedDriftRandom (99);
    auto x = chaintest::makeNoise (2, 512, 4);
    auto y = x;
    for (int i = 0; i < 20; ++i)
    {
        a.process (x);
        b.process (y);
    }
    EXPECT_TRUE (chaintest::bitIdentical (x, y));
}

TEST (BandDrift, ScaleChangeRetunesEveryBandAtOnce)
{
    ChainRig rig (1);
    rig.settle (1);
    rig.send (ChainSlot { ChainSetting::scale }, 6.0f); // "A"
    rig.settle (1);
    for (int b = 0; b < 10; ++b)
    {
        const auto& f = rig.chain->getBandFilter (b);
        EXPECT_EQ (f.frequency[0], k822::scaleBandFrequencyTables[6][b]);
        EXPECT_EQ (f.frequency[1], k822::scaleBandFrequencyTables[6][b]);
    }
}
