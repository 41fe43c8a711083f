// The matrix modes at neutral settings: the processed half passes the chain's 2x
// oversampler, so the unprocessed half must leave with the very same phase, or the two
// comb when they are summed (most near the top of the band).

#include "ProcessorTestSupport.h"

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;
// These samples are rendered but left out of the fit, so the start-up of the filters does not
// enter the result.
constexpr int settle = 8192;
// At 100 Hz this is about 17 cycles, so the part cycle left over at the end disturbs the fit
// little.
constexpr int measured = 8192;

// The phase is in radians against a sine that starts at sample 0: a sine gives 0 and a cosine half
// of pi.
struct Tone
{
    double amplitude;
    double phase;
};

// Least-squares fit of a sine at f over the measured stretch.
Tone fit (const std::vector<double>& x, double f)
{
    double c = 0.0, s = 0.0;
    const double w = juce::MathConstants<double>::twoPi * f / rate;
    for (int i = settle; i < settle + measured; ++i)
    {
        c += x[(size_t) i] * std::cos (w * i);
        s += x[(size_t) i] * std::sin (w * i);
    }
    // A sine of amplitude 0.25 adds up to about 0.25 * 8192 / 2 = 1024 in s, and 2 * 1024 / 8192
    // gives 0.25 back.
    return { 2.0 * std::hypot (c, s) / measured, std::atan2 (c, s) };
}

std::vector<std::vector<double>> render (int mode, double f, bool bothChannels)
{
    // A new processor for each call, so no tone rings on into the next measurement.
    auto p = k822test::makePrepared (rate, block);
    k822test::setPlain (*p, k822::ids::matrixMode, (float) mode);

    const int length = settle + measured;
    const double w = juce::MathConstants<double>::twoPi * f / rate;
    std::vector<std::vector<double>> x (2, std::vector<double> ((size_t) length, 0.0));
    for (int i = 0; i < length; ++i)
    {
        x[0][(size_t) i] = 0.25 * std::sin (w * i);
        x[1][(size_t) i] = bothChannels ? x[0][(size_t) i] : 0.0;
    }

    return k822test::runInBlocks (*p, x, block, k822test::Precision::Double);
}

// The floor keeps a gain of 0 finite, at -300 dB, so silence still compares and prints as a
// number.
double db (double gain) { return juce::Decibels::gainToDecibels (gain, -300.0); }

// The last entry is 21600 Hz, against a Nyquist frequency of 24000 Hz.
const double frequencies[] = { 100.0, 1000.0, 5000.0, 10000.0, 15000.0, 18000.0, 20000.0, 0.45 * rate };

class MatrixPhase : public k822test::ProcessorTableTest<int>
{
};

// L and R: the modes that keep one channel unprocessed.
class SingleSidedMatrixPhase : public k822test::ProcessorTableTest<int>
{
};

TEST_P (MatrixPhase, LeftOnlyInputStaysOnTheLeftUpToNinePercentBelowNyquist)
{
    const int mode = GetParam();

    for (const double f : frequencies)
    {
        const auto out = render (mode, f, false);
        // Dividing by the input amplitude turns the fit into a gain, so 0 dB means unchanged.
        const double ll = db (fit (out[0], f).amplitude / 0.25);
        const double lr = db (fit (out[1], f).amplitude / 0.25);

        EXPECT_NEAR (ll, 0.0, 0.15) << "mode " << mode << " at " << f << " Hz";
        // Allows the silent channel about 1.6 percent of the input's amplitude.
        EXPECT_LT (lr, -36.0) << "mode " << mode << " at " << f << " Hz";
        std::printf ("mode %d  %7.0f Hz  L->L %+.3f dB  L->R %.1f dB\n", mode, f, ll, lr);
    }
}

TEST_P (SingleSidedMatrixPhase, TheSameSineInBothChannelsLeavesThemAlike)
{
    const int mode = GetParam();

    for (const double f : frequencies)
    {
        const auto out = render (mode, f, true);
        std::vector<double> difference (out[0].size());
        for (size_t i = 0; i < difference.size(); ++i)
            difference[i] = out[0][i] - out[1][i];

        const auto left = fit (out[0], f);
        const auto right = fit (out[1], f);
        // Two equal sines d radians apart leave a difference of 2 * sin(d / 2), so the limit of
        // -30 dB below allows about 1.8 degrees. A difference in level counts against the same
        // limit.
        const double rel = db (fit (difference, f).amplitude / left.amplitude);

        EXPECT_LT (rel, -30.0) << "mode " << mode << " at " << f << " Hz";
        std::printf ("mode %d  %7.0f Hz  |L-R| %.1f dB of L, phase %.2f degrees\n", mode, f, rel,
                     juce::radiansToDegrees (std::remainder (left.phase - right.phase,
                                                              juce::MathConstants<double>::twoPi)));
    }
}

// The values are positions in matrixModeNames: 1 to 4 are L, R, Mid and Side. Stereo, at 0, is not
// run.
INSTANTIATE_TEST_SUITE_P (Modes, MatrixPhase, ::testing::Values (1, 2, 3, 4),
                          [] (const auto& info) { return k822::matrixModeNames[info.param].toStdString(); });
INSTANTIATE_TEST_SUITE_P (Modes, SingleSidedMatrixPhase, ::testing::Values (1, 2),
                          [] (const auto& info) { return k822::matrixModeNames[info.param].toStdString(); });
} // namespace
