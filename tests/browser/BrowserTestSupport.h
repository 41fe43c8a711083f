#pragma once

#include "support/TestHelpers.h"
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

// The browser's list and tree paint black under dark grey at an alpha, and a frame
// that shows on the left, top and bottom edges only. Checked on a 100 x 50 component.
template <typename Framed>
void expectDarkFrame (Framed& component, int greyAlpha)
{
    component.setBounds (0, 0, 100, 50);
    juce::Image image (juce::Image::ARGB, 100, 50, true);
    {
        juce::Graphics g (image);
        component.paint (g);
        component.paintOverChildren (g);
    }

    const auto inside = image.getPixelAt (50, 25);
    EXPECT_EQ (inside.getAlpha(), 255);
    EXPECT_NEAR (inside.getRed(), 0x55 * greyAlpha / 255, 1);
    EXPECT_GT (image.getPixelAt (0, 25).getRed(), inside.getRed() + 30);  // left
    EXPECT_GT (image.getPixelAt (50, 0).getRed(), inside.getRed() + 30);  // top
    EXPECT_GT (image.getPixelAt (50, 49).getRed(), inside.getRed() + 30); // bottom
    EXPECT_EQ (image.getPixelAt (99, 25), inside);                        // no right edge
}
} // namespace k822test

namespace juce
{
// Readable failures for name lists.
inline void PrintTo (const StringArray& names, std::ostream* os) { *os << "[" << names.joinIntoString (" | ") << "]"; }
} // namespace juce
