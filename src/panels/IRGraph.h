#pragma once

#include "panels/Graph.h"

// The measured response on a log-frequency axis. Its dB range follows the curve's
// largest deviation plus 2 dB, gliding over 100 steps advanced 20 per update.
class IRGraph : public Graph, private juce::Timer
{
public:
    static constexpr int timerIntervalMs = 28;
    static constexpr int rangeSteps = 100;
    static constexpr int rangeStepsPerUpdate = 20;
    static constexpr float rangeMarginDb = 2.0f;
    static constexpr float floorDb = -100.0f;

    explicit IRGraph (Source source);
    ~IRGraph() override;

    void updateCurve() override;
    void drawLevelLabels (juce::Graphics& g) override;
    juce::String getReadoutText (float fx, float fy) override;

    void resized() override;
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;

    // One tick: update, then repaint while the view is visible and the picture changed.
    void timerCallback() override;

    float getRangeTop() const noexcept { return rangeTop.getCurrentValue(); }
    float getRangeBottom() const noexcept { return rangeBottom.getCurrentValue(); }
    float getRangeTopTarget() const noexcept { return rangeTop.getTargetValue(); }
    float getPeakDb() const noexcept { return peakDb; }
    // The six level labels, bottom first, as drawn at each side.
    juce::StringArray getLevelLabelTexts() const;
    int getRepaintRequests() const noexcept { return repaintRequests; }

private:
    bool pictureChangedSincePaint() const noexcept;
    double axisLog (double value) const noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rangeTop, rangeBottom;
    float minFrequency = 1.0f;
    float peakDb = 0.0f;

    // What the last paint showed, so a settled curve costs no repaint.
    juce::Path paintedPath;
    float paintedTop = 0.0f, paintedBottom = 0.0f;
    bool paintedReadout = false;
    juce::Point<int> paintedReadoutPoint;
    bool paintedOnce = false;
    int repaintRequests = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRGraph)
};
