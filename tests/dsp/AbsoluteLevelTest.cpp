// Absolute levels, not ratios between settings: each figure is what a listener measures
// at the output, so a lost gain stage or make-up shows even when every ratio survives.

#include "ChainTestSupport.h"

#include "dsp/EqSaturationStage.h"
#include "dsp/VoicingStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using chaintest::ChainRig;

constexpr double rate = 48000.0;
constexpr int block = 512;
constexpr int blocks = 24;

// The output level of a sine at `inputDb` over the last half of the run, in dB relative
// to the input, at the tone's frequency or one of its harmonics (least-squares fit, so
// DC and the other harmonics do not count).
double gainDb (const std::function<void (juce::AudioBuffer<double>&)>& process, double inputDb,
               double frequency = 1000.0, double harmonic = 1.0)
{
    const double amplitude = juce::Decibels::decibelsToGain (inputDb);
    const double w0 = juce::MathConstants<double>::twoPi * frequency / rate;
    const double w = w0 * harmonic;
    double c = 0.0, s = 0.0;
    int counted = 0;

    juce::AudioBuffer<double> buffer (2, block);
    for (int b = 0; b < blocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                buffer.setSample (ch, i, amplitude * std::sin (w0 * (b * block + i)));
        process (buffer);

        if (b >= blocks / 2)
        {
            for (int i = 0; i < block; ++i)
            {
                c += buffer.getSample (0, i) * std::cos (w * (b * block + i));
                s += buffer.getSample (0, i) * std::sin (w * (b * block + i));
            }
            counted += block;
        }
    }

    return juce::Decibels::gainToDecibels (2.0 * std::hypot (c, s) / counted / amplitude, -300.0);
}

// Chain 1 has no drift, so its neutral gain is exact: +0.107 dB at 1 kHz, from the
// saturation stages' small-signal gains (pad and make-up cancel).
TEST (AbsoluteLevel, NeutralChainAtMinus40dBFS)
{
    ChainRig rig (1);
    EXPECT_NEAR (gainDb ([&] (auto& b) { rig.process (b); }, -40.0), 0.107, 0.01);
}

// Eq Sat 100 adds its saturated copy on top: +0.156 dB more.
TEST (AbsoluteLevel, EqSatFullAtMinus40dBFS)
{
    ChainRig rig (1);
    rig.send (ChainSlot { ChainSetting::eqSat }, 100.0f);
    EXPECT_NEAR (gainDb ([&] (auto& b) { rig.process (b); }, -40.0), 0.107 + 0.156, 0.01);
}

// The copy alone: 10^-1.15 down, through the saturators, 10^1.15 up and mixed at
// 0.007943; at small levels it adds 1.81 % of the amplitude.
TEST (AbsoluteLevel, EqSatCopyAtSmallLevel)
{
    stk::DSPHost host;
    host.setSampleRate (rate);
    EqSaturationStage eq (host);
    eq.prepare ({ rate, (juce::uint32) block, 2 });
    eq.setVoicing (VoicingStage::mapVoicingControl (0.0f));
    eq.setSaturation (100.0f);

    const double added = juce::Decibels::decibelsToGain (gainDb ([&] (auto& b) { eq.process (b); }, -40.0)) - 1.0;
    EXPECT_NEAR (added, 0.0181, 0.0181 * 0.02);
}

// The voicing stage works 18 dB below the signal and brings it back up after, so even a
// full-scale tone stays nearly clean: its third harmonic is pinned here at 0 dBFS (an
// unstaged clip would put it some 36 dB higher), and the fundamental's gain barely moves.
TEST (AbsoluteLevel, VoicingStageStagingAtFullScale)
{
    struct Row
    {
        float control;
        double fundamentalDb, thirdHarmonicDb;
    };

    for (const auto& row : { Row { -6.0f, 0.1265, -93.42 }, Row { 0.0f, 0.1364, -79.69 }, Row { 6.0f, 0.1142, -76.20 } })
    {
        const auto measure = [&] (double harmonic)
        {
            stk::DSPHost host;
            host.setSampleRate (rate);
            VoicingStage v (host);
            v.prepare ({ rate, (juce::uint32) block, 2 });
            v.setVoicing (VoicingStage::mapVoicingControl (row.control));
            v.setSaturation (100.0f);
            return gainDb ([&] (auto& b) { v.process (b); }, 0.0, 1000.0, harmonic);
        };

        EXPECT_NEAR (measure (1.0), row.fundamentalDb, 0.01) << row.control;
        EXPECT_NEAR (measure (3.0), row.thirdHarmonicDb, 1.0) << row.control;
    }
}
} // namespace
