#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A drive lamp: polls its level source (0 to 1) every 60 ms and shows one of the
// strip's frames, dark to fully lit. It repaints only when the level moved, and lets
// the mouse through to what lies behind it.
class ExtraComponent : public juce::Component,
                       public juce::MultiTimer
{
public:
    static constexpr int pollTimerId = 0;
    static constexpr int pollIntervalMs = 60;

    explicit ExtraComponent (std::function<float()> levelSource);
    ~ExtraComponent() override;

    void paint (juce::Graphics&) override;
    void timerCallback (int timerID) override;

    // Replaces the strip (for example with a colour-coded one) and re-cuts it.
    void setStripImage (const juce::Image& strip);

    float getLevel() const noexcept { return level; }

    // The frame the current level selects, or -1 when it lies outside the strip.
    int getFrameIndex() const noexcept;

    const juce::Array<juce::Image>& getFrames() const noexcept { return frames; }

private:
    void cutStrip (const juce::Image& strip);

    std::function<float()> levelSource;
    float frameCount = 158.0f;
    juce::Array<juce::Image> frames;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtraComponent)
};
