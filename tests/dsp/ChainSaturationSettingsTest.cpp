#include "ChainTestSupport.h"
#include "StagePath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using chaintest::ChainRig;
using chaintest::StagePath;

// The response chain and a path of its units, fed the same noise block by block. Each
// step changes the chain's settings and the path's units as those settings should, and
// the two outputs must agree.
struct Lockstep
{
    explicit Lockstep (double rate = 48000.0) : rig (1, rate, 512), path (rate, 512)
    {
        path.prepare();
        path.setNeutral();
    }

    // The largest difference over two blocks (the second with the 50 ms glides under way).
    double step()
    {
        double worst = 0.0;
        for (int k = 0; k < 2; ++k)
        {
            auto a = chaintest::makeNoise (2, 512, ++seed);
            auto b = a;
            rig.process (a);
            path.process (b);
            worst = std::max (worst, chaintest::largestDifference (a, b));
        }
        return worst;
    }

    void send (ChainSlot slot, float value) { rig.send (slot, value); }

    // All six engine amounts, as the path's drive engines take them.
    void expectEngines (std::array<float, 6> amounts)
    {
        path.drive.setAmounts (amounts);
        for (int n = 0; n < 6; ++n)
            EXPECT_FLOAT_EQ (path.drive.getEngine (n).amount, std::min (amounts[(size_t) n], 1.0f)) << n;
    }

    ChainRig rig;
    StagePath path;
    juce::int64 seed = 100;
};

// The path rounds a last bit differently here and there (about 1e-16 at these levels).
constexpr double roundingTolerance = 1.0e-12;
// Float amounts from the engine formula differ from the decimal values by a rounding or
// two; a wrong amount moves the output by orders of magnitude more.
constexpr double amountTolerance = 1.0e-6;

// An engine's amount at Drive 100 with its own control at 0: a thousandth of its top.
constexpr std::array<float, 6> floors { 0.0004f, 0.0005f, 0.0007f, 0.00075f, 0.00091f, 0.00081f };
} // namespace

TEST (ChainSaturationSettings, DriveCallSites)
{
    Lockstep s;
    EXPECT_LT (s.step(), roundingTolerance);

    // Drive 0 holds every engine at 0.1, whatever its own control says.
    s.send (ChainSlot { ChainSetting::driveAmount, 0 }, 100.0f);
    s.expectEngines ({ 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f });
    EXPECT_LT (s.step(), amountTolerance);

    s.send (ChainSlot { ChainSetting::drive }, 100.0f);
    s.expectEngines ({ 0.4f, floors[1], floors[2], floors[3], floors[4], floors[5] });
    EXPECT_LT (s.step(), amountTolerance);

    // Drive Multi +50 scales the tops by 1.25; engine 6 reaches its limit of 1.
    s.send (ChainSlot { ChainSetting::driveAmount, 5 }, 100.0f);
    s.send (ChainSlot { ChainSetting::driveMulti }, 50.0f);
    s.expectEngines ({ 0.5f, floors[1], floors[2], floors[3], floors[4], 1.0f });
    EXPECT_LT (s.step(), amountTolerance);

    s.send (ChainSlot { ChainSetting::driveEngineActive, 0 }, 0.0f);
    s.expectEngines ({ floors[0], floors[1], floors[2], floors[3], floors[4], 1.0f });
    EXPECT_LT (s.step(), amountTolerance);

    s.rig.chain->setControlActive (SubProcessor::controlDriveMulti, false);
    s.send (ChainSlot { ChainSetting::driveMulti }, 50.0f);
    s.expectEngines ({ floors[0], floors[1], floors[2], floors[3], floors[4], 0.81f });
    EXPECT_LT (s.step(), amountTolerance);

    s.rig.chain->setControlActive (SubProcessor::controlDriveAmount1 + 5, false);
    s.send (ChainSlot { ChainSetting::driveAmount, 5 }, 100.0f);
    s.expectEngines ({ floors[0], floors[1], floors[2], floors[3], floors[4], floors[5] });
    EXPECT_LT (s.step(), amountTolerance);

    s.rig.chain->setControlActive (SubProcessor::controlDrive, false);
    s.send (ChainSlot { ChainSetting::drive }, 100.0f);
    s.expectEngines ({ 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f });
    EXPECT_LT (s.step(), amountTolerance);
}

