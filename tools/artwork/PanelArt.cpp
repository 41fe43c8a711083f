#include "PanelArt.h"

namespace k822art::panels
{
namespace
{
const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);

// Display-local coordinates: the display pictures cover the main design rectangle of
// the display one to one.
constexpr float leftMeterX = 45.0f, rightMeterX = 1183.0f, meterWidth = 50.0f;
constexpr float meterBarTop = 162.0f, meterBarHeight = 340.0f;

const char* const knobCaptions[] { "EQ MULTI", "DRIVE MULTI", "DRIVE", "VOICING", "EQ SAT", "VOICING SAT", "MAIN OUT" };

void fillGlass (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    g.setGradientFill (juce::ColourGradient (palette::glass.brighter (0.08f), area.getX(), area.getY(),
                                             palette::glass.darker (0.3f), area.getX(), area.getBottom(), false));
    g.fillRect (area);

    if (lit)
    {
        // A faint glow rising from both sides of the glass.
        for (const float x : { area.getX(), area.getRight() })
        {
            juce::ColourGradient glow (juce::Colour (0xff1f5f66).withAlpha (0.42f), x, area.getCentreY(),
                                       juce::Colour (0xff1f5f66).withAlpha (0.0f), x + (x > area.getCentreX() ? -1.0f : 1.0f) * area.getWidth() * 0.36f,
                                       area.getCentreY(), true);
            g.setGradientFill (glow);
            g.fillRect (area);
        }
    }

    // Reflection across the upper part of the glass.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.035f), area.getX(), area.getY(),
                                juce::Colours::white.withAlpha (0.0f), area.getX(), area.getY() + area.getHeight() * 0.45f, false);
    g.setGradientFill (sheen);
    g.fillRect (area);

    // Darkened rim, as if the glass sat behind the panel.
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawRect (area, 2.0f);
}

void drawMeterScales (juce::Graphics& g, const Fonts& fonts, float alpha)
{
    const auto ink = palette::lineArt.withAlpha (alpha);
    const auto font = fonts.plain (17.0f);

    for (const int dB : { 0, -3, -12, -18, -28, -46 })
    {
        const float y = meterBarTop + (1.0f - meterFraction ((float) dB)) * meterBarHeight;
        const auto text = dB == 0 ? juce::String ("0") : minus + juce::String (-dB);

        drawText (g, text, { leftMeterX + meterWidth + 6.0f, y - 10.0f, 40.0f, 20.0f }, font, ink, juce::Justification::centredLeft);
        drawText (g, text, { rightMeterX - 46.0f, y - 10.0f, 40.0f, 20.0f }, font, ink, juce::Justification::centredRight);
    }

    // IN and OUT on the outer sides, level with the top of the bars: above the meters
    // the held value is printed and the link section's knobs reach down.
    const auto markFont = fonts.caption (19.0f);
    drawText (g, "IN", { 0.0f, meterBarTop - 12.0f, leftMeterX - 2.0f, 24.0f }, markFont, ink);
    drawText (g, "OUT", { rightMeterX + meterWidth + 1.0f, meterBarTop - 12.0f, 1284.0f - rightMeterX - meterWidth - 2.0f, 24.0f }, markFont, ink);
}

void drawTrimCaptions (juce::Graphics& g, const Fonts& fonts, float alpha)
{
    const auto font = fonts.caption (18.0f);
    drawText (g, "TRIM IN", { -4.0f, 584.0f, 150.0f, 22.0f }, font, palette::lineArt.withAlpha (alpha));
    drawText (g, "TRIM OUT", { 1135.0f, 584.0f, 150.0f, 22.0f }, font, palette::lineArt.withAlpha (alpha));
}

