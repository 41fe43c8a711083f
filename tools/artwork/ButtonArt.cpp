/*
 * Paints the push buttons, keys, switches and badges, together with the small icons placed on
 * them. Most functions hand makeStrip a callback that draws a single frame and derives the
 * control's state from the frame index; veil, overlay and badge are single images. Functions in
 * icons do not draw at once: they return a painter that smallButton runs later, passing the area,
 * ink and frame index. Painters that show text keep a reference to the caller's Fonts, which has
 * to stay alive until the strip is finished. Lit parts get their halo before the shape itself is
 * drawn.
 */
#include "ButtonArt.h"

namespace k822art::buttons
{
namespace
{
// Built from the code point so that the source needs no non-ASCII literal.
juce::String arrowText() { return juce::String::charToString ((juce::juce_wchar) 0x2192); }

// Keys and the veil both place the lamp through this function; if they differed, the veil's unlit
// lamp would miss the one beneath it. In a 184 x 198 frame it is about 50 x 9, centred 28 px below
// the top of the face.
juce::Rectangle<float> lampArea (juce::Rectangle<float> frame)
{
    const auto face = keyFaceArea (frame);
    return juce::Rectangle<float> (face.getWidth() * 0.34f, 9.0f).withCentre ({ face.getCentreX(), face.getY() + 28.0f });
}

// The 50 px band begins 52 px below the top of the face, clear of the lamp, whose lower edge is at
// 32.5 px.
juce::Rectangle<float> keyCaptionArea (juce::Rectangle<float> frame)
{
    const auto face = keyFaceArea (frame);
    return face.withTrimmedTop (52.0f).withHeight (50.0f).reduced (8.0f, 0.0f);
}

// Round joints and caps keep the ends of open strokes soft, so the icons look alike at different
// thicknesses.
void strokeIcon (juce::Graphics& g, const juce::Path& p, juce::Colour ink, float thickness)
{
    g.setColour (ink);
    g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The square of side s centred in area, for icons that must keep their proportions.
juce::Rectangle<float> iconBox (juce::Rectangle<float> area, float fraction)
{
    // The shorter side decides: a 40 x 30 area with a fraction of 0.5 gives a 15 px square.
    const float s = juce::jmin (area.getWidth(), area.getHeight()) * fraction;
    return juce::Rectangle<float> (s, s).withCentre (area.getCentre());
}
} // namespace

// Draws the face first and then lets the icon paint itself over it. On a lit frame the icon runs
// twice, once into the halo layer and once for real, so a painter has to give the same result on
// both calls.
juce::Image smallButton (int width, int frameHeight, int frames, Face face, const IconPainter& icon)
{
    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        // Two-frame buttons: frame 1 is the lit state. Longer strips light every frame
        // the icon marks as active itself.
        const bool lit = frames == 2 && i == 1;
        // The 2 px margin leaves room for the dark edge that drawSmallFace puts outside its area.
        const auto area = frame.reduced (2.0f);

        if (face == Face::raised)
            drawSmallFace (g, area, lit);
        else
        {
            g.setColour (juce::Colours::white.withAlpha (lit ? 0.07f : 0.03f));
            g.fillRoundedRectangle (area, 4.0f);
        }

        const auto ink = inkFor (lit);
        if (lit)
        {
            // Halo behind the lit icon.
            juce::Image glowLayer (juce::Image::ARGB, juce::jmax (1, (int) frame.getWidth()), juce::jmax (1, (int) frame.getHeight()), true);
            {
                // The inner block ends this Graphics before the layer is read for the blur.
                juce::Graphics gg (glowLayer);
                icon (gg, area, ink, i);
            }
            // The shadow follows the layer's alpha, so everything the icon paints takes part in
            // the halo, including a filled background such as the name field's window.
            juce::DropShadow (palette::amberLit.withAlpha (0.6f), 5, {}).drawForImage (g, glowLayer);
        }

        icon (g, area, ink, i);
    });
}

// Only frame 1 is lit; frame 0 and any frame after 1 show the key switched off.
juce::Image key (const Fonts& fonts, const juce::String& caption, int frames)
{
    return makeStrip (184, 198, frames, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        const bool lit = i == 1;
        drawKeyFace (g, frame);
        drawLamp (g, lampArea (frame), lit ? 1.0f : 0.0f, false);
        drawText (g, caption, keyCaptionArea (frame), fonts.caption (26.0f), lit ? palette::caption.brighter (0.3f) : palette::caption);
    });
}

