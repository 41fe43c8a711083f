/*
 * Paints the film strips for knobs, faders, meters and lamps, plus two still pictures for scales.
 * Each strip function works out its fixed geometry once, then hands makeStrip a painter that turns
 * the frame index into a position through framePosition and draws that frame. Rotary controls
 * share one angle range and a pre-rendered body, while the level bar, hold marker and fader ladder
 * share one segment grid so that their rows line up. Drawing order matters throughout, since later
 * layers cover the glow and the edges of earlier ones.
 */
#include "ControlArt.h"

namespace k822art::controls
{
namespace
{
constexpr float startAngle = -0.75f * juce::MathConstants<float>::pi; // -135 degrees from straight up
constexpr float endAngle = 0.75f * juce::MathConstants<float>::pi;

// Angles are in radians, clockwise from straight up: with centre (50, 50), radius 10 and angle pi
// / 2 the result is (60, 50). The arcs below use the same convention, which keeps pointers aligned
// with the ends of their value arcs.
juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path p;
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

// Skirt and machined cap of a rotary control, everything that does not turn.
juce::Image knobBody (float size, float skirtRadius, float capRadius)
{
    // The picture is square and transparent outside the skirt and its shadow, so a ring drawn
    // beneath it stays visible. Because the light and shading are painted here and never rotated,
    // the light keeps coming from above whatever the pointer shows.
    const int s = (int) size;
    juce::Image body (juce::Image::ARGB, s, s, true);
    juce::Graphics g (body);
    const juce::Point<float> c (size * 0.5f, size * 0.5f);

    auto circle = [&c] (float r) { return juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c); };

    // Shadow, dark skirt with a bevel.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillEllipse (circle (skirtRadius + 1.5f).translated (0.0f, 2.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3d44), c.x, c.y - skirtRadius,
                                             juce::Colour (0xff141518), c.x, c.y + skirtRadius, false));
    g.fillEllipse (circle (skirtRadius));
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    g.drawEllipse (circle (skirtRadius - 1.0f), 1.0f);

    // Knurl on the skirt.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    for (int i = 0; i < 48; ++i)
    {
        // Spreads the 48 marks over the full circle, 7.5 degrees apart. They run from 3 px outside
        // the cap to 2 px inside the skirt edge, so the skirt radius has to exceed the cap radius
        // by more than 5 px.
        const float a = juce::MathConstants<float>::twoPi * (float) i / 48.0f;
        g.drawLine ({ polar (c, capRadius + 3.0f, a), polar (c, skirtRadius - 2.0f, a) }, 1.0f);
    }

    // Machined light-grey cap: vertical light, concentric turning marks, a rim.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (circle (capRadius + 1.5f).translated (0.0f, 1.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd9dce0), c.x, c.y - capRadius,
                                             juce::Colour (0xff8d9197), c.x, c.y + capRadius, false));
    g.fillEllipse (circle (capRadius));

    // Turning marks: sparse, so the 181 identical bodies still compress well.
    for (float r = 6.0f; r < capRadius - 2.0f; r += 4.0f)
    {
        g.setColour (juce::Colours::black.withAlpha (0.05f));
        g.drawEllipse (circle (r), 1.0f);
    }

    // A radial highlight centred up and to the left of the middle. The second point sets its
    // reach, about 0.89 cap radii, beyond which it is fully clear.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.28f), c.x - capRadius * 0.4f, c.y - capRadius * 0.6f,
                                juce::Colours::white.withAlpha (0.0f), c.x, c.y + capRadius * 0.2f, true);
    g.setGradientFill (sheen);
    g.fillEllipse (circle (capRadius));
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawEllipse (circle (capRadius), 1.0f);
    return body;
}

