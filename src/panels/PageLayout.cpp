/*
 * Converts design coordinates to page pixels with one factor per axis, subtracting the artboard
 * origin from positions but not from sizes.
 */
#include "panels/PageLayout.h"

PageLayout::PageLayout (int pageWidth, int pageHeight, float artboardOriginY) noexcept
    : width ((float) pageWidth),
      height ((float) pageHeight),
      originY (artboardOriginY),
      scaleX (0.5f * width / referenceWidth),
      scaleY (0.5f * height / referenceHeight)
{
}

int PageLayout::x (float value) const noexcept { return (int) (value * width / referenceWidth); }
int PageLayout::y (float value) const noexcept { return (int) (value * height / referenceHeight); }

// On a page 642 wide scaleX is 0.5, so 393 becomes (393 - 293) * 0.5 = 50.
int PageLayout::artboardX (float value) const noexcept { return (int) ((value - originX) * scaleX); }
int PageLayout::artboardY (float value) const noexcept { return (int) ((value - originY) * scaleY); }
int PageLayout::artboardWidth (float value) const noexcept { return (int) (value * scaleX); }
int PageLayout::artboardHeight (float value) const noexcept { return (int) (value * scaleY); }

// Each edge length is truncated separately from the position, so x plus width can fall a pixel
// short.
juce::Rectangle<int> PageLayout::artboard (float x, float y, float w, float h) const noexcept
{
    return { artboardX (x), artboardY (y), artboardWidth (w), artboardHeight (h) };
}
