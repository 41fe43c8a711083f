#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pages' slider: named after the parameter it stands for, with the mouse wheel
// switchable off (a switched-off wheel event is dropped, so no parent scrolls either).
class MSlider : public juce::Slider
{
public:
    explicit MSlider (const juce::String& parameterId = {});

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int, int) override { return true; }

    bool wheelEnabled = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSlider)
};
