#include "ChainTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A chain driven the way the processor drives it: settings may arrive before the first
// prepare, and every prepare is followed by a replay of all of them.
struct HostedChain
{
    HostedChain (int index, float voicingControl) : chain (host, index), voicing (voicingControl) {}

    // Settings that bring every stage with memory into play: all drive engines, both
    // saturation amounts, a voicing (a negative one brings in the sine folds), and
    // boosted and cut bands on both sides of the 2x section.
    void sendSettings()
    {
        chain.set ({ ChainSetting::drive }, 100.0f);
        for (int e = 0; e < 6; ++e)
            chain.set ({ ChainSetting::driveAmount, e }, 60.0f);
        chain.set ({ ChainSetting::voicing }, voicing);
        chain.set ({ ChainSetting::voicingSat }, 100.0f);
        chain.set ({ ChainSetting::eqSat }, 100.0f);
        chain.set ({ ChainSetting::trimIn }, 18.0f);
        for (int b = 0; b < 10; ++b)
            chain.set ({ ChainSetting::bandGain, b }, b % 2 == 0 ? 9.0f : -6.0f);
    }

    void prepare (double rate, int blockSize)
    {
        host.setSampleRate (rate);
        spec = { rate, (juce::uint32) blockSize, 2 };
        chain.prepare (spec);
        chain.seedDriftRandom (77);
        sendSettings();
    }

    // Blocks of a loud sine (peak 0.88), every output sample in order.
    std::vector<double> render (int blocks)
    {
        const int n = (int) spec.maximumBlockSize;
        std::vector<double> out;
        for (int k = 0; k < blocks; ++k)
        {
            juce::AudioBuffer<double> block (2, n);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                {
                    const double t = (double) (k * n + i) / spec.sampleRate;
                    block.setSample (c, i, 0.88 * std::sin (juce::MathConstants<double>::twoPi * (110.0 + 7.0 * c) * t));
                }
            chain.process (block);
            for (int c = 0; c < 2; ++c)
                out.insert (out.end(), block.getReadPointer (c), block.getReadPointer (c) + n);
        }
        return out;
    }

    stk::DSPHost host;
    juce::dsp::ProcessSpec spec {};
    SubProcessor chain;
    const float voicing;
};
} // namespace

// A host prepares again on a change of rate or block size and expects a fresh start:
// nothing from before (filter memories, band refresh times) may reach the new audio.
TEST (ChainPrepare, PreparingAgainStartsAfresh)
{
    struct Case { double firstRate; int firstBlock; double rate; int blockSize; };
    for (const auto& t : { Case { 48000.0, 512, 96000.0, 512 }, Case { 96000.0, 512, 96000.0, 512 },
                           Case { 96000.0, 256, 96000.0, 1024 }, Case { 44100.0, 512, 48000.0, 128 } })
    {
        for (const auto& [index, voicing] : { std::pair { 0, 3.0f }, std::pair { 0, -4.0f }, std::pair { 1, -4.0f } })
        {
            SCOPED_TRACE (juce::String (t.firstRate) + " -> " + juce::String (t.rate) + ", chain " + juce::String (index)
                          + ", voicing " + juce::String (voicing));

            HostedChain used (index, voicing);
            used.prepare (t.firstRate, t.firstBlock);
            used.render (12);
            used.prepare (t.rate, t.blockSize);

            HostedChain fresh (index, voicing);
            fresh.sendSettings();
            fresh.prepare (t.rate, t.blockSize);

            const auto a = used.render (16);
            const auto b = fresh.render (16);
            ASSERT_EQ (a.size(), b.size());
            size_t firstDifference = a.size();
            for (size_t i = 0; i < a.size() && firstDifference == a.size(); ++i)
                if (std::memcmp (&a[i], &b[i], sizeof (double)) != 0)
                    firstDifference = i;
            EXPECT_EQ (firstDifference, a.size());
        }
    }
}