// The list of positions sets the number of frames: frame i shows name i and lights dot i. The lamp
// stays on throughout because every position is an active setting.
juce::Image steppedKey (const Fonts& fonts, const juce::String& caption, const juce::StringArray& positions)
{
    const int count = positions.size();

    return makeStrip (184, 198, count, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        drawKeyFace (g, frame);
        drawLamp (g, lampArea (frame), 1.0f, false);
        const auto face = keyFaceArea (frame);
        // The caption band is cut from 50 to 34 px, so it ends 86 px below the top of the face and
        // leaves 6 px before the window at 92.
        drawText (g, caption, keyCaptionArea (frame).withHeight (34.0f), fonts.caption (22.0f), palette::caption);

        // The position's name in a small window, and one dot per position.
        const auto window = face.withTrimmedTop (92.0f).withHeight (34.0f).reduced (14.0f, 0.0f);
        drawWell (g, window, 4.0f, palette::glass);
        drawText (g, positions[i], window.reduced (4.0f, 2.0f), fonts.strong (20.0f), palette::amberLit);

        // Dots sit 9 px apart until the row would come too close to the edges. With a face 147.2
        // px wide, 13 positions still fit at 9 px, while 14 shrink the pitch to 8.8.
        const float pitch = juce::jmin (9.0f, (face.getWidth() - 24.0f) / (float) count);
        // Half the row's span to the left of the centre: five dots at 9 px span 36, so the first
        // one sits 18 px left of the middle.
        const float x0 = face.getCentreX() - pitch * (float) (count - 1) * 0.5f;
        for (int k = 0; k < count; ++k)
        {
            g.setColour (k == i ? palette::amberLit : palette::amberUnlit);
            g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre ({ x0 + pitch * (float) k, face.getBottom() - 18.0f }));
        }
    });
}

// A translucent layer to lay over a finished key; outside the face it stays fully transparent.
juce::Image keyVeil()
{
    juce::Image image (juce::Image::ARGB, 184, 198, true);
    juce::Graphics g (image);
    const auto frame = image.getBounds().toFloat();
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillPath (keyFacePath (frame));
    // Covers the lamp with its unlit state.
    drawLamp (g, lampArea (frame), 0.0f, false);
    return image;
}

// Also a layer over a finished key, so it holds only the changes and no caption or lamp.
juce::Image pushOverlay()
{
    juce::Image image (juce::Image::ARGB, 184, 198, true);
    juce::Graphics g (image);
    const auto frame = image.getBounds().toFloat();
    const auto face = keyFaceArea (frame);

    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillPath (keyFacePath (frame));

    // Pressed in: shadow along the upper edge, the lit lip gone.
    juce::ColourGradient shade (juce::Colours::black.withAlpha (0.45f), face.getX(), face.getY(),
                                juce::Colours::black.withAlpha (0.0f), face.getX(), face.getY() + 26.0f, false);
    g.setGradientFill (shade);
    g.fillRoundedRectangle (face, 10.0f);
    g.setColour (palette::amberLit.withAlpha (0.35f));
    // Follows the same line as the light rim in drawKeyFace and is a little thicker, so it covers
    // that rim.
    g.drawRoundedRectangle (face.reduced (1.0f), 9.0f, 1.5f);
    return image;
}

// dark changes the cap and the unlit ring only; the lit ring and its halo are the same in both
// versions.
juce::Image roundSwitch (int width, int frameHeight, bool dark)
{
    return makeStrip (width, frameHeight, 2, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        const bool lit = i == 1;
        const auto c = frame.getCentre();
        // All radii are fractions of this one, so the switch scales as a whole. For r = 20 the
        // ring runs from 14.4 to 17.2, the cap's shadow reaches 13.2 and the cap 12.4.
        const float r = juce::jmin (frame.getWidth(), frame.getHeight()) * 0.5f;
        auto circle = [c] (float radius) { return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c); };

        // Lit ring around a raised cap; the click area is the inner three quarters.
        juce::Path ring;
        ring.addEllipse (circle (r * 0.86f));
        ring.addEllipse (circle (r * 0.72f));
        // Even-odd filling turns the inner circle into a hole. With non-zero winding the two
        // circles, which run in the same direction, would fill as one disc.
        ring.setUsingNonZeroWinding (false);

        if (lit)
            drawGlow (g, ring, palette::amberLit.withAlpha (0.7f), 6);

        g.setColour (lit ? palette::amberLit : (dark ? palette::amberUnlit.darker (0.4f) : palette::amberUnlit));
        g.fillPath (ring);

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (circle (r * 0.66f).translated (0.0f, 1.5f));
        const auto top = dark ? juce::Colour (0xff2c2f34) : juce::Colour (0xff4a4e56);
        g.setGradientFill (juce::ColourGradient (top, c.x, c.y - r * 0.62f, top.darker (0.7f), c.x, c.y + r * 0.62f, false));
        g.fillEllipse (circle (r * 0.62f));
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawEllipse (circle (r * 0.6f), 1.0f);

        // Dot on the cap repeats the state.
        g.setColour (lit ? palette::amberLit : palette::captionDim.withAlpha (0.6f));
        g.fillEllipse (circle (r * 0.1f));
    });
}

