#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One spectrum bar: polls its level every 60 ms, rises at once and falls linearly over
// about 0.4 s, drawn as one frame of the band's 28-frame strip.
class EQBarMeter : public juce::Component, private juce::MultiTimer
{
public:
    static constexpr int pollTimer = 0;
    static constexpr int pollIntervalMs = 60;
    static constexpr int fallSteps = 6615;
    static constexpr int stepsPerTick = 1000;

    // band: 1 .. 10 picks the band's strip; any other number draws nothing.
    EQBarMeter (std::function<float()> levelSource, int band);
    ~EQBarMeter() override;

    void timerCallback (int timerID) override;
    void paint (juce::Graphics&) override;

    float getLevel() const noexcept { return level; }
    double getDisplayedLevel() const noexcept { return smoothedLevel.getCurrentValue(); }
    int getFrameIndex() const noexcept;
    const juce::Array<juce::Image>& getFrames() const noexcept { return frames; }
    // How many repaints the meter asked for (tests cannot see repaint without a peer).
    int getRepaintRequests() const noexcept { return repaintRequests; }

    // The band's strip cut into its frames (exposed so tests can draw a marked strip).
    void setStrip (const juce::Image& strip);

private:
    std::function<float()> levelSource;
    float numFrames = 28.0f;
    juce::Array<juce::Image> frames;
    float level = 0.0f;
    juce::SmoothedValue<double, juce::ValueSmoothingTypes::Linear> smoothedLevel;
    bool settledAtZero = false;
    int repaintRequests = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQBarMeter)
};
