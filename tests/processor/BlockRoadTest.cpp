/*
 * Runs noise through the processor and compares the output sample by sample with a reference
 * worked out here. The bypass tests expect the input delayed by the latency, whichever way bypass
 * is asked for and however the host cuts its blocks; the matrix tests rebuild the unprocessed half
 * of the signal. The analysis tests follow the tap: audio blocks fill it, the analysis timer
 * callback moves what waits into the spectrum queue, and drainQueue empties that queue for
 * checking. The last tests count allocations around the processing calls.
 */
#include "ProcessorTestSupport.h"

#include "support/AllocationGuard.h"

#include <cmath>

namespace
{
using k822test::ProcessorTest;
using k822test::Precision;
using k822test::Signal;

constexpr int blockSize = 512;

// BypassSwitch and Normal lead to the same processing call; the switch is a parameter that the
// test has to set itself. HostBypass alone selects the host's separate bypass call.
enum class Road { BypassSwitch, HostBypass, Normal };

Signal run (PluginProcessor& p, const Signal& input, Road road, Precision precision, int block = blockSize)
{
    return k822test::runInBlocks (p, input, block, precision, road == Road::HostBypass);
}

// Single-precision hosts hand over float samples; make the reference the same.
Signal asFloat (Signal s)
{
    for (auto& ch : s)
        for (auto& v : ch)
            v = (double) (float) v;
    return s;
}

// The part before the latency is silence: with a latency of 3, sample 2 gives 0.0 and sample 3
// gives x[0].
double delayed (const std::vector<double>& x, int i, int latency)
{
    return i >= latency ? x[(size_t) (i - latency)] : 0.0;
}

struct BypassCase
{
    const char* name;
    Road road;
    Precision precision;
    int hostBlock;
};

using BypassRoads = k822test::ProcessorTableTest<BypassCase>;

TEST_P (BypassRoads, OutputIsTheInputDelayedByExactlyTheLatency)
{
    const auto& param = GetParam();
    auto p = k822test::makePrepared (44100.0, blockSize);
    if (param.road == Road::BypassSwitch)
        k822test::setPlain (*p, k822::ids::bypass, 1.0f);

    // 2597 samples are not a multiple of any host block size in the table, so the audio does not
    // end on a block boundary.
    auto input = k822test::noise (2, blockSize * 5 + 37, 3);
    if (param.precision == Precision::Single)
        input = asFloat (input);

    const int latency = p->chain (0).getLatencySamples();
    const auto output = run (*p, input, param.road, param.precision, param.hostBlock);

    // Equality is exact because a bypassed signal may be delayed but not altered; in the float
    // rows the input was rounded beforehand, so the trip through float loses nothing.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < (int) input[0].size(); ++i)
            ASSERT_EQ (output[(size_t) c][(size_t) i], delayed (input[(size_t) c], i, latency))
                << "channel " << c << " sample " << i << " latency " << latency;
}

INSTANTIATE_TEST_SUITE_P (
    Roads, BypassRoads,
    ::testing::Values (BypassCase { "switchDouble", Road::BypassSwitch, Precision::Double, blockSize },
                       BypassCase { "switchFloat", Road::BypassSwitch, Precision::Single, blockSize },
                       BypassCase { "hostDouble", Road::HostBypass, Precision::Double, blockSize },
                       BypassCase { "hostFloat", Road::HostBypass, Precision::Single, blockSize },
                       // Blocks above the prepared maximum are processed in pieces.
                       BypassCase { "switchDoubleOversizedBlocks", Road::BypassSwitch, Precision::Double, 1500 },
                       BypassCase { "hostFloatOversizedBlocks", Road::HostBypass, Precision::Single, 1300 },
                       BypassCase { "switchFloatSmallBlocks", Road::BypassSwitch, Precision::Single, 100 }),
    [] (const auto& info) { return std::string (info.param.name); });

// A host that reports no block size still gets the full road, in pieces of the working
// size: the same output as a preparation for 512-sample blocks, bypassed or not.
TEST_F (ProcessorTest, PreparationWithoutABlockSizeProcessesLikeAFullSizedOne)
{
    const auto input = k822test::noise (2, 4000, 21);

    for (const bool bypassed : { false, true })
    {
        auto reference = k822test::makePrepared (44100.0, 512);
        auto unsized = k822test::makePrepared (44100.0, 0);
        EXPECT_EQ (unsized->getLatencySamples(), 3);

        for (auto* p : { reference.get(), unsized.get() })
        {
            k822test::setPlain (*p, k822::bandGainIds[3], 6.0f);
            k822test::setPlain (*p, k822::ids::bypass, bypassed ? 1.0f : 0.0f);
            // Both processors get the same drift seed, since differing random drift could break
            // the bit-for-bit comparison below.
            p->chain (0).seedDriftRandom (4);
        }

        // 700 is above the reference's 512, so the reference has to split its blocks as well. The
        // road is Normal even when bypassed, because bypass is set by the parameter here.
        const auto expected = run (*reference, input, Road::Normal, Precision::Double, 700);
        const auto output = run (*unsized, input, Road::Normal, Precision::Double, 700);
        const int latency = unsized->getLatencySamples();

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < (int) input[0].size(); ++i)
            {
                ASSERT_EQ (output[(size_t) c][(size_t) i], expected[(size_t) c][(size_t) i])
                    << "bypassed " << bypassed << " channel " << c << " sample " << i;
                if (bypassed)
                {
                    ASSERT_EQ (output[(size_t) c][(size_t) i], delayed (input[(size_t) c], i, latency));
                }
            }

        // Processed, the output is not the input passed through.
        if (! bypassed)
        {
            // Two processors that both passed the input through would also agree, so one sample is
            // checked to differ from the delayed input.
            EXPECT_NE (output[0][1000], input[0][1000 - latency]);
        }
    }
}

