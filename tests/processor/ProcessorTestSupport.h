#pragma once

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "support/Noise.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace k822test
{
// Every processor test runs with the framework initialised (timers, message manager).
class ProcessorTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI framework;
};

template <typename Row>
class ProcessorTableTest : public ::testing::TestWithParam<Row>
{
protected:
    juce::ScopedJuceInitialiser_GUI framework;
};

inline void setPlain (PluginProcessor& p, const juce::String& id, float value)
{
    auto* param = p.getParameterState().getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline float plainValue (PluginProcessor& p, const juce::String& id)
{
    return p.getParameterState().getRawParameterValue (id)->load();
}

// The state a host would save.
inline juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock m;
    p.getStateInformation (m);
    return m;
}

// Where a processor keeps its presets, under the test's own HOME.
inline juce::File presetRoot()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
        .getChildFile ("Documents/Tarnwick Fenlow/K822 Halyard/Presets");
}

inline juce::File defaultPresetFile() { return presetRoot().getChildFile ("Default.K822Preset"); }

inline juce::MemoryBlock stateBytes (const juce::String& xml)
{
    juce::MemoryBlock m;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), m);
    return m;
}

// The next processor as the given plug-in client creates it.
inline std::unique_ptr<PluginProcessor> makeProcessorAs (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto p = std::make_unique<PluginProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return p;
}

inline std::unique_ptr<PluginProcessor> makePrepared (double rate = 44100.0, int blockSize = 512, int channels = 2)
{
    auto p = std::make_unique<PluginProcessor>();
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    p->setBusesLayout (layout);
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->prepareToPlay (rate, blockSize);
    return p;
}

using Signal = std::vector<std::vector<double>>;

enum class Precision { Double, Single };

// Runs the signal through the processor block by block, each host block in the host's
// sample type (copied in, processed, copied out), through the host's bypass call when asked.
inline Signal runInBlocks (PluginProcessor& p, const Signal& input, int block, Precision precision,
                           bool hostBypassed = false)
{
    const int channels = (int) input.size();
    const int length = (int) input[0].size();
    Signal output = input;
    juce::MidiBuffer midi;

    const auto runBlock = [&] (auto sampleTag, int start, int n)
    {
        using Sample = decltype (sampleTag);
        juce::AudioBuffer<Sample> b (channels, n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                b.setSample (c, i, (Sample) input[(size_t) c][(size_t) (start + i)]);

        if (hostBypassed)
            p.processBlockBypassed (b, midi);
        else
            p.processBlock (b, midi);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                output[(size_t) c][(size_t) (start + i)] = (double) b.getSample (c, i);
    };

    for (int start = 0; start < length; start += block)
    {
        const int n = juce::jmin (block, length - start);
        if (precision == Precision::Double)
            runBlock (double {}, start, n);
        else
            runBlock (float {}, start, n);
    }

    return output;
}

// A play head that reports a fixed transport state.
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedPlayHead (bool isPlayingNow) : playing (isPlayingNow) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        return info;
    }

    bool playing;
};
} // namespace k822test
