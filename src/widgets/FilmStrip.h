#pragma once

#include <juce_graphics/juce_graphics.h>

// Embedded images and film strips. A strip stacks equal frames vertically; each frame
// is a view onto the strip's pixels, so cutting copies nothing.
class FilmStrip
{
public:
    // The embedded image through the process-wide cache: decoded once, shared by every
    // holder. Bytes that do not decode give an invalid image.
    static juce::Image load (const void* data, int dataSize);

    // Replaces the content of `frames` with the strip's numFrames frames, frame 0 first.
    // The frame height rounds down, so the last (height % numFrames) rows never show.
    // An invalid strip counts as 0 x 0 and gives numFrames invalid frames.
    static void cut (const juce::Image& strip, int numFrames, juce::Array<juce::Image>& frames);

    // Frame `index`, or an invalid image when the index lies outside the array.
    static juce::Image frameAt (const juce::Array<juce::Image>& frames, int index);

    // Draws the image stretched into `area`; an invalid image or an empty area draws nothing.
    static void draw (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area);
};
