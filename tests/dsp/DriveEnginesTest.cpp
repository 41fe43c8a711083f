#include "dsp/DriveEngines.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
const juce::dsp::ProcessSpec spec48k { 48000.0, 512, 2 };

// 750 Hz repeats every 64 samples, so every 512-sample block is the same.
void fillSteadySine (juce::AudioBuffer<double>& buffer, double amplitude)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, amplitude * (c == 0 ? 1.0 : 0.5) * std::sin (juce::MathConstants<double>::twoPi * 750.0 * i / 48000.0));
}

double summedRms (const juce::AudioBuffer<double>& buffer)
{
    double sum = 0.0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        sum += buffer.getRMSLevel (c, 0, buffer.getNumSamples());
    return sum;
}

// Every sample of both buffers equal; names the first that differs.
::testing::AssertionResult sameSamples (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (! (a.getSample (c, i) == b.getSample (c, i)))
                return ::testing::AssertionFailure() << "channel " << c << ", sample " << i << ": "
                                                     << a.getSample (c, i) << " against " << b.getSample (c, i);
    return ::testing::AssertionSuccess();
}

DriveEngines::Settings allAt (float drive, float amount)
{
    DriveEngines::Settings s;
    s.drive = drive;
    s.amounts.fill (amount);
    return s;
}

// Engines prepared at 48 kHz and set to the given settings.
struct PreparedEngines
{
    explicit PreparedEngines (const DriveEngines::Settings& settings)
    {
        host.setSampleRate (48000.0);
        engines.prepare (spec48k);
        engines.update (settings);
    }

    // Runs eight blocks of the steady sine, so the automatic gain has settled.
    void settleOnSine (juce::AudioBuffer<double>& buffer, double amplitude)
    {
        for (int block = 0; block < 8; ++block)
        {
            fillSteadySine (buffer, amplitude);
            engines.process (buffer);
        }
    }

    stk::DSPHost host;
    DriveEngines engines { host };
};

// The settings given before prepare, then the first block of the steady sine; returns
// the block's summed RMS before processing.
double runFirstBlock (DriveEngines& engines, const DriveEngines::Settings& settings,
                      juce::AudioBuffer<double>& buffer, double amplitude)
{
    engines.update (settings);
    engines.prepare (spec48k);
    EXPECT_EQ (engines.lastAutoGain, 1.0f);

    fillSteadySine (buffer, amplitude);
    const double before = summedRms (buffer);
    engines.process (buffer);
    return before;
}
} // namespace

TEST (DriveEngines, AmountTable)
{
    using Amounts = std::array<float, 6>;
    struct Case
    {
        const char* name;
        DriveEngines::Settings settings;
        Amounts expected;
    };

    auto engine1Only = allAt (100.0f, 0.0f);
    engine1Only.amounts[0] = 100.0f;

    auto multiPlus = allAt (100.0f, 0.0f);
    multiPlus.amounts[5] = 100.0f;
    multiPlus.driveMulti = 50.0f;

    auto multiMinus = allAt (100.0f, 100.0f);
    multiMinus.driveMulti = -50.0f;

    auto driveInactive = allAt (100.0f, 100.0f);
    driveInactive.driveActive = false;

    auto switchedOff = allAt (50.0f, 100.0f);
    switchedOff.engineSwitches[2] = 0.0f;
    switchedOff.amountActive[4] = false;

    auto multiInactive = allAt (100.0f, 100.0f);
    multiInactive.driveMulti = 50.0f;
    multiInactive.driveMultiActive = false;

    auto drive0 = allAt (0.0f, 100.0f);
    drive0.driveMulti = 50.0f;

    const Case cases[] = {
        { "drive 0", drive0, { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f } },
        { "drive inactive", driveInactive, { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f } },
        { "drive 100, engine 1 at 100", engine1Only, { 0.4f, 0.0005f, 0.0007f, 0.00075f, 0.00091f, 0.00081f } },
        { "multi +50", multiPlus, { 0.0004f, 0.0005f, 0.0007f, 0.00075f, 0.00091f, 1.0125f } },
        { "multi -50", multiMinus, { 0.3f, 0.375f, 0.525f, 0.5625f, 0.6825f, 0.6075f } },
        { "multi inactive", multiInactive, { 0.4f, 0.5f, 0.7f, 0.75f, 0.91f, 0.81f } },
        // Drive 50: halfway between 0.1 and the engine's own value; 3 and 5 at their floors.
        { "switches", switchedOff, { 0.25f, 0.3f, 0.05035f, 0.425f, 0.050455f, 0.455f } },
    };

    for (const auto& c : cases)
    {
        const auto amounts = DriveEngines::computeAmounts (c.settings);
        for (size_t n = 0; n < 6; ++n)
            EXPECT_NEAR (amounts[n], c.expected[n], 1e-6f) << c.name << ", engine " << n + 1;
    }

    // An engine given more than 1 saturates as at 1.
    stk::DSPHost host;
    DriveEngines engines (host);
    engines.prepare (spec48k);
    engines.update (multiPlus);
    EXPECT_FLOAT_EQ (engines.getEngine (5).amount, 1.0f);
}

