/*
 * Checks a saturation element that blends the dry signal with one of two curves, a cubic clip or a
 * sine fold, and the fast sine that is compared with the library's. An element is prepared, given
 * its curve, DC cutoff and amount, and then fed samples until its 50 ms amount ramp has ended,
 * because the fixed transfer values hold only for a settled amount. Ramp and DC filter are kept
 * per channel, so settling one channel leaves the other gliding. The shortcuts for pairs and for
 * series of elements are compared bit for bit with the plain passes, and must decline without
 * touching the samples when an element is not settled.
 */
#include "dsp/FastSine.h"
#include "dsp/K_517.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
juce::dsp::ProcessSpec specAt (double rate, int block = 512, int channels = 2)
{
    return { rate, (juce::uint32) block, (juce::uint32) channels };
}

// Runs the element over a constant input long enough for its amount ramp to finish.
void settle (K_517& element, int channel, int samples)
{
    // At 44100 Hz the ramp needs 2205 samples and at 48000 Hz 2400, so callers pass at least that.
    // The input is not silence, so the sine fold transfer test, which needs its DC state at rest,
    // feeds zeros instead.
    std::vector<double> scratch ((size_t) samples, 0.25);
    element.processChannel (scratch.data(), samples, channel);
}

// The library's double sine rounded to single precision: the exact sine to within rounding.
float librarySine (float x)
{
    return (float) std::sin ((double) x);
}

// The fold written out with the library sine, for comparison with the fast one.
float librarySineFold (float wet)
{
    // Each stage adds a power of its sine to the sine itself: the eighth, then the fourth, then
    // the square. For wet = 0, s1 is 0, s2 = sin(-0.1) = -0.09983, s3 = sin(-0.19973) = -0.19841,
    // and the result is 0.03937 - 0.19841 - 0.1 = -0.25904.
    const float s1 = librarySine (wet);
    const float p1 = (s1 * s1) * (s1 * s1);
    const float s2 = librarySine ((p1 * p1 + s1) - 0.1f);
    const float s3 = librarySine (((s2 * s2) * (s2 * s2) + s2) - 0.1f);
    return (s3 * s3 + s3) - 0.1f;
}
} // namespace

TEST (SaturationElement, CubicClipTransferAfterTheRamp)
{
    struct Case
    {
        double input;
        float amount;
        double expected;
    };
    // Expected values are (1 - g) * x + clip(g * x). For 2.0 at 0.5 that is 1.0 + clip(1.0) = 1.0
    // + 0.6309573. The last case asks for an amount of 3.0 and gets the result of 1.0, so larger
    // amounts are held at 1.
    const Case cases[] = {
        { 1.0, 1.0f, 0.6309573 },  { 0.5, 1.0f, 0.6153725 },   { 0.5, 0.5f, 0.7019323 },
        { 0.25, 0.1f, 0.2781450 }, { -0.5, 0.1f, -0.5557406 }, { 2.0, 0.5f, 1.6309573 },
        { -3.0, 0.1f, -3.2075942 }, { 0.1, 0.00011f, 0.1000124 }, { 1.0, 3.0f, 0.6309573 },
    };

    stk::DSPHost host;
    for (const auto& c : cases)
    {
        K_517 element (host);
        element.prepare (specAt (44100.0));
        element.setCurve (K_517::cubicClip);
        element.setAmount (c.amount);
        // 0.05 * 44100 = 2205 samples, exactly the ramp's length, so the next sample is the first
        // one after it.
        settle (element, 0, 2205);

        double x = c.input;
        element.processChannel (&x, 1, 0);
        EXPECT_NEAR (x, c.expected, 1e-6 * std::abs (c.expected)) << c.input << " at " << c.amount;
    }
}

