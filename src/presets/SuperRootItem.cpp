/*
 * Builds the tree's root item on an empty File, so it stands for no path on disk.
 */
#include "presets/SuperRootItem.h"

SuperRootItem::SuperRootItem() : MTreeViewItem (juce::File(), {}) {}
