#pragma once

#include "presets/MTreeViewItem.h"

// The "Favorites" node. Its folder (root + "FAV") is never created and only names the
// node; selecting it switches the list to the favourites.
class FavoritesTreeItem : public MTreeViewItem
{
public:
    explicit FavoritesTreeItem (std::function<void (const juce::File&)> onFolderSelected);

    bool mightContainSubItems() override { return false; }
    juce::String getUniqueName() const override { return favouritesName; }
    void paintItem (juce::Graphics&, int width, int height) override;
};
