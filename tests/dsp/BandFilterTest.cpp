/*
 * Checks a two-channel peaking filter from three sides: its designed coefficients and filtered
 * samples against the framework's own, its per-sample coefficient glide against the smoothing
 * rule, and its paired and series paths against plain one-at-a-time runs. A band holds target
 * coefficients, set by prepare or recompute, and applied ones that start as a pass-through and
 * glide to the targets while audio runs. Frequency response checks therefore read the targets and
 * need no audio, while sample checks must either land the glide first or run the same glide on
 * both sides. Processing works in place, so inputs are copied before they are filtered.
 */
#include "ChainTestSupport.h"

#include "dsp/BandFilter.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
using chaintest::makeNoise;

// |H(f)| in dB of a filter's target coefficients.
double magnitudeDb (const SmoothedIIRFilter& f, double frequency, double rate)
{
    // The order is b0, b1, b2, a1, a2, already divided by a0, which is why the denominator below
    // starts at a plain 1.
    const auto& c = f.coefficients;
    const std::complex<double> z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / rate);
    const auto z2 = z1 * z1;
    const auto h = (c[0] + c[1] * z1 + c[2] * z2) / (1.0 + c[3] * z1 + c[4] * z2);
    return 20.0 * std::log10 (std::abs (h));
}

// Both channels get the same settings, with the gain turned from dB to linear (14 dB is about
// 5.01). They are set before prepare because that call designs the targets; whoever changes a
// field afterwards must call recompute.
BandFilter tunedBand (double rate, float frequency, float q, float gainDb)
{
    BandFilter band (0);
    band.frequency = { frequency, frequency };
    band.q = { q, q };
    band.gain = { std::pow (10.0f, gainDb / 20.0f), std::pow (10.0f, gainDb / 20.0f) };
    band.prepare ({ rate, 512, 2 });
    return band;
}

// The framework's own peaking design is an independent reference.
void expectMatchesReference (const BandFilter& band, int channel, double rate, double frequency)
{
    // The frequency is an argument, not read from the band, so that a caller can pass the limited
    // value the design should have used in place of the one requested.
    auto reference = juce::dsp::IIR::Coefficients<double>::makePeakFilter (rate, frequency, band.q[(size_t) channel],
                                                                          band.gain[(size_t) channel]);
    const auto* r = reference->getRawCoefficients();
    const auto& c = band.filters[(size_t) channel].coefficients;
    // The tolerance is absolute for coefficients up to 1 in size and relative above that.
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR (c[(size_t) k], r[k], 1.0e-12 * std::max (1.0, std::abs (r[k]))) << "coefficient " << k;
}
} // namespace

TEST (BandFilter, CoefficientsMatchAnIndependentPeakingDesign)
{
    struct Case { double rate; float frequency, q, gainDb; };
    for (const auto& t : { Case { 48000, 1000, 0.71f, 14 }, Case { 44100, 31.25f, 0.24f, -14 },
                           Case { 96000, 16000, 0.21f, 6 }, Case { 88200, 8000, 1.2373f, -3.5f } })
    {
        SCOPED_TRACE (t.frequency);
        auto band = tunedBand (t.rate, t.frequency, t.q, t.gainDb);
        expectMatchesReference (band, 0, t.rate, t.frequency);
        expectMatchesReference (band, 1, t.rate, t.frequency);
        // At its centre a peaking filter has exactly the gain it was set to, whatever its Q, so
        // the response there must read the requested dB.
        EXPECT_NEAR (magnitudeDb (band.filters[0], t.frequency, t.rate), t.gainDb, 1.0e-4);
    }
}

TEST (BandFilter, PeakShapeAroundOneKilohertz)
{
    auto band = tunedBand (48000, 1000, 0.71f, 14);
    // One octave to either side, an analogue peak would give equal gains. The bilinear transform
    // squeezes the upper side slightly, hence 6.59 dB at 2 kHz against 6.62 dB at 500 Hz.
    EXPECT_NEAR (magnitudeDb (band.filters[0], 500, 48000), 6.62, 0.005);
    EXPECT_NEAR (magnitudeDb (band.filters[0], 2000, 48000), 6.59, 0.005);
}

