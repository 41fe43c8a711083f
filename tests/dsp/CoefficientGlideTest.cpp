// The filters' fused, stretch-planned coefficient glide against the plain rule written
// out sample by sample: every coefficient steps one glide towards its target, snapping
// once it is closer than the minimum, then the sample passes the biquad.

#include "dsp/SmoothedIIRFilter.h"
#include "support/Noise.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// The reference filter. It starts as a pass-through (b0 = 1, the rest 0) with empty state, and the
// test copies step and minimum from the real filter so both glide by the same constants.
struct PlainBiquad
{
    double applied[5] { 1.0, 0.0, 0.0, 0.0, 0.0 }; // b0 b1 b2 a1 a2
    double s0 = 0.0, s1 = 0.0;
    double step, minimum;

    double process (double x, const double* target) noexcept
    {
        for (int k = 0; k < 5; ++k)
        {
            // The snap test looks at the distance left after the step, not before it. With a step
            // of 0.25 and a minimum of 0.1, a gap of 0.12 shrinks to 0.09 and snaps within the
            // same sample.
            applied[k] += (target[k] - applied[k]) * step;
            if (std::abs (target[k] - applied[k]) < minimum)
                applied[k] = target[k];
        }

        const double y = applied[0] * x + s0;
        // s0 has to be updated before s1, because it needs the s1 left by the previous sample.
        s0 = applied[1] * x - applied[3] * y + s1;
        s1 = applied[2] * x - applied[4] * y;
        return y;
    }
};

void setPeak (SmoothedIIRFilter& f, double* target, double frequency, double q, float gainDb)
{
    const auto c = juce::dsp::IIR::Coefficients<double>::makePeakFilter (rate, frequency, q,
                                                                         juce::Decibels::decibelsToGain ((double) gainDb));
    const auto* r = c->getRawCoefficients(); // b0 b1 b2 a1 a2, a0 already divided out
    f.setCoefficients (r[0], r[1], r[2], 1.0, r[3], r[4]);
    // The target is read back from the filter rather than taken from r, so the reference glides
    // towards exactly the values the filter holds.
    for (int k = 0; k < 5; ++k)
        target[k] = f.coefficients[(size_t) k];
}

class CoefficientGlide : public ::testing::TestWithParam<int>
{
};

TEST_P (CoefficientGlide, MatchesThePlainPerSampleRule)
{
    const int block = GetParam();
    SmoothedIIRFilter left, right;
    left.prepare (rate);
    right.prepare (rate);

    PlainBiquad plainLeft, plainRight;
    for (auto* p : { &plainLeft, &plainRight })
    {
        p->step = left.step;
        p->minimum = left.minimum;
    }

    k822test::Noise noise (17, 0.5);
    constexpr int length = 3 * 8192;
    std::vector<double> l (length), r (length);
    for (int i = 0; i < length; ++i)
    {
        l[(size_t) i] = noise.next();
        r[(size_t) i] = noise.next();
    }
    // The filters work in place, so the untouched input is copied here for the reference to
    // process later.
    auto expectedL = l, expectedR = r;

    double targetL[5], targetR[5];
    double maximumError = 0.0;

    // Three retunes, each glided through from where the last one left the coefficients:
    // the left channel alone, then both channels as one pair.
    const struct { double frequency, q; float gainL, gainR; } tunings[] = {
        { 1000.0, 0.7, 9.0f, 9.0f }, { 120.0, 1.2, -12.0f, 4.0f }, { 9000.0, 0.3, 14.0f, -14.0f } };

    for (int t = 0; t < 3; ++t)
    {
        setPeak (left, targetL, tunings[t].frequency, tunings[t].q, tunings[t].gainL);
        // In the first round the right filter gets a target but no samples. Its glide therefore
        // begins in the second round, from the pass-through start straight towards the second
        // tuning.
        setPeak (right, targetR, tunings[t].frequency, tunings[t].q, tunings[t].gainR);
        const int first = t * 8192;

        for (int start = first; start < first + 8192; start += block)
        {
            // The block sizes in use divide 8192 evenly. For a size that does not, this limit
            // keeps the last block from running into samples that belong to the next tuning.
            const int n = juce::jmin (block, first + 8192 - start);
            if (t == 0)
                left.process (l.data() + start, n);
            else
                SmoothedIIRFilter::processPair (left, right, l.data() + start, r.data() + start, n);
        }

        for (int i = first; i < first + 8192; ++i)
        {
            expectedL[(size_t) i] = plainLeft.process (expectedL[(size_t) i], targetL);
            if (t > 0)
                expectedR[(size_t) i] = plainRight.process (expectedR[(size_t) i], targetR);
            else
                plainRight = PlainBiquad { { 1.0, 0.0, 0.0, 0.0, 0.0 }, 0.0, 0.0, plainRight.step, plainRight.minimum };

            maximumError = juce::jmax (maximumError, std::abs (l[(size_t) i] - expectedL[(size_t) i]));
            if (t > 0)
                maximumError = juce::jmax (maximumError, std::abs (r[(size_t) i] - expectedR[(size_t) i]));
        }
    }

    // The bound leaves room for rounding only, since the fused arithmetic need not round like the
    // plain one. It covers the worst sample of all three tunings.
    EXPECT_LT (maximumError, 1.0e-14) << "blocks of " << block;
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_NEAR (left.applied[(size_t) k], plainLeft.applied[k], 1.0e-15) << k;
        EXPECT_NEAR (right.applied[(size_t) k], plainRight.applied[k], 1.0e-15) << k;
    }
}

// Each size cuts the same glides at different places: 64 splits a tuning into 128 calls, 4096 into
// two. The result must not depend on where a block ends.
INSTANTIATE_TEST_SUITE_P (Blocks, CoefficientGlide, ::testing::Values (64, 512, 4096));
} // namespace
