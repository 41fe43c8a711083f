/*
 * Turns linear magnitudes into a dB curve on a logarithmic frequency axis and draws it with level
 * labels and a readout. A timer tick runs updateCurve, which advances the two range ramps,
 * rebuilds curvePath in component pixels and then retargets the ramps from the largest deviation
 * it met. The tick asks for a repaint only if the picture differs from what paintOverChildren last
 * recorded. The ramps move only in updateCurve, so curve, labels and readout share one range
 * between ticks. plotArea has to be set before a rebuild, since the path is scaled into it.
 */
#include "panels/IRGraph.h"

#include <array>
#include <cmath>

namespace
{
const juce::Colour curveColour { 0xFF0000FF };
const juce::Colour labelColour = juce::Colour (0xFF5D9AFF).withBrightness (0.8f);
const juce::String waitingText { "Waiting for input signal..." };

juce::Font plainFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
}

// The six level labels: the range ends and its thirds on each side of 0.
std::array<float, 6> levelLabelValues (float bottom, float top) noexcept
{
    // A range of -6 to 6 gives -6, -2, -4, 4, 2, 6. The order is not ascending, which drawing can
    // ignore because each label is placed by its own value.
    return { bottom, bottom / 3.0f, 2.0f * bottom / 3.0f, 2.0f * top / 3.0f, top / 3.0f, top };
}
} // namespace

IRGraph::IRGraph (Source s) : Graph (std::move (s))
{
    // The ramps count in steps of their own, not audio samples: at 20 steps per update a new
    // target is reached after five updates.
    rangeTop.reset (rangeSteps);
    rangeBottom.reset (rangeSteps);
    // The ends start apart and later targets are at least 2 dB from 0, so top - bottom, a divisor
    // below, stays above zero.
    rangeTop.setCurrentAndTargetValue (3.0f);
    rangeBottom.setCurrentAndTargetValue (-3.0f);
    startTimer (timerIntervalMs);
}

IRGraph::~IRGraph()
{
    stopTimer();
}

double IRGraph::axisLog (double value) const noexcept
{
    return std::log (value) / std::log (logBase);
}

void IRGraph::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // A 400 x 200 view gives a plot area at 28, 20 of size 340 x 160. The rebuild that follows
    // also advances the ramps by one update.
    plotArea = { (int) (0.07f * w), (int) (0.1f * h), (int) (0.85f * w), (int) (0.8f * h) };
    updateCurve();
}

void IRGraph::updateCurve()
{
    rangeTop.skip (rangeStepsPerUpdate);
    rangeBottom.skip (rangeStepsPerUpdate);
    // Starting from 0 each time lets the range shrink as well as grow. If the update returns
    // early, the old curve and the ramp targets stay.
    peakDb = 0.0f;

    // A rate of 0 (or one below the axis' lowest frequency) leaves no axis to draw on.
    if (! source || getWidth() == 0 || ! ((double) sampleRate / 2.0 > (double) minFrequency))
        return;

    const auto magnitudes = source();
    const auto n = magnitudes.size();
    const double lmin = axisLog ((double) minFrequency);
    const double lmax = axisLog ((double) sampleRate / 2.0);
    const double top = (double) rangeTop.getCurrentValue();
    const double bottom = (double) rangeBottom.getCurrentValue();

    curvePath.clear();

    for (size_t i = 0; i < n; ++i)
    {
        double m = magnitudes[i];
        // A value that is not finite counts as 1.0, which is 0 dB, so it neither spikes the curve
        // nor widens the range.
        if (! std::isfinite (m))
            m = 1.0;

        // Of 512 entries at 48000 Hz, entry 256 lies at 12000 Hz. Entry 0 is 0 Hz with a logarithm
        // of minus infinity, which the clamp below moves to the left edge.
        const double f = (double) ((float) i * sampleRate) / (2.0 * (double) n);
        double x = (juce::jlimit (lmin, lmax, axisLog (f)) - lmin) / (lmax - lmin);
        x = juce::jlimit (0.0, 1.0, x);
        if (skew != 1.0)
            x = std::pow (x, skew);

        // Zero has no logarithm and takes the floor directly; 0.5 gives about -6 dB. One silent
        // entry makes the peak 100 and the range target 102 on both sides.
        const double level = m <= 0.0 ? (double) floorDb : juce::jmax (20.0 * std::log10 (m), (double) floorDb);
        peakDb = juce::jmax (peakDb, (float) std::abs (level));

        // y grows downwards: in a range of -3 to 3, a level of 1.5 gives 1 - 4.5 / 6 = 0.25.
        // Levels outside the range lie flat on the edge until the ramps catch up.
        const double y = juce::jlimit (0.0, 1.0, 1.0 - (level - bottom) / (top - bottom));

        if (i == 0)
            curvePath.startNewSubPath ((float) x, (float) y);
        else
            curvePath.lineTo ((float) x, (float) y);
    }

    // Once per update, after the whole curve: set at every point, the ramps would restart
    // whenever the running peak grows, and the range would never land.
    if (n > 0)
    {
        // A largest deviation of 6 dB aims for -8 and 8. Setting an unchanged target leaves a
        // running ramp alone.
        rangeBottom.setTargetValue (-peakDb - rangeMarginDb);
        rangeTop.setTargetValue (peakDb + rangeMarginDb);
    }

    curvePath.applyTransform (juce::AffineTransform::scale ((float) plotArea.getWidth(), (float) plotArea.getHeight())
                                  .translated ((float) plotArea.getX(), (float) plotArea.getY()));
}

