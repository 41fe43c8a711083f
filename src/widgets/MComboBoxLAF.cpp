/*
 * Paints a flat button: the background colour, a dark veil under the mouse where that is enabled,
 * then a tick when toggled on, and the text.
 */
#include "widgets/MComboBoxLAF.h"

void MComboBoxLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                         bool highlighted, bool)
{
    const auto bounds = button.getLocalBounds();
    g.setColour (backgroundColour);
    g.fillRect (bounds);

    if (highlighted && shadeWhenHovered != 0)
    {
        g.setColour (juce::Colour (0xB2000000));
        g.fillRect (bounds);
    }
}

juce::Font MComboBoxLAF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), (float) buttonHeight * 0.9f, juce::Font::plain);
}

void MComboBoxLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    // The on colour serves both toggle states, so a change to textColourOffId alone does not show.
    g.setColour (button.findColour (juce::TextButton::textColourOnId));

    const auto w = button.getWidth();
    const auto h = button.getHeight();

    if (button.getToggleState())
    {
        auto tick = getTickShape (0.7f);
        const juce::Rectangle<float> tickArea { 0.0f, 0.2f * (float) h, 0.2f * (float) w, 0.6f * (float) h };

        // A button without width or height leaves no area to scale the tick into.
        if (! tickArea.isEmpty() && ! tick.getBounds().isEmpty())
            g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, true, juce::Justification::centred));
    }

    const auto yIndent = juce::jmin (4, juce::roundToInt ((float) h * 0.2f));
    const auto fontHeight = font.getHeight();
    const auto indent = juce::jmin (juce::roundToInt (fontHeight * 0.9f),
                                    2 + (juce::jmin (w, h) / 2) / (button.isConnectedOnRight() ? 4 : 2));
    const auto x = (int) (fontHeight * 0.8f);

    juce::Rectangle<int> area { 0, 0, w, h };

    // For an unconnected button of 100 x 20 the font is 18 high, indent is 7, x is 14 and yIndent
    // is 4, so the text gets 86 x 12 at (14, 4). When too little width remains, the text uses the
    // whole button.
    if (w - indent - x > 0 && indentText)
        area = { x, yIndent, w - x, h - 2 * yIndent };

    g.drawFittedText (button.getButtonText(), area, juce::Justification (justification), 2);
}
