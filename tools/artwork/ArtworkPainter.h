#pragma once

#include <juce_graphics/juce_graphics.h>

#include "resources/ResourceTable.h"

namespace k822art
{
// Draws one image of the resource table at its pixel size.
class ArtworkPainter
{
public:
    // fontDir holds UIFONT_REGULAR.ttf and UIFONT_MEDIUM.ttf.
    explicit ArtworkPainter (const juce::File& fontDir);

    bool hasFonts() const noexcept { return regular != nullptr && bold != nullptr; }

    juce::Image paint (const k822::resources::ResourceEntry& entry) const;

    juce::Font captionFont() const;

private:
    juce::Typeface::Ptr regular, bold;
};
} // namespace k822art
