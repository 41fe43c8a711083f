/*
 * Draws the tree's open and close marks as stroked chevrons scaled to the box they are given.
 */
#include "presets/LookAndFeel_MTree.h"

void LookAndFeel_MTree::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                                  bool isOpen, bool isMouseOver)
{
    const auto cx = area.getX() + area.getWidth() * 0.5f;
    const auto cy = area.getY() + area.getHeight() * 0.5f;
    // The smaller side sets the scale, so the chevron keeps its shape in an oblong box; 20 by 30
    // gives 7.
    const auto s = juce::jmin (area.getWidth(), area.getHeight()) * 0.35f;

    juce::Path chevron;

    if (isOpen)
    {
        chevron.startNewSubPath (cx - s, cy - 0.5f * s);
        chevron.lineTo (cx, cy + 0.6f * s);
        chevron.lineTo (cx + s, cy - 0.5f * s);
    }
    else
    {
        // The tip lies 0.6 right of the centre and the arms 0.4 left.
        chevron.startNewSubPath (cx - 0.4f * s, cy - s);
        chevron.lineTo (cx + 0.6f * s, cy);
        chevron.lineTo (cx - 0.4f * s, cy + s);
    }

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (isMouseOver ? 255 : 230)));
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
