/*
 * Runs the preset browser: a folder tree beside a list of presets, the name and step buttons above
 * them, and strips that ask for a name or an answer. Choosing a folder refills the list model,
 * whose current folder is also where saving, pasting and folder creation take place. A load reads
 * and checks the file, hands its bytes to the processor, then records its name. Overwrite, rename
 * and delete note their target when asked and check it again when confirmed. One timer redraws the
 * red dot, another starts change tracking a while after a load.
 */
#include "presets/MPresetManager.h"

#include "platform/PlatformFolders.h"
#include "presets/BrowserMessages.h"
#include "presets/ExtraSettings.h"
#include "presets/PresetNames.h"
#include "presets/PresetSettings.h"
#include "presets/SafeFileWriter.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include <climits>

namespace
{
const juce::Colour panelBackground { 0xE6000000 };
// Paths are compared as text without regard to case on every platform, so a folder is recognised
// even when its path was spelt differently.
bool samePathIgnoringCase (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}

// Saving a new preset retries under the next free number when its file appears meanwhile.
constexpr int saveAsAttempts = 100;
} // namespace

MPresetManager::MPresetManager (PluginProcessor& p) : processor (&p)
{
    const auto& root = paths.root();
    if (! root.exists())
        root.createDirectory();

    tree.setRootItemVisible (true);
    tree.setDefaultOpenness (true);
    tree.setLookAndFeel (&treeLookAndFeel);

    // Must be set before buildTreeItems, which passes this callback to the new tree items.
    onFolderSelected = [this] (const juce::File& folder) { showFolder (folder); };
    buildTreeItems();

    listModel.scanFolder (root);
    list.updateContent();

    listModel.onRowClicked = [this] (const juce::File& f)
    {
        loadPresetFile (f);
        // Showing the favourites disables Delete because no folder stands behind them; a clicked
        // row gives it something to act on again.
        if (isFavouritesMode())
            deleteButton.setEnabled (true);
    };
    listModel.onRowDoubleClicked = [this] (const juce::File& f)
    {
        loadPresetFile (f);
        setBrowserOpen (false);
    };
    listModel.onFavouritesChanged = [this] (const juce::File&) { refreshFavourites(); };

    settings = PresetSettings::open();
    // The shared pointer only borrows the settings object, which stays owned by the settings
    // member. The model needs the pointer before loadFavourites, which otherwise leaves its list
    // empty.
    sharedSettings.setNonOwned (settings.get());
    listModel.settings = sharedSettings.get();
    listModel.loadFavourites();

    addAndMakeVisible (tree);
    addAndMakeVisible (list);
    list.setModel (&listModel);
    listModel.listBox = &list;
    tree.setColour (juce::TreeView::backgroundColourId, panelBackground);
    list.setColour (juce::ListBox::backgroundColourId, panelBackground);

    list.onKeyPress = [this] (const juce::KeyPress& k) { return handleListKey (k); };
    tree.onKeyPress = [this] (const juce::KeyPress& k) { return handleTreeKey (k); };

    saveButton.setButtonText ("Save");
    saveButton.onClick = [this] { confirmOverwrite(); };
    setupButton (saveButton, saveLook);
    // Added without being made visible: a strip appears only when an operation asks for it.
    addChildComponent (overwriteStrip);
    overwriteStrip.onConfirm = [this] { overwriteRecordedPreset(); };
    overwriteStrip.onCancel = [this]
    {
        overwriteStrip.setVisible (false);
        resized();
    };

    newFolderButton.setButtonText ("New Folder");
    newFolderButton.onClick = [this] { createFolder(); };
    setupButton (newFolderButton, newFolderLook);
    deleteButton.setButtonText ("Delete");
    deleteButton.onClick = [this] { confirmDelete(); };
    setupButton (deleteButton, deleteLook);
    addChildComponent (deleteStrip);
    deleteStrip.onConfirm = [this]
    {
        deleteSelected();
        deleteStrip.setVisible (false);
    };
    deleteStrip.onCancel = [this]
    {
        deleteStrip.setVisible (false);
        resized();
    };

    setWantsKeyboardFocus (true);
    list.setMultipleSelectionEnabled (false);
    list.setRowSelectedOnMouseDown (true);
    list.setMouseMoveSelectsRows (false);

    renameButton.setButtonText ("Rename");
    renameButton.onClick = [this] { confirmRename(); };
    addChildComponent (renameNoticeStrip);
    // The notice offers no choice, so both of its buttons do the same and close it together with
    // the rename strip.
    renameNoticeStrip.onConfirm = renameNoticeStrip.onCancel = [this]
    {
        renameStrip.setVisible (false);
        renameNoticeStrip.setVisible (false);
    };
    setupButton (renameButton, renameLook);

    closeButton.setButtonText ("Close");
    closeButton.onClick = [this] { setBrowserOpen (false); };
    setupButton (closeButton, closeLook);

    renameStrip.nameEditor.setLookAndFeel (&editorLookAndFeel);
    addChildComponent (renameStrip);
    renameStrip.onSave = [this] (juce::String text)
    {
        renameSelected (text);
        renameStrip.setVisible (false);
    };
    renameStrip.onCancel = [this]
    {
        renameStrip.setVisible (false);
        resized();
    };

    saveAsButton.setButtonText ("Save as");
    saveAsButton.onClick = [this] { beginSaveAs(); };
    setupButton (saveAsButton, saveAsLook);
    saveAsStrip.nameEditor.setLookAndFeel (&editorLookAndFeel);
    addChildComponent (saveAsStrip);
    saveAsStrip.onSave = [this] (juce::String text) { saveNewPreset (text); };
    saveAsStrip.onCancel = [this]
    {
        saveAsStrip.setVisible (false);
        repaint();
    };

    addKeyListener (this);
    presetNameButton.onClick = [this] { toggleBrowserAtCurrentPreset(); };
    setupButton (presetNameButton, presetNameLook);
    showCurrentPresetName();
    setupButton (previousButton, previousLook);
    setupButton (nextButton, nextLook);
    previousLook.pressFeedback = 1;
    nextLook.pressFeedback = 1;

    // The save dialog is reached through this replaceable function; by default it opens the real
    // file chooser.
    launchChooser = [this] (const juce::File& start, const juce::String& pattern,
                            std::function<void (const juce::File&)> onChosen)
    { startChooser (start, pattern, std::move (onChosen)); };

    setOpaque (false);
    // Clicks on the bare panel pass through to whatever lies below it, while the child components
    // still get theirs.
    setInterceptsMouseClicks (false, true);

    startTimer (dotTimerId, dotRepaintMs);
    // Runs once, since timerCallback stops it at its first tick, whereas the dot timer keeps
    // repeating.
    startTimer (rearmTimerId, rearmDelayMs);
    // setupButton and the calls above made the browser's parts visible, so this hides them again
    // and does a first layout.
    setBrowserOpen (false);

    // The dot's state is kept with the processor, so a newly built panel shows it again. Text that
    // doesn't start with a number reads as 0, meaning no dot.
    const auto stored = processor->getExtraProperty (k822::keys::redDotState, k822::extraTypeName).toString();
    processor->presetModified = stored.trimStart().getIntValue() != 0;
}