// The margins are fixed in pixels, so a frame has to be larger than 12 x 26 to leave any room for
// the links.
juce::Image linkToggle (int width, int frameHeight)
{
    return makeStrip (width, frameHeight, 2, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        const bool lit = i == 1;
        const auto box = frame.reduced (6.0f, 13.0f);

        // Two interlocking chain links.
        juce::Path links;
        // Each link takes 64 % of the width and they start from opposite ends, so they overlap in
        // the middle 28 %.
        const float lw = box.getWidth() * 0.64f, lh = box.getHeight();
        links.addRoundedRectangle (box.getX(), box.getY(), lw, lh, lh * 0.5f);
        links.addRoundedRectangle (box.getRight() - lw, box.getY(), lw, lh, lh * 0.5f);

        const juce::PathStrokeType stroke (3.0f);
        juce::Path outline;
        // Turns the stroke into a fillable shape so that the halo follows the band of the links.
        // Passing the links themselves to drawGlow would light up their insides as well.
        stroke.createStrokedPath (outline, links);

        if (lit)
            drawGlow (g, outline, palette::amberLit.withAlpha (0.7f), 5);

        g.setColour (lit ? palette::amberLit : palette::lineArt.withAlpha (0.45f));
        g.fillPath (outline);
    });
}

// Every frame shows all the cells, and frame i highlights cell i; there are as many frames as
// cells.
juce::Image viewSelector (int width, int frameHeight, int positions)
{
    return makeStrip (width, frameHeight, positions, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        const auto area = frame.reduced (1.5f);
        g.setColour (palette::glass.brighter (0.1f));
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (palette::lineArt.withAlpha (0.35f));
        g.drawRoundedRectangle (area, 5.0f, 1.0f);

        const float segment = area.getWidth() / (float) positions;

        for (int k = 0; k < positions; ++k)
        {
            const auto cell = juce::Rectangle<float> (area.getX() + segment * (float) k, area.getY(), segment, area.getHeight());
            const bool active = k == i;

            if (active)
            {
                g.setColour (palette::amberLit.withAlpha (0.16f));
                g.fillRoundedRectangle (cell.reduced (2.0f), 4.0f);
            }
            // The first cell needs no divider because the outer border already closes it.
            if (k > 0)
            {
                g.setColour (palette::lineArt.withAlpha (0.25f));
                g.fillRect (cell.getX(), cell.getY() + 6.0f, 1.0f, cell.getHeight() - 12.0f);
            }

            const auto ink = active ? palette::amberLit : palette::lineArt.withAlpha (0.55f);
            const auto icon = iconBox (cell, 0.62f);
            g.setColour (ink);

            // Four icons exist, so a fifth cell would start again with the bars.
            switch (k % 4)
            {
                case 0: // bars
                    for (int b = 0; b < 4; ++b)
                    {
                        // b * 7 % 4 runs 0, 3, 2, 1, which gives heights of 0.35, 0.95, 0.75 and
                        // 0.55: an uneven but repeatable pattern without a table.
                        const float bh = icon.getHeight() * (0.35f + 0.2f * (float) ((b * 7) % 4));
                        // Columns 0.17 wide start at 0.04, 0.29, 0.54 and 0.79, so the last one
                        // ends at 0.96 and both margins are equal.
                        g.fillRect (icon.getX() + icon.getWidth() * (0.04f + 0.25f * (float) b), icon.getBottom() - bh, icon.getWidth() * 0.17f, bh);
                    }
                    break;
                case 1: // curve
                {
                    juce::Path curve;
                    curve.startNewSubPath (icon.getX(), icon.getCentreY() + icon.getHeight() * 0.1f);
                    // Both control points lie outside the box, yet the curve stays well within it,
                    // swinging between roughly 0.37 and 0.61 of the height.
                    curve.cubicTo (icon.getX() + icon.getWidth() * 0.35f, icon.getY() - icon.getHeight() * 0.1f,
                                   icon.getX() + icon.getWidth() * 0.6f, icon.getBottom() + icon.getHeight() * 0.1f,
                                   icon.getRight(), icon.getCentreY() - icon.getHeight() * 0.15f);
                    strokeIcon (g, curve, ink, 2.0f);
                    break;
                }
                case 2: // fader caps only
                    for (int b = 0; b < 3; ++b)
                    {
                        const float x = icon.getX() + icon.getWidth() * (0.17f + 0.33f * (float) b);
                        g.fillRect (x - 0.5f, icon.getY(), 1.0f, icon.getHeight());
                        // Each cap sits a quarter of the height lower than the one before, at 0.2,
                        // 0.45 and 0.7, so the row reads as different settings.
                        g.fillRoundedRectangle (x - 4.0f, icon.getY() + icon.getHeight() * (0.2f + 0.25f * (float) b), 8.0f, 4.0f, 1.0f);
                    }
                    break;
                default: // curve over bars
                    for (int b = 0; b < 4; ++b)
                    {
                        const float bh = icon.getHeight() * (0.25f + 0.15f * (float) b);
                        // The bars are faded so the line stands out; strokeIcon sets the full ink
                        // again before drawing it.
                        g.setColour (ink.withMultipliedAlpha (0.5f));
                        g.fillRect (icon.getX() + icon.getWidth() * (0.04f + 0.25f * (float) b), icon.getBottom() - bh, icon.getWidth() * 0.17f, bh);
                    }
                    juce::Path line;
                    line.startNewSubPath (icon.getX(), icon.getBottom() - icon.getHeight() * 0.3f);
                    line.quadraticTo (icon.getCentreX(), icon.getY(), icon.getRight(), icon.getY() + icon.getHeight() * 0.2f);
                    strokeIcon (g, line, ink, 1.8f);
                    break;
            }
        }
    });
}

