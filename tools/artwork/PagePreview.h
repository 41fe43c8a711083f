#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace k822art
{
// The main page put together from the generated pictures at the design rectangles of
// its controls, for checking that every control lands on its well. Review only.
class PagePreview
{
public:
    void add (const juce::String& path, const juce::Image& image) { images[path] = image; }

    juce::Image render (bool drivePage, const juce::Font& font) const;

private:
    juce::Image frame (const juce::String& path, int frameCount, int index) const;
    void place (juce::Graphics& g, const juce::String& path, int frameCount, int index, juce::Rectangle<float> area) const;

    std::map<juce::String, juce::Image> images;
};
} // namespace k822art