MPresetManager::~MPresetManager()
{
    // Tracking was still waiting for its start: the processor must not stay unarmed.
    if (isTimerRunning (rearmTimerId))
    {
        stopTimer (rearmTimerId);
        processor->startModifiedTracking();
    }

    stopTimer (dotTimerId);
    removeKeyListener (this);

    // List and model let go of each other first, so neither calls the other while the rest is
    // taken down.
    list.setModel (nullptr);
    listModel.onRowDoubleClicked = nullptr;
    listModel.listBox = nullptr;
    tree.setLookAndFeel (nullptr);
    // Deleting the root deletes the items below it as well, so the three plain pointers to them
    // are cleared at once.
    tree.deleteRootItem();
    rootFolderItem = nullptr;
    favouritesItem = nullptr;
    superRootItem = nullptr;

    // Pending settings are written while the object still exists. The borrowed pointers are
    // dropped after that, and the owner goes last.
    if (settings != nullptr && settings->needsToBeSaved())
        PresetSettings::save (*settings);

    listModel.settings = nullptr;
    sharedSettings.reset();
    settings.reset();

    renameStrip.nameEditor.setLookAndFeel (nullptr);
    saveAsStrip.nameEditor.setLookAndFeel (nullptr);

    // These are the buttons that went through setupButton. Each still points to a look object and
    // to this listener, and both links have to be cut before those objects are destroyed.
    for (auto* b : { &presetNameButton, &previousButton, &nextButton, &newFolderButton, &saveButton, &saveAsButton,
                     &renameButton, &deleteButton, &closeButton })
    {
        b->removeListener (this);
        b->setLookAndFeel (nullptr);
    }
}

// ---- construction helpers ---------------------------------------------------------------

void MPresetManager::setupButton (juce::Button& button, LAFs::ButtonLAF& look)
{
    // A click never flips the toggle state by itself. The panel listens to each button set up
    // here, but buttonClicked reacts only to the two step buttons; the others work through
    // onClick.
    button.setToggleable (true);
    button.setClickingTogglesState (false);
    button.setLookAndFeel (&look);
    addAndMakeVisible (button);
    button.addListener (this);
}

void MPresetManager::buildTreeItems()
{
    // JUCE's tree view doesn't delete its root item, so whoever replaces this tree must call
    // deleteRootItem first. Sub-items belong to their parent. The top item is hidden, which makes
    // the favourites and the preset root appear as two nodes side by side.
    auto* superRoot = new SuperRootItem();
    favouritesItem = new FavoritesTreeItem (onFolderSelected);
    rootFolderItem = new MTreeViewItem (paths.root(), onFolderSelected);
    superRoot->addSubItem (favouritesItem);
    superRoot->addSubItem (rootFolderItem);
    superRootItem = superRoot;

    tree.setRootItem (superRoot);
    tree.setRootItemVisible (false);
    superRoot->itemOpennessChanged (true);
    superRoot->setSelected (true, true);
    rootFolderItem->itemOpennessChanged (true);
}

// ---- layout and painting ------------------------------------------------------------------

void MPresetManager::placeButton (juce::Button& button, LAFs::ButtonLAF& look, int x, int width, int y, int height)
{
    button.setBounds (x, y, width, height);
    look.setDrawArea ((float) button.getWidth(), (float) button.getHeight());
}

void MPresetManager::layoutTreeItem (juce::TreeViewItem& item, int depth, int itemHeight, int baseWidth)
{
    // Items of another type keep their size, but their children are still visited. With a base
    // width of 300 and an indent of 30, an item at depth 2 becomes 300 + 2 * 30 = 360 wide.
    if (auto* folder = dynamic_cast<MTreeViewItem*> (&item))
    {
        const int indent = tree.getIndentSize() < 0 ? MTreeView::defaultIndentSize : tree.getIndentSize();
        folder->itemHeight = itemHeight;
        folder->itemWidth = baseWidth + indent * depth;
    }

    for (int i = 0; i < item.getNumSubItems(); ++i)
        layoutTreeItem (*item.getSubItem (i), depth + 1, itemHeight, baseWidth);
}

void MPresetManager::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int n = nameButtonHeight();
    // Multiplies before dividing, so the integer division loses less. In grid units the previous
    // button covers 210 to 240, the name 240 to 690 and the next button 690 to 720, without gaps.
    const auto gx = [w] (int x) { return x * w / gridWidth; };

    placeButton (presetNameButton, presetNameLook, gx (240), gx (450), 0, n);
    placeButton (previousButton, previousLook, gx (210), gx (30), 0, n);
    placeButton (nextButton, nextLook, gx (690), gx (30), 0, n);

    // The strips share one centred area, with a tenth of the width left free at each side and
    // three tenths of the height above and below.
    const juce::Rectangle<int> stripArea ((int) ((float) w * 0.1f), (int) ((float) h * 0.3f), (int) ((float) w * 0.8f),
                                          (int) ((float) h * 0.4f));
    for (juce::Component* strip : { (juce::Component*) &overwriteStrip, (juce::Component*) &deleteStrip,
                                    (juce::Component*) &renameNoticeStrip, (juce::Component*) &saveAsStrip,
                                    (juce::Component*) &renameStrip })
        strip->setBounds (stripArea);

    const int half = (int) ((float) w * 0.5f);
    tree.setBounds (0, n, half, h - 2 * n);
    list.setBounds (half, n, half, h - 2 * n);

    // Set before the items are laid out, because layoutTreeItem reads the indent back from the
    // tree.
    tree.setIndentSize ((int) ((float) w * 0.03f));

    const int itemHeight = (int) ((float) h * 0.08f);
    const int baseWidth = (int) ((float) w * 0.3f);
    if (superRootItem != nullptr)
        layoutTreeItem (*superRootItem, 0, itemHeight, baseWidth);
    if (favouritesItem != nullptr)
        layoutTreeItem (*favouritesItem, 1, itemHeight, baseWidth);
    // The tree has to be told that item sizes changed, or it would keep its earlier positions.
    if (auto* rootItem = tree.getRootItem())
        rootItem->treeHasChanged();

    // A very low panel would give a row height of 0, so at least 1 is kept.
    list.setRowHeight (juce::jmax (1, itemHeight));
    list.updateContent();

    // Each position is worked out from the exact sixth, so rounding doesn't add up. At a width of
    // 1000 the last button starts at 833, where five whole widths of 166 would put it at 830.
    int i = 0;
    for (auto [button, look] : { std::pair<juce::Button*, LAFs::ButtonLAF*> { &newFolderButton, &newFolderLook },
                                 { &saveButton, &saveLook },
                                 { &saveAsButton, &saveAsLook },
                                 { &renameButton, &renameLook },
                                 { &deleteButton, &deleteLook },
                                 { &closeButton, &closeLook } })
        placeButton (*button, *look, (int) ((w / 6.0) * i++), w / 6, h - n, n);
}

