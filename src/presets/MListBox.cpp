/*
 * A list box that paints its own backdrop and frame and passes key presses to a callback.
 */
#include "presets/MListBox.h"

MListBox::MListBox (const juce::String& componentName) : juce::ListBox (componentName, nullptr)
{
    setMouseClickGrabsKeyboardFocus (true);
}

MListBox::~MListBox()
{
    onKeyPress = nullptr;
}

void MListBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colours::darkgrey.withAlpha ((juce::uint8) 76));
}

void MListBox::paintOverChildren (juce::Graphics& g)
{
    // Wider than the list on purpose: the right edge stays open towards the tree.
    g.setColour (juce::Colours::lightgrey.withAlpha ((juce::uint8) 128));
    // At a width of 200 the frame is 220 wide, so its right edge is clipped away.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() * 1.1f, (float) getHeight()), 1.0f);
}

bool MListBox::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
        onKeyPress (key);

    // Reporting the key as used stops it from travelling on to the parent components.
    return true;
}
