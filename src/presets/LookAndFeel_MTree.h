#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The folder tree's look: chevrons for the open/close buttons, no connecting lines.
class LookAndFeel_MTree : public juce::LookAndFeel_V4
{
public:
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView (juce::TreeView&) override { return false; }
    int getTreeViewIndentSize (juce::TreeView&) override { return 18; }
};
