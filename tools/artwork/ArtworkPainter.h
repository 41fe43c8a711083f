#pragma once

#include "ArtStyle.h"

#include "resources/ResourceTable.h"

namespace k822art
{
// Draws one image of the resource table at its pixel size.
class ArtworkPainter
{
public:
    // fontDir holds UIFONT_REGULAR.ttf and UIFONT_MEDIUM.ttf.
    explicit ArtworkPainter (const juce::File& fontDir);

    bool hasFonts() const noexcept { return fonts.regular != nullptr && fonts.bold != nullptr; }

    // An image of entry's size; a name the painter does not know is an error (null image).
    juce::Image paint (const k822::resources::ResourceEntry& entry) const;

    juce::Font captionFont() const { return fonts.plain (15.0f); }

private:
    Fonts fonts;
};
} // namespace k822art
