#pragma once

#include "widgets/WidgetTestUtils.h"

#include <climits>
#include <cstdlib>

namespace k822test
{
inline juce::File testHome() { return juce::File (juce::String (std::getenv ("HOME"))); }

inline juce::File writeFile (const juce::File& f, const juce::String& text = "preset")
{
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text);
    return f;
}

inline juce::StringArray fileNames (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add (f.getFileName());
    return names;
}

// The bounds of the pixels that differ from the background, inside area.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area,
                                       std::function<bool (juce::Colour)> isInk)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x + 1);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y + 1);
            }

    return left > right ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}
} // namespace k822test

namespace juce
{
// Readable failures for name lists.
inline void PrintTo (const StringArray& names, std::ostream* os) { *os << "[" << names.joinIntoString (" | ") << "]"; }
} // namespace juce