TEST (SaturationElement, SineFoldTransferAfterTheRamp)
{
    // Silence during the ramp keeps the DC state at rest, so the next sample x gives
    // (1 - g) x + trimUp * a * (fold(g x) - rest) with a the 25 Hz coefficient at 48 kHz.
    struct Case
    {
        double input;
        float amount;
        double expected;
    };
    // For 0.5 at amount 1.0 the dry part vanishes and fold - rest is 0.2712348 + 0.2590427 =
    // 0.5302775, still to be scaled by trimUp and a. The factor a is what remains after
    // subtracting a low-pass that has already moved 1 - a of the way to the new value.
    const Case cases[] = {
        { 0.5, 1.0f, 0.8376874 },   { 0.5, 0.3f, 0.5254182 }, { -0.8, 0.6f, -0.4627809 },
        { 2.0, 0.1f, 2.0490429 },   { 1.0, 0.00011f, 0.9999918 },
    };

    stk::DSPHost host;
    host.setSampleRate (48000.0);
    for (const auto& c : cases)
    {
        K_517 element (host);
        element.prepare (specAt (48000.0));
        element.setCurve (K_517::sineFold);
        element.setDcCutoff (25.0f);
        element.setAmount (c.amount);

        // 0.05 * 48000 = 2400 samples of silence finish the ramp on channel 1, the channel
        // measured below.
        std::vector<double> silence (2400, 0.0);
        element.processChannel (silence.data(), (int) silence.size(), 1);
        // Stops here if the ramp is still running, since the expected values would then be for a
        // different amount.
        ASSERT_FALSE (element.amountRamp[1].isSmoothing());

        double x = c.input;
        element.processChannel (&x, 1, 1);
        EXPECT_NEAR (x, c.expected, 1e-6 * std::abs (c.expected)) << c.input << " at " << c.amount;
    }
}

TEST (SaturationElement, SineFoldCurveValues)
{
    const std::pair<float, double> cases[] = {
        { 0.0f, -0.2590427 }, { 0.1f, -0.1899993 }, { -0.1f, -0.3069887 }, { 0.5f, 0.2712348 },
        { 1.0f, 1.7305262 },  { -1.0f, -0.3482677 }, { 3.0f, -0.1553907 },
    };
    for (const auto& [wet, expected] : cases)
        EXPECT_NEAR (K_517::sineFoldCurve (wet), expected, 1e-6 * std::abs (expected)) << wet;

    // The rest value is what gets subtracted on silence, so it has to equal the fold of zero
    // exactly; a float converts to double without rounding.
    EXPECT_EQ (K_517::sineFoldRestValue(), (double) K_517::sineFoldCurve (0.0f));
}