juce::Image solo (const Fonts& fonts, int width, int frameHeight)
{
    return makeStrip (width, frameHeight, 2, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        const bool lit = i == 1;
        // Taking 0.9 of the shorter side leaves a narrow border, and makeStrip's clip cuts off
        // whatever part of the halo reaches past the frame.
        const auto disc = iconBox (frame, 0.9f);
        juce::Path p;
        p.addEllipse (disc);

        if (lit)
            drawGlow (g, p, palette::amberLit.withAlpha (0.6f), 4);

        g.setGradientFill (juce::ColourGradient (palette::keyFace.brighter (0.1f), 0.0f, disc.getY(), palette::keyFaceDark, 0.0f, disc.getBottom(), false));
        g.fillPath (p);
        g.setColour (lit ? palette::amberLit : juce::Colours::black.withAlpha (0.6f));
        g.strokePath (p, juce::PathStrokeType (1.5f));
        drawText (g, "S", disc, fonts.strong (frame.getHeight() * 0.5f), inkFor (lit));
    });
}

// A single square image per state instead of a strip, so the caller asks for the active and
// inactive versions separately.
juce::Image badge (const Fonts& fonts, int size, bool active)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    // The 3 px inset keeps the 2 px outline, which is centred on the disc's edge, inside the
    // image.
    const auto disc = image.getBounds().toFloat().reduced (3.0f);
    const auto colour = active ? palette::amberLit : palette::captionDim;

    g.setColour (colour.withAlpha (0.18f));
    g.fillEllipse (disc);
    g.setColour (colour);
    g.drawEllipse (disc, 2.0f);
    // Both marks are characters, so the regular typeface has a say in how they look.
    drawText (g, juce::String::charToString ((juce::juce_wchar) (active ? 0x2714 : 0x2718)), disc, fonts.plain ((float) size * 0.55f), colour);
    return image;
}

namespace icons
{
// The labels are copied into the painter, but fonts is held by reference and has to outlive it.
IconPainter text (const Fonts& fonts, juce::StringArray labels, float height)
{
    return [&fonts, labels, height] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int frame)
    {
        // The index stops at the last label, so one label serves every frame, while "RMS" and
        // "PEAK" split a two-frame strip between them.
        drawText (g, labels[juce::jmin (frame, labels.size() - 1)], area.reduced (3.0f, 0.0f), fonts.caption (height), ink);
    };
}

