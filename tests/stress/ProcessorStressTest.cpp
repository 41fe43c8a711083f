#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// The processor under every thread a host brings at once: the audio thread processing
// in both precisions, automation from another thread, and on the "message thread" the
// analysis timer, the modified-tracking timer, response measurements, state saves,
// settings writes, spectrum reads and one re-preparation (with processing paused, as
// hosts do).
TEST (ProcessorStress, AudioAutomationTimersMeasurementsAndARePrepare)
{
    juce::ScopedJuceInitialiser_GUI framework;
    PluginProcessor p;
    p.setRateAndBufferSizeDetails (44100.0, 256);
    p.prepareToPlay (44100.0, 256);
    p.startModifiedTracking();

    std::atomic<bool> stop { false }, pauseRequested { false }, paused { false };
    std::atomic<bool> outputFinite { true };
    std::atomic<int> blocksProcessed { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<double> d (2, 256);
        juce::AudioBuffer<float> f (2, 256);
        juce::MidiBuffer midi;
        juce::Random r (1);
        int block = 0;

        while (! stop.load())
        {
            if (pauseRequested.load())
            {
                paused = true;
                while (pauseRequested.load() && ! stop.load())
                    std::this_thread::yield();
                paused = false;
                continue;
            }

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                {
                    const double v = 0.3 * std::sin (0.01 * (block * 256 + i) + c);
                    d.setSample (c, i, v);
                    f.setSample (c, i, (float) v);
                }

            if (block % 5 == 4)
                p.processBlockBypassed (d, midi);
            else
                p.processBlock (d, midi);
            p.processBlock (f, midi);

            if (! std::isfinite (d.getSample (0, 255)) || ! std::isfinite (f.getSample (1, 255)))
                outputFinite = false;

            ++block;
            ++blocksProcessed;
        }
    });

    std::thread automation ([&] {
        juce::Random r (2);
        const juce::StringArray ids { k822::ids::bypass, k822::ids::matrixMode, k822::ids::matrixSolo,
                                      k822::ids::drive,  k822::ids::mainOut,    k822::bandGainIds[5],
                                      k822::ids::scale,  k822::ids::trimIn,     k822::ids::voicing };
        while (! stop.load())
        {
            if (auto* param = p.apvts.getParameter (ids[r.nextInt (ids.size())]))
                param->setValueNotifyingHost (r.nextFloat());
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    const auto start = std::chrono::steady_clock::now();
    juce::AudioBuffer<float> spectrum;
    juce::MemoryBlock state;
    bool reprepared = false;
    int tick = 0;

    while (std::chrono::steady_clock::now() - start < std::chrono::seconds (4))
    {
        p.timerCallback (8);
        if (tick % 10 == 0)
        {
            p.timerCallback (0);
            p.measureResponse();
            p.getStateInformation (state);
            p.setExtraProperty (tick, k822::keys::graphRadio, k822::extraTypeName);
        }
        while (p.spectrumOutputFifo.getAudioBuffer (spectrum)) {}

        if (! reprepared && std::chrono::steady_clock::now() - start > std::chrono::seconds (2))
        {
            pauseRequested = true;
            while (! paused.load())
                std::this_thread::yield();
            p.prepareToPlay (48000.0, 256);
            pauseRequested = false;
            reprepared = true;
        }

        ++tick;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    stop = true;
    audio.join();
    automation.join();
    p.stopModifiedTracking();

    EXPECT_TRUE (reprepared);
    EXPECT_TRUE (outputFinite.load());
    EXPECT_GT (blocksProcessed.load(), 100);

    // The measurement still works on the re-prepared chain.
    ASSERT_TRUE (p.measureResponse());
    for (auto m : p.irProcessor.getMagnitudes())
        ASSERT_TRUE (std::isfinite (m));
}
} // namespace