TEST (SaturationElement, FastSineMatchesTheLibrarySine)
{
    // Arguments the folds and the element see, plus large ones that go to the library.
    int worstUlps = 0;
    // Covers -20 to 20 in steps of 0.0001.
    for (int i = -200000; i <= 200000; ++i)
    {
        const float x = (float) i * 0.0001f;
        const float reference = librarySine (x);
        const float fast = FastSine::sin (x);
        std::int32_t fastBits, referenceBits;
        std::memcpy (&fastBits, &fast, sizeof (float));
        std::memcpy (&referenceBits, &reference, sizeof (float));
        // Neighbouring floats of the same sign have bit patterns that differ by one, as 0x3F800000
        // for 1.0 and 0x3F800001 for the next value do. The integer difference therefore counts
        // how many representable values apart the two sines are.
        const int ulps = std::abs ((int) (fastBits - referenceBits));
        worstUlps = std::max (worstUlps, ulps);
    }
    EXPECT_LE (worstUlps, 1);

    for (float x : { 100.0f, -1234.5f, 65535.0f, 1.0e6f, -3.0e7f })
        EXPECT_NEAR (FastSine::sin (x), std::sin (x), 2e-7f) << x;

    EXPECT_TRUE (std::isnan (FastSine::sin (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE (std::isnan (FastSine::sin (std::numeric_limits<float>::infinity())));
}

TEST (SaturationElement, SineFoldStaysWithinSinglePrecisionOfTheLibraryFold)
{
    // The EQ saturation path feeds the fold with wet values well inside +-0.25.
    double worst = 0.0;
    std::vector<float> wet, fast;
    for (int i = -25000; i <= 25000; ++i)
        wet.push_back ((float) i * 0.00001f);
    // The array form writes through a bare pointer, so the output must have its full size before
    // the call.
    fast.resize (wet.size());
    K_517::sineFoldCurve (wet.data(), fast.data(), (int) wet.size());

    for (size_t i = 0; i < wet.size(); ++i)
    {
        const double reference = librarySineFold (wet[i]);
        // A relative error needs a reference clear of zero. Over this range the fold comes nearest
        // to zero at 0.25, where it is still about -0.05.
        worst = std::max (worst, std::abs (fast[i] - reference) / std::abs (reference));
    }
    EXPECT_LE (worst, 2e-7);
}

TEST (SaturationElement, AmountRampTakesFiftyMilliseconds)
{
    stk::DSPHost host;
    K_517 element (host);
    element.prepare (specAt (44100.0));
    element.setAmount (1.0f);

    std::vector<double> block (2300, 1.0);
    element.processChannel (block.data(), (int) block.size(), 0);

    // The ramp's 2205 steps end at index 2204. The sample before it still differs, and from there
    // on the output of the constant input stays the same.
    EXPECT_NE (block[2203], block[2204]);
    EXPECT_NEAR (block[2204], 0.6309573, 1e-7);
    EXPECT_EQ (block[2204], block[2299]);
    EXPECT_FALSE (element.amountRamp[0].isSmoothing());
    // Channel 1 has its own ramp, which has not moved.
    EXPECT_TRUE (element.amountRamp[1].isSmoothing());
}

TEST (SaturationElement, PassThroughIsImmediateAndExact)
{
    stk::DSPHost host;
    K_517 element (host);
    element.prepare (specAt (44100.0));
    element.setAmount (1.0f);
    settle (element, 0, 4000);

    // The element starts from a settled amount of 1.0, so these values have to switch it off
    // without a glide. 0.0001 itself still counts as off, and NaN is stored as 0 like the rest.
    for (float low : { 0.0001f, 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        element.setAmount (low);
        EXPECT_TRUE (element.isPassThrough());
        EXPECT_EQ (element.amount, 0.0f);

        // The negative zero is there for the memcmp: an ordinary comparison would accept 0.0 in
        // its place.
        std::vector<double> block { 0.3, -0.7, 1.5, -0.0, 1.0e-30 };
        const auto original = block;
        element.processChannel (block.data(), (int) block.size(), 0);
        EXPECT_EQ (0, std::memcmp (block.data(), original.data(), block.size() * sizeof (double)));
    }
}

TEST (SaturationElement, ThirdChannelIsUntouched)
{
    stk::DSPHost host;
    K_517 element (host);
    element.prepare (specAt (44100.0, 64, 3));
    element.setAmount (1.0f);

    juce::AudioBuffer<double> buffer (3, 64);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (c, i, 0.5);

    element.process (buffer);
    // Sample 63 lies early in the 2205-sample ramp, but the amount has already left zero by then.
    EXPECT_NE (buffer.getSample (0, 63), 0.5);
    EXPECT_NE (buffer.getSample (1, 63), 0.5);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (2, i), 0.5);
}

TEST (SaturationElement, SineFoldOnSilenceIsSilentFromTheFirstSample)
{
    stk::DSPHost host;
    host.setSampleRate (48000.0);
    K_517 element (host);
    element.prepare (specAt (48000.0));
    element.setCurve (K_517::sineFold);
    element.setDcCutoff (25.0f);
    element.setAmount (0.5f);

    juce::AudioBuffer<double> buffer (2, 4096);
    // 4096 samples cover the 2400-sample ramp and a stretch after it. The fold of zero is about
    // -0.259, so a DC filter starting from zero instead of the rest value would be heard at once.
    buffer.clear();
    k822test::AllocationGuard guard;
    element.process (buffer);
    EXPECT_EQ (guard.allocations(), 0u);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_LT (std::abs (buffer.getSample (c, i)), 1e-12) << c << ", " << i;
}

TEST (SaturationElement, PrepareForgetsTheAudioBefore)
{
    // Loud audio moves the fold's DC filters far from their rest; a new prepare (a host's
    // change of rate) starts them at rest again, as a new element starts.
    for (const double rate : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        stk::DSPHost usedHost, freshHost;
        K_517 used (usedHost), fresh (freshHost);
        for (auto* h : { &usedHost, &freshHost })
            h->setSampleRate (48000.0);

        used.prepare (specAt (48000.0));
        used.setCurve (K_517::sineFold);
        used.setDcCutoff (25.0f);
        used.setAmount (1.0f);
        juce::AudioBuffer<double> loud (2, 4096);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 4096; ++i)
                loud.setSample (c, i, 0.9 * std::sin (0.003 * i + c));
        used.process (loud);

        juce::AudioBuffer<double> a (2, 2048), b (2, 2048);
        // The host's rate comes before prepare and setDcCutoff because the DC coefficient is
        // worked out from it when the cutoff is set.
        for (auto* h : { &usedHost, &freshHost })
            h->setSampleRate (rate);
        for (auto* e : { &used, &fresh })
        {
            e->prepare (specAt (rate));
            e->setCurve (K_517::sineFold);
            e->setDcCutoff (25.0f);
            // The used element was at amount 1.0 before. The 2048 samples compared are shorter
            // than the ramp at either rate, so both elements must also start gliding from the same
            // amount.
            e->setAmount (0.5f);
        }
        for (auto* x : { &a, &b })
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 2048; ++i)
                    x->setSample (c, i, 0.6 * std::sin (0.01 * i + c));
        used.process (a);
        fresh.process (b);

        for (int c = 0; c < 2; ++c)
            EXPECT_EQ (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), 2048 * sizeof (double)), 0) << c;
    }
}