TEST (BandFilter, FrequencyLimits)
{
    // The design frequency is held between 2 Hz and 0.476 of the rate. At 32 kHz the upper limit
    // is 15232 Hz, so 20 kHz is pulled down; at 44.1 kHz it is about 20992 Hz and 20 kHz passes
    // unchanged.
    struct Case { double rate; float requested; double effective; };
    for (const auto& t : { Case { 44100, 20000, 20000 }, Case { 32000, 20000, 0.476 * 32000 },
                           Case { 88200, 16000, 16000 }, Case { 44100, 0, 2 }, Case { 44100, 1.5f, 2 } })
    {
        SCOPED_TRACE (t.requested);
        auto band = tunedBand (t.rate, t.requested, 0.71f, 6);
        expectMatchesReference (band, 0, t.rate, t.effective);
    }
}

TEST (BandFilter, UnusableDesignKeepsThePreviousCoefficients)
{
    auto band = tunedBand (48000, 1000, 0.71f, 6);
    const auto before = band.filters[0].coefficients;

    // A peaking design divides by the root of the gain and by Q, so a zero in either gives no
    // finite coefficients; the last good set must stay in force.
    band.gain = { 0.0f, 0.0f };
    band.recompute();
    EXPECT_EQ (band.filters[0].coefficients, before);

    // The gain is made usable again so that the second attempt fails on Q alone.
    band.gain = { 2.0f, 2.0f };
    band.q = { 0.0f, 0.0f };
    band.recompute();
    EXPECT_EQ (band.filters[0].coefficients, before);
}

TEST (BandFilter, ConvergedFilterProcessesLikeTheReference)
{
    // Copying the targets into the applied values skips the glide. The reference runs at its final
    // coefficients from the first sample, so a gliding band would differ from it at the start.
    auto band = tunedBand (48000, 2000, 0.57f, 9);
    for (auto& f : band.filters)
        for (int k = 0; k < 5; ++k)
            f.applied[(size_t) k] = f.coefficients[(size_t) k];

    auto input = makeNoise (2, 4096, 7);
    auto output = input;
    band.process (output);

    juce::dsp::IIR::Filter<double> reference (
        juce::dsp::IIR::Coefficients<double>::makePeakFilter (48000, 2000, 0.57f, band.gain[0]));
    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (0, i), reference.processSample (input.getSample (0, i)), 1.0e-12) << i;
}

TEST (BandFilter, CoefficientsGlideAtTheRateDependentStepAndSnap)
{
    for (double rate : { 44100.0, 88200.0 })
    {
        auto band = tunedBand (rate, 1000, 0.71f, 14);
        auto& f = band.filters[0];
        // The smoothing time is held in single precision.
        const double step = (double) 0.001f * rate / 44100.0;
        EXPECT_EQ (f.step, step);
        EXPECT_NEAR (step, 0.001 * rate / 44100.0, 1.0e-10);

        // A buffer of one sample advances the glide by exactly one step. Silence will do, since
        // the glide does not depend on the signal.
        juce::AudioBuffer<double> one (1, 1);
        one.clear();
        band.process (one);
        // The pass-through start has b0 at 1 and the rest at 0, so b0 moves from 1 and b1 from 0.
        EXPECT_DOUBLE_EQ (f.applied[0], 1.0 + (f.coefficients[0] - 1.0) * step);
        EXPECT_DOUBLE_EQ (f.applied[1], f.coefficients[1] * step);

        // Each further sample closes the same fraction of the remaining distance, then
        // the value lands exactly on its target.
        juce::AudioBuffer<double> block (1, 1);
        double previousDistance = std::abs (f.coefficients[1] - f.applied[1]);
        int samples = 1;
        // At 44.1 kHz the step is 0.001 and b1 starts about 1.9 away, so landing takes some 14,500
        // samples. The cap turns a glide that never lands into a failed check below rather than an
        // endless loop.
        while (f.applied[1] != f.coefficients[1] && samples < 100000)
        {
            block.clear();
            band.process (block);
            const double distance = std::abs (f.coefficients[1] - f.applied[1]);
            // The final jump does not follow the constant ratio, so it leaves the loop before that
            // check and previousDistance keeps the last distance above zero.
            if (distance == 0.0)
                break;
            ASSERT_NEAR (distance, previousDistance * (1.0 - step), 1.0e-12);
            previousDistance = distance;
            ++samples;
        }
        EXPECT_EQ (f.applied[1], f.coefficients[1]);
        // It snapped from the first distance whose next step would fall below 1e-6.
        EXPECT_GE (previousDistance, (double) 1.0e-6f);
        // Together these two bounds pin the snap to one sample: at a step of 0.001 the last
        // distance lies between 1e-6 and about 1.001e-6.
        EXPECT_LT (previousDistance * (1.0 - step), (double) 1.0e-6f);
    }
}