// Shared by both faders. The line colour sets the stripe and its glow, and the glow factor scales
// only the halo, not the stripe itself.
void drawThumb (juce::Graphics& g, juce::Rectangle<float> thumb, juce::Colour line, float glow)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillRoundedRectangle (thumb.translated (0.0f, 2.0f).expanded (1.0f), 4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4e56), thumb.getX(), thumb.getY(),
                                             juce::Colour (0xff1d1f23), thumb.getX(), thumb.getBottom(), false));
    g.fillRoundedRectangle (thumb, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.drawRoundedRectangle (thumb.reduced (0.5f), 4.0f, 1.0f);

    juce::Path stripe;
    // The stripe is 3 px high, centred on the thumb and 6 px short of each side, so the thumb must
    // be wider than 12 px. Its centre is the exact value position, since callers centre the thumb
    // on that height.
    stripe.addRoundedRectangle (thumb.reduced (6.0f, 0.0f).withSizeKeepingCentre (thumb.getWidth() - 12.0f, 3.0f), 1.5f);
    drawGlow (g, stripe, line.withAlpha (0.9f * glow), 8);
    g.setColour (line);
    g.fillPath (stripe);
}

void drawSlot (juce::Graphics& g, juce::Rectangle<float> slot)
{
    // The light outline is shifted down by one pixel, so it shows mainly along the lower edge and
    // makes the slot look sunk in.
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRoundedRectangle (slot, slot.getWidth() * 0.5f);
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawRoundedRectangle (slot.translated (0.0f, 1.0f), slot.getWidth() * 0.5f, 1.0f);
}

// Segments of a 349 px bar: 27 steps, so frame k of 28 lights k of them.
constexpr int segmentCount = 27;

juce::Rectangle<float> segment (juce::Rectangle<float> frame, int index, float x, float width)
{
    // Index 0 is the lowest segment and indices count upwards. In a 349 px frame the pitch is
    // about 12.9 px, and trimming 1.5 px from both ends leaves segments about 9.9 px high with 3
    // px gaps.
    const float pitch = frame.getHeight() / (float) segmentCount;
    const float bottom = frame.getBottom() - pitch * (float) index;
    return { x, bottom - pitch + 1.5f, width, pitch - 3.0f };
}

juce::Colour levelColour (int index)
{
    // Level at the segment's top edge decides its colour: yellow from -12 dB, red from -3 dB.
    const float top = (float) (index + 1) / (float) segmentCount;
    // Red is tested before yellow because a segment above the red threshold would pass the yellow
    // test too. The 0.001 margin keeps a segment whose top edge lands on a threshold in the lower
    // colour despite float rounding.
    if (top > meterFraction (-3.0f) + 0.001f)
        return palette::meterRed;
    if (top > meterFraction (-12.0f) + 0.001f)
        return palette::meterYellow;
    return palette::meterGreen;
}

juce::Colour bandHue (int band)
{
    // Deep red through amber, green and cyan to violet.
    static const juce::uint32 hues[] { 0xffc0282e, 0xffe2452c, 0xfff07a2a, 0xffffb347, 0xffd8d84a,
                                       0xff6fd160, 0xff3fcf9c, 0xff3fc9e0, 0xff4f86f0, 0xff9a62f0 };
    // Bands are numbered from 1. Values outside 1 to 10 are clamped, so band 0 gets the first hue
    // and band 11 the last, and the index stays inside the table.
    return juce::Colour (hues[juce::jlimit (1, 10, band) - 1]);
}
} // namespace

