/*
 * Fills the editor's whole area with black at alpha 76 of 255, about 30 % opaque.
 */
#include "presets/TreeEditorLAF.h"

void TreeEditorLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 76));
    g.fillRect (0, 0, width, height);
}