IconPainter bypass()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        // Signal line hopping around a block.
        const auto b = iconBox (area, 0.7f).withWidth (area.getWidth() * 0.6f).withCentre (area.getCentre());
        juce::Path p;
        p.startNewSubPath (b.getX(), b.getCentreY() + 3.0f);
        p.lineTo (b.getX() + b.getWidth() * 0.25f, b.getCentreY() + 3.0f);
        // The curve rises only half way to its control point. In a 50 x 30 area the control point
        // is 13.5 px above the centre, but the top of the hop is just 5.25 px above it.
        p.quadraticTo (b.getCentreX(), b.getY() - 3.0f, b.getRight() - b.getWidth() * 0.25f, b.getCentreY() + 3.0f);
        p.lineTo (b.getRight(), b.getCentreY() + 3.0f);
        strokeIcon (g, p, ink, 2.2f);
        g.setColour (ink.withMultipliedAlpha (0.5f));
        g.fillRect (juce::Rectangle<float> (b.getWidth() * 0.3f, 5.0f).withCentre ({ b.getCentreX(), b.getCentreY() + 7.0f }));
    };
}

IconPainter power()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        const auto b = iconBox (area, 0.52f);
        juce::Path p;
        // JUCE measures these angles clockwise from the top, so going from 0.65 to 2 pi - 0.65
        // leaves a gap of 1.3 radians, about 74 degrees, centred at the top for the stem.
        p.addCentredArc (b.getCentreX(), b.getCentreY(), b.getWidth() * 0.5f, b.getHeight() * 0.5f, 0.0f, 0.65f, juce::MathConstants<float>::twoPi - 0.65f, true);
        strokeIcon (g, p, ink, 2.2f);
        g.setColour (ink);
        g.drawLine (b.getCentreX(), b.getY() - 2.0f, b.getCentreX(), b.getCentreY(), 2.2f);
    };
}

IconPainter phase()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        const auto b = iconBox (area, 0.5f);
        juce::Path p;
        p.addEllipse (b);
        strokeIcon (g, p, ink, 2.0f);
        g.setColour (ink);
        // The slash runs 2 px past the corners of the box, so it clearly crosses the circle.
        g.drawLine (b.getX() - 2.0f, b.getBottom() + 2.0f, b.getRight() + 2.0f, b.getY() - 2.0f, 2.0f);
    };
}

IconPainter help()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        const auto b = iconBox (area, 0.6f);
        juce::Path ring;
        ring.addEllipse (b);
        strokeIcon (g, ring, ink, 1.8f);

        juce::Path q;
        const float r = b.getWidth() * 0.16f;
        // The hook begins near the left, passes over the top and ends a little below the
        // right-hand side; the line that follows brings it back to the middle as the stem.
        q.addCentredArc (b.getCentreX(), b.getCentreY() - r * 0.6f, r, r, 0.0f, -1.4f, 1.9f, true);
        q.lineTo (b.getCentreX(), b.getCentreY() + r * 0.9f);
        strokeIcon (g, q, ink, 2.0f);
        g.setColour (ink);
        // At 2 r below the centre the dot stays clear of the stem, which ends at 0.9 r.
        g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre ({ b.getCentreX(), b.getCentreY() + r * 2.0f }));
    };
}

IconPainter menu()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        const auto b = iconBox (area, 0.5f);
        g.setColour (ink);
        for (int k = 0; k < 3; ++k)
            g.fillRoundedRectangle (b.getX(), b.getY() + b.getHeight() * (0.12f + 0.33f * (float) k), b.getWidth(), 2.4f, 1.2f);
    };
}

IconPainter arrow (bool left)
{
    return [left] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        // Width and height are scaled separately, so the chevron widens with the button instead of
        // keeping a square outline.
        const auto b = juce::Rectangle<float> (area.getWidth() * 0.4f, area.getHeight() * 0.4f).withCentre (area.getCentre());
        juce::Path p;
        // The direction only swaps the x of tip and tail; the three points are the same for both
        // arrows.
        const float tipX = left ? b.getX() : b.getRight(), tailX = left ? b.getRight() : b.getX();
        p.startNewSubPath (tailX, b.getY());
        p.lineTo (tipX, b.getCentreY());
        p.lineTo (tailX, b.getBottom());
        strokeIcon (g, p, ink, 2.2f);
    };
}