// A bell curve over a baseline, narrow or wide, in area.
void drawBell (juce::Graphics& g, juce::Rectangle<float> area, float width, juce::Colour ink)
{
    juce::Path bell;
    const auto base = area.getBottom() - 4.0f;
    const auto top = area.getY() + 4.0f;

    for (int i = 0; i <= 40; ++i)
    {
        const float x = area.getX() + area.getWidth() * (float) i / 40.0f;
        const float u = (x - area.getCentreX()) / (area.getWidth() * width);
        const float y = base - (base - top) * std::exp (-u * u);
        if (i == 0)
            bell.startNewSubPath (x, y);
        else
            bell.lineTo (x, y);
    }

    g.setColour (ink);
    g.strokePath (bell, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (ink.withMultipliedAlpha (0.4f));
    g.fillRect (area.getX(), base + 1.0f, area.getWidth(), 1.0f);
}
} // namespace

juce::Image background (const Fonts& fonts)
{
    juce::Image image (juce::Image::ARGB, 1862, 978, true);
    fillBrushed (image, image.getBounds(), 822);
    juce::Graphics g (image);

    // The display and the help bar above it share one recess.
    drawWell (g, layout::display.getUnion (layout::helpBar).expanded (6.0f), 10.0f, palette::glass.darker (0.5f));

    // Side channels for the key columns.
    drawWell (g, { 50.0f, 92.0f, 198.0f, 606.0f }, 12.0f);
    drawWell (g, { 1616.0f, 92.0f, 198.0f, 606.0f }, 12.0f);

    // The step keys have no picture of their own: only their press overlay is drawn,
    // so their bodies, captions and the windows of the drop-downs live here.
    for (const auto& [key, window, caption] : { std::tuple { layout::scaleKey, layout::scaleWindow, "SCALE" },
                                                std::tuple { layout::matrixKey, layout::matrixWindow, "MATRIX" } })
    {
        drawKeyFace (g, key);
        const auto face = keyFaceArea (key);
        drawText (g, caption, face.withHeight (44.0f).translated (0.0f, 20.0f), fonts.caption (24.0f), palette::caption);
        drawWell (g, window.expanded (3.0f), 5.0f, palette::glass);
        drawText (g, juce::String::charToString ((juce::juce_wchar) 0x2192), face.withTrimmedTop (face.getHeight() - 42.0f).withTrimmedBottom (8.0f),
                  fonts.plain (22.0f), palette::captionDim);
    }

    drawRoundWell (g, layout::solo.getCentre(), 22.0f);

    for (int i = 0; i < 7; ++i)
    {
        const juce::Rectangle<float> knob (layout::knobX[i], layout::knobY, layout::knobSize, layout::knobSize);
        drawRoundWell (g, knob.getCentre(), layout::knobSize * 0.5f + 4.0f);
        drawText (g, knobCaptions[i], { knob.getX() - 14.0f, 742.0f, knob.getWidth() + 28.0f, 30.0f }, fonts.caption (24.0f), palette::caption);
    }

    for (const auto& button : layout::topBarButtons)
        drawWell (g, button.expanded (3.0f), 6.0f);

    // Our mark in the free corner under the key column.
    drawSailMark (g, { 80.0f, 790.0f, 80.0f, 80.0f }, palette::amberLit.withAlpha (0.9f), palette::caption);
    drawText (g, "K822", { 20.0f, 872.0f, 200.0f, 44.0f }, fonts.strong (40.0f), palette::caption);
    drawText (g, "HALYARD", { 20.0f, 914.0f, 200.0f, 24.0f }, fonts.strong (19.0f).withExtraKerningFactor (0.35f), palette::captionDim);

    return image;
}

juce::Image displayGlass (const Fonts& fonts, bool lit)
{
    juce::Image image (juce::Image::ARGB, 1284, 612, true);
    juce::Graphics g (image);
    fillGlass (g, image.getBounds().toFloat(), lit);

    if (! lit)
        drawMeterScales (g, fonts, 0.35f);

    drawTrimCaptions (g, fonts, lit ? 0.8f : 0.45f);
    return image;
}

