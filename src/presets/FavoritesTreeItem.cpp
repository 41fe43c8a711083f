/*
 * Paints the favourites node of the folder tree, which gets its folder path and selection callback
 * through the base class.
 */
#include "presets/FavoritesTreeItem.h"

#include "presets/PresetPaths.h"

FavoritesTreeItem::FavoritesTreeItem (std::function<void (const juce::File&)> callback)
    : MTreeViewItem (PresetPaths().favouritesFolder(), std::move (callback))
{
}

void FavoritesTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (getOwnerView() != nullptr && isSelected())
    {
        // The translucent fill goes down before the text, so the label keeps its full yellow on a
        // selected row.
        g.setColour (juce::Colours::lightgrey.withAlpha ((juce::uint8) 128));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (juce::Colours::yellow);
    g.setFont (juce::Font ((float) height * 0.9f));
    g.drawText ("Favorites", (int) ((float) width * 0.12f), 0, juce::jmax (width, 0), height, juce::Justification::centredLeft,
                true);
}
