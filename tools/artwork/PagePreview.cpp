/*
 * Composes one still picture of the main page from film strips held in a map under their file
 * names. For each control a single frame is cut out of its strip and stretched into a fixed
 * rectangle in page pixels. Later drawings cover earlier ones, so the order runs from background
 * and glass to controls and captions. Pictures have to be added before rendering, because a name
 * absent from the map leaves a gap and raises no error.
 */
#include "PagePreview.h"

namespace k822art
{
juce::Image PagePreview::frame (const juce::String& path, int frameCount, int index) const
{
    const auto found = images.find (path);
    if (found == images.end())
        return {};

    const auto& strip = found->second;
    // Frames are stacked top to bottom at equal heights: a strip 1047 high with 3 frames gives 349
    // each, and index 2 starts at 698. frameCount must not be zero.
    const int h = strip.getHeight() / frameCount;
    return strip.getClippedImage ({ 0, index * h, strip.getWidth(), h });
}

void PagePreview::place (juce::Graphics& g, const juce::String& path, int frameCount, int index, juce::Rectangle<float> area) const
{
    const auto image = frame (path, frameCount, index);
    if (image.isValid())
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

juce::Image PagePreview::render (bool drivePage, const juce::Font& font) const
{
    juce::Image page (juce::Image::ARGB, 1862, 978, true);
    juce::Graphics g (page);
    const juce::Rectangle<float> display (293.0f, 92.0f, 1284.0f, 612.0f);

    place (g, "_K822_background.png", 1, 0, page.getBounds().toFloat());
    place (g, "_K822_display_OFF.png", 1, 0, display);
    place (g, "_K822_display_ON.png", 1, 0, display);
    place (g, drivePage ? "_K822_display_DRV.png" : "_K822_display_EQ.png", 1, 0, display);

    // A varied picture: positions follow a fixed pattern per column.
    auto pick = [] (int column, int frames) { return ((column * 37 + 11) % 100) * (frames - 1) / 99; };

    if (drivePage)
    {
        for (int e = 0; e < 6; ++e)
        {
            const float x = 513.0f + 143.0f * (float) e;
            // pick maps a column onto 0 to frames - 1 without randomness: column 0 gives 11 * 157
            // / 99 = 17, column 1 gives 48 * 157 / 99 = 76. Lamp and fader share the frame so that
            // they show the same setting.
            const int knobFrame = pick (e, 158);
            place (g, "K822_LED_drive.png", 158, knobFrame, { x + 2.0f, 144.0f, 111.0f, 77.0f });
            // The top is the bottom edge 602 less the height 349, so 253. That is 161 below the
            // display's top, the same start driveLineArt uses for its ticks.
            place (g, "K822_SLDR_drive.png", 158, knobFrame, { x, 235.0f + 367.0f - 349.0f, 115.0f, 349.0f });
            // The gaps vary from 142 to 144, so these positions come from a table and not from the
            // 143 pitch used for x.
            const float toggleX[] { 539.0f, 681.0f, 825.0f, 967.0f, 1110.0f, 1254.0f };
            place (g, "S_button.png", 2, e % 2, { toggleX[e], 622.0f, 65.0f, 65.0f });
        }
    }
    else
    {
        for (int b = 0; b < 10; ++b)
        {
            const float x = 468.0f + 93.0f * (float) b;
            place (g, "K822_BAR_EQ" + juce::String (b + 1).paddedLeft ('0', 2) + ".png", 28, pick (b, 28), { x, 254.0f, 92.0f, 349.0f });
            // Has to follow the bar, which fills the same rectangle and would otherwise cover the
            // thumb.
            place (g, "K822_SLDR_band.png", 157, pick (b + 3, 157), { x, 254.0f, 92.0f, 349.0f });
            place (g, "K822_SLDR_Q.png", 70, pick (b + 5, 70), { x + 1.0f, 154.0f, 91.0f, 32.0f });
            // Halving limits the lower row to frames 0 to 34: band 0 gets 33 / 2 = 16 while the
            // row above shows 66.
            place (g, "K822_SLDR_Q.png", 70, pick (b + 1, 70) / 2, { x + 1.0f, 185.0f, 91.0f, 32.0f });
            place (g, "K822_BTN_link.png", 2, b % 3 == 0 ? 1 : 0, { x + 18.0f, 112.0f, 56.0f, 42.0f });
            place (g, "S_button.png", 2, b == 4 ? 1 : 0, { x + 14.0f, 622.0f, 65.0f, 65.0f });

            g.setColour (juce::Colours::white.withAlpha (0.9f));
            g.setFont (font.withHeight (27.0f).withHorizontalScale (0.75f));
            const int labels[] { 31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 };
            g.drawFittedText (juce::String (labels[b]), juce::Rectangle<float> (x + 14.0f, 602.0f, 65.0f, 27.0f).toNearestInt(),
                              juce::Justification::centred, 1, 0.0f);
        }

        place (g, "K822_SLDR_Q.png", 70, 50, { 1438.0f, 154.0f, 91.0f, 32.0f });
        place (g, "K822_SLDR_Q.png", 70, 20, { 1438.0f, 185.0f, 91.0f, 32.0f });
        place (g, "K822_BTN_graph_3.png", 3, 0, { 337.0f, 112.0f, 126.0f, 42.0f });
    }

    // Main page controls.
    place (g, "_K822_display_HINT.png", 1, 0, { 292.0f, 53.0f, 1278.0f, 45.0f });

    // These are the display's left edge, 293, plus leftMeterX (45) and rightMeterX (1183) from
    // PanelArt.cpp, so bars and printed scales must move together.
    for (const float x : { 338.0f, 1476.0f })
    {
        place (g, "K822_BAR_IO.png", 28, x < 1000.0f ? 21 : 24, { x, 254.0f, 50.0f, 340.0f });
        place (g, "K822_BAR_IO_pkhld.png", 28, 26, { x, 254.0f, 50.0f, 340.0f });
        place (g, "K822_BTN_rms_peak.png", 2, x < 1000.0f ? 0 : 1, { x, 605.0f, 50.0f, 17.0f });
    }

    place (g, "KNOB_SCRW.png", 101, 62, { 289.0f, 633.0f, 150.0f, 39.0f });
    place (g, "KNOB_SCRW.png", 101, 35, { 1428.0f, 633.0f, 150.0f, 39.0f });

    // The same numbers as layout::knobX, knobY and knobSize in PanelArt.h, from which the
    // background cuts its round wells. Changing one side alone puts the knobs off their wells.
    const float knobX[] { 237.0f, 440.0f, 645.0f, 849.0f, 1053.0f, 1256.0f, 1461.0f };
    for (int k = 0; k < 7; ++k)
        place (g, "K822_aKNOB.png", 181, pick (k, 181), { knobX[k], 784.0f, 167.0f, 167.0f });

    place (g, "K822_aBTN_led1_power.png", 2, 1, { 57.0f, 99.0f, 184.0f, 198.0f });
    place (g, "K822_aBTN_led2_flip.png", 2, 0, { 57.0f, 296.0f, 184.0f, 198.0f });
    place (g, drivePage ? "K822_aBTN_led4_eq.png" : "K822_aBTN_led4_eq.png", 2, drivePage ? 0 : 1, { 1623.0f, 99.0f, 184.0f, 198.0f });
    place (g, "K822_aBTN_led5_drive.png", 2, drivePage ? 1 : 0, { 1623.0f, 297.0f, 184.0f, 198.0f });
    place (g, "K822_aBTN_led6_solo.png", 2, 0, { 1732.0f, 596.0f, 40.0f, 40.0f });

    place (g, "K822_BTN_bypass.png", 2, 0, { 8.0f, 8.0f, 60.0f, 38.0f });
    place (g, "ICON_02_phase.png", 2, 1, { 70.0f, 8.0f, 58.0f, 38.0f });
    place (g, "ICON_13_state_switch.png", 2, 0, { 1280.0f, 8.0f, 96.0f, 38.0f });
    place (g, "ICON_14_state_copy.png", 4, 0, { 1380.0f, 8.0f, 64.0f, 38.0f });
    place (g, "ICON_03_tooltip.png", 2, 1, { 1745.0f, 8.0f, 50.0f, 38.0f });
    place (g, "ICON_20_menu.png", 2, 0, { 1800.0f, 8.0f, 62.0f, 38.0f });
    place (g, "ICON_19_GCC.png", 2, 0, { 1792.0f, 943.0f, 65.0f, 32.0f });

    // Drop-down captions as the pages print them.
    g.setColour (juce::Colours::yellow);
    g.setFont (font.withHeight (28.0f));
    // The background draws this window empty, at layout::scaleWindow, so the text is printed here;
    // the next line does the same for layout::matrixWindow.
    g.drawFittedText ("ISO", juce::Rectangle<int> (93, 598, 118, 32), juce::Justification::centred, 1);
    g.drawFittedText ("Stereo", juce::Rectangle<int> (1658, 598, 122, 34), juce::Justification::centred, 1);
    return page;
}
} // namespace k822art
