#pragma once

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "widgets/WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace k822test
{
// A stereo processor prepared as a host would.
inline std::unique_ptr<PluginProcessor> preparedProcessor (double rate, int blockSize = 512)
{
    return makePrepared (rate, blockSize);
}

inline void setParameter (PluginProcessor& p, const juce::String& id, float value)
{
    setPlain (p, id, value);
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

// A play head that always reports a playing transport.
struct PlayingHead : FixedPlayHead
{
    PlayingHead() : FixedPlayHead (true) {}
};
} // namespace k822test