juce::Rectangle<float> MPresetManager::dotBounds() const
{
    // A name button 40 high gives a dot of 16 by 16. timerCallback repaints the same square, so a
    // change of size or place here has to be made there too.
    const auto side = (float) nameButtonHeight() / 2.5f;
    return { (float) presetNameButton.getX(), (float) presetNameButton.getY(), side, side };
}

void MPresetManager::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (dimLevel));
    // The fill begins a tenth of the way down and is as high as the whole panel; what reaches past
    // the bottom is clipped.
    g.fillRect (0, (int) ((float) getHeight() * 0.1f), getWidth(), getHeight());
}

void MPresetManager::paintOverChildren (juce::Graphics& g)
{
    // The Close button's visibility serves as the browser's open flag, here and in
    // toggleBrowserAtCurrentPreset.
    if (closeButton.isVisible())
    {
        g.setColour (juce::Colours::lightgrey.withAlpha ((juce::uint8) 178));
        g.drawRect (0, nameButtonHeight(), getWidth(), getHeight(), 1);
    }

    if (processor->presetModified.load())
    {
        g.setColour (juce::Colours::red);
        g.fillEllipse (dotBounds());
    }
}

// ---- opening, closing, folders ------------------------------------------------------------

void MPresetManager::setBrowserOpen (bool open)
{
    // The name button and the step buttons aren't in this list, so they stay on screen while the
    // browser is closed.
    for (juce::Component* c : { (juce::Component*) &tree, (juce::Component*) &list, (juce::Component*) &newFolderButton,
                                (juce::Component*) &renameButton, (juce::Component*) &closeButton,
                                (juce::Component*) &saveAsButton, (juce::Component*) &saveButton,
                                (juce::Component*) &deleteButton })
        c->setVisible (open);

    // Strips only ever show when an operation asks for them.
    for (juce::Component* strip : { (juce::Component*) &saveAsStrip, (juce::Component*) &overwriteStrip,
                                    (juce::Component*) &deleteStrip, (juce::Component*) &renameStrip,
                                    (juce::Component*) &renameNoticeStrip })
        strip->setVisible (false);

    dimLevel = open ? openDimLevel : 0.0f;
    repaint();
    resized();
}

void MPresetManager::toggleBrowserAtCurrentPreset()
{
    // The processor's state is asked first, so the button and the revealed row follow a preset
    // that was set from elsewhere. If the state names none, the last known file is used.
    const auto file = presetFileFromState();
    if (PresetNames::presetDisplayName (file).isNotEmpty())
    {
        presetNameButton.setButtonText (PresetNames::presetDisplayName (file));
        currentPresetFile = file;
    }

    // Tree and list are brought to the preset before they become visible.
    revealPreset (currentPresetFile);
    setBrowserOpen (! closeButton.isVisible());

    for (juce::Component* strip : { (juce::Component*) &saveAsStrip, (juce::Component*) &overwriteStrip,
                                    (juce::Component*) &deleteStrip, (juce::Component*) &renameStrip,
                                    (juce::Component*) &renameNoticeStrip })
        strip->setVisible (false);

    resized();

    // With the focus on the list, the arrow keys step through presets right after opening.
    if (list.isVisible())
        list.grabKeyboardFocus();
}

bool MPresetManager::favouritesSelected() const { return favouritesItem != nullptr && favouritesItem->isSelected(); }

bool MPresetManager::isRootFolder (const juce::File& f) const { return samePathIgnoringCase (f, paths.root()); }

void MPresetManager::showFolder (const juce::File& folder)
{
    // Both the path and the selected node must match. A real folder that happens to have the
    // favourites path is therefore listed like other folders.
    const bool favourites = samePathIgnoringCase (folder, paths.favouritesFolder()) && favouritesSelected();

    if (favourites)
        listModel.setShowFavourites (true);
    else if (paths.contains (folder))
        listModel.scanFolder (folder);
    else
        return;

    list.updateContent();
    // With no row selected, Rename, Delete and cut act on the folder itself instead of on a
    // preset.
    list.deselectAllRows();
    newFolderButton.setEnabled (! favourites);
    deleteButton.setEnabled (! favourites);
    resized();
    repaint();
}

void MPresetManager::refreshFavourites()
{
    // A star clicked in folder mode changes no rows, so there is nothing to rebuild.
    if (! isFavouritesMode())
        return;

    list.selectRow (list.getSelectedRow());
    list.repaint();
    // This leaves favourites mode for a moment. Rebuilding the tree replaces its nodes, and
    // selecting the new favourites node then brings the shortened list back.
    listModel.scanFolder (listModel.currentFolder);
    rebuildTree ({});

    if (favouritesItem != nullptr)
        favouritesItem->setSelected (true, true);
}

juce::File MPresetManager::selectedFile() const
{
    const int row = list.getSelectedRow();
    return row < 0 ? juce::File() : listModel.getFile (row);
}

// ---- keys -----------------------------------------------------------------------------------

bool MPresetManager::keyPressed (const juce::KeyPress& key)
{
    if (! key.getModifiers().isCtrlDown())
        return false;

    // Key codes may arrive as lower or upper case letters, so they are folded before the
    // comparison.
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());

    if (letter == 'X')
        cutItem();
    else if (letter == 'V')
        pasteItem();
    else if (letter == 'S')
        overwriteSelectedPreset();
    else
        return false;

    return true;
}

