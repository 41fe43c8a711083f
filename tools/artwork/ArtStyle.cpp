/*
 * Stacks frames into one tall image and paints the pieces the controls share: brushed metal,
 * recesses, key faces, lamps, halos, fitted text and the sail mark. makeStrip owns the image and
 * gives a painter callback its own coordinate system for each frame, while the draw functions work
 * in whatever Graphics and rectangle they receive and keep nothing between calls except the colour
 * or font left set there. Shapes are layered back to front, shadow or glow first, then fill, then
 * edges, so reordering calls changes the picture. Key geometry comes from keyFaceArea, which keeps
 * faces and overlays aligned.
 */
#include "ArtStyle.h"

namespace k822art
{
juce::Image makeStrip (int width, int frameHeight, int frameCount, const FramePainter& paintFrame)
{
    juce::Image strip (juce::Image::ARGB, width, frameHeight * frameCount, true);
    juce::Graphics g (strip);

    for (int i = 0; i < frameCount; ++i)
    {
        // setOrigin adds to the current origin, so the saved state has to undo it after every
        // frame. Without that, three frames of height 198 would start at 0, 198 and 594 instead of
        // 0, 198 and 396.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, i * frameHeight);
        // Halos and shadows reach past their shapes; the clip keeps them out of the neighbouring
        // frames.
        g.reduceClipRegion (0, 0, width, frameHeight);
        paintFrame (g, juce::Rectangle<float> ((float) width, (float) frameHeight), i);
    }

    return strip;
}

// Random numbers are used up in a fixed order: one for the row tone, then one per pixel, row by
// row. The same seed therefore repeats the texture only while the clipped width stays the same as
// well.
void fillBrushed (juce::Image& image, juce::Rectangle<int> area, juce::int64 seed)
{
    // Clipping comes first so that the pixel access stays inside the image. From here on x and y
    // count from the clipped corner, not from the image's.
    area = area.getIntersection (image.getBounds());
    juce::Random random (seed);
    juce::Image::BitmapData pixels (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    juce::Image::BitmapData::writeOnly);

    const int w = area.getWidth();
    std::vector<float> grain ((size_t) w), smooth ((size_t) w);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        // Vertical light fall-off from the top of the panel, plus a faint per-row tone.
        const float fall = (float) y / (float) juce::jmax (1, area.getHeight() - 1);
        const auto base = palette::panelLight.interpolatedWith (palette::panelDark, fall);
        const float rowTone = (random.nextFloat() - 0.5f) * 1.6f;

        for (auto& v : grain)
            v = random.nextFloat() - 0.5f;

        // A long running average along x turns white noise into brush strokes.
        constexpr int reach = 24;
        // Holds the sum of the grain from x - 24 to x + 24, at most 49 samples. It starts with
        // samples 0 to 23, and each step adds the one entering on the right and drops the one
        // leaving on the left, so the cost per pixel does not depend on reach. Near the ends the
        // window is shorter and the strokes fainter.
        float sum = 0.0f;

        for (int x = 0; x < juce::jmin (w, reach); ++x)
            sum += grain[(size_t) x];

        for (int x = 0; x < w; ++x)
        {
            if (x + reach < w)
                sum += grain[(size_t) (x + reach)];
            if (x - reach - 1 >= 0)
                sum -= grain[(size_t) (x - reach - 1)];
            smooth[(size_t) x] = sum;
        }

        for (int x = 0; x < w; ++x)
        {
            // The window value is a sum and is not divided by its length, so 0.9 directly sets the
            // strength of the strokes. The unsmoothed grain on top adds fine speckle.
            const float d = rowTone + smooth[(size_t) x] * 0.9f + grain[(size_t) x] * 1.2f;
            // One offset for all three channels changes the brightness and hardly the hue.
            // Clamping before the cast stops a dark or bright channel from wrapping around: 30
            // with d = -2.4 becomes 28.
            auto channel = [d] (juce::uint8 c) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) c + d)); };
            pixels.setPixelColour (x, y, juce::Colour (channel (base.getRed()), channel (base.getGreen()), channel (base.getBlue())));
        }
    }
}

void drawWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour floor)
{
    // Lit lower lip first, one pixel below the recess.
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.5f), cornerSize);

    // The shadow fades out after 18 px, or after half the height in shallow wells: a 34 px window
    // gets 17 px.
    g.setGradientFill (juce::ColourGradient (floor.darker (0.35f), area.getX(), area.getY(),
                                             floor, area.getX(), area.getY() + juce::jmin (18.0f, area.getHeight() * 0.5f), false));
    g.fillRoundedRectangle (area, cornerSize);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawRoundedRectangle (area.reduced (0.5f), cornerSize, 1.0f);
}

void drawRoundWell (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // The shading spans the full height here, so even a small well shows both tones.
    const auto area = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.fillEllipse (area.translated (0.0f, 1.5f));
    g.setGradientFill (juce::ColourGradient (palette::wellFloor.darker (0.4f), centre.x, area.getY(),
                                             palette::wellFloor.brighter (0.05f), centre.x, area.getBottom(), false));
    g.fillEllipse (area);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (area.reduced (0.5f), 1.0f);
}

juce::Rectangle<float> keyFaceArea (juce::Rectangle<float> frame)
{
    // reduced() takes the margin off both sides, so a 184 x 198 frame leaves a face of about 147.2
    // x 164.3 at (18.4, 16.8). Lamp, caption, veil and push overlay are placed from this rectangle
    // and move with it.
    return frame.reduced (frame.getWidth() * 0.1f, frame.getHeight() * 0.085f);
}