// The delay behind the bypass must keep being fed while processing is on. The first half is 1536
// samples, so with a latency of 3 the first bypassed output sample is input[1533], which arrived
// before the switch was set. A delay that was started or cleared at the switch would give silence
// there.
TEST_F (ProcessorTest, EngagingBypassContinuesFromTheRealPrecedingInput)
{
    auto p = k822test::makePrepared();
    const auto input = k822test::noise (2, blockSize * 6, 11);
    const int latency = p->chain (0).getLatencySamples();

    Signal firstHalf = input, secondHalf = input;
    for (int c = 0; c < 2; ++c)
    {
        firstHalf[(size_t) c].resize (blockSize * 3);
        secondHalf[(size_t) c].erase (secondHalf[(size_t) c].begin(), secondHalf[(size_t) c].begin() + blockSize * 3);
    }

    run (*p, firstHalf, Road::Normal, Precision::Double);
    k822test::setPlain (*p, k822::ids::bypass, 1.0f);
    const auto output = run (*p, secondHalf, Road::Normal, Precision::Double);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize * 3; ++i)
            ASSERT_EQ (output[(size_t) c][(size_t) i], input[(size_t) c][(size_t) (blockSize * 3 + i - latency)]);
}

//==============================================================================
struct MatrixCase
{
    const char* name;
    // By the checks below, mode 1 processes the left channel, 2 the right, 3 the mid and 4 the
    // side. Solo drops the half that is not processed.
    int mode;
    bool solo;
    Precision precision = Precision::Double;
};

using MatrixModes = k822test::ProcessorTableTest<MatrixCase>;

