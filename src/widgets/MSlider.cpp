/*
 * Passes wheel events on to the JUCE slider only while wheelEnabled is set.
 */
#include "widgets/MSlider.h"

MSlider::MSlider (const juce::String& parameterId) : juce::Slider (parameterId) {}

void MSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheelEnabled)
        juce::Slider::mouseWheelMove (e, wheel);
}
