#pragma once

#include <juce_graphics/juce_graphics.h>

// Where a page's children go. Pages are drawn on 642 x 306 (single size); many of
// their children are given on the main page's double-size artboard, relative to where
// the page sits on it. Every value is truncated toward zero.
class PageLayout
{
public:
    static constexpr float referenceWidth = 642.0f;
    static constexpr float referenceHeight = 306.0f;
    static constexpr float originX = 293.0f;

    PageLayout (int pageWidth, int pageHeight, float artboardOriginY = 92.0f) noexcept;

    // Single-size values on 642 x 306.
    int x (float value) const noexcept;
    int y (float value) const noexcept;

    // Main-artboard positions and sizes.
    int artboardX (float value) const noexcept;
    int artboardY (float value) const noexcept;
    int artboardWidth (float value) const noexcept;
    int artboardHeight (float value) const noexcept;
    juce::Rectangle<int> artboard (float x, float y, float w, float h) const noexcept;

    float horizontalScale() const noexcept { return scaleX; }
    float verticalScale() const noexcept { return scaleY; }

private:
    float width, height, originY, scaleX, scaleY;
};
