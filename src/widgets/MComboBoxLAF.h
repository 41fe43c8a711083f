#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of a drop-down's buttons: the main button shows the choice centred, the
// item buttons read left-aligned with room for the tick of the selected one.
class MComboBoxLAF : public juce::LookAndFeel_V4
{
public:
    MComboBoxLAF() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    int justification = juce::Justification::centred;
    bool indentText = false;
    int shadeWhenHovered = 1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MComboBoxLAF)
};