// A signal through a 2x up/down pair like the chain's, with nothing between.
Signal throughMatchedPair (Signal x)
{
    // The signal is a copy, so it can be processed in place. It goes through one section in blocks
    // of at most 512, the size prepared for, and the empty callback leaves just the effect of the
    // up and down filters.
    OversamplingSection pair;
    pair.prepare ({ 44100.0, (juce::uint32) blockSize, 2 });
    const int length = (int) x[0].size();

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = juce::jmin (blockSize, length - start);
        double* channels[] = { x[0].data() + start, x[1].data() + start };
        juce::dsp::AudioBlock<double> block (channels, 2, (size_t) n);
        pair.process (block, [] (juce::dsp::AudioBlock<double>&) noexcept {});
    }

    return x;
}

// Looks at the half that the matrix leaves unprocessed: in mode 1 the right channel, in mode 3 the
// side. Without solo it must come out as the matched pair delivers it, and so with the pair's
// delay; with solo it must be gone.
TEST_P (MatrixModes, HalvesAreDecodedAndAligned)
{
    const auto& param = GetParam();
    auto p = k822test::makePrepared();
    // Settings that make the processed half clearly differ from the dry one.
    k822test::setPlain (*p, k822::ids::trimIn, 6.0f);
    k822test::setPlain (*p, k822::ids::drive, 40.0f);
    k822test::setPlain (*p, k822::ids::matrixMode, (float) param.mode);
    k822test::setPlain (*p, k822::ids::matrixSolo, param.solo ? 1.0f : 0.0f);

    auto input = k822test::noise (2, blockSize * 8, 5);
    const bool single = param.precision == Precision::Single;
    if (single)
        input = asFloat (input);
    const auto out = run (*p, input, Road::Normal, param.precision);
    // Single-precision hosts get the decoded halves back rounded to float.
    const double tolerance = single ? 1e-7 : 1e-12;
    const auto& l = out[0];
    const auto& r = out[1];

    // The unprocessed half as the matched up/down pair leaves it: the input channels in
    // L and R modes, the encoded side or mid in Mid and Side modes.
    Signal half = input;
    for (size_t i = 0; i < input[0].size(); ++i)
    {
        // Mid is rounded to float and side is not, the same as in encodeMidSide, because the L and
        // R formulas alone would differ from it in the last bits.
        const double m = (double) (float) ((input[0][i] + input[1][i]) * 0.5);
        const double sd = (input[0][i] - input[1][i]) * 0.5;
        if (param.mode >= 3)
            half[0][i] = half[1][i] = param.mode == 3 ? sd : m;
    }
    half = throughMatchedPair (half);
    // In L and R modes the dry channel reaches a float host directly, so rounding the reference
    // keeps the comparison exact. In Mid and Side modes the rounding comes after decoding and
    // cannot be undone, hence the tolerance.
    if (single && param.mode <= 2)
        half = asFloat (half);

    double energy = 0.0;
    for (int i = blockSize * 4; i < (int) l.size(); ++i)
    {
        energy += l[(size_t) i] * l[(size_t) i] + r[(size_t) i] * r[(size_t) i];
        ASSERT_TRUE (std::isfinite (l[(size_t) i]) && std::isfinite (r[(size_t) i]));

        const double hl = half[0][(size_t) i], hr = half[1][(size_t) i];

        // Mode and solo are packed into one key: mode 3 with solo is 7, without it 6. Mode 0 takes
        // the default, since it has no unprocessed half to compare; for it the finite and energy
        // checks are what counts.
        switch (param.mode * 2 + (param.solo ? 1 : 0))
        {
            case 1 * 2 + 1: ASSERT_EQ (r[(size_t) i], 0.0) << i; break;
            case 2 * 2 + 1: ASSERT_EQ (l[(size_t) i], 0.0) << i; break;
            case 1 * 2 + 0: ASSERT_EQ (r[(size_t) i], hr) << i; break;
            case 2 * 2 + 0: ASSERT_EQ (l[(size_t) i], hl) << i; break;
            // With mid alone both outputs are the same signal; with side alone they are opposite.
            // Without solo, half the difference of the outputs gives back the side, and half the
            // sum gives back the mid.
            case 3 * 2 + 1: ASSERT_EQ (l[(size_t) i], r[(size_t) i]) << i; break;
            case 4 * 2 + 1: ASSERT_EQ (r[(size_t) i], -l[(size_t) i]) << i; break;
            case 3 * 2 + 0: ASSERT_NEAR ((l[(size_t) i] - r[(size_t) i]) * 0.5, hl, tolerance) << i; break;
            case 4 * 2 + 0: ASSERT_NEAR ((l[(size_t) i] + r[(size_t) i]) * 0.5, hl, tolerance) << i; break;
            default: break;
        }
    }

    // Silence would satisfy the solo comparisons, so the output must carry real signal.
    EXPECT_GT (energy, 1.0);
}

