#pragma once

#include "ArtStyle.h"

// Button strips: the large keys of the side columns, the small buttons of the top bar
// and the browser, switches, toggles and selectors.
namespace k822art::buttons
{
// What a small button shows on its face; ink is grey when off, amber when on.
using IconPainter = std::function<void (juce::Graphics&, juce::Rectangle<float> area, juce::Colour ink, int frame)>;

enum class Face
{
    raised, // graphite face, for the main set
    flat    // icon only on a faint plate, for the alternative set
};

juce::Image smallButton (int width, int frameHeight, int frames, Face face, const IconPainter& icon);

// A 184 x 198 key with a lamp and a caption; frame 0 off, frame 1 on.
juce::Image key (const Fonts& fonts, const juce::String& caption, int frames = 2);
// A key that steps through labelled positions, one frame per position, lamp lit.
juce::Image steppedKey (const Fonts& fonts, const juce::String& caption, const juce::StringArray& positions);
// Veil over a key while its section is unavailable.
juce::Image keyVeil();
juce::Image pushOverlay();

juce::Image roundSwitch (int width, int frameHeight, bool dark);
juce::Image linkToggle (int width, int frameHeight);
juce::Image viewSelector (int width, int frameHeight, int positions);
juce::Image solo (const Fonts& fonts, int width, int frameHeight);
juce::Image badge (const Fonts& fonts, int size, bool active);

// Icon painters.
namespace icons
{
IconPainter text (const Fonts& fonts, juce::StringArray labels, float height); // one label per frame (the last repeats)
IconPainter bypass();
IconPainter power();
IconPainter phase();
IconPainter help();
IconPainter menu();
IconPainter arrow (bool left);
IconPainter windowSize();
IconPainter close();
IconPainter abSwitch (const Fonts& fonts);
IconPainter abCopy (const Fonts& fonts);
IconPainter nameField (const Fonts& fonts);
IconPainter save (const Fonts& fonts, bool as);
IconPainter dualMono();
} // namespace icons
} // namespace k822art::buttons
