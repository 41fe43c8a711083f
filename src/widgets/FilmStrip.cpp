/*
 * Turns embedded bytes into a strip, a strip into an array of frames and a frame into pixels on
 * screen. Bad input becomes an invalid image, which draw skips, so callers can chain the steps
 * without checks in between.
 */
#include "widgets/FilmStrip.h"

juce::Image FilmStrip::load (const void* data, int dataSize)
{
    if (data == nullptr || dataSize <= 0)
        return {};

    return juce::ImageCache::getFromMemory (data, dataSize);
}

void FilmStrip::cut (const juce::Image& strip, int numFrames, juce::Array<juce::Image>& frames)
{
    // Cleared first: looks re-cut their strips while they live, and appending would let
    // the array grow on every re-cut.
    frames.clearQuick();

    if (numFrames <= 0)
        return;

    frames.ensureStorageAllocated (numFrames);

    const auto frameHeight = (float) (strip.isValid() ? strip.getHeight() / numFrames : 0);

    for (int i = 0; i < numFrames; ++i)
    {
        // A strip with fewer rows than frames also ends here: 3 rows for 5 frames divide to a
        // height of 0. The placeholder keeps the array numFrames long.
        if (! strip.isValid() || frameHeight < 1.0f)
        {
            frames.add (juce::Image());
            continue;
        }

        frames.add (strip.getClippedImage ({ 0, (int) ((float) i * frameHeight), strip.getWidth(), (int) frameHeight }));
    }
}

juce::Image FilmStrip::frameAt (const juce::Array<juce::Image>& frames, int index)
{
    if (index < 0 || index >= frames.size())
        return {};

    return frames.getReference (index);
}

void FilmStrip::draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (! image.isValid() || area.isEmpty())
        return;

    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}
