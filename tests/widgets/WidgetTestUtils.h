#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"
#include "resources/ResourceTable.h"
#include "support/MessageLoop.h"

#include <optional>

// Helpers shared by the headless widget tests and the ones run in an X server.
namespace k822test
{
// A strip whose frame i is filled with a colour that names i, so one pixel read tells
// which frame was drawn. Frame colours are opaque; index 0 is not black.
inline juce::Colour frameColour (int index)
{
    return juce::Colour ((juce::uint8) (index % 256), (juce::uint8) (60 + index / 256), (juce::uint8) 200);
}

inline juce::Image colourStrip (int frameWidth, int frameHeight, int numFrames, int extraRows = 0)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * numFrames + extraRows, true);

    for (int i = 0; i < numFrames; ++i)
        strip.clear ({ 0, i * frameHeight, frameWidth, frameHeight }, frameColour (i));

    return strip;
}

inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// The frame whose colour the pixel shows, or nullopt for a transparent pixel or a
// colour that is no frame colour.
inline std::optional<int> frameShownBy (juce::Colour pixel)
{
    if (pixel.getAlpha() < 250 || pixel.getBlue() != 200 || pixel.getGreen() < 60)
        return std::nullopt;

    return pixel.getRed() + (pixel.getGreen() - 60) * 256;
}

// Where the image's first pixel lives: equal for images that share their pixels.
inline const void* pixelAddress (const juce::Image& image)
{
    if (! image.isValid())
        return nullptr;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    return data.data;
}

// The embedded image of a resource identifier, through the image cache the looks use.
inline juce::Image embeddedImage (const char* identifier)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (identifier, size);
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

// The embedded picture whose pixels the image shows from its first row on (a whole
// picture, or frame 0 of a strip), or nullptr when it shows none.
inline const k822::resources::ResourceEntry* resourceShownBy (const juce::Image& image)
{
    const auto* address = pixelAddress (image);
    if (address == nullptr)
        return nullptr;

    for (const auto& e : k822::resources::resourceTable)
        if (! e.isFont() && e.width == image.getWidth() && pixelAddress (embeddedImage (e.identifier)) == address)
            return &e;

    return nullptr;
}

// Whether the frames are the picture's whole strip cut in order: its height a whole
// number of non-empty frames, frame i a view of the strip's rows from i frame heights
// down.
inline ::testing::AssertionResult cutsWholeStrip (const juce::Array<juce::Image>& frames,
                                                  const k822::resources::ResourceEntry& entry)
{
    const int count = frames.size();
    if (count <= 0 || entry.height % count != 0 || entry.height / count <= 0)
        return ::testing::AssertionFailure() << entry.identifier << ": a height of " << entry.height
                                             << " is no whole number of " << count << " frames";

    const int frameHeight = entry.height / count;
    const auto strip = embeddedImage (entry.identifier);
    if (strip.getWidth() != entry.width || strip.getHeight() != entry.height)
        return ::testing::AssertionFailure() << entry.identifier << " is embedded at " << strip.getWidth() << " x "
                                             << strip.getHeight();

    const juce::Image::BitmapData rows (strip, juce::Image::BitmapData::readOnly);

    for (int i = 0; i < frames.size(); ++i)
    {
        const auto& frame = frames.getReference (i);

        if (frame.getWidth() != entry.width || frame.getHeight() != frameHeight)
            return ::testing::AssertionFailure() << "frame " << i << " of " << entry.identifier << " is "
                                                 << frame.getWidth() << " x " << frame.getHeight();

        if (pixelAddress (frame) != rows.getLinePointer (i * frameHeight))
            return ::testing::AssertionFailure() << "frame " << i << " of " << entry.identifier
                                                 << " does not start at its own rows";
    }

    return ::testing::AssertionSuccess();
}

// What the component paints (with its children) on a transparent image of its size.
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    // Nearest-neighbour scaling keeps every drawn pixel one of the frame colours.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    component.paintEntireComponent (g, false);
    return image;
}

inline std::optional<int> frameAt (juce::Component& component, int x, int y)
{
    return frameShownBy (render (component).getPixelAt (x, y));
}

// A synthetic mouse event on `component` at (x, y) with the given modifiers (the
// buttons held are part of the modifiers).
inline juce::MouseEvent mouseEvent (juce::Component& component, float x, float y, juce::ModifierKeys mods,
                                    juce::Component* originator = nullptr, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             originator != nullptr ? originator : &component, now, { x, y }, now, clicks, false);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

// Sets the framework's current modifier keys for as long as it lives.
class ScopedModifiers
{
public:
    explicit ScopedModifiers (juce::ModifierKeys mods) : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = mods;
    }

    ~ScopedModifiers() { juce::ModifierKeys::currentModifiers = previous; }

    void set (juce::ModifierKeys mods) { juce::ModifierKeys::currentModifiers = mods; }

private:
    juce::ModifierKeys previous;
};
} // namespace k822test