bool MPresetManager::handleListKey (const juce::KeyPress& key)
{
    const auto loadSelected = [this]
    {
        if (list.getSelectedRow() < 0)
            return;

        // Favourites are loaded directly because loadRelativePreset rescans the current folder,
        // which would replace the favourites by that folder's files.
        if (isFavouritesMode())
            loadPresetFile (selectedFile());
        else
            loadRelativePreset (0);
    };

    if (key.isKeyCode (juce::KeyPress::leftKey))
    {
        tree.grabKeyboardFocus();
        // The selection is dropped when the focus moves to the tree, so that later commands mean
        // the folder. Among the favourites there is then nothing to delete.
        list.deselectAllRows();
        if (isFavouritesMode())
            deleteButton.setEnabled (false);
        return false;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        setBrowserOpen (false);
        repaint();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::upKey))
    {
        list.selectRow (juce::jmax (list.getLastRowSelected() - 1, 0));
        loadSelected();
        return false;
    }

    if (key.isKeyCode (juce::KeyPress::downKey))
    {
        // With no selection the last row is -1, so the first row is taken. At the end of three
        // rows, min(3, 2) stays on row 2 and loads it again. An empty list yields -1, and
        // loadSelected finds no row and stops.
        list.selectRow (juce::jmin (juce::jmax (list.getLastRowSelected() + 1, 0), listModel.getNumRows() - 1));
        loadSelected();
        return false;
    }

    return false;
}

bool MPresetManager::handleTreeKey (const juce::KeyPress& key)
{
    if (superRootItem == nullptr)
        return false;

    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    // Larger than a real tree's row count, yet small enough that adding the current row doesn't
    // overflow an int. The tree limits the result to its first or last row.
    constexpr int farAway = 0x3FFFFFFF;

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        tree.moveSelectedRow (key.isKeyCode (juce::KeyPress::upKey) ? -1 : 1);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::homeKey) || key.isKeyCode (juce::KeyPress::endKey))
    {
        tree.moveSelectedRow (key.isKeyCode (juce::KeyPress::homeKey) ? -farAway : farAway);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::pageUpKey) || key.isKeyCode (juce::KeyPress::pageDownKey))
    {
        const bool up = key.isKeyCode (juce::KeyPress::pageUpKey);

        if (auto* item = tree.getSelectedItem (0))
        {
            const auto area = item->getItemPosition (true);
            // The y position at which a page ends. In a tree 200 high, an item 20 high at y 300
            // gives a target of 120 for page up and 480 for page down.
            const int target = up ? area.getY() + area.getHeight() - tree.getHeight()
                                  : area.getY() - area.getHeight() + tree.getHeight();
            int previousRow = item->getRowNumberInTree();

            for (;;)
            {
                // Moves one row at a time until the item's top reaches the target. If the row
                // number no longer changes, the end of the tree is reached, and without that test
                // the loop would never finish there.
                tree.moveSelectedRow (up ? -1 : 1);
                auto* now = tree.getSelectedItem (0);
                if (now == nullptr)
                    break;

                const int top = now->getItemPosition (true).getY();
                const int row = now->getRowNumberInTree();
                if ((up ? top <= target : top >= target) || row == previousRow)
                    break;

                previousRow = row;
            }
        }

        return true;
    }

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        auto* item = tree.getSelectedItem (0);
        // An item without children, such as the favourites node, has nothing to open, so the key
        // is left unused.
        if (item == nullptr || ! item->mightContainSubItems())
            return false;

        item->setOpen (! item->isOpen());
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::rightKey))
    {
        // Returns to the row last selected, or to the first one, and loads it just as the list's
        // own arrow keys do.
        list.selectRow (juce::jmax (list.getLastRowSelected(), 0));

        if (list.getSelectedRow() >= 0)
        {
            if (isFavouritesMode())
                loadPresetFile (selectedFile());
            else
                loadRelativePreset (0);
        }

        if (isFavouritesMode())
            deleteButton.setEnabled (true);

        list.grabKeyboardFocus();
        return true;
    }

    return false;
}

// ---- modified dot ---------------------------------------------------------------------------

void MPresetManager::rearmModifiedTracking()
{
    // The stored dot, the live flag and the tracking are cleared together. Starting the timer
    // again restarts its delay, so several loads in quick succession lead to one start of tracking
    // after the last of them. Changes that arrive before then aren't tracked.
    processor->setExtraProperty (0, k822::keys::redDotState, k822::extraTypeName);
    processor->presetModified = false;
    processor->stopModifiedTracking();
    startTimer (rearmTimerId, rearmDelayMs);
    processor->stateChanged = false;
}

void MPresetManager::timerCallback (int timerID)
{
    if (timerID == dotTimerId)
    {
        // The flag is polled: repainting this small square makes paintOverChildren read it again,
        // so whoever sets it need not notify the panel.
        const auto side = (int) ((float) nameButtonHeight() / 2.5f);
        repaint (presetNameButton.getX(), presetNameButton.getY(), side, side);
    }
    else if (timerID == rearmTimerId)
    {
        // Stopped first, which makes this timer fire once for each rearmModifiedTracking.
        stopTimer (rearmTimerId);
        processor->startModifiedTracking();
    }
}

void MPresetManager::buttonClicked (juce::Button* button)
{
    if (button != &previousButton && button != &nextButton)
        return;

    // Stepping starts from the loaded preset, not from whatever the browser shows, so its folder
    // is listed again first. The file is held by value because the load below changes the member.
    const auto current = currentPresetFile;
    const auto folder = current.getParentDirectory();

    if (! paths.contains (current))
        return;

    rebuildTree (folder);
    listModel.scanFolder (folder);
    const int row = listModel.indexOfFile (current);
    list.updateContent();
    // If the current file has vanished, no row is selected and the index is -1. Next then loads
    // row 0, while previous asks for row -2 and does nothing.
    if (row >= 0)
        list.selectRow (row);
    else
        list.deselectAllRows();

    loadRelativePreset (button == &previousButton ? -1 : 1);
}

// ---- loads ----------------------------------------------------------------------------------

juce::File MPresetManager::presetFileFromState() const
{
    const auto name = processor->getExtraProperty (k822::keys::presetName, k822::extraTypeName).toString();

    // This marker text means that the property isn't there, so it must not be taken for a preset's
    // name.
    if (name == k822::invalidTreeText)
        return {};

    return paths.fileForStateName (name);
}

void MPresetManager::showCurrentPresetName()
{
    // Only the button and the remembered file are updated. No preset is read, and the modified
    // state stays as it is.
    const auto file = presetFileFromState();
    const auto name = PresetNames::presetDisplayName (file);

    if (file == juce::File() || name.isEmpty())
        return;

    presetNameButton.setButtonText (name);
    currentPresetFile = file;
}

bool MPresetManager::readAcceptedState (const juce::File& file, juce::MemoryBlock& bytes)
{
    bytes.reset();

    // The tests run from left to right and stop at the first failure, so a file outside the root
    // is never read. The size is checked again after reading because the file may have grown, and
    // it must fit the int that the processor's calls take. The processor stays untouched on
    // failure, which also shows the warning.
    const bool ok = paths.contains (file) && file.existsAsFile() && file.getSize() < (juce::int64) INT_MAX
                    && file.loadFileAsData (bytes) && bytes.getSize() < (size_t) INT_MAX
                    && processor->isAcceptedState (bytes.getData(), (int) bytes.getSize());

    if (! ok)
        BrowserMessages::warn ("Load Preset", "Couldn't load the preset file.");

    return ok;
}

