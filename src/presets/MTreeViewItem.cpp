/*
 * Shows folders as tree rows that read their sub-folders from the disk on opening, report the
 * chosen folder through a callback and take drops of presets and folders. Opening a row fills it
 * with new child items and asks for a later layout of the tree's parent. After a drop or an
 * import, rows are built again from the disk, and the target's row is then searched for, opened
 * and selected. Rebuilding deletes child items, so a pointer to one must not be kept across an
 * opening or a refresh.
 */
#include "presets/MTreeViewItem.h"

#include "platform/PlatformFolders.h"
#include "presets/BrowserMessages.h"
#include "presets/DragPayloads.h"
#include "presets/MListBox.h"
#include "presets/MTreeView.h"
#include "presets/PresetNames.h"
#include "presets/PresetPaths.h"
#include "processor/Identifiers.h"

#include <algorithm>

namespace
{
bool isListedFolder (const juce::File& f) { return ! f.isSymbolicLink() && ! platform::isHidden (f); }

juce::Array<juce::File> listedSubFolders (const juce::File& folder)
{
    juce::Array<juce::File> result;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
        if (isListedFolder (entry.getFile()))
            result.add (entry.getFile());

    return result;
}

// The default covers an item that is in no tree.
int indentOf (juce::TreeView* tree) { return tree != nullptr ? tree->getIndentSize() : MTreeView::defaultIndentSize; }

// Hands out a reference, so the empty file returned for null and for other item types is static
// and outlives the call.
const juce::File& folderOf (juce::TreeViewItem* item)
{
    static const juce::File none;
    auto* folderItem = dynamic_cast<MTreeViewItem*> (item);
    return folderItem != nullptr ? folderItem->getFolder() : none;
}
} // namespace

MTreeViewItem::MTreeViewItem (const juce::File& f, std::function<void (const juce::File&)> callback)
    : onFolderSelected (std::move (callback)), folder (f)
{
}

// Stops at the first listed sub-folder instead of collecting and sorting them all.
bool MTreeViewItem::hasVisibleSubFolder (const juce::File& f)
{
    for (const auto& entry : juce::RangedDirectoryIterator (f, false, "*", juce::File::findDirectories))
        if (isListedFolder (entry.getFile()))
            return true;

    return false;
}

int MTreeViewItem::depth() const
{
    int n = 0;
    for (auto* p = getParentItem(); p != nullptr; p = p->getParentItem())
        ++n;
    return n;
}

// The top item has depth 0. With maxDepth at 32, an item at depth 32 still lists its children,
// while those, at depth 33, report no sub-items and read nothing.
bool MTreeViewItem::mightContainSubItems() { return ! opensNothing() && hasVisibleSubFolder (folder); }

juce::String MTreeViewItem::getUniqueName() const { return folder.getFullPathName(); }

// Closing keeps the children; they are replaced at the next opening. reread also calls this
// directly, to fill an item that is already open.
void MTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    if (! isNowOpen)
        return;

    // Backwards, because each removal shifts the items behind it. The favourites node stays, as
    // the listing below would not bring it back.
    for (int i = getNumSubItems(); --i >= 0;)
        if (getSubItem (i)->getUniqueName() != favouritesName)
            removeSubItem (i, true);

    if (! opensNothing())
    {
        auto folders = listedSubFolders (folder);

        // "Pad 2" comes before "Pad 10". Names that compare equal, such as "Pad 1" and "pad 01",
        // keep the order the disk gave.
        std::stable_sort (folders.begin(), folders.end(), [] (const juce::File& a, const juce::File& b)
                          { return PresetNames::naturalFileNameCompare (a.getFileName(), b.getFileName()) < 0; });

        // addSubItem takes ownership of the new item. Each child carries the same callback, so a
        // selection at a deeper level reaches the same handler.
        for (const auto& f : folders)
            addSubItem (new MTreeViewItem (f, onFolderSelected));
    }

    relayoutParentLater();
}