TEST (ChainSaturationSettings, VoicingAndSaturationCallSites)
{
    Lockstep s;
    auto& voicing = s.path.voicing;
    auto& eq = s.path.eq;
    s.step();

    // Voicing -6 (stored as -6), Voicing Sat 100, Eq Sat 72 reach both stages.
    s.send (ChainSlot { ChainSetting::voicing }, -6.0f);
    s.send (ChainSlot { ChainSetting::voicingSat }, 100.0f);
    s.send (ChainSlot { ChainSetting::eqSat }, 72.0f);
    voicing.setVoicing (-6.0f);
    eq.setVoicing (-6.0f);
    voicing.setSaturation (100.0f);
    eq.setSaturation (72.0f);
    EXPECT_NEAR (voicing.getVoicingSaturator().getSecond().amount, 0.01f, 1e-7f);
    EXPECT_NEAR (voicing.getVoicingSaturator().getCompensationDb(), -0.1f, 1e-6f);
    EXPECT_FLOAT_EQ (eq.getQuadSaturator().getElement (1).amount, eq.getQuadSaturator().getElement (0).amount);
    EXPECT_FLOAT_EQ (voicing.getDualSaturator().getFirst().amount, 0.1f);
    EXPECT_FLOAT_EQ (voicing.makeUpAmount, 0.1f);
    EXPECT_FLOAT_EQ (eq.amount, 0.72f);
    EXPECT_FLOAT_EQ (eq.getDualSaturator().getFirst().amount, 0.72f);
    EXPECT_LT (s.step(), roundingTolerance);

    // Inactive controls: the stages take 0 in place of each value.
    s.rig.chain->setControlActive (SubProcessor::controlVoicing, false);
    s.rig.chain->setControlActive (SubProcessor::controlVoicingSat, false);
    s.rig.chain->setControlActive (SubProcessor::controlEqSat, false);
    s.send (ChainSlot { ChainSetting::voicing }, -6.0f);
    s.send (ChainSlot { ChainSetting::voicingSat }, 100.0f);
    s.send (ChainSlot { ChainSetting::eqSat }, 72.0f);
    voicing.setVoicing (0.0f);
    eq.setVoicing (0.0f);
    voicing.setSaturation (0.0f);
    eq.setSaturation (0.0f);
    EXPECT_FLOAT_EQ (voicing.getVoicingSaturator().getSecond().amount, 0.19f);
    EXPECT_FLOAT_EQ (voicing.getVoicingSaturator().getCompensationDb(), -1.7f);
    EXPECT_NEAR (eq.getQuadSaturator().getElement (1).amount, 0.57f + 0.0671f, 1e-6f);
    EXPECT_FLOAT_EQ (voicing.getDualSaturator().getFirst().amount, 0.01f);
    EXPECT_FLOAT_EQ (eq.amount, 0.0f);
    EXPECT_TRUE (eq.getDualSaturator().getFirst().isPassThrough());
    EXPECT_LT (s.step(), roundingTolerance);
}

TEST (ChainSaturationSettings, PrepareKeepsSettingsAndTwentyFiveHertz)
{
    Lockstep s;
    s.send (ChainSlot { ChainSetting::drive }, 100.0f);
    s.send (ChainSlot { ChainSetting::driveAmount, 2 }, 100.0f);
    s.send (ChainSlot { ChainSetting::eqSat }, 50.0f);
    s.step();

    // Prepared again at 96 kHz without the settings sent again: the chain keeps them and
    // its stages run at the new rate, like units prepared there with those settings.
    s.rig.host.setSampleRate (96000.0);
    juce::dsp::ProcessSpec spec96 { 96000.0, 512, 2 };
    s.rig.chain->prepare (spec96);

    StagePath at96 (96000.0, 512);
    at96.drive.setAmounts ({ floors[0], floors[1], 0.7f, floors[3], floors[4], floors[5] });
    at96.prepare();
    at96.setNeutral();
    at96.eq.setSaturation (50.0f);
    EXPECT_FLOAT_EQ (at96.drive.getEngine (2).amount, 0.7f);
    EXPECT_FLOAT_EQ (at96.eq.amount, 0.5f);
    const double expected = std::exp (-juce::MathConstants<double>::twoPi * 25.0 / 96000.0);
    EXPECT_DOUBLE_EQ (at96.eq.getQuadSaturator().getElement (3).dcFilter[0].coefficient, expected);
    EXPECT_DOUBLE_EQ (at96.voicing.getDualSaturator().getFirst().dcFilter[0].coefficient, expected);

    double worst = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        auto a = chaintest::makeNoise (2, 512, 300 + k);
        auto b = a;
        s.rig.process (a);
        at96.process (b);
        worst = std::max (worst, chaintest::largestDifference (a, b));
    }
    EXPECT_LT (worst, amountTolerance);
}
