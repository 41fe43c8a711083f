#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A folder of the preset tree. Its children are the folder's visible sub-folders, read
// from the disk each time it opens and shown in natural order. Hidden folders, folders
// that cannot be read and linked folders are never listed (a link could loop), and
// nothing deeper than maxDepth levels is opened. Selecting or clicking it hands its
// folder to the browser.
class MTreeViewItem : public juce::TreeViewItem
{
public:
    MTreeViewItem (const juce::File& folder, std::function<void (const juce::File&)> onFolderSelected);

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemWidth() const override { return itemWidth; }
    int getItemHeight() const override { return itemHeight; }
    bool canBeSelected() const override { return true; }
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemClicked (const juce::MouseEvent&) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::String getTooltip() override { return {}; }

    const juce::File& getFolder() const noexcept { return folder; }

    // After an import into target: reads this item's folders again (keeping what was
    // open), then opens, selects and shows the target's item.
    void refreshAndReveal (const juce::File& target);

    // After a drop inside the browser: later, from the message loop, reads the preset
    // root's folders again and selects the target's item; a target that was closed stays
    // closed. Does nothing once the tree has gone.
    void refreshAndRevealLater (const juce::File& target);

    // Whether the folder has a sub-folder the tree would show.
    static bool hasVisibleSubFolder (const juce::File& folder);

    // Set by the browser at each layout.
    int itemHeight = 20;
    int itemWidth = 50;

    std::function<void (const juce::File&)> onFolderSelected;

    static constexpr int maxDepth = 32;
    static inline const juce::String favouritesName { "virtual:FAVORITES" };

private:
    int depth() const;
    bool opensNothing() const { return depth() > maxDepth; }
    // The tree's parent is laid out again later, so new rows get the browser's sizes.
    void relayoutParentLater();

    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeViewItem)
};

// The item of folder at or below item, depth first; only items on the way to the folder
// are opened. Paths compare with case. Null when there is none.
juce::TreeViewItem* findTreeItemForFile (juce::TreeViewItem* item, const juce::File& folder);
