/*
 * Fills the tree's background, draws a frame over its rows and passes each key press to a
 * callback, so the framework's own key handling never runs.
 */
#include "presets/MTreeView.h"

MTreeView::MTreeView (const juce::String& componentName) : juce::TreeView (componentName)
{
    setIndentSize (defaultIndentSize);
}

void MTreeView::setIndentSize (int newIndentSize)
{
    juce::TreeView::setIndentSize (newIndentSize < 0 ? defaultIndentSize : newIndentSize);
}

void MTreeView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // Half transparent over the black just filled, so the background stays opaque and comes out
    // darker than darkgrey.
    g.fillAll (juce::Colours::darkgrey.withAlpha ((juce::uint8) 128));
}

void MTreeView::paintOverChildren (juce::Graphics& g)
{
    // Wider than the tree on purpose: the right edge stays open towards the list.
    g.setColour (juce::Colours::lightgrey.withAlpha ((juce::uint8) 128));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() * 1.1f, (float) getHeight()), 1.0f);
}

bool MTreeView::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
        onKeyPress (key);

    return true;
}
