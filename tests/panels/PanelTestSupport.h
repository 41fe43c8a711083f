#pragma once

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "widgets/WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace k822test
{
inline std::unique_ptr<PluginProcessor> preparedProcessor (double rate, int blockSize = 512)
{
    auto p = std::make_unique<PluginProcessor>();
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->prepareToPlay (rate, blockSize);
    return p;
}

inline void setParameter (PluginProcessor& p, const juce::String& id, float value)
{
    auto* param = p.apvts.getParameter (id);
    ASSERT_NE (param, nullptr) << id;
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// A sine of the given peak level in dBFS, sample i of it.
inline float sineSample (double frequency, double rate, double levelDb, juce::int64 i)
{
    return (float) (std::pow (10.0, levelDb / 20.0) * std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / rate));
}

// Pages are tested on a real processor with the message loop pumped, as the editor
// runs them: this one with the Default load's state replacement settled.
inline std::unique_ptr<PluginProcessor> settledProcessor()
{
    auto p = std::make_unique<PluginProcessor>();
    pumpUntil ([&] { return ! p->isReplacingState(); }, 1000);
    return p;
}

inline float plainValue (PluginProcessor& p, const juce::String& id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

inline juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock m;
    p.getStateInformation (m);
    return m;
}

// A play head that always reports a playing transport.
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
} // namespace k822test