IconPainter windowSize()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        // Both sides derive from the height, so the window keeps its shape, about 1.77 to 1,
        // however wide the button is.
        const auto b = juce::Rectangle<float> (area.getHeight() * 1.1f, area.getHeight() * 0.62f).withCentre (area.getCentre());
        g.setColour (ink);
        g.drawRect (b, 1.4f);
        // Corner grip: the size to be stored.
        for (int k = 1; k <= 2; ++k)
            g.drawLine (b.getRight() - 3.5f * (float) k, b.getBottom() - 1.5f, b.getRight() - 1.5f, b.getBottom() - 3.5f * (float) k, 1.2f);
    };
}

IconPainter close()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        const auto b = iconBox (area, 0.4f);
        g.setColour (ink);
        g.drawLine ({ b.getTopLeft(), b.getBottomRight() }, 2.2f);
        g.drawLine ({ b.getBottomLeft(), b.getTopRight() }, 2.2f);
    };
}

IconPainter abSwitch (const Fonts& fonts)
{
    // The ink argument is ignored because the two letters need different colours in the same
    // frame.
    return [&fonts] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour, int frame)
    {
        // Frame 0: slot A active, frame 1: slot B.
        auto left = area.withWidth (area.getWidth() * 0.5f);
        auto right = left.withX (left.getRight());
        const auto font = fonts.strong (area.getHeight() * 0.6f);
        drawText (g, "A", left, font, frame == 0 ? palette::amberLit : palette::captionDim);
        drawText (g, "B", right, font, frame == 1 ? palette::amberLit : palette::captionDim);
        g.setColour (palette::captionDim.withAlpha (0.5f));
        g.fillRect (area.getCentreX() - 0.5f, area.getY() + 8.0f, 1.0f, area.getHeight() - 16.0f);
    };
}

IconPainter abCopy (const Fonts& fonts)
{
    return [&fonts] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour, int frame)
    {
        // Frames 0/1 copy A to B (off, on), frames 2/3 copy B to A.
        const bool toA = frame >= 2;
        const bool lit = frame % 2 == 1;
        const auto ink = inkFor (lit);
        drawText (g, toA ? "B" + arrowText() + "A" : "A" + arrowText() + "B", area.reduced (3.0f, 0.0f), fonts.strong (area.getHeight() * 0.5f), ink);
    };
}

IconPainter nameField (const Fonts& fonts)
{
    // The painter receives no state, only ink, so it compares that with amberLit to tell lit from
    // unlit. An ink in another shade would count as unlit.
    return [&fonts] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        const auto window = area.reduced (6.0f, 6.0f);
        drawWell (g, window, 4.0f, palette::glass);
        // The text starts at the left, as a name of any length would, with 10 px of padding inside
        // the window.
        drawText (g, "Default", window.reduced (10.0f, 0.0f), fonts.plain (window.getHeight() * 0.65f),
                  ink == palette::amberLit ? palette::amberLit : palette::lineArt.withAlpha (0.8f), juce::Justification::centredLeft);
    };
}

IconPainter save (const Fonts& fonts, bool as)
{
    return [&fonts, as] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        // A disk outline, with "AS" beside it for save-as.
        auto box = iconBox (area, 0.5f);
        if (as)
            box = box.withX (area.getX() + area.getWidth() * 0.14f);

        juce::Path disk;
        disk.addRoundedRectangle (box, 2.5f);
        strokeIcon (g, disk, ink, 1.8f);
        g.setColour (ink);
        g.fillRect (box.getX() + box.getWidth() * 0.25f, box.getY(), box.getWidth() * 0.5f, box.getHeight() * 0.32f);
        g.drawRect (box.getX() + box.getWidth() * 0.2f, box.getCentreY() + 1.0f, box.getWidth() * 0.6f, box.getHeight() * 0.4f, 1.2f);

        if (as)
            drawText (g, "AS", area.withTrimmedLeft (box.getRight() - area.getX() + 2.0f).reduced (1.0f, 0.0f), fonts.caption (area.getHeight() * 0.36f), ink);
    };
}

IconPainter dualMono()
{
    return [] (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour ink, int)
    {
        // Two separate single circles: left and right handled as two monos.
        const auto b = iconBox (area, 0.4f);
        g.setColour (ink);
        // Moving each circle by 0.6 of its width puts the centres 1.2 widths apart, which leaves a
        // gap of a fifth of a width before the strokes are counted.
        g.drawEllipse (b.translated (-b.getWidth() * 0.6f, 0.0f), 1.8f);
        g.drawEllipse (b.translated (b.getWidth() * 0.6f, 0.0f), 1.8f);
    };
}
} // namespace icons
} // namespace k822art::buttons