juce::Path keyFacePath (juce::Rectangle<float> frame)
{
    juce::Path p;
    // The corner radius has to equal the one drawKeyFace fills with, or overlays show at the
    // corners.
    p.addRoundedRectangle (keyFaceArea (frame), 10.0f);
    return p;
}

void drawKeyFace (juce::Graphics& g, juce::Rectangle<float> frame)
{
    const auto face = keyFaceArea (frame);

    // Drop shadow under the key, then the face with light from above.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // Growing the shadow by 1 px takes a radius of 11 to stay parallel to the face's 10; the inner
    // highlight uses 9 for the same reason.
    g.fillRoundedRectangle (face.translated (0.0f, 3.0f).expanded (1.0f), 11.0f);

    g.setGradientFill (juce::ColourGradient (palette::keyFace.brighter (0.12f), face.getX(), face.getY(),
                                             palette::keyFaceDark, face.getX(), face.getBottom(), false));
    g.fillRoundedRectangle (face, 10.0f);

    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.drawRoundedRectangle (face.reduced (1.0f), 9.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (face, 10.0f, 1.0f);
}

void drawSmallFace (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    g.setGradientFill (juce::ColourGradient (palette::keyFace.brighter (0.08f), area.getX(), area.getY(),
                                             palette::keyFaceDark.darker (0.1f), area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (lit ? palette::amberLit.withAlpha (0.55f) : juce::Colours::white.withAlpha (0.08f));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    // This dark edge lies just outside area, so callers have to leave a small margin around it.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (area.expanded (0.5f), 4.5f, 1.0f);
}

void drawLamp (juce::Graphics& g, juce::Rectangle<float> area, float brightness, bool round)
{
    brightness = juce::jlimit (0.0f, 1.0f, brightness);
    const auto colour = palette::amberUnlit.interpolatedWith (palette::amberLit, brightness);

    juce::Path lens;
    if (round)
        lens.addEllipse (area);
    else
        lens.addRoundedRectangle (area, juce::jmin (area.getWidth(), area.getHeight()) * 0.5f);

    // Drawn before the lens, which then covers the middle and leaves only the halo outside. A lamp
    // 9 px high gets a radius of 8.
    if (brightness > 0.0f)
        drawGlow (g, lens, palette::amberLit.withAlpha (0.8f * brightness),
                  juce::jmax (2, juce::roundToInt (juce::jmin (area.getWidth(), area.getHeight()) * 0.9f)));

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (lens, juce::PathStrokeType (2.0f));

    g.setGradientFill (juce::ColourGradient (colour.brighter (0.35f * brightness + 0.05f), area.getCentreX(), area.getY(),
                                             colour.darker (0.25f), area.getCentreX(), area.getBottom(), false));
    g.fillPath (lens);

    // Specular spot on the upper half of the lens.
    const auto spot = area.withHeight (area.getHeight() * 0.4f).reduced (area.getWidth() * 0.2f, 0.0f).translated (0.0f, area.getHeight() * 0.08f);
    g.setColour (juce::Colours::white.withAlpha (0.10f + 0.25f * brightness));
    g.fillEllipse (spot);
}

void drawGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius)
{
    // The empty offset spreads the blur evenly to all sides. It also tints the inside of the path,
    // so call this before drawing the shape itself.
    juce::DropShadow (colour, radius, {}).drawForPath (g, path);
}

void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
               juce::Colour colour, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (font);
    // Long text may be squeezed to half its normal width to stay on the single line.
    g.drawFittedText (text, area.toNearestInt(), justification, 1, 0.5f);
}

void drawSailMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour sail, juce::Colour rigging)
{
    const float s = juce::jmin (area.getWidth(), area.getHeight());
    const auto box = juce::Rectangle<float> (s, s).withCentre (area.getCentre());
    // Maps fractions of the centred square to pixels, so the mark keeps its proportions in a wide
    // or tall area. For 200 x 100 the square is 100 wide and starts 50 px in.
    auto at = [&box] (float fx, float fy) { return juce::Point<float> (box.getX() + fx * box.getWidth(), box.getY() + fy * box.getHeight()); };

    // Mainsail and jib as two triangles either side of the mast.
    juce::Path mainSail;
    mainSail.addTriangle (at (0.52f, 0.08f), at (0.52f, 0.72f), at (0.90f, 0.72f));
    juce::Path jib;
    jib.addTriangle (at (0.46f, 0.18f), at (0.46f, 0.72f), at (0.16f, 0.72f));

    g.setColour (sail);
    g.fillPath (mainSail);
    g.setColour (sail.withMultipliedAlpha (0.55f));
    g.fillPath (jib);

    // Mast and the hull's curve.
    g.setColour (rigging);
    g.drawLine ({ at (0.49f, 0.04f), at (0.49f, 0.78f) }, s * 0.022f);

    juce::Path hull;
    hull.startNewSubPath (at (0.08f, 0.79f));
    // The control point only pulls the curve: at its lowest the hull reaches about 0.885 of the
    // box, not 0.98.
    hull.quadraticTo (at (0.50f, 0.98f), at (0.92f, 0.79f));
    g.strokePath (hull, juce::PathStrokeType (s * 0.035f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace k822art
