#pragma once

#include "panels/IRGraph.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class PluginProcessor;

// The response-curve view of the EQ page: measures the chain's response every 100 ms
// and follows the processor's rate on the frequency axis every 50 ms.
class EQ_IRGUI : public juce::AudioProcessorEditor, private juce::MultiTimer
{
public:
    static constexpr int rateTimer = 8;
    static constexpr int rateIntervalMs = 50;
    static constexpr int measureTimer = 13;
    static constexpr int measureIntervalMs = 100;

    explicit EQ_IRGUI (PluginProcessor& processor);
    ~EQ_IRGUI() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void timerCallback (int timerID) override;

    IRGraph& getGraph() noexcept { return graph; }
    // The view's copy of the last successful measurement; empty before the first.
    const std::vector<double>& getMagnitudes() const noexcept { return magnitudes; }

private:
    PluginProcessor& processor;
    // Written only by the processor's measurement call, read only by the graph.
    std::vector<double> magnitudes;
    IRGraph graph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQ_IRGUI)
};
