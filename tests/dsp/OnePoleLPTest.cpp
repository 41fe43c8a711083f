/*
 * Checks that a one-pole low-pass takes its coefficient from the host's rate when setCutoff runs,
 * not when the rate changes, and that a step from zero state returns 1 - a.
 */
#include "dsp/DSPHost.h"
#include "dsp/OnePoleLP.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>

TEST (OnePoleLP, CoefficientFollowsTheHostRateAtTheTimeItIsSet)
{
    stk::DSPHost host;
    OnePoleLP lp (host);
    lp.state = 0.25;

    // As constructed (a = 1) the state never moves.
    for (double x : { 1.0, -3.0, 1e9 })
        EXPECT_EQ (lp.process (x), 0.25);

    host.setSampleRate (48000.0);
    lp.setCutoff (25.0);
    EXPECT_NEAR (lp.coefficient, std::exp (-2.0 * juce::MathConstants<double>::pi * 25.0 / 48000.0), 1e-15);

    const double a = lp.coefficient;
    host.setSampleRate (96000.0); // a later rate change alone keeps the coefficient
    EXPECT_EQ (lp.coefficient, a);

    lp.state = 0.0;
    EXPECT_NEAR (lp.process (1.0), 1.0 - a, 1e-15);

    // 96000 / 2 = 48000, so the divided rate brings back the first coefficient.
    host.setRateDivisor (2);
    lp.setCutoff (25.0);
    EXPECT_NEAR (lp.coefficient, std::exp (-2.0 * juce::MathConstants<double>::pi * 25.0 / 48000.0), 1e-15);
}