TEST (SaturationElement, SineFoldRecoversFromNonFiniteInput)
{
    stk::DSPHost host;
    K_517 element (host);
    element.prepare (specAt (44100.0));
    element.setCurve (K_517::sineFold);
    element.setDcCutoff (25.0f);
    element.setAmount (0.2f);

    const double poison[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity() };
    // The same element takes the three bad values in turn, so it has to recover repeatedly and not
    // just once.
    for (double bad : poison)
    {
        std::vector<double> block (256, 0.1);
        block[10] = bad;
        element.processChannel (block.data(), (int) block.size(), 0);
        // The bad sample itself is left out; the next one must already be finite.
        for (size_t i = 11; i < block.size(); ++i)
            ASSERT_TRUE (std::isfinite (block[i])) << bad << " at " << i;
        // The filter feeds its state back into itself, so a NaN or infinity stored there would
        // spoil the samples that follow.
        EXPECT_TRUE (std::isfinite (element.dcFilter[0].state));
    }
}

TEST (SaturationElement, DcCutoffBelongsToEachElement)
{
    stk::DSPHost host;
    host.setSampleRate (48000.0);
    K_517 a (host), b (host);
    a.setDcCutoff (25.0f);
    b.setDcCutoff (15.0f);
    // The element a is prepared after b was given 15 Hz and must keep its own 25 Hz. The element b
    // is not prepared here, so its coefficient comes from setDcCutoff alone.
    a.prepare (specAt (48000.0));

    const double twoPi = juce::MathConstants<double>::twoPi;
    EXPECT_DOUBLE_EQ (a.dcFilter[0].coefficient, std::exp (-twoPi * 25.0 / 48000.0));
    EXPECT_DOUBLE_EQ (b.dcFilter[1].coefficient, std::exp (-twoPi * 15.0 / 48000.0));

    // A fresh element prepares with its own default, not with whatever another set last.
    K_517 fresh (host);
    fresh.prepare (specAt (48000.0));
    EXPECT_DOUBLE_EQ (fresh.dcFilter[0].coefficient, std::exp (-twoPi * 3.0 / 48000.0));
}

