#include "ChainTestSupport.h"
#include "StagePath.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace
{
using chaintest::ChainRig;
using chaintest::StagePath;

// The response chain and a path of its units: the chain refreshes every band on every
// block with zero deviations, so a band that sounds like the path's band of a given Q
// and gain was set to exactly that.
struct BandLockstep
{
    BandLockstep() : rig (1), path (48000.0, 512)
    {
        path.prepare();
        path.setNeutral();
    }

    // One block through the chain, then through the path with `band` set to q (the Q the
    // chain reports if q is 0) and gain; the largest difference.
    double block (int band, float q, float gain)
    {
        auto a = chaintest::makeNoise (2, 512, ++seed);
        auto b = a;
        rig.process (a);
        path.setBand (band, q > 0.0f ? q : rig.chain->effectiveBandQ.get (band), gain);
        path.process (b);
        return chaintest::largestDifference (a, b);
    }

    ChainRig rig;
    StagePath path;
    juce::int64 seed = 500;
};

float gainOf (float db) { return std::pow (10.0f, 0.05f * db); }

// Same filter to within the vector code's last-bit rounding.
constexpr double sameFilter = 1.0e-12;
} // namespace

TEST (BandDrift, ProportionalQFollowsTheGainsSize)
{
    struct Case { float gain, minQ, maxQ, expected; };
    BandLockstep s;
    for (const auto& t : { Case { 0, 0.24f, 0.71f, 0.24f }, Case { 14, 0.24f, 0.71f, 0.71f },
                           Case { -14, 0.24f, 0.71f, 0.71f }, Case { 7, 0.24f, 0.71f, 0.475f },
                           Case { -7, 0.24f, 0.71f, 0.475f }, Case { 3.5f, 0.388f, 1.2373f, 0.600325f } })
    {
        SCOPED_TRACE (t.gain);
        s.rig.send (ChainSlot { ChainSetting::bandGain, 4 }, t.gain);
        s.rig.send (ChainSlot { ChainSetting::bandMinQ, 4 }, t.minQ);
        s.rig.send (ChainSlot { ChainSetting::bandMaxQ, 4 }, t.maxQ);
        // The filter runs at the Q the chain reports.
        EXPECT_LT (s.block (4, 0.0f, gainOf (t.gain)), sameFilter);
        EXPECT_NEAR (s.rig.chain->effectiveBandQ.get (4), t.expected, 1.0e-5f);
    }
}

TEST (BandDrift, InactiveQAndGainControlsUseTheirNeutralValues)
{
    BandLockstep s;
    s.rig.send (ChainSlot { ChainSetting::bandGain, 2 }, 14.0f);
    s.rig.chain->setBandQActive (2, false);
    EXPECT_LT (s.block (2, 0.707f, std::pow (10.0f, 0.7f)), sameFilter);
    EXPECT_FLOAT_EQ (s.rig.chain->effectiveBandQ.get (2), 0.71f); // still shown

    s.rig.chain->setBandGainActive (2, false);
    s.rig.send (ChainSlot { ChainSetting::eqMulti }, 50.0f);
    EXPECT_LT (s.block (2, 0.707f, 1.0f), sameFilter);
}