juce::Image mainKnob (int size, int frames)
{
    const float fs = (float) size;
    const juce::Point<float> c (fs * 0.5f, fs * 0.5f);
    // The radii nest from the outside in. At size 200 the arc runs at 91, the skirt ends at 78 and
    // the cap at 58, so the 6 px arc stroke stays clear of both the skirt and the image edge.
    const float arcRadius = fs * 0.455f, skirtRadius = fs * 0.39f, capRadius = fs * 0.29f;
    const auto body = knobBody (fs, skirtRadius, capRadius);

    return makeStrip (size, size, frames, [&] (juce::Graphics& g, juce::Rectangle<float>, int i)
    {
        const float t = framePosition (i, frames);
        // Position 0 points to -135 degrees, 0.5 straight up and 1 to +135 degrees.
        const float angle = startAngle + t * (endAngle - startAngle);

        // Unlit track, then the amber value arc with a soft glow.
        const juce::PathStrokeType arcStroke (fs * 0.03f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (palette::amberUnlit);
        g.strokePath (arc (c, arcRadius, startAngle, endAngle), arcStroke);

        // Frame 0 skips the lit arc, so the lowest setting shows the unlit track alone.
        if (i > 0)
        {
            juce::Path lit;
            // Converts the stroke into a closed outline, so that the glow and the solid fill are
            // made from exactly the same shape, rounded ends included.
            arcStroke.createStrokedPath (lit, arc (c, arcRadius, startAngle, angle));
            drawGlow (g, lit, palette::amberLit.withAlpha (0.55f), 6);
            g.setColour (palette::amberLit);
            g.fillPath (lit);
        }

        // Stamped after the arc so it covers glow that spills inwards, and before the pointer,
        // which has to lie on top of it.
        g.drawImageAt (body, 0, 0);

        // White pointer across the skirt, a dark engraved line on the cap.
        const juce::Line<float> pointer (polar (c, capRadius + 2.0f, angle), polar (c, skirtRadius - 3.0f, angle));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // The negative amount lengthens the line by 1 px towards the centre. Being wider as well,
        // the dark line leaves a thin outline around the white pointer drawn over it.
        g.drawLine (pointer.withShortenedStart (-1.0f), fs * 0.032f);
        g.setColour (juce::Colours::white);
        g.drawLine (pointer, fs * 0.022f);
        g.setColour (juce::Colour (0xff3a3d42));
        g.drawLine ({ polar (c, capRadius * 0.45f, angle), polar (c, capRadius - 3.0f, angle) }, fs * 0.016f);
    });
}

juce::Image smallKnob (int width, int frameHeight, int frames)
{
    // The knob takes the shorter side and is centred in the frame. For a 60 x 50 frame the size is
    // 50 and the body is drawn at x = 5, y = 0.
    const float size = (float) juce::jmin (width, frameHeight);
    const juce::Point<float> c ((float) width * 0.5f, (float) frameHeight * 0.5f);
    const float skirtRadius = size * 0.36f, capRadius = size * 0.25f;
    auto body = knobBody (size, skirtRadius, capRadius);

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float>, int i)
    {
        const float angle = startAngle + framePosition (i, frames) * (endAngle - startAngle);
        const juce::PathStrokeType stroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (palette::amberUnlit);
        g.strokePath (arc (c, size * 0.46f, startAngle, endAngle), stroke);
        g.setColour (palette::amberLit);
        if (i > 0)
            g.strokePath (arc (c, size * 0.46f, startAngle, angle), stroke);
        g.drawImageAt (body, juce::roundToInt (c.x - size * 0.5f), juce::roundToInt (c.y - size * 0.5f));
        g.setColour (juce::Colours::white);
        // Unlike on the main knob, one white line serves as the whole pointer, running from inside
        // the cap almost to the skirt edge.
        g.drawLine ({ polar (c, capRadius * 0.3f, angle), polar (c, skirtRadius - 1.0f, angle) }, 1.6f);
    });
}

juce::Image trim (int width, int frameHeight, int frames)
{
    const float w = (float) width, h = (float) frameHeight;
    // The 16 px margins leave room for the screw head at both ends of its travel, so the head
    // radius, 0.34 of the frame height, should stay below that. At width 120 the head's centre
    // moves from 16 to 104, with the middle at 60.
    const float left = 16.0f, right = w - 16.0f, cy = h * 0.5f;
    const float headRadius = h * 0.34f;

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float>, int i)
    {
        const float t = framePosition (i, frames);
        const float x = left + t * (right - left);
        const float mid = (left + right) * 0.5f;

        drawSlot (g, { left - 3.0f, cy - 3.0f, right - left + 6.0f, 6.0f });

        // Scale: centre mark and quarter ticks.
        for (int k = 0; k <= 4; ++k)
        {
            // Five ticks divide the travel into quarters. The one at k == 2 is brighter, longer
            // and starts higher, so the neutral middle stands out.
            const float tx = left + (right - left) * (float) k / 4.0f;
            g.setColour (palette::lineArt.withAlpha (k == 2 ? 0.7f : 0.3f));
            g.fillRect (tx - 0.5f, k == 2 ? 1.0f : 3.0f, 1.0f, k == 2 ? 6.0f : 4.0f);
        }

        // Amber fill from the centre to the thumb.
        if (std::abs (x - mid) > 0.5f)
        {
            juce::Path fill;
            // Taking the smaller of the two x values as the left edge lets one rectangle serve
            // both directions. At width 120 and position 0.25, x is 38 and the fill spans 38 to
            // 60. Within half a pixel of the middle nothing is drawn.
            fill.addRoundedRectangle (juce::jmin (x, mid), cy - 1.5f, std::abs (x - mid), 3.0f, 1.5f);
            drawGlow (g, fill, palette::amberLit.withAlpha (0.6f), 4);
            g.setColour (palette::amberLit);
            g.fillPath (fill);
        }

        // Screw head: machined disc whose slot turns with the value.
        const juce::Point<float> c (x, cy);
        const auto head = juce::Rectangle<float> (headRadius * 2.0f, headRadius * 2.0f).withCentre (c);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (head.translated (0.0f, 1.5f).expanded (1.0f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd4d7dc), c.x, head.getY(), juce::Colour (0xff7c8087), c.x, head.getBottom(), false));
        g.fillEllipse (head);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (head, 1.0f);

        // The slot turns half a circle over the whole range: upright at 0.5, and level at both 0
        // and 1. The line is built from two opposite points on the same radius, so it always
        // passes through the centre of the head.
        const float slotAngle = (t - 0.5f) * juce::MathConstants<float>::pi;
        const juce::Line<float> slot (polar (c, headRadius * 0.75f, slotAngle + juce::MathConstants<float>::pi),
                                      polar (c, headRadius * 0.75f, slotAngle));
        g.setColour (juce::Colour (0xff2a2c30));
        g.drawLine (slot, 2.6f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine (slot.withShortenedStart (1.0f).withShortenedEnd (1.0f), 0.8f);
    });
}