void MTreeViewItem::relayoutParentLater()
{
    auto* tree = getOwnerView();
    if (tree == nullptr || tree->getParentComponent() == nullptr)
        return;

    // One pending layout per parent: opening a whole tree opens every folder at once.
    static const juce::Identifier pending ("k822TreeLayoutPending");
    auto* owner = tree->getParentComponent();
    if (owner->getProperties().contains (pending))
        return;

    // The flag sits on the parent component, so all items of the tree share it. The safe pointer
    // turns null if the parent is deleted before the message arrives.
    owner->getProperties().set (pending, true);
    juce::Component::SafePointer<juce::Component> parent (owner);
    juce::MessageManager::callAsync ([parent]
                                     {
                                         if (auto* p = parent.getComponent())
                                         {
                                             // Cleared before the layout, so that a folder opened
                                             // during resized can ask for another one; a flag
                                             // still set would swallow that request.
                                             p->getProperties().remove (pending);
                                             p->resized();
                                         }
                                     });
}

void MTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    const int indent = indentOf (getOwnerView());
    g.setFont (juce::Font ((float) height * 0.9f));

    // Half the indent, cut to a whole pixel: 8 gives 4, and so does 9.
    const auto guide = (float) (int) ((float) indent * 0.5f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 102));
    g.drawLine (guide, 0.0f, guide, (float) height, 1.0f);

    if (isSelected())
    {
        // Drawn before the text, so the half transparent bar tints the guide line but not the
        // name.
        g.setColour (juce::Colours::lightgrey.withAlpha ((juce::uint8) 128));
        g.fillRect (0, 0, width, height);
    }

    g.setColour (juce::Colours::white);
    g.drawText (folder.getFileName(), indent + 5, 0, juce::jmax (width, 0), height, juce::Justification::centredLeft, true);
}

// The callback at the end runs whether or not the selection changed. A folder that was not
// selected has by then also been reported through itemSelectionChanged, so its handler runs twice.
void MTreeViewItem::itemClicked (const juce::MouseEvent&)
{
    if (auto* parent = getParentItem())
    {
        for (int i = 0; i < parent->getNumSubItems(); ++i)
            if (auto* sibling = parent->getSubItem (i); sibling != this && sibling->isSelected())
                sibling->setSelected (false, false);
    }
    else if (auto* tree = getOwnerView())
    {
        tree->clearSelectedItems();
    }

    setSelected (true, true);

    // Also for the folder already selected: the browser lists it again.
    if (onFolderSelected)
        onFolderSelected (folder);
}

// Covers selections made without a click, such as the one in reveal. Losing the selection is not
// reported.
void MTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    if (isNowSelected && onFolderSelected)
        onFolderSelected (folder);
}

namespace
{
// Selecting a folder item that was not selected also reports its folder, before the view scrolls
// to it.
void reveal (juce::TreeView& tree, juce::TreeViewItem& item)
{
    item.setOpen (true);
    item.setSelected (true, true);
    tree.scrollToKeepItemVisible (&item);
}

// Reads the item's folders again from the disk.
void reread (MTreeViewItem& item)
{
    // setOpen tells the item only when its state changes, so an already open item needs the direct
    // call below. clearSubItems deletes every child first, a favourites node included.
    item.setOpen (true);
    item.clearSubItems();
    item.itemOpennessChanged (true);
}

// The preset root is found by position, as the second child of the tree's root, so the order in
// which those children are added matters. Null with fewer than two children or when the second is
// not a folder item.
MTreeViewItem* presetRootItem (juce::TreeView& tree)
{
    auto* root = tree.getRootItem();
    return root != nullptr && root->getNumSubItems() >= 2 ? dynamic_cast<MTreeViewItem*> (root->getSubItem (1)) : nullptr;
}
} // namespace

// Runs at once and deletes this item's children, while the item itself survives. That is why
// target may refer to the item's own folder, as it does in filesDropped.
void MTreeViewItem::refreshAndReveal (const juce::File& target)
{
    auto* tree = getOwnerView();
    if (tree == nullptr)
        return;

    // Taken before reread, which deletes the children whose state it records. It can be null, for
    // instance for a closed item in a tree that is closed by default.
    const auto state = getOpennessState();
    reread (*this);

    // Restored before the search, so the target ends up open even if it was closed.
    // refreshAndRevealLater uses the opposite order.
    if (state != nullptr)
        restoreOpennessState (*state);

    treeHasChanged();

    juce::TreeViewItem* found = nullptr;

    // The preset root need not lie below this item, so as a target it is looked up through the
    // tree. Other targets are found only at or below this item.
    if (target.getFullPathName() == folder.getFullPathName())
        found = this;
    else if (auto* presetRoot = presetRootItem (*tree); presetRoot != nullptr && presetRoot->getFolder().getFullPathName() == target.getFullPathName())
        found = findTreeItemForFile (presetRoot, target);
    else
        found = findTreeItemForFile (this, target);

    if (found != nullptr)
    {
        reveal (*tree, *found);

        if (auto* parent = tree->getParentComponent())
            parent->resized();
    }
}