TEST (BandDrift, EqMultiScalesTheLinearGain)
{
    // The chain works the factor out in single precision: a rounding or two from the
    // decimal factors here, far below what a wrong factor would make.
    constexpr double roundedFactor = 1.0e-6;
    struct Case { float gainDb, multi; bool active; float factor; };
    BandLockstep s;
    for (const auto& t : { Case { 6, 50, true, 1.25f }, Case { 6, -50, true, 0.75f }, Case { -14, 50, true, 0.75f },
                           Case { -6, -50, true, 1.25f }, Case { 0, 50, true, 1.0f }, Case { 6, 50, false, 1.0f },
                           Case { 6, 0, true, 1.0f }, Case { 9, 20, true, 1.1f }, Case { 0.83f, -50, true, 0.75f } })
    {
        SCOPED_TRACE (juce::String (t.gainDb) + " dB, multi " + juce::String (t.multi));
        s.rig.chain->setControlActive (SubProcessor::controlEqMulti, t.active);
        s.rig.send (ChainSlot { ChainSetting::bandGain, 5 }, t.gainDb);
        s.rig.send (ChainSlot { ChainSetting::eqMulti }, t.multi);
        // The band takes the new target at once; the next block has glided to it.
        s.block (5, 0.0f, gainOf (t.gainDb) * t.factor);
        EXPECT_LT (s.block (5, 0.0f, gainOf (t.gainDb) * t.factor), roundedFactor);
    }

    // At -50 a small boost turns into a cut; at +50 a -14 dB cut deepens to -16.5 dB.
    EXPECT_LT (gainOf (0.83f) * 0.75f, 1.0f);
    EXPECT_NEAR (20.0f * std::log10 (gainOf (-14.0f) * 0.75f), -16.5f, 0.01f);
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
        rig.send (ChainSlot { ChainSetting::bandMinQ, t.band }, 0.2f);

        // A refresh shows in the band's reported Q: with a new Max Q before every block,
        // the Q changes exactly on the blocks whose start refreshed the band.
        std::vector<double> refreshes;
        float shownQ = rig.chain->effectiveBandQ.get (t.band);
        juce::AudioBuffer<double> block (2, blockSize);

        // One second of audio, however fast this machine renders it.
        for (int i = 0; i < (int) rate / blockSize; ++i)
        {
            rig.send (ChainSlot { ChainSetting::bandMaxQ, t.band }, 1.0f + 0.0005f * (float) i);
            block.clear();
            rig.process (block);
            if (rig.chain->effectiveBandQ.get (t.band) != shownQ)
            {
                shownQ = rig.chain->effectiveBandQ.get (t.band);
                refreshes.push_back (i * blockMs);
            }
        }

        EXPECT_DOUBLE_EQ (rig.chain->getDriftClockMs(), 1000.0);
        ASSERT_GT (refreshes.size(), 10u);
        EXPECT_EQ (refreshes.front(), 0.0); // the first block refreshes every band
        for (size_t k = 1; k < refreshes.size(); ++k)
        {
            const double gap = refreshes[k] - refreshes[k - 1];
            EXPECT_GE (gap, t.intervalMs - 1.0e-9);
            EXPECT_LT (gap, t.intervalMs * 1.000927 + blockMs + 1.0e-9);
        }
    }
}

TEST (BandDrift, EveryBandRefreshesOnTheBlocksItsIntervalAndJitterGive)
{
    // A model of the refresh rule: each block draws two deviations and one jitter per
    // band, then refreshes each band whose elapsed time reaches its interval lengthened
    // by up to 0.0927 % of jitter. Gains sent on the way change the intervals from that
    // very block on, a shorter one refreshing the band at once where it is overdue.
    constexpr int blockSize = 16;
    constexpr double rate = 48000.0;
    constexpr int numBlocks = 9000; // three seconds
    constexpr int numBands = k822::numBands;

    struct Send { int block, band; float gainDb; };
    const Send sends[] = { { 0, 2, 1.0f }, { 0, 0, -3.0f }, { 0, 8, 12.5f }, { 60, 2, -1.0f }, { 61, 0, 1.0f },
                           { 200, 3, 10.0f }, { 200, 3, 12.0f }, { 1500, 9, -2.0f }, { 4000, 2, 2.5f },
                           { 4001, 2, -0.5f }, { 7777, 5, 3.0f } };

    ChainRig rig (0, rate, blockSize);
    juce::Random draws (1234); // the rig's seed
    std::array<float, numBands> gains {};
    std::array<double, numBands> refreshedAt;
    refreshedAt.fill (-std::numeric_limits<double>::infinity());
    std::array<float, numBands> shownQ {};
    juce::AudioBuffer<double> block (2, blockSize);
    int refreshes = 0;

    for (int i = 0; i < numBlocks; ++i)
    {
        for (const auto& s : sends)
            if (s.block == i)
            {
                rig.send (ChainSlot { ChainSetting::bandGain, s.band }, s.gainDb);
                gains[(size_t) s.band] = s.gainDb;
            }

        // A refresh shows in the band's reported Q, which every refresh works out anew
        // from a Min Q and Max Q that change before every block.
        for (int b = 0; b < numBands; ++b)
        {
            rig.send (ChainSlot { ChainSetting::bandMinQ, b }, 0.2f + 0.0001f * (float) i);
            rig.send (ChainSlot { ChainSetting::bandMaxQ, b }, 1.0f + 0.0005f * (float) i);
        }

        draws.nextInt (10000);
        draws.nextInt (10000);
        std::array<int, numBands> jitter {};
        for (auto& j : jitter)
            j = draws.nextInt (10000);

        const double now = (double) i * blockSize * 1000.0 / rate;
        block.clear();
        rig.process (block);

        for (int b = 0; b < numBands; ++b)
        {
            const double interval = k822::bandDriftIntervalMs (b, gains[(size_t) b]);
            const double elapsed = now - refreshedAt[(size_t) b];
            const bool due = elapsed >= interval && elapsed >= (1.0 + 0.0927 * jitter[(size_t) b] / 10000.0 / 100.0) * interval;
            if (due)
            {
                refreshedAt[(size_t) b] = now;
                ++refreshes;
            }

            const float q = rig.chain->effectiveBandQ.get (b);
            ASSERT_EQ (q != shownQ[(size_t) b], due) << "band " << b << ", block " << i;
            shownQ[(size_t) b] = q;
        }
    }

    EXPECT_GT (refreshes, 1000);
}