TEST (SaturationElement, ScaledPairsMatchThePassesTheyStandFor)
{
    // A gain on the way in and one out, or two gains out: each against the element's plain
    // pass with passes of their own around it, at the same settled amount; loud enough
    // that the clamp bites.
    struct Case
    {
        bool gainIn;
        double in, out, outAfter;
    };

    for (const auto& t : { Case { true, 0.7, 1.3, 1.0 }, Case { false, 1.0, 1.3, 0.9 } })
    {
        SCOPED_TRACE (t.gainIn);
        stk::DSPHost host;
        K_517 fused (host), plain (host);
        for (auto* e : { &fused, &plain })
        {
            e->prepare (specAt (48000.0));
            e->setCurve (K_517::cubicClip);
            e->setAmount (0.37f);
            for (int c = 0; c < 2; ++c)
                settle (*e, c, 4000);
        }

        const auto runFused = [&] (double* l, double* r, int n) {
            return t.gainIn ? fused.processPairScaled (l, r, n, t.in, t.out)
                            : fused.processPairThenScaled (l, r, n, t.out, t.outAfter);
        };

        juce::Random random (5);
        for (int n : { 1, 8, 13, 16, 63, 64, 65, 517 })
        {
            std::vector<double> left ((size_t) n), right ((size_t) n);
            // The left channel spans -6 to 6, which at amount 0.37 drives the curve with up to
            // about 2.2, while the right stays within 0.005 of zero.
            for (int i = 0; i < n; ++i)
                left[(size_t) i] = 12.0 * random.nextDouble() - 6.0, right[(size_t) i] = 0.01 * random.nextDouble() - 0.005;
            right[0] = std::numeric_limits<double>::quiet_NaN();
            auto plainLeft = left, plainRight = right;

            ASSERT_TRUE (runFused (left.data(), right.data(), n));

            // The gains are applied one after the other, not as one product: x * 1.3 * 0.9 is
            // rounded twice, and multiplying by 1.17 could give other last bits. The combined pass
            // has to round the same way.
            const auto pass = [&] (double gain) {
                for (auto* channel : { &plainLeft, &plainRight })
                    for (auto& x : *channel)
                        x *= gain;
            };
            if (t.gainIn)
                pass (t.in);
            plain.processPair (plainLeft.data(), plainRight.data(), n);
            pass (t.out);
            if (! t.gainIn)
                pass (t.outAfter);

            EXPECT_EQ (0, std::memcmp (left.data(), plainLeft.data(), left.size() * sizeof (double))) << n;
            EXPECT_EQ (0, std::memcmp (right.data(), plainRight.data(), right.size() * sizeof (double))) << n;
        }

        // Anything but a settled clip declines and leaves the samples alone.
        fused.setAmount (0.9f);
        double l = 0.5, r = 0.5;
        EXPECT_FALSE (runFused (&l, &r, 1));
        EXPECT_EQ (l, 0.5);
    }
}

