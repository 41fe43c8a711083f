#pragma once

#include "panels/AnalyserData.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

// The output analyser of the spectrum bars. Never added to a component tree and never
// drawn: only its timer works, draining the processor's output queue every 16 ms.
class SpectAnalyserComponent : public juce::Component, private juce::Timer
{
public:
    static constexpr int timerIntervalMs = 16;

    SpectAnalyserComponent (PluginProcessor& processor, AnalyserData::Queue& outputQueue);
    ~SpectAnalyserComponent() override;

    // One tick of the timer: drain and analyse at the processor's current rate.
    void timerCallback() override;

    const AnalyserData& getOutputAnalyser() const noexcept { return outputAnalyser; }

private:
    PluginProcessor& processor;
    AnalyserData outputAnalyser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectAnalyserComponent)
};