TEST (BandFilter, ChannelPairGivesTheSameSamplesAsOneChannelAtATime)
{
    auto band = tunedBand (48000, 4000, 0.52f, 11);
    // Slightly different channels make a mix-up between the two visible, which equal settings
    // would hide.
    band.gain = { 3.1f, 3.0f };
    band.q = { 0.52f, 0.5209f };
    band.recompute();

    // The copies are taken before any audio runs, so they start from the same states and the same
    // point of the glide as the pair.
    SmoothedIIRFilter left = band.filters[0], right = band.filters[1];
    auto input = makeNoise (2, 3000, 3);
    auto paired = input;
    band.process (paired);

    auto single = input;
    left.process (single.getWritePointer (0), 3000);
    right.process (single.getWritePointer (1), 3000);
    // The single-channel calls are followed by an explicit snap so that their states can be
    // compared with those the band leaves after its own block.
    left.snapState();
    right.snapState();

    EXPECT_TRUE (chaintest::bitIdentical (paired, single));
    EXPECT_EQ (left.state, band.filters[0].state);
    EXPECT_EQ (right.state, band.filters[1].state);
}

TEST (BandFilter, MonoBufferRunsChannelZeroOnly)
{
    auto band = tunedBand (48000, 1000, 0.71f, 14);
    const auto untouched = band.filters[1].applied[0];

    auto mono = makeNoise (1, 256, 5);
    const auto input = mono;
    band.process (mono);

    EXPECT_FALSE (chaintest::bitIdentical (mono, input));
    // With no second channel in the buffer, the second filter must neither glide nor gather state.
    EXPECT_EQ (band.filters[1].applied[0], untouched);
    EXPECT_EQ (band.filters[1].state[0], 0.0);
}

TEST (BandFilter, StatesSnapToZeroAndRecoverFromNonFiniteInput)
{
    auto band = tunedBand (48000, 1000, 0.71f, 14);

    auto burst = makeNoise (2, 64, 9);
    // In a recursive filter one non-finite sample would stay in the state and spoil all later
    // output. The states must be finite by the end of this block and the next block finite
    // throughout; the burst's own output is not checked.
    burst.setSample (0, 10, std::numeric_limits<double>::quiet_NaN());
    burst.setSample (1, 20, std::numeric_limits<double>::infinity());
    band.process (burst);
    for (auto& f : band.filters)
        for (double s : f.state)
            EXPECT_TRUE (std::isfinite (s));

    auto clean = makeNoise (2, 64, 10);
    band.process (clean);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (clean.getSample (c, i)));

    // A decaying tail ends in exact zeros.
    juce::AudioBuffer<double> silence (2, 48000);
    // One second of silence is long enough for the tail to die. Exact zeros matter because a
    // recursive tail otherwise sinks into denormal numbers, which many processors handle slowly.
    silence.clear();
    band.process (silence);
    for (auto& f : band.filters)
    {
        EXPECT_EQ (f.state[0], 0.0);
        EXPECT_EQ (f.state[1], 0.0);
    }
}

struct SeriesCase
{
    int bands;
    int blockSize;
    bool unlinked; // one band with b1 != a1, as no peaking design gives
};

class BandSeries : public ::testing::TestWithParam<SeriesCase>
{
};

