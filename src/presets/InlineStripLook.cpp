/*
 * Gives the inline strips one common look: the helpers dress the two buttons, paint background and
 * frame, and place buttons by shares of the strip's size.
 */
#include "presets/InlineStripLook.h"

namespace InlineStripLook
{
void setUpButtons (juce::Component& strip, juce::Button& confirm, LAFs::ButtonLAF& confirmLook, juce::Button& cancel,
                   LAFs::ButtonLAF& cancelLook)
{
    confirm.setButtonText (juce::String::charToString ((juce::juce_wchar) 0x2714));
    confirm.setTooltip ("Save");
    // JUCE keeps just a pointer to the look, so it must outlive the button or be unset first.
    confirm.setLookAndFeel (&confirmLook);
    strip.addAndMakeVisible (confirm);

    cancel.setButtonText (juce::String::charToString ((juce::juce_wchar) 0x2718));
    cancel.setTooltip ("Cancel");
    cancel.setLookAndFeel (&cancelLook);
    strip.addAndMakeVisible (cancel);
}

void paintBackground (juce::Graphics& g, juce::Component& strip)
{
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colours::darkgrey.withAlpha ((juce::uint8) 76));
    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, strip.getWidth(), strip.getHeight(), 1);
}

void paintFrame (juce::Graphics& g, juce::Component& strip)
{
    g.setColour (juce::Colours::lightgrey);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) strip.getWidth(), (float) strip.getHeight()), 1.0f);
}

void placeButton (juce::Component& strip, juce::Button& button, LAFs::ButtonLAF& look, float x)
{
    const auto w = (float) strip.getWidth();
    const auto h = (float) strip.getHeight();
    // A strip of 400 by 200 with x at 0.5 puts the button at 200, 140 with a size of 80 by 50.
    button.setBounds ((int) (w * x), (int) (h * 0.7f), (int) (w * 0.2f), (int) (h * 0.25f));
    // Read back after setBounds, so the look draws to the rounded size.
    look.setDrawArea ((float) button.getWidth(), (float) button.getHeight());
}
} // namespace InlineStripLook