TEST (BandDrift, GainChangeWaitsForTheBandsNextRefresh)
{
    // Two audio chains seeded alike; one is sent a gain for band 3. Its output stays the
    // other's, bit for bit, until that band's next refresh.
    ChainRig changed (0, 48000.0, 48), unchanged (0, 48000.0, 48); // 1 ms blocks
    changed.settle (1);
    unchanged.settle (1);
    const float q = changed.chain->effectiveBandQ.get (2);

    changed.send (ChainSlot { ChainSetting::bandGain, 2 }, 1.0f); // band 3 from 0 dB up: every 30 ms
    int blocks = 0;
    bool same = true;
    while (same && blocks < 100)
    {
        auto a = chaintest::makeNoise (2, 48, 900 + blocks);
        auto b = a;
        changed.process (a);
        unchanged.process (b);
        same = chaintest::bitIdentical (a, b);
        EXPECT_EQ (changed.chain->effectiveBandQ.get (2) == q, same) << blocks;
        ++blocks;
    }
    EXPECT_GE (blocks - 1, 30);
    EXPECT_LE (blocks - 1, 31);
}

TEST (BandDrift, DeviationsSetTheChannelsApartOnlyInTheAudioChain)
{
    // The first block refreshes every band. The audio chain moves each band's Q, left by
    // up to 0.15 %, right by up to 0.2 %, from two draws of its random (seeded 1234 by
    // the rig), then ten more draws for the refresh jitter; the bands in the 2x section
    // take the same deviations on their gain. The response chain deviates nothing.
    for (int index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        ChainRig rig (index);
        StagePath path (48000.0, 512);
        path.prepare();
        path.setNeutral();
        for (int b = 0; b < 10; ++b)
            rig.send (ChainSlot { ChainSetting::bandGain, b }, 6.0f);

        auto a = chaintest::makeNoise (2, 512, 31);
        auto x = a;
        rig.process (a);

        juce::Random draws (1234);
        const double left = index == 0 ? 0.15 * draws.nextInt (10000) / 10000.0 / 100.0 : 0.0;
        const double right = index == 0 ? 0.20 * draws.nextInt (10000) / 10000.0 / 100.0 : 0.0;
        if (index == 0)
        {
            EXPECT_LE (left, 0.0015);
            EXPECT_LE (right, 0.002);
            EXPECT_NE (left, right);
        }

        const float lin = gainOf (6.0f);
        for (int b = 0; b < 10; ++b)
        {
            auto& band = path.band (b);
            const float q = rig.chain->effectiveBandQ.get (b);
            band.q = { (float) ((1.0 + left) * q), (float) ((1.0 + right) * q) };
            if (b < 7)
                band.gain = { lin, lin };
            else
                band.gain = { (float) ((1.0 + left) * lin), (float) ((1.0 + right) * lin) };
        }
        path.process (x);
        EXPECT_LT (chaintest::largestDifference (a, x), sameFilter);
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
    BandLockstep s;
    for (int b = 0; b < 10; ++b)
    {
        s.rig.send (ChainSlot { ChainSetting::bandGain, b }, b % 2 == 0 ? 6.0f : -6.0f);
        s.path.setBand (b, 0.0f, gainOf (b % 2 == 0 ? 6.0f : -6.0f));
    }
    auto first = chaintest::makeNoise (2, 512, 77);
    auto same = first;
    s.rig.process (first);
    for (int b = 0; b < 10; ++b)
        s.path.band (b).q = { s.rig.chain->effectiveBandQ.get (b), s.rig.chain->effectiveBandQ.get (b) };
    s.path.process (same);
    EXPECT_LT (chaintest::largestDifference (first, same), sameFilter);

    s.rig.send (ChainSlot { ChainSetting::scale }, 6.0f); // "A"
    s.path.setScale (6);
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ (s.path.band (b).frequency[1], k822::scaleBandFrequencyTables[6][b]);
    EXPECT_LT (s.block (0, 0.0f, gainOf (6.0f)), sameFilter);
}