TEST (SaturationElement, SettledSeriesMatchesTheElementsInTurn)
{
    // Six settled clips at their own amounts, one of them passing through, against each
    // element's bare curve sample by sample, and each element's one-channel pass in turn; samples loud enough for the clamp, tiny, signed
    // zeros and NaN, over block lengths around the series' pieces.
    stk::DSPHost host;
    std::vector<std::unique_ptr<K_517>> series, plain;
    const float amounts[] = { 0.1f, 0.93f, 0.0f, 0.37f, 1.0f, 0.55f };
    for (auto* list : { &series, &plain })
        for (float amount : amounts)
        {
            auto e = std::make_unique<K_517> (host);
            e->prepare (specAt (48000.0));
            e->setCurve (K_517::cubicClip);
            e->setAmount (amount);
            for (int c = 0; c < 2; ++c)
                settle (*e, c, 4000);
            list->push_back (std::move (e));
        }

    // These are plain pointers into series, which owns the elements and has to outlive the list.
    std::vector<K_517*> elements;
    for (auto& e : series)
        elements.push_back (e.get());

    // A settled element's sample, written out with the bare curve.
    const auto clipOf = [] (const K_517& e, double x) {
        if (e.isPassThrough())
            return x;
        // On a settled element the ramp's target is also its current value. The amount goes
        // through float first, and the dry part is computed in double while the curve takes its
        // argument as float.
        const double g = (double) (float) e.amountRamp[0].getTargetValue();
        return (1.0 - g) * x + (double) K_517::cubicClipCurve ((float) (g * x));
    };

    juce::Random random (11);
    for (int n : { 1, 13, 16, 17, 40, 64, 517 })
    {
        std::vector<double> left ((size_t) n), right ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) i] = 8.0 * random.nextDouble() - 4.0;
            // Magnitudes reach down to around 1e-40, below the smallest normal float of about
            // 1.2e-38, so the curve's argument can become subnormal.
            right[(size_t) i] = (random.nextDouble() - 0.5) * std::pow (10.0, -40.0 * random.nextDouble());
        }
        left[0] = -0.0;
        right[(size_t) n / 2] = std::numeric_limits<double>::quiet_NaN();
        // Far beyond the range of float, so it tests the clamp at its extreme. With n = 1 it
        // replaces the negative zero written above.
        left[(size_t) n - 1] = 1.0e300;
        auto plainLeft = left, plainRight = right, channelLeft = left, channelRight = right;

        ASSERT_TRUE (K_517::processSettledSeries (elements.data(), (int) elements.size(), left.data(), right.data(), n));
        // One element finishes the block before the next begins. A settled clip's output depends
        // on the current sample alone, so this equals sending each sample through the whole
        // series.
        for (auto& e : plain)
            for (auto* channel : { &plainLeft, &plainRight })
                for (auto& x : *channel)
                    x = clipOf (*e, x);

        for (auto& e : plain)
        {
            e->processChannel (channelLeft.data(), n, 0);
            e->processChannel (channelRight.data(), n, 1);
        }

        SCOPED_TRACE (n);
        EXPECT_EQ (0, std::memcmp (left.data(), plainLeft.data(), left.size() * sizeof (double)));
        EXPECT_EQ (0, std::memcmp (right.data(), plainRight.data(), right.size() * sizeof (double)));
        EXPECT_EQ (0, std::memcmp (channelLeft.data(), plainLeft.data(), left.size() * sizeof (double)));
        EXPECT_EQ (0, std::memcmp (channelRight.data(), plainRight.data(), right.size() * sizeof (double)));
    }

    // One element still gliding, or more elements than the series takes: declined, and
    // the samples left alone.
    double l[16], r[16];
    std::fill (std::begin (l), std::end (l), 0.5);
    std::fill (std::begin (r), std::end (r), 0.5);
    series[3]->setAmount (0.8f);
    EXPECT_FALSE (K_517::processSettledSeries (elements.data(), (int) elements.size(), l, r, 16));
    series[3]->setAmount (0.37f);
    // The list repeats one settled element, so its length is the sole reason for this call to be
    // declined.
    std::vector<K_517*> tooMany (K_517::maxSeriesLength + 1, elements[0]);
    EXPECT_FALSE (K_517::processSettledSeries (tooMany.data(), (int) tooMany.size(), l, r, 16));
    EXPECT_EQ (l[7], 0.5);
    EXPECT_EQ (r[15], 0.5);
}