juce::Image eqLineArt (const Fonts& fonts)
{
    juce::Image image (juce::Image::ARGB, 1284, 612, true);
    juce::Graphics g (image);
    const auto ink = palette::lineArt.withAlpha (0.85f);

    drawMeterScales (g, fonts, 0.85f);

    // Q LINK caption box over the link section.
    const juce::Rectangle<float> linkBox { 1147.0f, 29.0f, 87.0f, 32.0f };
    g.setColour (ink);
    g.drawRoundedRectangle (linkBox, 4.0f, 1.5f);
    drawText (g, "Q LINK", linkBox.reduced (4.0f, 2.0f), fonts.caption (19.0f), ink);

    // Bells for the Q rows: narrow for the maximum above, wide for the minimum below.
    drawBell (g, { 110.0f, 64.0f, 62.0f, 30.0f }, 0.12f, ink);
    drawBell (g, { 110.0f, 95.0f, 62.0f, 30.0f }, 0.32f, ink);

    // Hairlines framing the Q rows; a faint 0 dB line across the gain faders.
    g.setColour (palette::lineArt.withAlpha (0.14f));
    g.fillRect (175.0f, 58.0f, 929.0f, 1.0f);
    g.fillRect (175.0f, 129.0f, 929.0f, 1.0f);
    g.setColour (palette::lineArt.withAlpha (0.08f));
    g.fillRect (175.0f, faderThumbY (162.0f, 349.0f, 0.5f) - 0.5f, 929.0f, 1.0f);

    drawText (g, "Hz", { 128.0f, 510.0f, 46.0f, 27.0f }, fonts.plain (20.0f), ink, juce::Justification::centredRight);
    return image;
}

juce::Image driveLineArt (const Fonts& fonts)
{
    juce::Image image (juce::Image::ARGB, 1284, 612, true);
    juce::Graphics g (image);
    const auto ink = palette::lineArt.withAlpha (0.85f);

    drawMeterScales (g, fonts, 0.85f);

    for (int e = 0; e < 6; ++e)
    {
        const float lampX = 222.0f + 143.0f * (float) e;
        drawText (g, "D" + juce::String (e + 1), { lampX, 18.0f, 111.0f, 30.0f }, fonts.caption (24.0f), ink);

        // Ticks every 10 % left of each fader's slot, longer at 0, 50 and 100 %.
        const float slotLeft = 220.0f + 143.0f * (float) e + 115.0f * 0.5f - 9.0f;
        for (int t = 0; t <= 10; ++t)
        {
            const float y = faderThumbY (161.0f, 349.0f, (float) t / 10.0f);
            const float len = (t % 5 == 0) ? 9.0f : 5.0f;
            g.setColour (palette::lineArt.withAlpha (t % 5 == 0 ? 0.5f : 0.25f));
            g.fillRect (slotLeft - len, y - 0.5f, len, 1.0f);
        }
    }

    const auto percent = fonts.strong (20.0f);
    drawText (g, "%", { 190.0f, 150.0f, 26.0f, 24.0f }, percent, ink);
    drawText (g, "%", { 220.0f + 143.0f * 5.0f + 118.0f, 150.0f, 26.0f, 24.0f }, percent, ink);
    return image;
}

juce::Image hintBar()
{
    juce::Image image (juce::Image::ARGB, 1278, 45, true);
    juce::Graphics g (image);
    const auto area = image.getBounds().toFloat();

    g.setGradientFill (juce::ColourGradient (palette::glass.brighter (0.25f), 0.0f, 0.0f, palette::glass, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (palette::lineArt.withAlpha (0.22f));
    g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, 1.0f);
    g.setColour (palette::lineArt.withAlpha (0.08f));
    g.fillRect (8.0f, 2.0f, area.getWidth() - 16.0f, 1.0f);
    return image;
}

juce::Image logo (const Fonts& fonts)
{
    juce::Image image (juce::Image::ARGB, 512, 512, true);
    juce::Graphics g (image);

    drawSailMark (g, { 106.0f, 24.0f, 300.0f, 300.0f }, palette::amberLit, palette::caption);
    drawText (g, "K822", { 0.0f, 322.0f, 512.0f, 120.0f }, fonts.strong (124.0f), palette::caption);
    drawText (g, "HALYARD", { 0.0f, 440.0f, 512.0f, 48.0f }, fonts.strong (40.0f).withExtraKerningFactor (0.4f), palette::captionDim);
    return image;
}
} // namespace k822art::panels
