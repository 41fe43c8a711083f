// The host's block size must not reach the sound: at default settings (the drift of
// bands 8 to 10 switched off, as it is random by design) any block size gives what one
// long block gives, from the first sample on, and a sound after digital silence starts
// at its own level wherever it falls in a block.

#include "ProcessorTestSupport.h"

#include <cmath>

namespace
{
using k822test::Precision;
using k822test::Signal;

constexpr double rate = 48000.0;
constexpr juce::int64 driftSeed = 16;

// A processor at default settings, prepared for this block size, with the randomly
// drifting bands off and a fixed drift seed.
std::unique_ptr<PluginProcessor> makeDefault (int blockSize)
{
    auto p = k822test::makePrepared (rate, blockSize);
    for (int b = 7; b < k822::numBands; ++b)
        k822test::setPlain (*p, k822::ids::bandActiveIds[b], 0.0f);
    p->chain (0).seedDriftRandom (driftSeed);
    return p;
}

Signal render (const Signal& input, int blockSize, Precision precision = Precision::Double)
{
    auto p = makeDefault (blockSize);
    return k822test::runInBlocks (*p, input, blockSize, precision);
}

double peakDb (const Signal& x, int start, int end)
{
    double peak = 0.0;
    for (const auto& channel : x)
        for (int i = start; i < end; ++i)
            peak = std::max (peak, std::abs (channel[(size_t) i]));
    return juce::Decibels::gainToDecibels (peak, -300.0);
}

//==============================================================================
// Noise from the first sample (-20 dBFS RMS, different per channel), 0.3 s of digital
// silence, then noise again starting between block boundaries.
constexpr int invarianceLength = 57600;
constexpr int silenceStart = 19200;
constexpr int secondSoundStart = 33677;

const Signal& invarianceInput()
{
    static const Signal input = []
    {
        auto x = k822test::noise (2, invarianceLength, 5, 0.1 * std::sqrt (3.0));
        for (auto& channel : x)
            std::fill (channel.begin() + silenceStart, channel.begin() + secondSoundStart, 0.0);
        return x;
    }();
    return input;
}

const Signal& oneLongBlock()
{
    static const Signal output = render (invarianceInput(), invarianceLength);
    return output;
}

struct BlockCase
{
    int blockSize;
    Precision precision;
};

using BlockSizes = k822test::ProcessorTableTest<BlockCase>;

TEST_P (BlockSizes, RenderEqualsOneLongBlockFromTheFirstSample)
{
    const auto& row = GetParam();
    const auto& reference = oneLongBlock();
    const auto output = render (invarianceInput(), row.blockSize, row.precision);

    // The automatic gain corrects each block by its own RMS ratio, so blocks of other
    // lengths see slightly different corrections; nothing else may differ.
    double worst = 0.0;
    int worstAt = -1;
    for (size_t c = 0; c < output.size(); ++c)
        for (int i = 0; i < invarianceLength; ++i)
        {
            const double d = std::abs (output[c][(size_t) i] - reference[c][(size_t) i]);
            if (d > worst)
            {
                worst = d;
                worstAt = i;
            }
        }
    EXPECT_LE (worst, 1.0e-4) << "at sample " << worstAt;
}

INSTANTIATE_TEST_SUITE_P (Table, BlockSizes,
                          ::testing::Values (BlockCase { 64, Precision::Double }, BlockCase { 512, Precision::Double },
                                             BlockCase { 1000, Precision::Double }, BlockCase { 1024, Precision::Double },
                                             BlockCase { 8192, Precision::Double }, BlockCase { 1024, Precision::Single }));

//==============================================================================
// A 1 kHz sine for 0.2 s, digital silence, then the sine again from its zero crossing,
// at a chosen place relative to the block boundaries.
struct OnsetCase
{
    int blockSize; // 0: the whole render in one block
    int phase;     // samples after a block boundary
};

constexpr int onsetLength = 43200;

Signal onsetInput (int onset)
{
    Signal x (2, std::vector<double> ((size_t) onsetLength, 0.0));
    for (auto& channel : x)
        for (int i = 0; i < onsetLength; ++i)
            if (i < 9600 || i >= onset)
                channel[(size_t) i] = 0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (i - onset) / rate);
    return x;
}

using Onsets = k822test::ProcessorTableTest<OnsetCase>;

TEST_P (Onsets, FirstMillisecondPeaksAtItsSteadyLevel)
{
    const auto& row = GetParam();
    const int block = row.blockSize > 0 ? row.blockSize : onsetLength;
    // The first block boundary at or after 0.45 s (well past the earlier sound's tail).
    const int grid = row.blockSize > 0 ? row.blockSize : 1;
    const int onset = (21600 + grid - 1) / grid * grid + row.phase;

    const auto output = render (onsetInput (onset), block);
    const int latency = makeDefault (512)->getLatencySamples();

    const double first = peakDb (output, onset, onset + 48 + latency);
    const double steady = peakDb (output, onset + 4800, onset + 9600);

    // Within 0.05 dB of the steady peak, so every block size and phase agrees within
    // 0.1 dB; a gain gliding from a stale value made this +4.5 to +5.6 dB at a block start.
    EXPECT_NEAR (first - steady, 0.0, 0.05) << "onset at " << onset;
}

INSTANTIATE_TEST_SUITE_P (Table, Onsets,
                          ::testing::Values (OnsetCase { 64, 0 }, OnsetCase { 64, 1 }, OnsetCase { 64, 32 }, OnsetCase { 64, 63 },
                                             OnsetCase { 512, 0 }, OnsetCase { 512, 1 }, OnsetCase { 512, 256 }, OnsetCase { 512, 511 },
                                             OnsetCase { 1000, 0 }, OnsetCase { 1000, 500 }, OnsetCase { 1000, 999 },
                                             OnsetCase { 1024, 0 }, OnsetCase { 1024, 1 }, OnsetCase { 1024, 1023 },
                                             OnsetCase { 2000, 0 }, OnsetCase { 2000, 1337 },
                                             OnsetCase { 8192, 0 }, OnsetCase { 8192, 1 }, OnsetCase { 8192, 4096 }, OnsetCase { 8192, 8191 },
                                             OnsetCase { 0, 0 }, OnsetCase { 0, 1 }, OnsetCase { 0, 777 }));
} // namespace
