#pragma once

#include "presets/MTreeViewItem.h"

// The tree's invisible root; the browser gives it the favourites node and the preset
// root's item. It tells the browser nothing when selected.
class SuperRootItem : public MTreeViewItem
{
public:
    SuperRootItem();

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return "superRoot"; }
    void itemOpennessChanged (bool) override {}
    void paintItem (juce::Graphics&, int, int) override {}
};