void MPresetManager::applyStateBytes (const juce::MemoryBlock& bytes)
{
    processor->setExtraProperty (0, k822::keys::version, k822::extraTypeName);
    // Raised before the state goes in, so it is already set while the processor applies the bytes.
    // The bytes must have passed readAcceptedState, whose size check makes the cast to int fit.
    loadingPreset = true;
    processor->setStateInformation (bytes.getData(), (int) bytes.getSize());
}

void MPresetManager::onPresetLoaded (const juce::File& file)
{
    // Reads no preset data: it records which file the present state belongs to, after a load, a
    // save or a rename. A file that gets no state name leaves the previous record, button and
    // tracking alone.
    const auto name = paths.stateNameForFile (file);
    if (name.isEmpty())
        return;

    processor->setExtraProperty (name, k822::keys::presetName, k822::extraTypeName);
    presetLoadedPending = 1;

    if (onPresetApplied)
        onPresetApplied (1);

    rearmModifiedTracking();
    currentPresetFile = file;
    presetNameButton.setButtonText (PresetNames::presetDisplayName (file));
}

void MPresetManager::loadPresetFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // A refused file leaves the sound, the shown name and the dot as they were.
    if (! readAcceptedState (file, bytes))
        return;

    applyStateBytes (bytes);
    onPresetLoaded (file);
    repaint();
}

void MPresetManager::loadRelativePreset (int delta)
{
    // Counts from the selected row, so 0 loads that row itself. There is no wrapping: stepping
    // past either end does nothing.
    const int row = list.getSelectedRow() + delta;
    if (row < 0 || row > listModel.getNumRows() - 1)
        return;

    const auto file = listModel.getFile (row);
    juce::MemoryBlock bytes;
    if (! readAcceptedState (file, bytes))
        return;

    applyStateBytes (bytes);

    // The rescan picks up files added or removed meanwhile, which can shift rows. The loaded file
    // is therefore looked up again by path rather than by its old number.
    listModel.scanFolder (listModel.currentFolder);
    list.updateContent();
    if (const int found = listModel.indexOfFile (file); found >= 0)
        list.selectRow (found);

    onPresetLoaded (file);
    repaint();
}

void MPresetManager::refreshFromState()
{
    // Brings the browser in line with a state the processor already has, so the preset file isn't
    // read again here.
    const auto file = presetFileFromState();

    if (file == juce::File())
    {
        // The state names no preset here: show the root, leave the name as it stands.
        rebuildTree (paths.root());
        listModel.scanFolder (paths.root());
        list.updateContent();
        presetLoadedPending = 1;
        if (onPresetApplied)
            onPresetApplied (1);
        rearmModifiedTracking();
        repaint();
        return;
    }

    const auto folder = file.getParentDirectory();
    rebuildTree (folder);
    listModel.scanFolder (folder);
    list.updateContent();

    if (const int row = listModel.indexOfFile (file); row >= 0)
        list.selectRow (row);

    onPresetLoaded (file);
    repaint();
}

// ---- the tree -------------------------------------------------------------------------------

void MPresetManager::revealPreset (const juce::File& f)
{
    // Shows a file or folder in the browser without loading it; a missing one, or one outside the
    // root, leaves the browser as it is.
    if (f == juce::File() || ! f.exists() || ! paths.contains (f))
        return;

    if (f.isDirectory())
    {
        if (! selectFolderInTree (f))
            rebuildTree (f);
        listModel.scanFolder (f);
        list.updateContent();
        return;
    }

    const auto folder = f.getParentDirectory();
    if (! folder.isDirectory())
        return;

    // A folder made outside the browser since the tree was read needs a fresh tree.
    if (! selectFolderInTree (folder))
        rebuildTree (folder);

    listModel.scanFolder (folder);
    list.updateContent();

    if (const int row = listModel.indexOfFile (f); row >= 0)
    {
        list.selectRow (row);
        list.scrollToEnsureRowIsOnscreen (row);
    }
}

bool MPresetManager::selectFolderInTree (const juce::File& folder)
{
    auto* found = findTreeItemForFile (tree.getRootItem(), folder);
    // False tells the caller that the tree doesn't know this folder, and revealPreset then
    // rebuilds the tree.
    if (found == nullptr)
        return false;

    // Opened before scrolling, because opening moves the items below it and changes what fits on
    // screen.
    found->setOpen (true);
    found->setSelected (true, true);
    tree.scrollToKeepItemVisible (found);
    return true;
}

void MPresetManager::rebuildTree (const juce::File& toSelect)
{
    // Item pointers taken before this call are dead afterwards, so the members are cleared before
    // new items are made. An empty file leaves the hidden top item selected; otherwise the folder
    // is selected if the new tree has it.
    tree.deleteRootItem();
    rootFolderItem = nullptr;
    favouritesItem = nullptr;
    superRootItem = nullptr;

    onFolderSelected = [this] (const juce::File& folder) { showFolder (folder); };
    buildTreeItems();

    if (toSelect != juce::File())
        selectFolderInTree (toSelect);
}

// ---- saves ----------------------------------------------------------------------------------

juce::MemoryBlock MPresetManager::capturedState (const juce::String& presetName)
{
    // Takes the live state, turns it into XML, edits that copy and packs it again. The processor's
    // own name and dot stay as they are, so a save that fails later has changed nothing there. An
    // empty block means the state couldn't be converted, and callers must check for it.
    juce::MemoryBlock live;
    processor->getStateInformation (live);

    auto xml = juce::AudioProcessor::getXmlFromBinary (live.getData(), (int) live.getSize());
    if (xml == nullptr)
        return {};

    // Written as 0 so that the saved preset doesn't open with the modified dot showing.
    ExtraSettings::write (*xml, "0", k822::keys::redDotState, k822::extraTypeName);
    if (presetName.isNotEmpty())
        ExtraSettings::write (*xml, presetName, k822::keys::presetName, k822::extraTypeName);

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
    return bytes;
}

void MPresetManager::relistFavouritesOrFolder (const juce::File& select)
{
    // Refilling changes the row numbers, so the selection is found again by path. An empty file,
    // or one no longer listed, ends with no selection.
    if (isFavouritesMode())
        listModel.setShowFavourites (true);
    else
        listModel.scanFolder (listModel.currentFolder);

    list.updateContent();

    if (const int row = listModel.indexOfFile (select); row >= 0)
        list.selectRow (row);
    else
        list.deselectAllRows();
}

