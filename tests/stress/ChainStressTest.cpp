#include "dsp/SubProcessor.h"
#include "processor/ParameterSlots.h"
#include "processor/Identifiers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
std::vector<juce::String> everyChainId()
{
    namespace ids = k822::ids;
    std::vector<juce::String> all { ids::bypass,     ids::polarity,   ids::scale,    ids::mainOut,  ids::drive,
                                    ids::voicing,    ids::voicingSat, ids::eqSat,    ids::eqMulti,  ids::driveMulti,
                                    ids::matrixMode, ids::matrixSolo, ids::trimIn,   ids::trimOut,  ids::linkGain };
    for (const auto* list : { &ids::driveAmountIds, &ids::driveEngineActiveIds, &ids::bandActiveIds, &k822::bandGainIds,
                              &k822::bandMinQIds, &k822::bandMaxQIds, &k822::bandLinkIds })
        for (const auto& id : *list)
            all.push_back (id);
    return all;
}

float valueFor (const juce::String& id, juce::Random& r)
{
    if (id == k822::ids::scale)
        return (float) r.nextInt (15);
    if (id.endsWith ("_btn") || id.startsWith ("tf_k822_linkeq"))
        return (float) r.nextInt (2);
    if (id.startsWith ("tf_k822_minq") || id.startsWith ("tf_k822_maxq"))
        return 0.1f + 1.9f * r.nextFloat();
    return -14.0f + 28.0f * r.nextFloat();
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
        for (const auto& id : { k822::ids::mainOut, k822::ids::trimIn, k822::ids::trimOut })
            c->set (k822::chainSlotFor (id), 0.0f);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    const auto ids = everyChainId();

    std::thread audio ([&] {
        juce::AudioBuffer<double> block (2, 256);
        for (int n = 0; ! stop.load(); ++n)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    block.setSample (c, i, 0.3 * std::sin (0.02 * (n * 256 + i) + c));
            audioChain.process (block);
            if (! std::isfinite (block.getSample (0, 255)))
                finite = false;
        }
    });

    std::thread automation ([&] {
        juce::Random r (5);
        while (! stop.load())
        {
            const auto& id = ids[(size_t) r.nextInt ((int) ids.size())];
            const float v = valueFor (id, r);
            audioChain.set (k822::chainSlotFor (id), v);
            responseChain.set (k822::chainSlotFor (id), v);
        }
    });

    juce::Random r (9);
    juce::AudioBuffer<double> impulse (1, 2048);
    float sink = 0.0f;
    for (int round = 0; round < 1000; ++round)
    {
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

    stop = true;
    audio.join();
    automation.join();

    EXPECT_TRUE (finite.load());
    EXPECT_TRUE (std::isfinite (sink));
}