// The rebuild deletes the rows below the preset root, which can include the one that took the
// drop, so it waits until the drop call has returned. The message carries a copy of target and a
// safe pointer to the tree, never this item.
void MTreeViewItem::refreshAndRevealLater (const juce::File& target)
{
    auto* tree = getOwnerView();
    if (tree == nullptr)
        return;

    juce::Component::SafePointer<juce::TreeView> safeTree (tree);

    juce::MessageManager::callAsync ([safeTree, target]
                                     {
                                         auto* t = safeTree.getComponent();
                                         if (t == nullptr)
                                             return;

                                         // Tested again at the end, since reveal can run the
                                         // folder callback in between.
                                         juce::Component::SafePointer<juce::Component> parent (t->getParentComponent());

                                         if (auto* presetRoot = presetRootItem (*t))
                                         {
                                             const auto state = presetRoot->getOpennessState();
                                             reread (*presetRoot);
                                             presetRoot->treeHasChanged();

                                             if (auto* found = findTreeItemForFile (presetRoot, target))
                                                 reveal (*t, *found);

                                             // After the selection, so a closed target closes again.
                                             if (state != nullptr)
                                                 presetRoot->restoreOpennessState (*state);
                                         }

                                         if (auto* p = parent.getComponent())
                                             p->resized();
                                     });
}

juce::TreeViewItem* findTreeItemForFile (juce::TreeViewItem* item, const juce::File& target)
{
    if (item == nullptr)
        return nullptr;

    // The favourites node only borrows a folder's name: a real folder called like it is
    // the preset root's child, never this node.
    if (item->getUniqueName() == MTreeViewItem::favouritesName)
        return nullptr;

    // An item without a folder gives an empty file here; it is neither matched nor skipped, and
    // its children are searched.
    const auto& own = folderOf (item);

    if (own != juce::File() && own.getFullPathName() == target.getFullPathName())
        return item;

    // Only folders on the way down are opened.
    if (own != juce::File() && ! target.isAChildOf (own))
        return nullptr;

    // Opening fills the item from the disk, so the loop sees its children. For Presets/Bass/Deep
    // the walk opens Presets and Bass, passes over Presets/Drums unopened and returns Deep without
    // opening it.
    item->setOpen (true);

    for (int i = 0; i < item->getNumSubItems(); ++i)
        if (auto* found = findTreeItemForFile (item->getSubItem (i), target))
            return found;

    return nullptr;
}

// ---- drag and drop ------------------------------------------------------------------------

namespace
{
// Used for drags inside the browser and from the system alike, so a default preset file is refused
// in both.
bool isDroppablePreset (const juce::File& f)
{
    return f != juce::File() && f.existsAsFile() && f.hasFileExtension (k822::presetFileExtension)
           && ! isDefaultPresetFile (f);
}

bool copyRequested() { return juce::ModifierKeys::currentModifiers.isShiftDown(); }
} // namespace

bool MTreeViewItem::takesDrops() const
{
    return folder != juce::File() && getUniqueName() != favouritesName && folder.isDirectory();
}

bool MTreeViewItem::isOwnBrowser (const juce::Component* source) const
{
    auto* tree = getOwnerView();
    if (tree == nullptr || source == nullptr)
        return false;

    if (source == tree)
        return true;

    // The list is known by sharing the tree's parent component, so a list in another browser is
    // turned away.
    return dynamic_cast<const MListBox*> (source) != nullptr && tree->getParentComponent() != nullptr
           && source->getParentComponent() == tree->getParentComponent();
}

juce::var MTreeViewItem::getDragSourceDescription()
{
    // An empty value tells the framework that this item cannot be dragged.
    if (folder == juce::File() || getUniqueName() == favouritesName || ! folder.isDirectory())
        return {};

    return makeFolderPayload (folder);
}

