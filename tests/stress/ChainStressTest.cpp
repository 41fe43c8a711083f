/*
 * Works two SubProcessor chains from three threads and checks that sampled audio output and the
 * collected readings stay finite. everyChainSlot lists the settings, valueFor draws a value to
 * suit one, and the automation thread writes that pair to both chains. Meanwhile one thread sends
 * a sine through the audio chain and the test's own thread drives the response chain. The latter
 * sets the length: after 1000 rounds it raises stop and joins the others.
 */
#include "dsp/SubProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
// Every slot a parameter change can reach, and one the chains do not read.
std::vector<ChainSlot> everyChainSlot()
{
    using S = ChainSetting;
    std::vector<ChainSlot> all;
    for (const auto s : { S::none, S::bypass, S::polarity, S::scale, S::mainOut, S::drive, S::voicing, S::voicingSat,
                          S::eqSat, S::eqMulti, S::driveMulti, S::matrixMode, S::matrixSolo, S::trimIn, S::trimOut })
        all.push_back ({ s });
    for (const auto s : { S::driveAmount, S::driveEngineActive })
        for (int e = 0; e < SubProcessor::numEngines; ++e)
            all.push_back ({ s, e });
    // One slot per band and setting, as above per engine. The list ends up with 15 + 2 *
    // numEngines + 5 * numBands slots.
    for (const auto s : { S::bandActive, S::bandGain, S::bandMinQ, S::bandMaxQ, S::bandLink })
        for (int b = 0; b < SubProcessor::numBands; ++b)
            all.push_back ({ s, b });
    return all;
}

float valueFor (ChainSlot slot, juce::Random& r)
{
    switch (slot.setting)
    {
        case ChainSetting::scale: return (float) r.nextInt (15);
        case ChainSetting::bypass:
        case ChainSetting::polarity:
        case ChainSetting::matrixSolo:
        case ChainSetting::driveEngineActive:
        case ChainSetting::bandActive:
        case ChainSetting::bandLink: return (float) r.nextInt (2);
        case ChainSetting::bandMinQ:
        // From 0.1 to just under 2. Minimum and maximum are drawn independently, so a band's
        // minimum can end up above its maximum.
        case ChainSetting::bandMaxQ: return 0.1f + 1.9f * r.nextFloat();
        default: return -14.0f + 28.0f * r.nextFloat();
    }
}
} // namespace

// Both chains processing (the audio chain on its thread, the response chain on the
// "message thread", which also reads meters and Q and edits links and activity flags)
// while automation changes random parameters from a third thread.
TEST (ChainStress, ProcessingWhileParametersChange)
{
    stk::DSPHost host;
    host.setSampleRate (48000.0);
    SubProcessor audioChain (host, 0), responseChain (host, 1);
    juce::dsp::ProcessSpec spec { 48000.0, 256, 2 };
    audioChain.prepare (spec);
    auto responseSpec = spec;
    responseChain.prepare (responseSpec);

    for (auto* c : { &audioChain, &responseChain })
        for (const auto setting : { ChainSetting::mainOut, ChainSetting::trimIn, ChainSetting::trimOut })
            c->set ({ setting }, 0.0f);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    const auto slots = everyChainSlot();

    std::thread audio ([&] {
        juce::AudioBuffer<double> block (2, 256);
        for (int n = 0; ! stop.load(); ++n)
        {
            // n * 256 + i carries the sine on from block to block: block 1 starts at 256, right
            // after 255, so the input has no jump. The second channel runs one radian ahead.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    block.setSample (c, i, 0.3 * std::sin (0.02 * (n * 256 + i) + c));
            audioChain.process (block);
            // finite only ever turns false, so one bad block is remembered even when later ones
            // recover.
            if (! std::isfinite (block.getSample (0, 255)))
                finite = false;
        }
    });

    std::thread automation ([&] {
        juce::Random r (5);
        while (! stop.load())
        {
            const auto slot = slots[(size_t) r.nextInt ((int) slots.size())];
            const float v = valueFor (slot, r);
            audioChain.set (slot, v);
            responseChain.set (slot, v);
        }
    });

    // A generator of its own, because a juce::Random must not be shared between threads.
    juce::Random r (9);
    juce::AudioBuffer<double> impulse (1, 2048);
    float sink = 0.0f;
    for (int round = 0; round < 1000; ++round)
    {
        // process works in place, so the buffer still holds the last response and the impulse has
        // to be rebuilt for each round.
        impulse.clear();
        impulse.setSample (0, 0, 1.0);
        responseChain.process (impulse);

        for (int e = 0; e < IOMeterProcessor::numEntries; ++e)
            sink += audioChain.meters.readRms (e) + audioChain.meters.readPeak (e);
        for (int b = 0; b < SubProcessor::numBands; ++b)
            sink += audioChain.effectiveBandQ.get (b);
        sink += audioChain.bypassValue.load() + audioChain.scaleValue.load() + (float) audioChain.getLatencySamples();

        const int band = r.nextInt (SubProcessor::numBands);
        audioChain.bandLink.exchange (band, 0.0f);
        for (auto* c : { &audioChain, &responseChain })
        {
            c->setControlActive (r.nextInt (SubProcessor::numControls), r.nextInt (2) != 0);
            c->setBandQActive (band, r.nextInt (2) != 0);
            c->setBandGainActive (band, r.nextInt (2) != 0);
        }
    }

    // Has to come before the joins, since both thread loops run until they see it.
    stop = true;
    audio.join();
    automation.join();

    EXPECT_TRUE (finite.load());
    // Later additions cannot turn a NaN or infinite sum finite again, so one check covers the
    // readings of 1000 rounds.
    EXPECT_TRUE (std::isfinite (sink));
}