juce::Image bandFader (int width, int frameHeight, int frames)
{
    const float w = (float) width, h = (float) frameHeight;

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float>, int i)
    {
        // Uses the same position helper as driveFader, so both faders place their thumbs by one
        // rule. Nothing else is painted, and the rest of the frame is left for whatever lies
        // behind.
        const float y = faderThumbY (0.0f, h, framePosition (i, frames));

        // The thumb alone: the ladder picture or the spectrum bars behind it are the track.
        drawThumb (g, juce::Rectangle<float> (w * 0.66f, 22.0f).withCentre ({ w * 0.5f, y }), palette::lineArt, 0.9f);
    });
}

juce::Image driveFader (int width, int frameHeight, int frames)
{
    const float w = (float) width, h = (float) frameHeight;
    const float slotWidth = 10.0f;

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float>, int i)
    {
        const float y = faderThumbY (0.0f, h, framePosition (i, frames));
        const float bottom = h - faderThumbMargin;
        // The slot reaches 4 px past the thumb's margin at the top and at the bottom, so it shows
        // a little beyond both ends of the travel.
        const juce::Rectangle<float> slot (w * 0.5f - slotWidth * 0.5f, faderThumbMargin - 4.0f, slotWidth, h - 2.0f * faderThumbMargin + 8.0f);
        drawSlot (g, slot);

        // The amount lights the slot from the bottom up to the thumb.
        if (bottom - y > 1.0f)
        {
            juce::Path fill;
            // The fill ends 2 px below the lowest thumb position, still inside the slot, and
            // leaves 3 px free on either side. At the bottom of the travel, with 1 px or less to
            // fill, it is skipped.
            fill.addRoundedRectangle (slot.getX() + 3.0f, y, slotWidth - 6.0f, bottom - y + 2.0f, 2.0f);
            drawGlow (g, fill, palette::amberLit.withAlpha (0.5f), 6);
            g.setColour (palette::amberLit.withAlpha (0.85f));
            g.fillPath (fill);
        }

        // Drawn last so that the thumb hides the upper end of the fill and its glow.
        drawThumb (g, juce::Rectangle<float> (w * 0.6f, 24.0f).withCentre ({ w * 0.5f, y }), palette::amberLit, 1.0f);
    });
}

