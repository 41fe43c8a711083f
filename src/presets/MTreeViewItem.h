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

    // Drag and drop. A folder item offers its folder; it takes presets and folders only
    // from its own browser's list and tree, and preset files from the system (copied in).
    // The favourites node and the invisible root take nothing. Shift at the drop copies.
    juce::var getDragSourceDescription() override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails&, int insertIndex) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int insertIndex) override;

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
    // Whether this item stands for a real folder that can take drops.
    bool takesDrops() const;
    bool isOwnBrowser (const juce::Component* source) const;
    void afterDrop();
    bool opensNothing() const { return depth() > maxDepth; }
    // The tree's parent is laid out again later, so new rows get the browser's sizes.
    void relayoutParentLater();

    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeViewItem)
};

// The item of folder at or below item, depth first; only items on the way to the folder
// are opened. Paths compare with case. Null when there is none.
juce::TreeViewItem* findTreeItemForFile (juce::TreeViewItem* item, const juce::File& folder);