bool IRGraph::pictureChangedSincePaint() const noexcept
{
    // Exact comparison is enough, since settled ramps and equal magnitudes rebuild identical
    // values. The readout point counts only while the readout shows.
    return ! paintedOnce || paintedPath != curvePath || paintedTop != rangeTop.getCurrentValue()
           || paintedBottom != rangeBottom.getCurrentValue() || paintedReadout != readoutActive
           || (readoutActive && paintedReadoutPoint != readoutPoint);
}

void IRGraph::timerCallback()
{
    updateCurve();

    if (auto* parent = getParentComponent(); parent != nullptr && parent->isVisible() && pictureChangedSincePaint())
    {
        ++repaintRequests;
        repaint();
    }
}

juce::StringArray IRGraph::getLevelLabelTexts() const
{
    const float top = rangeTop.getCurrentValue();
    const float bottom = rangeBottom.getCurrentValue();
    juce::StringArray texts;

    for (const float v : levelLabelValues (bottom, top))
        texts.add (juce::String ((int) v));

    return texts;
}

void IRGraph::drawLevelLabels (juce::Graphics& g)
{
    const float top = rangeTop.getCurrentValue();
    const float bottom = rangeBottom.getCurrentValue();
    const auto ph = (float) plotArea.getHeight();
    const int rightX = (int) (0.94f * (float) plotArea.getWidth());

    g.setColour (labelColour);
    g.setFont (plainFont (0.05f * (float) getHeight()).withHorizontalScale (0.7f));

    for (const float v : levelLabelValues (bottom, top))
    {
        const juce::String text ((int) v);
        // The range spans 94% of the height, then moves up 16 pixels: at height 160 and -3 to 3,
        // the bottom label gets y = 144 and the top one -7. Coordinates are relative to the plot
        // area, so the caller must move the origin first.
        const int y = (int) (ph - (v - bottom) * 0.94f * ph / (top - bottom)) - 16;
        g.drawFittedText (text, { -10, y, 40, 20 }, juce::Justification::centred, 1);
        g.drawFittedText (text, { rightX, y, 40, 20 }, juce::Justification::centred, 1);
    }
}

juce::String IRGraph::getReadoutText (float fx, float fy)
{
    float p = juce::jlimit (0.0f, 1.0f, fx);
    // Undoes the skew of updateCurve: with a skew of 0.5, a position of 0.5 becomes 0.25.
    if (skew != 1.0)
        p = std::pow (p, (float) (1.0 / skew));

    const auto lmin = (float) axisLog ((double) minFrequency);
    const auto lmax = (float) axisLog ((double) sampleRate / 2.0);
    // A rate that leaves no axis (0 before a host's rate arrives) reads the lowest frequency.
    const float span = std::isfinite (lmax) && lmax > lmin ? lmax - lmin : 0.0f;
    // This inverts axisLog only while logBase is 10.
    const float frequency = std::pow (10.0f, lmin + p * span);
    const float top = rangeTop.getCurrentValue();
    const float level = top + fy * (rangeBottom.getCurrentValue() - top);

    return "Freq: " + juce::String (frequency, 1) + "Hz | " + "Amp: " + juce::String (level, 1) + "dB";
}

void IRGraph::paintOverChildren (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    {
        // The origin must be restored before the strokes, because curvePath is already in
        // component coordinates.
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (plotArea.getTopLeft());
        drawLevelLabels (g);
    }

    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;
    const juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded;
    // Widest and faintest first, so that the thin white line ends up on top of its glow.
    g.setColour (curveColour.withAlpha (0.4f));
    g.strokePath (curvePath, { 12.0f, joint, cap });
    g.setColour (curveColour.withAlpha (0.5f));
    g.strokePath (curvePath, { 8.0f, joint, cap });
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.strokePath (curvePath, { 2.0f, joint, cap });

    const bool hasCurve = curvePath.getBounds().getWidth() > 0.0f;

    if (readoutActive && hasCurve)
    {
        juce::Point<float> nearest;
        curvePath.getNearestPoint (readoutPoint.toFloat(), nearest, {}, 0.6f);

        g.setColour (markerColour);
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (nearest));

        const auto area = plotArea.toFloat();
        const auto text = getReadoutText ((nearest.x - area.getX()) / area.getWidth(),
                                          (nearest.y - area.getY()) / area.getHeight());
        g.setColour (juce::Colours::white);
        g.setFont (plainFont (h / 10.0f * 0.6f));
        g.drawFittedText (text, juce::Rectangle<float> (w / 4.0f, 0.0f, w / 2.0f, h / 10.0f).toNearestIntEdges(),
                          juce::Justification::centred, 1);
    }
    else if (! hasCurve)
    {
        g.setColour (juce::Colours::white);
        g.setFont (plainFont (0.1f * h));
        g.drawFittedText (waitingText, getLocalBounds(), juce::Justification::centred, 1);
    }

    // Recorded after drawing, as the state the next tick compares with.
    paintedPath = curvePath;
    paintedTop = rangeTop.getCurrentValue();
    paintedBottom = rangeBottom.getCurrentValue();
    paintedReadout = readoutActive;
    paintedReadoutPoint = readoutPoint;
    paintedOnce = true;
}