void MPresetManager::afterSave (const juce::File& target)
{
    // The list is refilled first so that a new file has a row to select. Closing the browser comes
    // last and also hides the strip that started the save.
    relistFavouritesOrFolder (target);
    onPresetLoaded (target);
    setBrowserOpen (false);
}

bool MPresetManager::isUsableTarget (const juce::File& f) const
{
    // The root test ignores case, and the file must exist, so this fits overwriting but not the
    // creation of a new preset.
    return f != juce::File() && f.existsAsFile() && paths.contains (f) && ! isRootFolder (f);
}

void MPresetManager::confirmOverwrite()
{
    const auto file = selectedFile();

    if (list.getSelectedRow() < 0)
    {
        // Cleared so that confirming this message writes nothing: overwritePreset only hides the
        // strip when its target is empty.
        overwriteTarget = juce::File();
        overwriteStrip.setMode (WarningInlinePanel::informationMode);
        overwriteStrip.setVisible (true);
        overwriteStrip.showMessage ("Pick a preset to save!");
        return;
    }

    // The target is recorded now, so selecting another row while the question is open doesn't
    // redirect the overwrite.
    overwriteTarget = file;
    overwriteStrip.setVisible (true);
    overwriteStrip.setMode (WarningInlinePanel::confirmMode);
    overwriteStrip.showMessage ("Overwrite the preset '" + PresetNames::presetDisplayName (file) + "'?");
}

void MPresetManager::overwriteRecordedPreset() { overwritePreset (overwriteTarget); }

void MPresetManager::overwriteSelectedPreset()
{
    if (list.getSelectedRow() < 0)
    {
        overwriteStrip.setVisible (false);
        return;
    }

    const auto file = selectedFile();

    // A star click selects a row without loading it: only the current preset is
    // overwritten without asking.
    if (file.existsAsFile() && file != currentPresetFile)
    {
        confirmOverwrite();
        return;
    }

    // A selected file that has disappeared also gets here, and overwritePreset then offers the
    // file chooser.
    overwritePreset (file);
}

void MPresetManager::overwritePreset (const juce::File& target)
{
    if (target == juce::File())
    {
        overwriteStrip.setVisible (false);
        return;
    }

    if (! isUsableTarget (target))
    {
        // The preset is gone or can't be used, so the user may choose another place. A folder is
        // ignored.
        if (! target.isDirectory())
            saveWithFileChooser ({});
        return;
    }

    // The state is captured completely before the file is touched, so a failed capture leaves the
    // old preset in place.
    const auto bytes = capturedState (paths.stateNameForFile (target));

    if (bytes.isEmpty() || ! SafeFileWriter::replaceWithData (target, bytes.getData(), bytes.getSize()))
    {
        BrowserMessages::warn (juce::translate ("Error whilst saving"),
                               juce::translate ("Couldn't overwrite the selected preset!"));
        return;
    }

    afterSave (target);
}

void MPresetManager::beginSaveAs()
{
    // A second click on the button closes the strip again.
    if (saveAsStrip.isVisible())
    {
        saveAsStrip.setVisible (false);
        resized();
        return;
    }

    saveAsStrip.showWithName ("New Preset");
}

void MPresetManager::saveNewPreset (const juce::String& text)
{
    // The folder last listed is used even while the favourites are showing, since that mode leaves
    // it unchanged.
    const auto folder = listModel.currentFolder;

    if (! folder.isDirectory() || ! paths.contains (folder))
    {
        BrowserMessages::warn ("Save Preset", "Destination folder is invalid.");
        return;
    }

    const auto name = PresetNames::makeLegalPresetName (text);
    auto target = PresetPaths::presetFileIn (folder, name);

    if (name.isEmpty() || target == juce::File())
    {
        BrowserMessages::warn ("Save Preset", "Please enter a name.");
        return;
    }

    bool saved = false;

    for (int attempt = 0; attempt < saveAsAttempts && ! saved; ++attempt)
    {
        // A taken name moves on to the next free number instead of replacing the file.
        if (target.exists())
            target = folder.getNonexistentChildFile (name, k822::presetFileExtension, true);

        // Captured anew on each attempt because the state contains the name of its own file, which
        // changes with the number.
        const auto bytes = capturedState (paths.stateNameForFile (target));
        if (bytes.isEmpty())
            break;

        // Creating fails if another program made the file after the check above. The loop then
        // tries again with a new number, up to saveAsAttempts times.
        saved = SafeFileWriter::createWithData (target, bytes.getData(), bytes.getSize());

        // Only a file that appeared meanwhile is worth another number.
        if (! saved && ! target.exists())
            break;
    }

    if (! saved)
    {
        BrowserMessages::warn ("Save Preset", "Couldn't write the preset file.");
        return;
    }

    afterSave (target);
    saveAsStrip.setVisible (false);
    resized();
}

juce::File MPresetManager::documentsStart() const
{
    if (settings != nullptr)
    {
        const auto path = settings->getValue (lastStateFileKey);
        // The path comes from a settings file, so an empty or relative one is skipped; juce::File
        // expects absolute paths. The file itself may be gone as long as its folder is still
        // there.
        if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
        {
            const juce::File last (path);
            if (last.getParentDirectory().isDirectory())
                return last;
        }
    }

    return platform::userDocumentsFolder();
}

void MPresetManager::saveWithFileChooser (const juce::String& extension)
{
    juce::String pattern;
    if (extension.isNotEmpty())
        pattern = (extension.startsWithChar ('.') ? "*" : "*.") + extension;
    pattern += "*" + k822::presetFileExtension;

    // The dialog answers later, when this panel may already be deleted. The safe pointer is null
    // then and the answer is dropped.
    juce::Component::SafePointer<MPresetManager> self (this);
    if (launchChooser)
        launchChooser (documentsStart(), pattern, [self] (const juce::File& chosen)
                       {
                           if (auto* panel = self.getComponent())
                               panel->writeStateToChosenFile (chosen);
                       });
}

void MPresetManager::startChooser (const juce::File& start, const juce::String& pattern,
                                   std::function<void (const juce::File&)> onChosen)
{
    // launchAsync returns at once, so the chooser is held in a member to stay alive until its
    // callback runs.
    chooser = std::make_unique<juce::FileChooser> (juce::translate ("Save Current Preset"), start, pattern, true);

    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;

    chooser->launchAsync (flags, [this, onChosen = std::move (onChosen)] (const juce::FileChooser& fc)
                          {
                              // Ends with this callback.
                              auto finished = std::move (chooser);
                              // A cancelled dialog gives an empty file, which
                              // writeStateToChosenFile ignores.
                              onChosen (fc.getResult());
                          });
}