bool MTreeViewItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (! takesDrops() || ! isOwnBrowser (details.sourceComponent.get()))
        return false;

    const PresetPaths paths;
    juce::File dragged;

    // A folder goes neither onto itself nor into its own subtree: Bass is refused by Bass and by
    // Bass/Deep. A drop on its present parent passes here and ends at the name check in
    // itemDropped.
    if (readFolderPayload (details.description, dragged))
        return dragged.isDirectory() && paths.contains (dragged) && ! folder.getFullPathName().equalsIgnoreCase (dragged.getFullPathName())
               && ! folder.isAChildOf (dragged);

    juce::Array<juce::File> files;

    if (readFilesPayload (details.description, files))
    {
        // One unfit file turns away the whole set.
        for (const auto& f : files)
            if (! isDroppablePreset (f) || ! paths.contains (f))
                return false;

        return true;
    }

    return false;
}

// The refresh is only posted, so the callback below runs before the tree is rebuilt. Selecting the
// rebuilt row later reports the folder again.
void MTreeViewItem::afterDrop()
{
    refreshAndRevealLater (folder);

    if (onFolderSelected)
        onFolderSelected (folder);
}

void MTreeViewItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    // Checked again: the disk may have changed while the drag hovered.
    if (! isInterestedInDragSource (details))
        return;

    // Read once, so releasing Shift midway cannot turn one drop into part copy, part move.
    const bool copy = copyRequested();
    juce::File dragged;

    if (readFolderPayload (details.description, dragged))
    {
        const juce::String title = copy ? "Copy Folder" : "Move Folder";
        const auto target = folder.getChildFile (dragged.getFileName());

        // An existing folder of that name ends the drop, so the contents of two folders are not
        // merged.
        if (target.exists())
        {
            BrowserMessages::warn (title, "A folder with the same name already exists here.");
            return;
        }

        const bool done = copy ? platform::copyFolderWithoutReplacing (dragged, target)
                               : platform::moveWithoutReplacing (dragged, target);

        if (! done)
        {
            BrowserMessages::warn (title, juce::String (copy ? "Copy" : "Move") + " failed. Check permissions or disk.");
            return;
        }

        afterDrop();
        return;
    }

    juce::Array<juce::File> files;
    if (! readFilesPayload (details.description, files))
        return;

    bool anyFailed = false;

    // Each file is tried even after a failure. A taken name counts as a failure, also when a
    // preset is dropped on the folder it already lies in.
    for (const auto& f : files)
    {
        const auto target = folder.getChildFile (f.getFileName());
        const bool done = ! target.exists()
                          && (copy ? platform::copyFileWithoutReplacing (f, target) : platform::moveWithoutReplacing (f, target));
        anyFailed = anyFailed || ! done;
    }

    // Runs after failures too, since other files of the set may have arrived.
    afterDrop();

    if (anyFailed)
        BrowserMessages::warn (copy ? "Copy Preset" : "Move Preset",
                               juce::String ("Some files could not be ") + (copy ? "copied." : "moved."));
}

bool MTreeViewItem::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (! takesDrops() || files.isEmpty())
        return false;

    // The path must be absolute before a File is made from it, because the framework resolves a
    // relative one against the working directory.
    for (const auto& path : files)
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! isDroppablePreset (juce::File (path)))
            return false;

    return true;
}

void MTreeViewItem::filesDropped (const juce::StringArray& files, int)
{
    if (! takesDrops())
        return;

    bool anyFailed = false;

    for (const auto& path : files)
    {
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        {
            anyFailed = true;
            continue;
        }

        const juce::File source (path);
        const auto target = folder.getChildFile (source.getFileName());

        // A file already in this folder is passed over silently; without this, its own name would
        // count as taken and raise the warning.
        if (target.getFullPathName().equalsIgnoreCase (source.getFullPathName()))
            continue;

        // Imports are copies that never replace: a file of that name stays as it is.
        if (! source.existsAsFile() || isDefaultPresetFile (source) || target.exists()
            || ! platform::copyFileWithoutReplacing (source, target))
            anyFailed = true;
    }

    refreshAndReveal (folder);

    if (anyFailed)
        BrowserMessages::warn ("Import Preset", "Some files could not be copied.");
}
