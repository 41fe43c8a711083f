#include "panels/AnalyserData.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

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
            if (auto* param = p.getParameterState().getParameter (ids[r.nextInt (ids.size())]))
                param->setValueNotifyingHost (r.nextFloat());
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    const auto start = std::chrono::steady_clock::now();
    juce::AudioBuffer<float> spectrum;
    std::vector<double> magnitudes;
    juce::MemoryBlock state;
    bool reprepared = false;
    int tick = 0;

    while (std::chrono::steady_clock::now() - start < std::chrono::seconds (4))
    {
        p.timerCallback (PluginProcessor::analysisTimerId);
        if (tick % 10 == 0)
        {
            p.timerCallback (PluginProcessor::modifiedTrackingTimerId);
            p.measureResponse();
            p.measureResponse (magnitudes, tick % 20 == 0);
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
    ASSERT_TRUE (p.measureResponse (magnitudes, false));
    ASSERT_EQ (magnitudes.size(), 1024u);
    for (auto m : magnitudes)
        ASSERT_TRUE (std::isfinite (m));
}
} // namespace

namespace
{
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        return info;
    }
};

bool isOneOf (const juce::dsp::ProcessSpec& s, double rateA, juce::uint32 blockA, double rateB, juce::uint32 blockB)
{
    return (s.sampleRate == rateA && s.maximumBlockSize == blockA)
           || (s.sampleRate == rateB && s.maximumBlockSize == blockB);
}

// Some hosts prepare from a thread of their own (processing on it in between) while the
// editor's timers keep running on the message thread: spectrum reads, analysis ticks,
// the modified-tracking tick, response measurements and the editor's look at the last
// preparation must neither race with the preparation nor see a mix of two of them.
TEST (ProcessorStress, PreparationOnAHostThreadWhileTheMessageThreadReads)
{
    juce::ScopedJuceInitialiser_GUI framework;
    PluginProcessor p;
    PlayingHead playing;
    p.setPlayHead (&playing);
    p.startModifiedTracking();

    std::atomic<bool> hostDone { false };
    std::thread host ([&] {
        juce::AudioBuffer<double> d (2, 512);
        juce::MidiBuffer midi;

        for (int round = 0; round < 30; ++round)
        {
            const bool a = round % 2 == 0;
            p.prepareToPlay (a ? 48000.0 : 44100.0, a ? 512 : 256);

            for (int block = 0; block < 24; ++block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < d.getNumSamples(); ++i)
                        d.setSample (c, i, 0.2 * std::sin (0.02 * (block * 512 + i) + c));
                p.processBlock (d, midi);
                std::this_thread::sleep_for (std::chrono::microseconds (100));
            }
        }
        hostDone = true;
    });

    // The views' side: the analyser drains what timer 8 queued, and the response view
    // measures, settled or not, into its own vector.
    AnalyserData analyser (p.spectrumOutputFifo);
    std::vector<double> magnitudes;
    int mixedSpecs = 0, reads = 0, measured = 0, tick = 0;

    while (! hostDone.load())
    {
        p.timerCallback (PluginProcessor::analysisTimerId);
        p.timerCallback (PluginProcessor::modifiedTrackingTimerId);
        p.measureResponse();
        if (p.measureResponse (magnitudes, ++tick % 3 == 0))
            ++measured;
        analyser.pullAndAnalyse (p.processSpec.load().sampleRate);

        for (int i = 0; i < 50; ++i, ++reads)
        {
            const juce::dsp::ProcessSpec seen = p.processSpec;
            if (! isOneOf (seen, 48000.0, 512, 44100.0, 256) && ! isOneOf (seen, 44100.0, 512, 44100.0, 512))
                ++mixedSpecs;
        }
    }

    host.join();
    p.stopModifiedTracking();
    p.setPlayHead (nullptr);

    EXPECT_EQ (mixedSpecs, 0) << "of " << reads << " reads";
    EXPECT_GT (measured, 0);
    ASSERT_EQ (magnitudes.size(), 1024u);
    for (auto m : magnitudes)
        ASSERT_TRUE (std::isfinite (m));
    const juce::dsp::ProcessSpec last = p.processSpec;
    EXPECT_EQ (last.sampleRate, 44100.0);
    EXPECT_EQ (last.maximumBlockSize, 256u);
    EXPECT_EQ (last.numChannels, 2u);
}
} // namespace

namespace
{
// A host may save and restore the state from a thread of its own while automation
// moves parameters and the message thread ticks the processor's timers and writes
// settings: the undo history they all feed must not be raced.
TEST (ProcessorStress, StateCallsOnAHostThreadWhileTimersRun)
{
    juce::ScopedJuceInitialiser_GUI framework;
    PluginProcessor p;
    p.prepareToPlay (44100.0, 256);
    p.startModifiedTracking();

    juce::MemoryBlock restored;
    p.getStateInformation (restored);

    std::atomic<bool> hostDone { false };
    std::thread host ([&] {
        juce::MemoryBlock saved;
        juce::Random r (3);

        for (int i = 0; i < 400; ++i)
        {
            if (auto* param = p.getParameterState().getParameter (k822::bandGainIds[i % 10]))
                param->setValueNotifyingHost (r.nextFloat());
            p.getStateInformation (saved);
            if (i % 50 == 49)
                p.setStateInformation (restored.getData(), (int) restored.getSize());
        }
        hostDone = true;
    });

    int tick = 0;
    const auto messageThreadTick = [&] {
        p.timerCallback (PluginProcessor::analysisTimerId);
        if (++tick % 5 == 0)
        {
            p.timerCallback (PluginProcessor::modifiedTrackingTimerId);
            p.setExtraProperty (tick, k822::keys::graphRadio, k822::extraTypeName);
        }
    };

    while (! hostDone.load())
        messageThreadTick();

    host.join();

    // The host's last call restores a state without the setting; one more round of the
    // message thread's work writes it after that, whatever the threads' timing was.
    for (int i = 0; i < 5; ++i)
        messageThreadTick();
    p.stopModifiedTracking();

    // Whichever call came last, the state is whole: the restored preset's name is there,
    // and the setting is either the last tick's or gone with a restore after it.
    EXPECT_EQ (p.getExtraProperty (k822::keys::presetName, k822::extraTypeName).toString(), "Default");
    const auto radio = p.getExtraProperty (k822::keys::graphRadio, k822::extraTypeName);
    if (radio.toString() != k822::invalidTreeText)
    {
        EXPECT_GT ((int) radio, 0);
        EXPECT_EQ ((int) radio % 5, 0);
    }
}

// Restores from a host thread open the replacement window there and close it on the
// message thread, which meanwhile reads it and hears each closing.
TEST (ProcessorStress, ReplacementWindowOpenedOnAHostThreadClosesOnTheMessageThread)
{
    juce::ScopedJuceInitialiser_GUI framework;
    PluginProcessor p;
    juce::MemoryBlock restored;
    p.getStateInformation (restored);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++closings; }
        int closings = 0;
    } counter;
    p.addStateReplacedListener (&counter);

    std::atomic<bool> hostDone { false };
    std::thread host ([&] {
        for (int i = 0; i < 40; ++i)
            p.setStateInformation (restored.getData(), (int) restored.getSize());
        hostDone = true;
    });

    while (! hostDone.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (p.isReplacingState() ? 1 : 2);

    host.join();
    for (int i = 0; i < 100 && counter.closings < 40; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    EXPECT_EQ (counter.closings, 40);
    EXPECT_FALSE (p.isReplacingState());
    p.removeStateReplacedListener (&counter);
}
} // namespace
