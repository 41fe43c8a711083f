#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The browser's name editors: whatever lies behind them, darkened, instead of their own
// background colour.
class TreeEditorLAF : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};
