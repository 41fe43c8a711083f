#include "ArtworkPainter.h"

namespace k822art
{
namespace
{
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

ArtworkPainter::ArtworkPainter (const juce::File& fontDir)
    : regular (loadTypeface (fontDir.getChildFile ("UIFONT_REGULAR.ttf"))),
      bold (loadTypeface (fontDir.getChildFile ("UIFONT_MEDIUM.ttf")))
{
}

juce::Font ArtworkPainter::captionFont() const
{
    return juce::Font (regular).withHeight (14.0f);
}

juce::Image ArtworkPainter::paint (const k822::resources::ResourceEntry& entry) const
{
    juce::Image image (juce::Image::ARGB, entry.width, entry.height, true);
    juce::Graphics g (image);

    for (int f = 0; f < entry.frames; ++f)
    {
        const auto h = entry.frameHeight();
        g.setColour (juce::Colour (0xff2a2d33).brighter (0.8f * (float) f / (float) juce::jmax (1, entry.frames - 1)));
        g.fillRect (0, f * h, entry.width, h);
    }

    return image;
}
} // namespace k822art
