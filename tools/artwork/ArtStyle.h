#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Colours, shapes and fonts shared by all of the artwork: a dark graphite panel, display
// glass with cyan-white line art, warm amber for everything lit.
namespace k822art
{
namespace palette
{
inline const juce::Colour panelLight { 0xff2a2d33 };
inline const juce::Colour panelDark { 0xff1e2024 };
inline const juce::Colour wellFloor { 0xff141619 };
inline const juce::Colour keyFace { 0xff34373e };
inline const juce::Colour keyFaceDark { 0xff26292e };
inline const juce::Colour caption { 0xffc8ccd2 };
inline const juce::Colour captionDim { 0xff7d828a };
inline const juce::Colour glass { 0xff0b1416 };
inline const juce::Colour lineArt { 0xffcfeff2 };
inline const juce::Colour amberLit { 0xffffb347 };
inline const juce::Colour amberUnlit { 0xff4a3a22 };
inline const juce::Colour meterGreen { 0xff5fd36a };
inline const juce::Colour meterYellow { 0xffffd84a };
inline const juce::Colour meterRed { 0xffff4a3d };
} // namespace palette

// The two faces of the embedded font the captions are set in.
struct Fonts
{
    juce::Typeface::Ptr regular, bold;

    juce::Font plain (float height) const { return juce::Font (regular).withHeight (height); }
    juce::Font strong (float height) const { return juce::Font (bold).withHeight (height); }
    // Uppercase captions: bold, slightly spaced.
    juce::Font caption (float height) const { return strong (height).withExtraKerningFactor (0.06f); }
};

// A blank ARGB strip of frameCount frames, each drawn by paintFrame with the graphics
// origin at the frame's top left and the clip limited to that frame.
using FramePainter = std::function<void (juce::Graphics&, juce::Rectangle<float> frame, int index)>;
juce::Image makeStrip (int width, int frameHeight, int frameCount, const FramePainter& paintFrame);

// Position 0..1 of frame index within frameCount frames.
inline float framePosition (int index, int frameCount)
{
    return frameCount > 1 ? (float) index / (float) (frameCount - 1) : 0.0f;
}

// Graphite with a fine horizontal brush, deterministic for a given seed.
void fillBrushed (juce::Image& image, juce::Rectangle<int> area, juce::int64 seed);

// A recess cut into the panel: dark floor, shadowed upper edge, lit lower lip.
void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour floor = palette::wellFloor);
void drawRoundWell (juce::Graphics& g, juce::Point<float> centre, float radius);

// A raised key face that fits a 184 x 198 key frame; the push overlay darkens exactly this.
juce::Rectangle<float> keyFaceArea (juce::Rectangle<float> frame);
juce::Path keyFacePath (juce::Rectangle<float> frame);
void drawKeyFace (juce::Graphics& g, juce::Rectangle<float> frame);

// A small button face for the top bar and the browser (frames 38 px high).
void drawSmallFace (juce::Graphics& g, juce::Rectangle<float> area, bool lit);

// A lamp: unlit amber when brightness is 0, full amber with a halo at 1.
void drawLamp (juce::Graphics& g, juce::Rectangle<float> area, float brightness, bool round = true);

// Soft halo behind a path.
void drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius);

// Text fitted into area on one line.
void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
               juce::Colour colour, juce::Justification justification = juce::Justification::centred);

// The ink of a control in its off and on state.
inline juce::Colour inkFor (bool lit) { return lit ? palette::amberLit : palette::caption; }

// The product's mark: a sail on a mast over a hull line, inside area.
void drawSailMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour sail, juce::Colour rigging);
} // namespace k822art

namespace k822art
{
// Where a level meter shows dB: the meters pick frame round(27 * n^1.1) with
// n = (clamp(dB, -48, 0) + 48) / 48, so a strip fills this fraction of its height.
inline float meterFraction (float dB)
{
    const float n = (juce::jlimit (-48.0f, 0.0f, dB) + 48.0f) / 48.0f;
    return std::pow (n, 1.1f);
}

// Fader thumbs stop this far from both ends of a 349 px frame.
constexpr float faderThumbMargin = 16.0f;

inline float faderThumbY (float frameTop, float frameHeight, float position)
{
    return frameTop + faderThumbMargin + (1.0f - position) * (frameHeight - 2.0f * faderThumbMargin);
}
} // namespace k822art