juce::Image qRange (int width, int frameHeight, int frames)
{
    const float w = (float) width, h = (float) frameHeight;
    const float left = 10.0f, right = w - 10.0f, cy = h * 0.5f;

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float>, int i)
    {
        // The bar is inset by 10 px so that the marker and its glow have room at the ends. At
        // width 120 the marker moves from 10 to 110, and position 0.5 puts it at 60.
        const float x = left + framePosition (i, frames) * (right - left);

        g.setColour (palette::lineArt.withAlpha (0.18f));
        g.fillRoundedRectangle (left, cy - 2.5f, right - left, 5.0f, 2.5f);

        // Ten ticks under the bar, one every tenth of the range.
        for (int k = 0; k <= 10; ++k)
        {
            // Eleven marks bound the ten steps. Those at 0, 5 and 10 are longer, marking the ends
            // and the middle.
            const float tx = left + (right - left) * (float) k / 10.0f;
            g.setColour (palette::lineArt.withAlpha (0.3f));
            g.fillRect (tx - 0.5f, cy + 5.0f, 1.0f, k % 5 == 0 ? 5.0f : 3.0f);
        }

        juce::Path fill;
        // The minimum width of 5 px equals the bar's height, so the rounded ends keep their shape
        // even when the marker stands at the far left.
        fill.addRoundedRectangle (left, cy - 2.5f, juce::jmax (5.0f, x - left), 5.0f, 2.5f);
        g.setColour (palette::lineArt.withAlpha (0.75f));
        g.fillPath (fill);

        juce::Path marker;
        marker.addRoundedRectangle (x - 2.0f, cy - 8.0f, 4.0f, 16.0f, 2.0f);
        drawGlow (g, marker, palette::lineArt.withAlpha (0.7f), 5);
        g.setColour (juce::Colours::white);
        g.fillPath (marker);
    });
}

juce::Image faderLadder (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto frame = image.getBounds().toFloat();
    const float segWidth = (float) width * 0.5f;

    // Uses the same grid as the level bar. The count is odd, so index 27 / 2 = 13 has thirteen
    // segments below it and thirteen above; an even count would leave no true middle.
    for (int k = 0; k < segmentCount; ++k)
    {
        // The middle segment marks flat gain.
        g.setColour (juce::Colour (0xff8a9096).withAlpha (k == segmentCount / 2 ? 0.55f : 0.26f));
        g.fillRoundedRectangle (segment (frame, k, ((float) width - segWidth) * 0.5f, segWidth), 1.5f);
    }

    return image;
}

juce::Image qZoomScale (const Fonts& fonts, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const float w = (float) width, h = (float) height;
    // The 20 px at the top make room for the highest label, which starts 16 px above its tick.
    const float top = 20.0f, bottom = h - 20.0f;

    // A wedge from wide (low Q, bottom) to narrow (high Q, top) with a scale beside it.
    juce::Path wedge;
    wedge.addTriangle (w * 0.3f, top, w * 0.1f, bottom, w * 0.5f, bottom);
    g.setColour (palette::lineArt.withAlpha (0.3f));
    g.fillPath (wedge);

    for (int k = 0; k <= 19; ++k)
    {
        // Twenty ticks stand for 0.1 to 2.0 in steps of 0.1, from the bottom up. In a picture 230
        // px high they are exactly 10 px apart.
        const float y = bottom - (bottom - top) * (float) k / 19.0f;
        // Labelled ticks are 0.1, 0.5, 1.0, 1.5 and 2.0. The first needs its own test because k +
        // 1 is 1 there, which is not a multiple of five.
        const bool major = (k + 1) % 5 == 0 || k == 0;
        g.setColour (palette::lineArt.withAlpha (major ? 0.8f : 0.35f));
        g.fillRect (w * 0.56f, y - 0.5f, major ? 10.0f : 5.0f, 1.0f);

        if (major)
            drawText (g, juce::String (0.1f * (float) (k + 1), 1), { w * 0.56f - 2.0f, y - 16.0f, w * 0.46f, 14.0f }, fonts.plain (11.0f),
                      palette::lineArt.withAlpha (0.8f), juce::Justification::centredRight);
    }

    return image;
}

