#pragma once

#include <juce_graphics/juce_graphics.h>

#include "resources/ResourceTable.h"

namespace k822art
{
// Every image of the set at a glance: one cell per image, film strips shown as a few
// sample frames side by side, each cell captioned with its file name and size.
class ContactSheet
{
public:
    void add (const k822::resources::ResourceEntry& entry, const juce::Image& image);

    juce::Image render (const juce::Font& captionFont) const;

private:
    struct Cell
    {
        juce::String caption;
        juce::Array<juce::Image> samples;
    };

    juce::Array<Cell> cells;
};
} // namespace k822art