void MPresetManager::writeStateToChosenFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;

    auto target = chosen;
    // Only a name typed with the preset extension was covered by the dialog's overwrite question.
    // A name such as Lead.v2 keeps its dot part and gets the extension added behind it.
    const bool mayReplace = target.hasFileExtension (k822::presetFileExtension);

    if (! mayReplace)
    {
        // The chooser confirmed an overwrite of the name typed, never of this one.
        target = target.getSiblingFile (target.getFileName() + k822::presetFileExtension);

        if (target.exists())
        {
            BrowserMessages::warn ("Save Current Preset", "A file with that name already exists.");
            return;
        }
    }

    // The chosen place may lie outside the preset root, so no new preset name is written into the
    // captured copy.
    const auto bytes = capturedState ({});

    // Where no overwrite was confirmed, a file that appears meanwhile is kept.
    const auto write = mayReplace ? &SafeFileWriter::replaceWithData : &SafeFileWriter::createWithData;

    if (bytes.isEmpty() || target.isDirectory() || ! write (target, bytes.getData(), bytes.getSize()))
    {
        BrowserMessages::warn (juce::translate ("Error whilst saving"),
                               juce::translate ("Couldn't write to the specified file!"));
        return;
    }

    if (settings != nullptr)
    {
        // Remembered so that documentsStart can open the next dialog at the same place.
        settings->setValue (lastStateFileKey, target.getFullPathName());
        PresetSettings::save (*settings);
    }

    rearmModifiedTracking();
    rebuildTree (target);
    relistFavouritesOrFolder ({});

    juce::MemoryBlock written;
    // The bytes applied are those really on disk. If they can't be read back, the live state
    // stays, and the save itself has already succeeded.
    if (target.loadFileAsData (written) && written.getSize() < (size_t) INT_MAX)
    {
        loadingPreset = true;
        processor->setStateInformation (written.getData(), (int) written.getSize());
    }
}

// ---- file management ------------------------------------------------------------------------

juce::File MPresetManager::listedFolderToActOn() const
{
    // The favourites list no folder, and the root is never renamed or deleted.
    const auto folder = listModel.currentFolder;
    if (isFavouritesMode() || isRootFolder (folder) || ! folder.isDirectory())
        return {};

    return folder;
}

void MPresetManager::confirmRename()
{
    // Without a selected row the command means the listed folder, which beginRename works out.
    if (list.getSelectedRow() < 0)
    {
        beginRename();
        return;
    }

    const auto file = selectedFile();
    if (! file.existsAsFile())
        return;

    if (PresetNames::isDefaultPresetName (file))
    {
        renameNoticeStrip.setMode (WarningInlinePanel::informationMode);
        renameNoticeStrip.showMessage ("Cannot rename the Default Preset!");
        return;
    }

    beginRename();
}

void MPresetManager::beginRename()
{
    if (list.getSelectedRow() >= 0)
    {
        const auto file = selectedFile();
        if (! file.existsAsFile())
            return;

        // Noted when the strip opens; renameSelected works on this record and not on the selection
        // at that later time.
        renameTarget = file;
        showRenameStrip (PresetNames::presetDisplayName (file));
        return;
    }

    const auto folder = listedFolderToActOn();
    if (folder == juce::File())
        return;

    renameTarget = folder;
    showRenameStrip (folder.getFileName());
}

void MPresetManager::showRenameStrip (const juce::String& name)
{
    // Works as a switch, so pressing Rename twice closes the strip. createFolder hides it
    // beforehand for that reason.
    if (renameStrip.isVisible())
        renameStrip.setVisible (false);
    else
        renameStrip.showWithName (name);

    resized();
}

void MPresetManager::renameSelected (const juce::String& text)
{
    const auto source = renameTarget;
    const auto name = PresetNames::makeLegalPresetName (text);

    // Checked again because the item may have been moved or deleted while the strip was open.
    if (source == juce::File() || ! source.exists() || ! paths.contains (source) || isRootFolder (source) || name.isEmpty())
        return;

    if (! source.isDirectory())
    {
        if (PresetNames::isDefaultPresetName (source))
            return;

        const auto target = PresetPaths::presetFileIn (source.getParentDirectory(), name);
        // An unchanged name ends here quietly; the test for an existing file below would otherwise
        // report the preset as its own conflict.
        if (target == juce::File() || target.getFullPathName() == source.getFullPathName())
            return;

        if (target.exists())
        {
            BrowserMessages::warn ("Rename Preset", "A file with that name already exists.");
            return;
        }

        // Decided before the move, while the state and the source path still refer to the same
        // file.
        const bool wasCurrent = presetFileFromState().getFullPathName() == source.getFullPathName();

        if (! platform::moveWithoutReplacing (source, target))
        {
            BrowserMessages::warn ("Rename Preset", "Could not rename preset.");
            return;
        }

        renameTarget = target;

        // Favourites are stored as full paths, so the old entry has to be exchanged for the new
        // one or the star would be lost.
        if (listModel.isFavourite (source.getFullPathName()))
        {
            listModel.removeFavourite (source.getFullPathName());
            listModel.addFavourite (target.getFullPathName());
        }

        relistFavouritesOrFolder (target);
        repaint();

        // The state still names the old file, so the new name has to be recorded. No preset data
        // is read.
        if (wasCurrent)
            onPresetLoaded (target);

        if (const int row = listModel.indexOfFile (target); row >= 0)
            list.selectRow (row);
        return;
    }

    const auto target = source.getSiblingFile (name);
    if (target.getFullPathName() == source.getFullPathName())
        return;

    if (target.exists())
    {
        BrowserMessages::warn ("Rename Folder", "A folder with that name already exists.");
        return;
    }

    if (! platform::moveWithoutReplacing (source, target))
    {
        BrowserMessages::warn ("Rename Folder", "Could not rename folder.");
        return;
    }

    renameTarget = target;
    // The old path no longer exists, so the model's current folder must move to the new one before
    // another command uses it.
    listModel.scanFolder (target);
    list.updateContent();
    rebuildTree (target);
    resized();
}

void MPresetManager::confirmDelete()
{
    // A selected row means the preset, no selection means the listed folder. The target is noted
    // here and deleted only after the confirmation.
    if (list.getSelectedRow() >= 0)
    {
        const auto file = selectedFile();
        if (! file.existsAsFile())
            return;

        if (PresetNames::isDefaultPresetName (file))
        {
            // Emptied so that confirming this notice can't delete a target left from an earlier
            // question.
            deleteTarget = juce::File();
            deleteStrip.setMode (WarningInlinePanel::informationMode);
            deleteStrip.showMessage ("Cannot delete the Default Preset!");
            return;
        }

        deleteTarget = file;
        deleteStrip.setMode (WarningInlinePanel::confirmMode);
        deleteStrip.showMessage ("Delete preset '" + PresetNames::presetDisplayName (file) + "'?");
        return;
    }

    const auto folder = listedFolderToActOn();
    if (folder == juce::File())
        return;

    deleteTarget = folder;
    deleteStrip.setMode (WarningInlinePanel::confirmMode);
    deleteStrip.showMessage ("Delete folder '" + folder.getFileName() + "'?");
}

