#include "PanelTestSupport.h"

#include "panels/AnalyserData.h"
#include "panels/SpectrumFrameGenerator.h"

#include <limits>

namespace
{
constexpr float testRate = 40960.0f; // 10 Hz per bin: 1 kHz is bin 100
constexpr int N = SpectrumFrameGenerator::fftSize;

juce::AudioBuffer<float> sineWindow (double frequency, double rate, double levelDb)
{
    juce::AudioBuffer<float> b (1, N);
    for (int i = 0; i < N; ++i)
        b.setSample (0, i, k822test::sineSample (frequency, rate, levelDb, i));
    return b;
}

struct SineCase
{
    double frequency;
    double levelDb;
    int bin;
    float expectedDb;
};

class SineFrames : public ::testing::TestWithParam<SineCase> {};

// The level at the sine's bin after the scaling and the tilt around 5 kHz.
TEST_P (SineFrames, ReadTheirTiltedLevel)
{
    const auto c = GetParam();
    SpectrumFrameGenerator g;
    g.produceFrame (sineWindow (c.frequency, testRate, c.levelDb), SpectrumFrameGenerator::floorDb, testRate);
    EXPECT_NEAR (g.getFftData()[(size_t) c.bin], c.expectedDb, 0.05);
    EXPECT_EQ (g.getSampleRate(), testRate);
}

INSTANTIATE_TEST_SUITE_P (Table, SineFrames,
                          ::testing::Values (SineCase { 1000.0, -10.0, 100, -12.06f },
                                             SineCase { 5000.0, -10.0, 500, -10.00f },
                                             SineCase { 10000.0, -10.0, 1000, -9.23f },
                                             SineCase { 5000.0, 0.0, 500, 0.0f }));

TEST (SpectrumFrames, SilenceAndNonFiniteInputReadTheFloorEverywhere)
{
    SpectrumFrameGenerator g;
    // Before any frame too: bars must start empty.
    for (int i = 0; i < SpectrumFrameGenerator::numBins; ++i)
        ASSERT_EQ (g.getFftData()[(size_t) i], -90.0f) << i;

    juce::AudioBuffer<float> silence (1, N);
    silence.clear();
    g.produceFrame (silence, -90.0f, testRate);
    for (int i = 0; i < SpectrumFrameGenerator::numBins; ++i)
        ASSERT_EQ (g.getFftData()[(size_t) i], -90.0f) << i;

    auto poisoned = sineWindow (1000.0, testRate, -10.0);
    poisoned.setSample (0, 1234, std::numeric_limits<float>::quiet_NaN());
    g.produceFrame (poisoned, -90.0f, testRate);
    for (int i = 0; i < SpectrumFrameGenerator::numBins; ++i)
        ASSERT_EQ (g.getFftData()[(size_t) i], -90.0f) << i;
}

TEST (SpectrumFrames, ARateChangeRemapsTheBinsAtTheNextFrame)
{
    SpectrumFrameGenerator g;
    const auto window = sineWindow (1000.0, testRate, -10.0);
    g.produceFrame (window, -90.0f, testRate);
    EXPECT_NEAR (g.getFftData()[100], -12.06f, 0.05);

    // Same samples, twice the rate: bin 100 is now 2 kHz and tilted as such.
    g.produceFrame (window, -90.0f, 2.0f * testRate);
    const float tilt2k = std::pow (10.0f, -0.7f * std::log2 (2000.0f / 5000.0f) / 20.0f);
    EXPECT_NEAR (g.getFftData()[100], -10.0f * tilt2k, 0.05);
    EXPECT_NEAR (g.getFftData()[100], -11.12f, 0.05);
    EXPECT_EQ (g.getSampleRate(), 2.0f * testRate);
}

//==============================================================================
using Queue = AnalyserData::Queue;
constexpr int blockLength = Queue::preparedBlockSize;

std::vector<float> noiseStream (int length, int seed)
{
    k822test::Noise noise (seed, 0.5);
    std::vector<float> s ((size_t) length);
    for (auto& v : s)
        v = (float) noise.next();
    return s;
}

void queueSamples (Queue& q, const std::vector<float>& stream, int start, int length)
{
    auto* data = const_cast<float*> (stream.data() + start);
    const juce::AudioBuffer<float> b (&data, 1, length);
    q.update (b);
}

// Feeds the stream so that each call completes exactly one block: a block enters the
// queue when the sample after it arrives.
void tickAfterEveryBlock (Queue& q, AnalyserData& a, const std::vector<float>& stream, int& fed, int blocks)
{
    for (int b = 0; b < blocks; ++b)
    {
        const int length = fed == 0 ? blockLength + 1 : blockLength;
        queueSamples (q, stream, fed, length);
        fed += length;
        ASSERT_EQ (q.getNumCompleteBuffersAvailable(), 1);
        a.pullAndAnalyse (48000.0);
    }
}

class DrainedTicks : public ::testing::TestWithParam<int> {};

// Draining a tick's blocks and transforming once leaves exactly the frame that a
// transform after every block would have left, bit for bit.
TEST_P (DrainedTicks, EqualAFrameAfterEveryBlock)
{
    const int blocks = GetParam();
    constexpr int history = 6;
    const auto stream = noiseStream ((history + blocks) * blockLength + 1, blocks);

    Queue perBlockQueue, batchedQueue;
    perBlockQueue.prepare();
    batchedQueue.prepare();
    AnalyserData perBlock (perBlockQueue), batched (batchedQueue);

    int fed = 0;
    tickAfterEveryBlock (perBlockQueue, perBlock, stream, fed, history + blocks);

    // Earlier content first, so that a short tick shifts over it.
    queueSamples (batchedQueue, stream, 0, history * blockLength + 1);
    batched.pullAndAnalyse (48000.0);
    queueSamples (batchedQueue, stream, history * blockLength + 1, blocks * blockLength);
    ASSERT_EQ (batchedQueue.getNumCompleteBuffersAvailable(), blocks);
    batched.pullAndAnalyse (48000.0);
    EXPECT_EQ (batchedQueue.getNumCompleteBuffersAvailable(), 0);

    for (int i = 0; i < SpectrumFrameGenerator::fftSize; ++i)
        ASSERT_EQ (batched.getWindow().getSample (0, i), perBlock.getWindow().getSample (0, i)) << i;
    for (int i = 0; i < SpectrumFrameGenerator::numBins; ++i)
        ASSERT_EQ (batched.getGenerator().getFftData()[(size_t) i], perBlock.getGenerator().getFftData()[(size_t) i]) << i;

    // The window ends with the newest block.
    EXPECT_EQ (batched.getWindow().getSample (0, N - 1), stream[(size_t) ((history + blocks) * blockLength - 1)]);
}

INSTANTIATE_TEST_SUITE_P (Blocks, DrainedTicks, ::testing::Values (3, 8, 20));

// A full queue means newer audio was dropped: the tick empties it and keeps the
// spectrum it had; an empty queue keeps it too.
TEST (SpectrumDrain, AFullQueueIsEmptiedAndTheOldSpectrumKept)
{
    Queue q;
    q.prepare();
    AnalyserData a (q);

    const auto sine = sineWindow (1000.0, 48000.0, -10.0);
    std::vector<float> first (sine.getReadPointer (0), sine.getReadPointer (0) + N);
    first.push_back (0.0f);
    queueSamples (q, first, 0, N + 1);
    a.pullAndAnalyse (48000.0);
    const auto before = a.getGenerator().getFftData();
    EXPECT_GT (before[85], -20.0f); // 1 kHz at 48 kHz

    a.pullAndAnalyse (48000.0);
    EXPECT_EQ (a.getGenerator().getFftData(), before);

    const auto flood = noiseStream ((Queue::ringCapacity + 3) * blockLength + 1, 7);
    queueSamples (q, flood, 0, (int) flood.size());
    ASSERT_EQ (q.getNumCompleteBuffersAvailable(), Queue::ringCapacity);

    a.pullAndAnalyse (48000.0);
    EXPECT_EQ (q.getNumCompleteBuffersAvailable(), 0);
    EXPECT_EQ (a.getGenerator().getFftData(), before);
}
} // namespace
