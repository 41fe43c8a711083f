/*
 * Exercises a queue that gathers samples of any block length into blocks of 512 and hands them out
 * in order. A full block moves into the ring only when a further sample arrives, so the tests
 * often push one extra sample to release it. Ramps and numbered blocks make lost or reordered
 * samples visible. The other cases cover a full ring, an empty read, and updates before and after
 * preparation.
 */
#include "dsp/realtime/SingleChannelSampleFifo.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Fifo = SingleChannelSampleFifo<juce::AudioBuffer<float>>;

// A one-channel block whose samples count up from first.
juce::AudioBuffer<float> ramp (int length, float first)
{
    juce::AudioBuffer<float> b (1, length);
    for (int i = 0; i < length; ++i)
        b.setSample (0, i, first + (float) i);
    return b;
}

struct UpdateSequence
{
    const char* name;
    std::vector<int> blockLengths;
    // For a total of n samples above zero this is (n - 1) / 512 rounded down: 512 gives 0, 513
    // gives 1, 768 gives 1 and 1537 gives 3.
    int expectedComplete;
};

class SpectrumQueueSequences : public ::testing::TestWithParam<UpdateSequence>
{
};

TEST_P (SpectrumQueueSequences, ABlockIsQueuedWhenTheSampleAfterItArrives)
{
    Fifo fifo;
    fifo.prepare();

    float next = 0.0f;
    for (int length : GetParam().blockLengths)
    {
        // The ramp continues across updates, so each sample's value equals its position in the
        // whole stream, wherever the block boundaries fall.
        fifo.update (ramp (length, next));
        next += (float) length;
    }

    EXPECT_EQ (fifo.getNumCompleteBuffersAvailable(), GetParam().expectedComplete);

    // Whatever was queued comes out in order and complete.
    float expected = 0.0f;
    juce::AudioBuffer<float> out;
    // Reads until the queue refuses; expected ends at 512 times the number of blocks read.
    while (fifo.getAudioBuffer (out))
    {
        ASSERT_EQ (out.getNumSamples(), 512);
        EXPECT_EQ (out.getSample (0, 0), expected);
        EXPECT_EQ (out.getSample (0, 511), expected + 511.0f);
        expected += 512.0f;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Sequences, SpectrumQueueSequences,
    ::testing::Values (UpdateSequence { "exactly512", { 512 }, 0 },
                       UpdateSequence { "oneSampleMore", { 512, 1 }, 1 },
                       UpdateSequence { "twoHostBlocksOf256", { 256, 256 }, 0 },
                       UpdateSequence { "thirdTickFirstSample", { 256, 256, 256 }, 1 },
                       UpdateSequence { "oneLongBlock", { 512 * 3 + 1 }, 3 },
                       UpdateSequence { "emptyBlocks", { 0, 0 }, 0 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (SpectrumQueue, AFullRingDropsNewBlocksAndKeepsTheWaitingOnes)
{
    Fifo fifo;
    fifo.prepare();

    // 2048 blocks enter the ring; the next two are dropped (the final one stays staged).
    const int blocks = Fifo::ringCapacity + 2;
    for (int b = 0; b < blocks; ++b)
    {
        juce::AudioBuffer<float> block (1, 512);
        block.clear();
        // Numbers the block in its first sample, so the reads below can tell which blocks
        // survived.
        block.setSample (0, 0, (float) b);
        fifo.update (block);
    }
    // One more sample pushes the last full block at the ring, which has no room left for it.
    fifo.update (ramp (1, 0.0f));

    ASSERT_EQ (fifo.getNumCompleteBuffersAvailable(), Fifo::ringCapacity);

    juce::AudioBuffer<float> out;
    for (int b = 0; b < Fifo::ringCapacity; ++b)
    {
        ASSERT_TRUE (fifo.getAudioBuffer (out));
        // Reading 0, 1, 2 and so on shows that the oldest blocks were kept and that nothing was
        // overwritten.
        ASSERT_EQ (out.getSample (0, 0), (float) b);
    }
    EXPECT_FALSE (fifo.getAudioBuffer (out));
}

TEST (SpectrumQueue, ReadingAnEmptyQueueLeavesTheDestinationAlone)
{
    Fifo fifo;
    fifo.prepare();

    auto destination = ramp (7, 3.0f);
    EXPECT_FALSE (fifo.getAudioBuffer (destination));
    ASSERT_EQ (destination.getNumSamples(), 7);
    // The ramp of seven samples from 3 ends at 9, so both length and content are unchanged.
    EXPECT_EQ (destination.getSample (0, 6), 9.0f);
}

TEST (SpectrumQueue, UnpreparedQueueIgnoresUpdates)
{
    Fifo fifo;
    EXPECT_FALSE (fifo.isPrepared());
    EXPECT_EQ (fifo.getSize(), 0);

    // On a prepared queue 2000 samples would complete three blocks.
    fifo.update (ramp (2000, 0.0f));
    EXPECT_EQ (fifo.getNumCompleteBuffersAvailable(), 0);

    fifo.prepare();
    EXPECT_TRUE (fifo.isPrepared());
    EXPECT_EQ (fifo.getSize(), 512);
}

TEST (SpectrumQueue, PreparingAgainKeepsWaitingBlocksCountedButSilent)
{
    Fifo fifo;
    fifo.prepare();
    // Samples 1 to 513 queue one block without a zero in it, so the silence read back below can
    // only come from the second prepare.
    fifo.update (ramp (513, 1.0f));
    ASSERT_EQ (fifo.getNumCompleteBuffersAvailable(), 1);

    fifo.prepare();
    ASSERT_EQ (fifo.getNumCompleteBuffersAvailable(), 1);

    juce::AudioBuffer<float> out;
    ASSERT_TRUE (fifo.getAudioBuffer (out));
    EXPECT_EQ (out.getMagnitude (0, 0, out.getNumSamples()), 0.0f);
}
} // namespace
