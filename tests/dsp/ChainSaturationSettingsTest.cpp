#include "dsp/SubProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A chain prepared at 48 kHz with the neutral values replayed, then one block processed so
// that the settings have been handed to its stages.
struct SaturationChain
{
    SaturationChain()
    {
        host.setSampleRate (48000.0);
        chain.prepare (spec);
        for (const auto setting : { ChainSetting::drive, ChainSetting::voicing, ChainSetting::voicingSat, ChainSetting::eqSat })
            chain.set ({ setting }, 0.0f);
        block();
    }

    void send (ChainSlot slot, float value) { chain.set (slot, value); }

    void block (double level = 0.0)
    {
        juce::AudioBuffer<double> buffer (2, 512);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, level * std::sin (0.031 * i + c));
        chain.process (buffer);
    }

    float engine (int n) const { return chain.getDriveEngines().getEngine (n).amount; }

    stk::DSPHost host;
    juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
    SubProcessor chain { host, 0 };
};
} // namespace

TEST (ChainSaturationSettings, DriveCallSites)
{
    SaturationChain s;
    s.send (ChainSlot { ChainSetting::driveAmount, 0 }, 100.0f);
    s.block();
    EXPECT_FLOAT_EQ (s.engine (0), 0.1f);

    s.send (ChainSlot { ChainSetting::drive }, 100.0f);
    s.block();
    EXPECT_FLOAT_EQ (s.engine (0), 0.4f);
    EXPECT_NEAR (s.engine (1), 0.0005f, 1e-8f);

    s.send (ChainSlot { ChainSetting::driveAmount, 5 }, 100.0f);
    s.send (ChainSlot { ChainSetting::driveMulti }, 50.0f);
    s.block();
    EXPECT_FLOAT_EQ (s.engine (5), 1.0f);
    EXPECT_FLOAT_EQ (s.engine (0), 0.5f);

    s.send (ChainSlot { ChainSetting::driveEngineActive, 0 }, 0.0f);
    s.block();
    EXPECT_NEAR (s.engine (0), 0.0004f, 1e-8f);

    s.chain.setControlActive (SubProcessor::controlDriveMulti, false);
    s.send (ChainSlot { ChainSetting::driveMulti }, 50.0f);
    s.block();
    EXPECT_FLOAT_EQ (s.engine (5), 0.81f);

    s.chain.setControlActive (SubProcessor::controlDriveAmount1 + 5, false);
    s.send (ChainSlot { ChainSetting::driveAmount, 5 }, 100.0f);
    s.block();
    EXPECT_NEAR (s.engine (5), 0.00081f, 1e-8f);

    s.chain.setControlActive (SubProcessor::controlDrive, false);
    s.send (ChainSlot { ChainSetting::drive }, 100.0f);
    s.block();
    for (int n = 0; n < 6; ++n)
        EXPECT_FLOAT_EQ (s.engine (n), 0.1f) << n;
}

TEST (ChainSaturationSettings, VoicingAndSaturationCallSites)
{
    SaturationChain s;
    const auto& voicing = s.chain.getVoicingStage();
    const auto& eq = s.chain.getEqSaturationStage();

    s.send (ChainSlot { ChainSetting::voicing }, -6.0f);
    s.send (ChainSlot { ChainSetting::voicingSat }, 100.0f);
    s.send (ChainSlot { ChainSetting::eqSat }, 72.0f);
    s.block();
    EXPECT_NEAR (voicing.getVoicingSaturator().getSecond().amount, 0.01f, 1e-7f);
    EXPECT_NEAR (voicing.getVoicingSaturator().getCompensationDb(), -0.1f, 1e-6f);
    EXPECT_FLOAT_EQ (eq.getQuadSaturator().getElement (1).amount, eq.getQuadSaturator().getElement (0).amount);
    EXPECT_FLOAT_EQ (voicing.getDualSaturator().getFirst().amount, 0.1f);
    EXPECT_FLOAT_EQ (voicing.makeUpAmount, 0.1f);
    EXPECT_FLOAT_EQ (eq.amount, 0.72f);
    EXPECT_FLOAT_EQ (eq.getDualSaturator().getFirst().amount, 0.72f);

    s.chain.setControlActive (SubProcessor::controlVoicing, false);
    s.chain.setControlActive (SubProcessor::controlVoicingSat, false);
    s.chain.setControlActive (SubProcessor::controlEqSat, false);
    s.send (ChainSlot { ChainSetting::voicing }, -6.0f);
    s.send (ChainSlot { ChainSetting::voicingSat }, 100.0f);
    s.send (ChainSlot { ChainSetting::eqSat }, 72.0f);
    s.block();
    EXPECT_FLOAT_EQ (voicing.getVoicingSaturator().getSecond().amount, 0.19f);
    EXPECT_FLOAT_EQ (voicing.getVoicingSaturator().getCompensationDb(), -1.7f);
    EXPECT_NEAR (eq.getQuadSaturator().getElement (1).amount, 0.57f + 0.0671f, 1e-6f);
    EXPECT_FLOAT_EQ (voicing.getDualSaturator().getFirst().amount, 0.01f);
    EXPECT_FLOAT_EQ (eq.amount, 0.0f);
    EXPECT_TRUE (eq.getDualSaturator().getFirst().isPassThrough());
}

TEST (ChainSaturationSettings, PrepareKeepsSettingsAndTwentyFiveHertz)
{
    SaturationChain s;
    s.send (ChainSlot { ChainSetting::drive }, 100.0f);
    s.send (ChainSlot { ChainSetting::driveAmount, 2 }, 100.0f);
    s.send (ChainSlot { ChainSetting::eqSat }, 50.0f);
    s.block();
    s.host.setSampleRate (96000.0);
    juce::dsp::ProcessSpec spec96 { 96000.0, 256, 2 };
    s.chain.prepare (spec96);
    s.block();
    EXPECT_FLOAT_EQ (s.engine (2), 0.7f);
    EXPECT_FLOAT_EQ (s.chain.getEqSaturationStage().amount, 0.5f);
    const double expected = std::exp (-juce::MathConstants<double>::twoPi * 25.0 / 96000.0);
    EXPECT_DOUBLE_EQ (s.chain.getEqSaturationStage().getQuadSaturator().getElement (3).dcFilter[0].coefficient, expected);
    EXPECT_DOUBLE_EQ (s.chain.getVoicingStage().getDualSaturator().getFirst().dcFilter[0].coefficient, expected);
}