void MPresetManager::deleteSelected()
{
    // The record is cleared before anything is deleted, so a second confirmation finds no target.
    const auto target = deleteTarget;
    deleteTarget = juce::File();

    if (target == juce::File() || ! target.exists() || ! paths.contains (target) || isRootFolder (target))
        return;

    // Asked before the removal, since a deleted path is no longer a directory. The false passed to
    // deleteRecursively below keeps it from following symbolic links out of the folder.
    const bool folder = target.isDirectory();
    if (! folder && PresetNames::isDefaultPresetName (target))
        return;

    // The trash first; only when there is none usable, removed for good.
    const bool removed = platform::moveToTrash (target)
                         || (folder ? target.deleteRecursively (false) : target.deleteFile());

    if (! removed)
        BrowserMessages::warn ("Delete", "Couldn't delete the item.");

    if (! folder)
    {
        relistFavouritesOrFolder ({});
        list.deselectAllRows();
        return;
    }

    // The deleted folder can't be listed any more, so its parent takes its place in both list and
    // tree.
    const auto parent = target.getParentDirectory();
    listModel.scanFolder (parent);
    list.updateContent();
    rebuildTree (parent);
    resized();
}

void MPresetManager::createFolder()
{
    if (isFavouritesMode())
        return;

    const auto parent = listModel.currentFolder;
    if (parent == juce::File() || ! paths.contains (parent))
        return;

    // The listed folder may have been removed outside the browser; it is made again so the new one
    // has a place.
    if (! parent.exists())
        parent.createDirectory();

    auto folder = parent.getChildFile ("New Folder");
    // Numbering starts at 2: if New Folder exists, New Folder (2) is tried, then New Folder (3),
    // until a name is free.
    for (int n = 2; folder.exists(); ++n)
        folder = parent.getChildFile ("New Folder (" + juce::String (n) + ")");

    if (! folder.createDirectory().wasOk())
        return;

    // The new folder becomes the current one and showFolder below clears the row selection. Both
    // are needed for beginRename to take the folder and not a preset.
    listModel.scanFolder (folder);
    list.updateContent();
    rebuildTree (folder);
    resized();

    if (onFolderSelected)
        onFolderSelected (folder);

    // The new folder is named at once, even when the strip was showing for another item.
    renameStrip.setVisible (false);
    beginRename();
}

void MPresetManager::cutItem()
{
    // Cutting moves nothing; it only notes a path for pasteItem. A refused cut leaves an earlier
    // one in force.
    if (list.getSelectedRow() >= 0)
    {
        const auto file = selectedFile();

        if (! file.existsAsFile() || ! paths.contains (file))
            BrowserMessages::warn ("Cut", "Selected preset no longer exists.");
        else if (PresetNames::isDefaultPresetName (file))
            BrowserMessages::warn ("Cut", "Cannot move the Default Preset!");
        else
        {
            // Kept as text together with its kind, and checked against the disk again when pasted.
            cutPath = file.getFullPathName();
            cutIsFolder = false;
            hasCutItem = true;
        }
        return;
    }

    if (isFavouritesMode())
        return;

    const auto folder = listModel.currentFolder;

    if (isRootFolder (folder))
        BrowserMessages::warn ("Cut Folder", "Cannot cut the main preset folder.");
    else if (folder != juce::File() && folder.isDirectory() && paths.contains (folder))
    {
        cutPath = folder.getFullPathName();
        cutIsFolder = true;
        hasCutItem = true;
    }
    else
        BrowserMessages::warn ("Cut Folder", "Folder no longer exists.");
}

void MPresetManager::pasteItem()
{
    if (! hasCutItem || isFavouritesMode())
        return;

    const auto item = paths.fileForFullPath (cutPath);

    // The kind is compared too, so a folder that has taken the place of a cut preset isn't moved
    // by mistake. The cut is forgotten only here and after success; other refusals keep it, so
    // another destination can be tried.
    if (cutPath.isEmpty() || item == juce::File() || ! item.exists() || item.isDirectory() != cutIsFolder)
    {
        hasCutItem = false;
        BrowserMessages::warn ("Paste", "The item you cut no longer exists.");
        return;
    }

    const auto destination = listModel.currentFolder;
    if (! destination.isDirectory() || ! paths.contains (destination))
    {
        BrowserMessages::warn ("Paste", "Destination is not a folder.");
        return;
    }

    // Only presets need this test. A folder pasted into its own parent meets itself as the
    // existing target further down.
    if (! cutIsFolder && samePathIgnoringCase (item.getParentDirectory(), destination))
    {
        BrowserMessages::warn ("Paste", "That preset is already in this folder.");
        return;
    }

    if (cutIsFolder)
    {
        if (isRootFolder (item))
        {
            BrowserMessages::warn ("Paste Folder", "Cannot move the main preset folder.");
            return;
        }

        // Moving A into A/B would put the folder inside itself, so the destination may be neither
        // the folder nor something below it.
        if (samePathIgnoringCase (destination, item) || destination.isAChildOf (item))
        {
            BrowserMessages::warn ("Paste Folder", "Cannot paste a folder into itself or its subfolder.");
            return;
        }
    }

    const juce::String title = cutIsFolder ? "Paste Folder" : "Paste Preset";
    const auto target = destination.getChildFile (item.getFileName());

    // Gives a clear reason for the common case. The move itself also refuses to replace, which
    // covers an item that appears between the two steps.
    if (target.exists())
    {
        BrowserMessages::warn (title, "An item with the same name already exists here.");
        return;
    }

    if (! platform::moveWithoutReplacing (item, target))
    {
        BrowserMessages::warn (title, "Move failed. Check permissions or disk.");
        return;
    }

    // A moved folder changes the tree, while a moved preset only changes the list, so the tree is
    // left alone for presets.
    if (cutIsFolder)
    {
        rebuildTree (destination);
        resized();
    }
    else
    {
        listModel.scanFolder (destination);
        list.updateContent();
        if (const int row = listModel.indexOfFile (target); row >= 0)
            list.selectRow (row);
    }

    // The old path is empty after the move, so the cut is forgotten and another paste does
    // nothing.
    hasCutItem = false;
    cutPath.clear();
    cutIsFolder = false;
}
