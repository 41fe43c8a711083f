/*
 * Shows a level as one frame of a film strip: a timer polls the source, a changed level triggers a
 * repaint, and paint picks the frame for it. Without a source the level stays at 0.
 */
#include "panels/ExtraComponent.h"

#include "widgets/FilmStrip.h"

#include "BinaryData.h"

#include <cmath>

ExtraComponent::ExtraComponent (std::function<float()> source) : levelSource (std::move (source))
{
    setOpaque (false);
    setInterceptsMouseClicks (false, true);
    startTimer (pollTimerId, pollIntervalMs);
    cutStrip (FilmStrip::load (BinaryData::K822_LED_drive_png, BinaryData::K822_LED_drive_pngSize));
}

ExtraComponent::~ExtraComponent()
{
    stopTimer (pollTimerId);
}

void ExtraComponent::setStripImage (const juce::Image& strip)
{
    cutStrip (strip);
    repaint();
}

void ExtraComponent::cutStrip (const juce::Image& strip)
{
    FilmStrip::cut (strip, (int) frameCount, frames);
}

void ExtraComponent::timerCallback (int)
{
    if (levelSource == nullptr)
        return;

    if (levelSource() != level)
    {
        level = levelSource();
        repaint();
    }
}

int ExtraComponent::getFrameIndex() const noexcept
{
    // Level 0.5 gives 157 * 0.5 = 78.5, rounded away from zero to frame 79; an empty frames array
    // yields -1.
    const auto index = (int) std::roundf ((frameCount - 1.0f) * level);
    return index >= 0 && index < frames.size() ? index : -1;
}

void ExtraComponent::paint (juce::Graphics& g)
{
    FilmStrip::draw (g, FilmStrip::frameAt (frames, getFrameIndex()), getLocalBounds().toFloat());
}
