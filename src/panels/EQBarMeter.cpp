/*
 * Turns a polled level into one picture of a strip. A timer tick reads the source, limits the
 * result to 0 to 1 and moves a linear ramp, and paint() maps the ramp's value to a frame. Repaint
 * requests stop once a tick has left the ramp at zero, and resume after it rises.
 */
#include "panels/EQBarMeter.h"

#include "widgets/FilmStrip.h"

#include "BinaryData.h"

namespace
{
juce::Image bandStrip (int band)
{
    if (band < 1 || band > 10)
        return {};

    const auto identifier = "K822_BAR_EQ" + juce::String (band).paddedLeft ('0', 2) + "_png";
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier.toRawUTF8(), size);
    return FilmStrip::load (data, size);
}
} // namespace

EQBarMeter::EQBarMeter (std::function<float()> source, int band) : levelSource (std::move (source))
{
    setStrip (bandStrip (band));
    smoothedLevel.reset (fallSteps);
    smoothedLevel.setCurrentAndTargetValue (0.0);

    setOpaque (false);
    setInterceptsMouseClicks (false, true);
    startTimer (pollTimer, pollIntervalMs);
}

EQBarMeter::~EQBarMeter()
{
    stopTimer (pollTimer);
}

void EQBarMeter::setStrip (const juce::Image& strip)
{
    FilmStrip::cut (strip, (int) numFrames, frames);
}

void EQBarMeter::timerCallback (int)
{
    const float polled = levelSource();
    level = polled > 0.0f ? juce::jmin (polled, 1.0f) : 0.0f; // NaN reads as 0

    // A fall takes 6615 steps at 1000 per tick, so it ends on the seventh tick, after about 420
    // ms. A different target restarts the full length from the current value.
    smoothedLevel.skip (stepsPerTick);

    if ((double) level > smoothedLevel.getCurrentValue())
        smoothedLevel.setCurrentAndTargetValue ((double) level);
    else
        smoothedLevel.setTargetValue ((double) level);

    // The flag of the previous tick decides, so a bar at rest at 0 costs nothing.
    if (! settledAtZero)
        if (auto* parent = getParentComponent(); parent != nullptr && parent->isVisible())
        {
            ++repaintRequests;
            repaint();
        }

    settledAtZero = smoothedLevel.getCurrentValue() == 0.0;
}

int EQBarMeter::getFrameIndex() const noexcept
{
    // The last index is 27, so a level of 0.5 gives 13.5 and rounds to frame 14.
    return (int) std::round ((double) (numFrames - 1.0f) * smoothedLevel.getCurrentValue());
}

void EQBarMeter::paint (juce::Graphics& g)
{
    FilmStrip::draw (g, FilmStrip::frameAt (frames, getFrameIndex()), getLocalBounds().toFloat());
}
