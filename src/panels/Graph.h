#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Base of a curve over a logarithmic frequency axis: axis settings, plot area, the
// data source, the curve path and the press-and-hold readout.
class Graph : public juce::Component
{
public:
    using Source = std::function<std::vector<double>()>;

    explicit Graph (Source source);
    ~Graph() override;

    // Rebuilds the curve from the source.
    virtual void updateCurve() = 0;
    // Draws the level scale; the origin is the plot area's top-left corner.
    virtual void drawLevelLabels (juce::Graphics& g) = 0;
    // The readout for a point given as fractions (0 .. 1) of the plot area.
    virtual juce::String getReadoutText (float fx, float fy) = 0;

    // Events may also be relayed from a component lying over the graph (it listens to
    // them): each is taken relative to the graph, and none counts while it is hidden.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    bool isReadoutActive() const noexcept { return readoutActive; }
    juce::Point<int> getReadoutPoint() const noexcept { return readoutPoint; }
    const juce::Path& getCurvePath() const noexcept { return curvePath; }
    juce::Rectangle<int> getPlotArea() const noexcept { return plotArea; }
    float getSampleRate() const noexcept { return sampleRate; }
    void setSampleRate (float newRate) noexcept { sampleRate = newRate; }

protected:
    // The graph and every component above it are visible.
    bool isShownInItsTree() const noexcept;
    // The readout changed: press, drag or release.
    virtual void readoutChanged() {}

    double logBase = 10.0;
    double skew = 1.5;
    juce::Rectangle<int> plotArea;
    Source source;
    juce::Colour markerColour { 0xFF04C5ED };
    juce::Path curvePath;
    bool readoutActive = false;
    juce::Point<int> readoutPoint;
    float sampleRate = 44100.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Graph)
};