INSTANTIATE_TEST_SUITE_P (Table, MatrixModes,
                          ::testing::Values (MatrixCase { "stereo", 0, false }, MatrixCase { "left", 1, false },
                                             MatrixCase { "leftSolo", 1, true }, MatrixCase { "right", 2, false },
                                             MatrixCase { "rightSolo", 2, true }, MatrixCase { "mid", 3, false },
                                             MatrixCase { "midSolo", 3, true }, MatrixCase { "side", 4, false },
                                             MatrixCase { "sideSolo", 4, true },
                                             MatrixCase { "leftFloat", 1, false, Precision::Single },
                                             MatrixCase { "leftSoloFloat", 1, true, Precision::Single },
                                             MatrixCase { "rightFloat", 2, false, Precision::Single },
                                             MatrixCase { "midFloat", 3, false, Precision::Single },
                                             MatrixCase { "midSoloFloat", 3, true, Precision::Single },
                                             MatrixCase { "sideFloat", 4, false, Precision::Single },
                                             MatrixCase { "sideSoloFloat", 4, true, Precision::Single }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (MatrixFunctions, EncodeAndDecode)
{
    juce::AudioBuffer<double> in (2, 3);
    const double left[] = { 1.0, 0.1, -0.5 }, right[] = { 0.5, 0.3, 0.25 };
    for (int i = 0; i < 3; ++i)
    {
        in.setSample (0, i, left[i]);
        in.setSample (1, i, right[i]);
    }

    juce::AudioBuffer<double> mid (2, 3), side (2, 3);
    PluginProcessor::encodeMidSide (in, mid, side);
    for (int i = 0; i < 3; ++i)
    {
        // Mid passes through float, side keeps double precision. For i = 1, mid is (0.1 + 0.3) *
        // 0.5 = 0.2 rounded to float, and side is (0.1 - 0.3) * 0.5 = -0.1.
        EXPECT_EQ (mid.getSample (1, i), (double) (float) ((left[i] + right[i]) * 0.5));
        EXPECT_EQ (side.getSample (1, i), (left[i] - right[i]) * 0.5);
    }

    juce::AudioBuffer<double> out (2, 3);
    PluginProcessor::decodeMidSide (mid, side, out, 3, false);
    // Mid lost precision as a float, so the left input comes back within 1e-7 rather than exactly.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR (out.getSample (0, i), left[i], 1e-7);
    // Mode 4 with solo decodes the side alone: (1.0 - 0.5) * 0.5 = 0.25 on the left and its
    // negative on the right.
    PluginProcessor::decodeMidSide (mid, side, out, 4, true);
    EXPECT_EQ (out.getSample (0, 0), 0.25);
    EXPECT_EQ (out.getSample (1, 0), -0.25);
}

//==============================================================================
// Everything the spectrum queue received so far, as one stream of samples.
std::vector<float> drainQueue (PluginProcessor& p)
{
    std::vector<float> stream;
    juce::AudioBuffer<float> queued;
    // Reading takes blocks out of the queue, so a second call returns only what was queued after
    // the first.
    while (p.spectrumOutputFifo.getAudioBuffer (queued))
        stream.insert (stream.end(), queued.getReadPointer (0), queued.getReadPointer (0) + queued.getNumSamples());
    return stream;
}

std::vector<float> downmix (const Signal& s)
{
    std::vector<float> mono (s[0].size());
    // Sum and halving are done in double and rounded once at the end; rounding the channels first
    // could change the last bit, and the double-precision checks allow no difference.
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = (float) (s.size() > 1 ? (s[0][i] + s[1][i]) * 0.5 : s[0][i]);
    return mono;
}

// The queue completes a block when the sample after it arrives, so a stream of n
// samples gives trunc((n - 1) / 512) blocks.
int completeBlocks (int samples)
{
    // 2048 samples give 2047 / 512 = 3 blocks, with 512 samples still staged; one sample more
    // makes it 4.
    return samples > 0 ? (samples - 1) / blockSize : 0;
}

TEST_F (ProcessorTest, MonoIgnoresTheMatrixAndAnalysesChannelZero)
{
    auto p = k822test::makePrepared (44100.0, blockSize, 1);
    k822test::FixedPlayHead playing (true);
    // Without a playing host the tap queues zeros, so a play head is needed to compare real
    // samples.
    p->setPlayHead (&playing);
    k822test::setPlain (*p, k822::ids::matrixMode, 4.0f);
    k822test::setPlain (*p, k822::ids::matrixSolo, 1.0f);

    const auto input = k822test::noise (1, blockSize * 4, 9);
    const auto out = run (*p, input, Road::Normal, Precision::Double);
    double energy = 0.0;
    for (auto v : out[0])
        energy += v * v;
    EXPECT_GT (energy, 1.0);

    // Every sample of channel 0, not only the last block's.
    p->timerCallback (PluginProcessor::analysisTimerId);
    const auto queued = drainQueue (*p);
    ASSERT_EQ ((int) queued.size(), blockSize * completeBlocks (blockSize * 4));
    for (size_t i = 0; i < queued.size(); ++i)
        ASSERT_EQ (queued[i], (float) out[0][i]) << i;
    // The play head was declared after the processor and is destroyed before it, so it is detached
    // first.
    p->setPlayHead (nullptr);
}

// Host blocks of any size between ticks reach the queue complete and in order: the
// analyser's window is continuous audio, never blocks spliced from different moments.
TEST_F (ProcessorTest, AnalysisTapQueuesEveryProcessedSampleInOrder)
{
    for (const auto precision : { Precision::Double, Precision::Single })
    {
        auto p = k822test::makePrepared();
        k822test::FixedPlayHead playing (true);
        p->setPlayHead (&playing);

        // 23 blocks of 300 are 6900 samples. A tick comes after 5 blocks, or 1500 samples, which
        // 512 does not divide, so partly filled queue blocks must carry over between ticks. The
        // last round has 3 blocks left. In total 6899 / 512 = 13 queue blocks complete.
        const auto input = k822test::noise (2, 300 * 23, 13);
        Signal out (2);
        for (int tick = 0; tick < 23; tick += 5)
        {
            Signal part (2);
            for (int c = 0; c < 2; ++c)
                part[(size_t) c].assign (input[(size_t) c].begin() + 300 * tick,
                                         input[(size_t) c].begin() + 300 * juce::jmin (23, tick + 5));
            const auto processed = run (*p, part, Road::Normal, precision, 300);
            for (int c = 0; c < 2; ++c)
                out[(size_t) c].insert (out[(size_t) c].end(), processed[(size_t) c].begin(), processed[(size_t) c].end());
            p->timerCallback (PluginProcessor::analysisTimerId);
        }
        EXPECT_TRUE (p->isHostPlaying());

        // A float host gets its output rounded after the tap took the double samples.
        const float tolerance = precision == Precision::Double ? 0.0f : 1.0e-7f;
        const auto expected = downmix (out);
        const auto queued = drainQueue (*p);
        ASSERT_EQ ((int) queued.size(), blockSize * completeBlocks ((int) expected.size()));
        for (size_t i = 0; i < queued.size(); ++i)
            ASSERT_NEAR (queued[i], expected[i], tolerance) << i;
        p->setPlayHead (nullptr);
    }
}

TEST_F (ProcessorTest, AnalysisTapQueuesSilenceWhileStoppedAndNothingWhenNothingIsNew)
{
    auto p = k822test::makePrepared();
    EXPECT_FALSE (p->isHostPlaying()); // no play head at all

    run (*p, k822test::noise (2, blockSize * 3, 2), Road::Normal, Precision::Double);
    juce::AudioBuffer<double> empty (2, 0);
    juce::MidiBuffer midi;
    p->processBlock (empty, midi);
    p->timerCallback (PluginProcessor::analysisTimerId);

    // Ticks with no new audio add nothing: the staged block never completes.
    for (int t = 0; t < 4; ++t)
        p->timerCallback (PluginProcessor::analysisTimerId);

    const auto queued = drainQueue (*p);
    // The 1536 samples complete 2 blocks and leave 512 staged; the empty block adds nothing. They
    // are zeros although the input was noise, because no host is playing.
    ASSERT_EQ ((int) queued.size(), blockSize * 2);
    for (auto v : queued)
        ASSERT_EQ (v, 0.0f);

    // The bypass switch (not the host's bypass) leaves the analysis alone.
    k822test::setPlain (*p, k822::ids::bypass, 1.0f);
    run (*p, k822test::noise (2, blockSize * 3, 3), Road::Normal, Precision::Double);
    p->timerCallback (PluginProcessor::analysisTimerId);
    // 512 samples are still staged from before, so a single new one would have completed a block.
    // An empty queue therefore shows that the tap took nothing while the switch was on.
    EXPECT_TRUE (drainQueue (*p).empty());
}

TEST_F (ProcessorTest, HostBypassQueuesTheDelayedDryChannel)
{
    for (const auto precision : { Precision::Double, Precision::Single })
    {
        auto p = k822test::makePrepared();
        k822test::FixedPlayHead playing (true);
        p->setPlayHead (&playing);

        const auto input = k822test::noise (2, blockSize * 3, 17);
        const auto out = run (*p, input, Road::HostBypass, precision);
        p->timerCallback (PluginProcessor::analysisTimerId);

        const auto queued = drainQueue (*p);
        ASSERT_EQ ((int) queued.size(), blockSize * 2);
        // Under host bypass the queue carries channel 0 by itself, not the average of both
        // channels.
        for (size_t i = 0; i < queued.size(); ++i)
            ASSERT_EQ (queued[i], (float) out[0][i]) << i;
        p->setPlayHead (nullptr);
    }
}

// Sized in preparation to a power of two of at least 250 ms and two blocks; full, the
// newest samples are dropped and what waits stays intact.
TEST_F (ProcessorTest, AnalysisTapHoldsAQuarterSecondAndDropsTheNewestWhenFull)
{
    // At 44100 Hz, 250 ms is 11025 samples, rounded up to 16384; at 192000 Hz it is 48000, giving
    // 65536. With blocks of 16384, two blocks need 32768, more than the 250 ms, so the block size
    // decides.
    struct Case { double rate; int block; int capacity; };
    for (const auto c : { Case { 44100.0, 512, 16384 }, Case { 48000.0, 512, 16384 }, Case { 192000.0, 512, 65536 },
                          Case { 44100.0, 16384, 32768 } })
    {
        auto p = k822test::makePrepared (c.rate, c.block);
        EXPECT_EQ (p->getAnalysisTap().capacity(), c.capacity) << c.rate << " " << c.block;
    }

    auto p = k822test::makePrepared (44100.0, blockSize);
    k822test::FixedPlayHead playing (true);
    p->setPlayHead (&playing);
    // 40 blocks are 20480 samples with no tick between them, 4096 more than the tap holds. The
    // 16384 kept complete 16383 / 512 = 31 queue blocks, which must match the start of the output.
    const auto input = k822test::noise (2, blockSize * 40, 5);
    const auto out = run (*p, input, Road::Normal, Precision::Double);
    EXPECT_EQ (p->getAnalysisTap().getNumReady(), 16384);
    p->timerCallback (PluginProcessor::analysisTimerId);

    const auto expected = downmix (out);
    const auto queued = drainQueue (*p);
    ASSERT_EQ ((int) queued.size(), blockSize * completeBlocks (16384));
    for (size_t i = 0; i < queued.size(); ++i)
        ASSERT_EQ (queued[i], expected[i]) << i;
    p->setPlayHead (nullptr);
}

// The tap on both sides: the audio thread appends, timer 8 moves every waiting sample
// into the spectrum queue, neither allocating.
TEST_F (ProcessorTest, TheAnalysisTapAllocatesNothingOnEitherSide)
{
    auto p = k822test::makePrepared();
    k822test::FixedPlayHead playing (true);
    p->setPlayHead (&playing);
    juce::AudioBuffer<double> d (2, 300);
    juce::AudioBuffer<float> f (2, 700);
    juce::MidiBuffer midi;
    d.clear();
    f.clear();

    for (int tick = 0; tick < 10; ++tick)
    {
        // The guard starts after the buffers exist and lives for one tick, so it covers the three
        // audio calls and the timer callback.
        k822test::AllocationGuard guard;
        p->processBlock (d, midi);
        p->processBlock (f, midi);
        p->processBlockBypassed (d, midi);
        p->timerCallback (PluginProcessor::analysisTimerId);
        ASSERT_EQ (guard.allocations(), 0u) << "tick " << tick;
    }

    // A count of zero allocations would mean little if no audio had reached the queue.
    EXPECT_GT (p->spectrumOutputFifo.getNumCompleteBuffersAvailable(), 0);
    p->setPlayHead (nullptr);
}

//==============================================================================
TEST_F (ProcessorTest, ProcessingAllocatesNothingOnAnyRoad)
{
    auto p = k822test::makePrepared();
    juce::AudioBuffer<double> d (2, blockSize);
    juce::AudioBuffer<float> f (2, blockSize);
    juce::MidiBuffer midi;
    const auto input = k822test::noise (2, blockSize, 1);

    // Processing overwrites the buffers in place, so they are refilled before each round of calls.
    const auto fill = [&] {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                d.setSample (c, i, input[(size_t) c][(size_t) i]);
                f.setSample (c, i, (float) input[(size_t) c][(size_t) i]);
            }
    };

    for (int bypass = 0; bypass < 2; ++bypass)
        for (int mode = 0; mode < 5; ++mode)
            for (int solo = 0; solo < 2; ++solo)
            {
                k822test::setPlain (*p, k822::ids::bypass, (float) bypass);
                k822test::setPlain (*p, k822::ids::matrixMode, (float) mode);
                k822test::setPlain (*p, k822::ids::matrixSolo, (float) solo);

                // The first block meets the changed parameters and the later two run with them
                // unchanged; neither case may allocate.
                for (int block = 0; block < 3; ++block)
                {
                    fill();
                    k822test::AllocationGuard guard;
                    p->processBlock (d, midi);
                    p->processBlock (f, midi);
                    p->processBlockBypassed (d, midi);
                    p->processBlockBypassed (f, midi);
                    ASSERT_EQ (guard.allocations(), 0u) << "bypass " << bypass << " mode " << mode << " solo " << solo;
                }
            }

    // Oversized blocks are split, not reallocated.
    juce::AudioBuffer<double> big (2, blockSize * 3 + 5);
    // The buffer holds 1541 samples, three blocks of 512 and 5 more, and is made before the guard
    // so that its own memory is not counted.
    big.clear();
    k822test::AllocationGuard guard;
    p->processBlock (big, midi);
    EXPECT_EQ (guard.allocations(), 0u);
}
} // namespace