TEST (DriveEngines, AutomaticGainRestoresTheSummedRms)
{
    for (float amount : { 0.0f, 50.0f, 100.0f })
    {
        stk::DSPHost host;
        host.setSampleRate (48000.0);
        DriveEngines engines (host);
        engines.prepare (spec48k);
        engines.update (allAt (100.0f, amount));

        juce::AudioBuffer<double> buffer (2, 512);
        // Past the 50 ms amount ramps.
        for (int block = 0; block < 8; ++block)
        {
            fillSteadySine (buffer, 0.8);
            engines.process (buffer);
        }

        fillSteadySine (buffer, 0.8);
        const double before = summedRms (buffer);
        k822test::AllocationGuard guard;
        engines.process (buffer);
        EXPECT_EQ (guard.allocations(), 0u);
        EXPECT_NEAR (summedRms (buffer) / before, 1.0, 1e-6) << amount;
        EXPECT_NE (engines.lastAutoGain, 1.0f) << amount;
    }
}

TEST (DriveEngines, FirstBlockAfterPrepareStartsAtItsOwnCorrection)
{
    // Settled engines give the steady block; freshly prepared ones must give the very
    // same samples from their first block on, with no fade from silence or from the
    // engines' pass-through.
    PreparedEngines settled (allAt (60.0f, 60.0f));
    juce::AudioBuffer<double> steady (2, 512);
    settled.settleOnSine (steady, 0.5);

    stk::DSPHost host;
    host.setSampleRate (48000.0);
    DriveEngines engines (host);
    juce::AudioBuffer<double> first (2, 512);
    const double before = runFirstBlock (engines, allAt (60.0f, 60.0f), first, 0.5);
    // prepare set the amounts given before it again.
    EXPECT_FALSE (engines.getEngine (0).isPassThrough());

    ASSERT_TRUE (sameSamples (first, steady));
    EXPECT_NEAR (summedRms (first) / before, 1.0, 1e-6);
    EXPECT_EQ (engines.lastAutoGain, settled.engines.lastAutoGain);
}

TEST (DriveEngines, SoundAfterSilenceStartsAtItsOwnCorrection)
{
    // The engines clip loud material but raise quiet material many times, so the quiet
    // block after the silence needs a far deeper cut than the loud one before it, and
    // must have it from its first sample, as a fresh start would.
    PreparedEngines rig (allAt (100.0f, 100.0f));
    auto& engines = rig.engines;

    juce::AudioBuffer<double> buffer (2, 512);
    rig.settleOnSine (buffer, 1.0);
    const float loudCorrection = engines.lastAutoGain;

    buffer.clear();
    engines.process (buffer);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0);
    EXPECT_EQ (engines.lastAutoGain, loudCorrection);

    stk::DSPHost host;
    host.setSampleRate (48000.0);
    DriveEngines fresh (host);
    juce::AudioBuffer<double> reference (2, 512);
    runFirstBlock (fresh, allAt (100.0f, 100.0f), reference, 0.05);

    fillSteadySine (buffer, 0.05);
    const double before = summedRms (buffer);
    engines.process (buffer);

    ASSERT_TRUE (sameSamples (buffer, reference));
    EXPECT_NEAR (summedRms (buffer) / before, 1.0, 1e-6);
    EXPECT_LT (engines.lastAutoGain, 0.1f * loudCorrection);
}

TEST (DriveEngines, NonFiniteBlockKeepsTheGainFinite)
{
    PreparedEngines rig (allAt (100.0f, 100.0f));
    auto& engines = rig.engines;

    juce::AudioBuffer<double> buffer (2, 512);
    rig.settleOnSine (buffer, 0.7);
    const float settled = engines.lastAutoGain;

    fillSteadySine (buffer, 0.7);
    buffer.setSample (0, 50, std::numeric_limits<double>::quiet_NaN());
    buffer.setSample (1, 60, std::numeric_limits<double>::infinity());
    engines.process (buffer);
    EXPECT_EQ (engines.lastAutoGain, settled);

    fillSteadySine (buffer, 0.7);
    engines.process (buffer);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
}

TEST (DriveEngines, CorrectionIsCapped)
{
    auto settings = allAt (100.0f, 100.0f);
    settings.driveMulti = 50.0f;
    PreparedEngines rig (settings);
    auto& engines = rig.engines;

    // Engines 5 and 6 at full amount bound the output near 0.63 whatever comes in.
    juce::AudioBuffer<double> buffer (1, 512);
    rig.settleOnSine (buffer, 1.0e4);
    EXPECT_EQ (engines.lastAutoGain, DriveEngines::maximumCorrection);
    EXPECT_LT (buffer.getMagnitude (0, 0, 512), 0.64 * DriveEngines::maximumCorrection);
}

TEST (DriveEngines, UndefinedCorrectionHoldsTheGainLastApplied)
{
    // After prepare and a silent block no correction is in force and the gain stands at
    // 1; a block without a defined correction must hold 1, not fade to 0.
    PreparedEngines rig (allAt (100.0f, 100.0f));
    auto& engines = rig.engines;

    juce::AudioBuffer<double> buffer (2, 512);
    buffer.clear();
    engines.process (buffer);
    ASSERT_EQ (engines.lastAutoGain, 1.0f);

    fillSteadySine (buffer, 0.7);
    buffer.setSample (0, 5, std::numeric_limits<double>::quiet_NaN());
    const double late = buffer.getSample (1, 500);
    engines.process (buffer);
    EXPECT_EQ (engines.lastAutoGain, 1.0f);
    EXPECT_GT (std::abs (buffer.getSample (1, 500)), 0.5 * std::abs (late));
}