juce::Image levelBar (int width, int frameHeight, int frames)
{
    const float w = (float) width;

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        // Rounding rather than truncating keeps a product that lands just below a whole number
        // from losing a segment. Position 0.25 gives 6.75, so seven segments light, indices 0 to
        // 6.
        const int litCount = juce::roundToInt (framePosition (i, frames) * (float) segmentCount);

        for (int k = 0; k < segmentCount; ++k)
        {
            const auto seg = segment (frame, k, w * 0.2f, w * 0.6f);
            const auto colour = levelColour (k);

            if (k < litCount)
            {
                juce::Path p;
                p.addRoundedRectangle (seg, 1.5f);
                drawGlow (g, p, colour.withAlpha (0.45f), 4);
                g.setGradientFill (juce::ColourGradient (colour.brighter (0.25f), seg.getX(), seg.getY(), colour.darker (0.15f), seg.getRight(), seg.getY(), false));
                g.fillPath (p);
            }
            else
            {
                // Unlit segments keep a dull, dark version of their own colour, so the green,
                // yellow and red zones can be read even when the meter is empty.
                g.setColour (colour.withSaturation (0.35f).withBrightness (0.2f).withAlpha (0.9f));
                g.fillRoundedRectangle (seg, 1.5f);
            }
        }
    });
}

juce::Image holdMarker (int width, int frameHeight, int frames)
{
    const float w = (float) width;

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float> frame, int i)
    {
        // Applies the level bar's rounding and subtracts one, giving the topmost segment that bar
        // would light at the same position. For position 0.25 this is index 6. Changing the
        // rounding in only one of the two would shift the marker off the bar's top.
        const int k = juce::roundToInt (framePosition (i, frames) * (float) segmentCount) - 1;
        if (k < 0)
            return; // frame 0: nothing held

        // Wider than the level bar's segments, 0.72 against 0.6 of the width, so the marker sticks
        // out on both sides when laid over the bar.
        const auto seg = segment (frame, k, w * 0.14f, w * 0.72f);
        juce::Path p;
        p.addRoundedRectangle (seg.withSizeKeepingCentre (seg.getWidth(), 4.0f), 1.5f);
        drawGlow (g, p, levelColour (k).withAlpha (0.8f), 5);
        g.setColour (levelColour (k).brighter (0.5f));
        g.fillPath (p);
    });
}

juce::Image spectrumBar (int band, int width, int frameHeight, int frames)
{
    const float w = (float) width, h = (float) frameHeight;
    const auto hue = bandHue (band);
    const float barWidth = w * 0.52f;

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float>, int i)
    {
        // Keeps 2 px free at the top and bottom. In a 104 px frame position 0.5 gives a 50 px bar
        // from y = 52 to y = 102, and an empty bar leaves the frame unpainted.
        const float fill = framePosition (i, frames) * (h - 4.0f);
        if (fill <= 0.0f)
            return;

        const juce::Rectangle<float> bar ((w - barWidth) * 0.5f, h - 2.0f - fill, barWidth, fill);
        juce::Path p;
        p.addRoundedRectangle (bar, 3.0f);
        drawGlow (g, p, hue.withAlpha (0.45f), 7);

        // The gradient starts at the bar's own top instead of the frame's, so a short bar also
        // runs from bright to dark.
        juce::ColourGradient gradient (hue.brighter (0.35f).withAlpha (0.95f), 0.0f, bar.getY(), hue.darker (0.55f).withAlpha (0.75f), 0.0f, h, false);
        g.setGradientFill (gradient);
        g.fillPath (p);

        // Bright cap on top of the bar.
        g.setColour (hue.brighter (0.8f));
        // The cap is at most 4 px high and never taller than the bar, which keeps it from hanging
        // out below very low levels.
        g.fillRoundedRectangle (bar.withHeight (juce::jmin (4.0f, fill)), 2.0f);
    });
}

juce::Image driveLamp (int width, int frameHeight, int frames)
{
    const float w = (float) width, h = (float) frameHeight;

    return makeStrip (width, frameHeight, frames, [&] (juce::Graphics& g, juce::Rectangle<float>, int i)
    {
        // The surround grows the lamp's area by 4 px and its corner radius by the same amount, so
        // the rim keeps an even width around the rounded ends. Only the lamp itself depends on the
        // frame position.
        const auto bezel = juce::Rectangle<float> (w * 0.72f, h * 0.5f).withCentre ({ w * 0.5f, h * 0.5f });
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRoundedRectangle (bezel.expanded (4.0f), bezel.getHeight() * 0.5f + 4.0f);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawRoundedRectangle (bezel.expanded (4.0f), bezel.getHeight() * 0.5f + 4.0f, 1.0f);
        drawLamp (g, bezel, framePosition (i, frames), false);
    });
}
} // namespace k822art::controls