// Twin sets of bands get the same noise and the same re-tunes, one through processSeries and one
// band by band, and must agree bit for bit after each block.
TEST_P (BandSeries, GivesTheSameSamplesAsBandAfterBand)
{
    // Mixed bands: flat ones, gliding ones, and re-tunes between blocks so snaps land
    // inside blocks; a long block in the middle lets every glide land.
    const auto param = GetParam();
    const double rate = 96000.0;
    std::vector<BandFilter> fused, single;
    const float gains[] = { 1.0f, 4.0f, 0.2f, 1.0f, 1.7f };
    for (int b = 0; b < param.bands; ++b)
    {
        auto band = tunedBand (rate, 500.0f * (float) (b + 1), 0.3f + 0.1f * (float) (b % 5), 0.0f);
        const float g = gains[b % 5];
        // The right gain is 0.1 % higher except on flat bands, which must stay at exactly 1 to
        // remain flat.
        band.gain = { g, g == 1.0f ? 1.0f : g * 1.001f };
        band.recompute();
        // These coefficients last only until a re-tune picks this band, since recompute designs a
        // peak again.
        if (param.unlinked && b == 1)
            for (auto& f : band.filters)
                f.setCoefficients (0.2, 0.4, 0.2, 1.0, -0.5, 0.25);
        fused.push_back (band);
        single.push_back (band);
    }

    juce::Random random (77);
    int seed = 100;
    const auto runBlock = [&] (int length) {
        auto a = makeNoise (2, length, seed++);
        auto b = a;
        juce::dsp::AudioBlock<double> view (a);
        std::vector<BandFilter*> bands;
        for (auto& band : fused)
            bands.push_back (&band);
        BandFilter::processSeries (bands.data(), param.bands, view);

        for (auto& band : single)
            band.process (b);

        return chaintest::bitIdentical (a, b);
    };

    for (int block = 0; block < 60; ++block)
    {
        // Blocks 3, 10, 17 and so on are re-tuned. Block 31 comes right after the long one, so
        // there a single band starts to glide among bands that have landed.
        if (block % 7 == 3)
        {
            // The band is drawn once, outside the loop, so both sets change the same one.
            const int b = random.nextInt (param.bands);
            for (auto* set : { &fused, &single })
            {
                (*set)[(size_t) b].q[1] *= 1.0015f;
                (*set)[(size_t) b].recompute();
            }
        }

        ASSERT_TRUE (runBlock (block == 30 ? 40000 : param.blockSize)) << "block " << block;
    }

    // Equal output alone could hide a difference in memory or glide position that would only show
    // in later blocks.
    for (int k = 0; k < param.bands; ++k)
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (fused[(size_t) k].filters[(size_t) c].state, single[(size_t) k].filters[(size_t) c].state);
            EXPECT_EQ (fused[(size_t) k].filters[(size_t) c].applied, single[(size_t) k].filters[(size_t) c].applied);
        }
}

INSTANTIATE_TEST_SUITE_P (Cases, BandSeries,
                          ::testing::Values (SeriesCase { 5, 512, false }, SeriesCase { 2, 512, false },
                                             SeriesCase { 3, 40, false }, SeriesCase { 5, 32, false },
                                             SeriesCase { 4, 1, false },
                                             SeriesCase { 6, 5, false }, SeriesCase { 7, 512, false },
                                             SeriesCase { 7, 33, false }, SeriesCase { 10, 512, false },
                                             SeriesCase { 16, 64, false }, SeriesCase { 3, 512, true },
                                             SeriesCase { 7, 100, true }));

// At a gain of 1 the numerator and denominator targets are equal, and so are their glides apart
// from b0, which stays at 1. The feedback cancels the feedforward at each step and the output is
// the input, bit for bit.
TEST (BandFilter, FlatBandPassesExactlyWhileItsCoefficientsGlide)
{
    auto band = tunedBand (48000, 1000, 0.71f, 0.0f);
    auto input = makeNoise (2, 700, 31);
    auto output = input;
    band.process (output);
    EXPECT_TRUE (chaintest::bitIdentical (output, input));

    // The glide still moved as the per-sample rule would have moved it.
    MSmoother reference;
    // Zero is where the band's b1 starts. After 700 samples at 48 kHz the glide is only a little
    // over half way, so a band that jumped to its target or stood still would fail.
    reference.setSampleRate (48000);
    reference.current = 0.0;
    for (int i = 0; i < 700; ++i)
        reference.next (band.filters[0].coefficients[1]);
    EXPECT_NEAR (band.filters[0].applied[1], reference.current, 1.0e-12);
    EXPECT_EQ (band.filters[0].applied[3], band.filters[0].applied[1]);
}
