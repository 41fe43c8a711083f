/*
 * Drives the preset browser through the PanelFixture and checks its geometry, button looks,
 * opening state, favourites mode, inline strips, modified mark and keyboard handling. Each test
 * acts on the fixture's browser and processor, then reads back public members, stored extra
 * properties and the text of message boxes. Clicks and editor keys are delivered as posted
 * messages, so those steps pump the message loop before checking; direct handler calls are checked
 * straight away. The timing tests rely on the browser's real timers and therefore on when the
 * browser was built.
 */
#include "browser/PanelFixture.h"

using namespace k822test;

namespace
{
using Panel = PanelFixture;

// Expected pixel geometry for one browser size. Everything is in the browser's own coordinates,
// and the bottom buttons share the name button's height, so no separate field holds it.
struct LayoutCase
{
    int w, h;
    juce::Rectangle<int> name;
    int previousX, nextX, sideWidth;
    juce::Rectangle<int> strip, tree, list;
    int indent, rowHeight, buttonsY, buttonWidth;
    // Left edges in the order New Folder, Save, Save as, Rename, Delete, Close, which must match
    // the arrays in the test that reads them.
    std::array<int, 6> buttonX;
};

// Fractions are cut, not rounded: at 465 x 244 the strip is 0.8 * 465 = 372 wide and 0.4 * 244 =
// 97.6, so 97, high. Button edges are cut from the exact multiple of a sixth of the width: 465 / 6
// = 77.5 gives 0, 77, 155, 232, whereas adding up the cut width 77 would give 154 for the third.
// At the larger size the row height (39) and the top bar's height (40) differ, so the two cannot
// stand in for each other.
const LayoutCase layoutCases[] = {
    { 465, 244, { 119, 0, 224, 19 }, 104, 344, 14, { 46, 73, 372, 97 }, { 0, 19, 232, 206 }, { 232, 19, 232, 206 }, 13, 19,
      225, 77, { 0, 77, 155, 232, 310, 387 } },
    { 931, 489, { 240, 0, 450, 40 }, 210, 690, 30, { 93, 146, 744, 195 }, { 0, 40, 465, 409 }, { 465, 40, 465, 409 }, 27,
      39, 449, 155, { 0, 155, 310, 465, 620, 775 } },
};
} // namespace

TEST_F (Panel, LayoutAtBothGridSizes)
{
    for (const auto& c : layoutCases)
    {
        // Names the size in any failure message, since both cases run through the same
        // expectations.
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        browser->setSize (c.w, c.h);
        open();

        EXPECT_EQ (browser->presetNameButton.getBounds(), c.name);
        EXPECT_EQ (browser->previousButton.getBounds(), juce::Rectangle<int> (c.previousX, 0, c.sideWidth, c.name.getHeight()));
        EXPECT_EQ (browser->nextButton.getBounds(), juce::Rectangle<int> (c.nextX, 0, c.sideWidth, c.name.getHeight()));

        // The five strips share one rectangle, so whichever is shown covers the same part of the
        // tree and list.
        for (juce::Component* strip : { (juce::Component*) &browser->overwriteStrip, (juce::Component*) &browser->deleteStrip,
                                        (juce::Component*) &browser->renameNoticeStrip, (juce::Component*) &browser->saveAsStrip,
                                        (juce::Component*) &browser->renameStrip })
            EXPECT_EQ (strip->getBounds(), c.strip);

        // Tree and list are each half the width, cut to whole pixels: 465 / 2 gives 232, so the
        // list ends at 464 and one column stays free. Their height is what the top and bottom bars
        // leave, 244 - 2 * 19 = 206.
        EXPECT_EQ (browser->tree.getBounds(), c.tree);
        EXPECT_EQ (browser->list.getBounds(), c.list);
        EXPECT_EQ (browser->tree.getIndentSize(), c.indent);
        EXPECT_EQ (browser->list.getRowHeight(), c.rowHeight);

        const juce::Button* bottom[] = { &browser->newFolderButton, &browser->saveButton, &browser->saveAsButton,
                                         &browser->renameButton, &browser->deleteButton, &browser->closeButton };
        const char* texts[] = { "New Folder", "Save", "Save as", "Rename", "Delete", "Close" };

        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ (bottom[i]->getBounds(), juce::Rectangle<int> (c.buttonX[i], c.buttonsY, c.buttonWidth, c.name.getHeight()));
            EXPECT_EQ (bottom[i]->getButtonText(), texts[i]);
        }

        // Every tree row: 8 % of the height, 30 % of the width plus the indent per level.
        auto* rootItem = dynamic_cast<MTreeViewItem*> (browser->getPresetRootItem());
        // Stops here on a null item, because the next lines dereference it.
        ASSERT_NE (rootItem, nullptr);
        EXPECT_EQ (rootItem->getItemHeight(), c.rowHeight);
        // At 465 wide this is 139 + 13 = 152, at 931 wide 279 + 27 = 306.
        EXPECT_EQ (rootItem->getItemWidth(), (int) ((float) c.w * 0.3f) + c.indent);
        // The next size must start from a closed browser, as the first one did.
        browser->setBrowserOpen (false);
    }
}

TEST_F (Panel, ButtonsAndLooks)
{
    const std::pair<LAFs::ButtonLAF*, int> looks[] = { { &browser->presetNameLook, 37 }, { &browser->previousLook, 27 },
                                                       { &browser->nextLook, 28 },        { &browser->saveLook, 37 },
                                                       { &browser->closeLook, 37 } };
    for (const auto& [look, kind] : looks)
        EXPECT_EQ (look->getKind(), kind);

    EXPECT_EQ (browser->previousLook.pressFeedback, 1);
    EXPECT_EQ (browser->nextLook.pressFeedback, 1);
    EXPECT_EQ (browser->saveLook.pressFeedback, 0);
    // Toggleable but not toggled by clicks: the button can show an on state, yet code has to set
    // it, so a click alone leaves it unchanged.
    EXPECT_TRUE (browser->saveButton.isToggleable());
    EXPECT_FALSE (browser->saveButton.getClickingTogglesState());
    EXPECT_EQ (browser->list.getName(), "File List");
    EXPECT_EQ (browser->list.findColour (juce::ListBox::backgroundColourId), juce::Colour (0xE6000000));

    // Both flags start with the opposite of the expected result, so the checks cannot pass on
    // untouched values.
    bool self = true, children = false;
    browser->getInterceptsMouseClicks (self, children);
    // Clicks on empty areas of the browser fall through to whatever lies behind it, while its
    // children still receive theirs.
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    EXPECT_FALSE (browser->isOpaque());
    EXPECT_TRUE (browser->isTimerRunning (MPresetManager::dotTimerId));
    EXPECT_EQ (browser->getTimerInterval (MPresetManager::dotTimerId), 500);
    // The rearm timer's interval is the one second wait before modified tracking begins.
    EXPECT_EQ (browser->getTimerInterval (MPresetManager::rearmTimerId), 1000);
}

TEST_F (Panel, OpeningShowsTheBrowserAtTheCurrentPresetAndHidesEveryStrip)
{
    // The preset sits in a sub-folder so that opening has to find both its folder in the tree and
    // its row in the list; starting at the root would not pass.
    const auto deep = preset ("Bass/Deep Sub");
    browser->loadPresetFile (deep);
    EXPECT_FALSE (browser->isBrowserOpen());
    EXPECT_FALSE (browser->list.isVisible());
    EXPECT_TRUE (browser->presetNameButton.isVisible());
    EXPECT_EQ (browser->getDimLevel(), 0.0f);

    // Leaves a strip visible beforehand, so that finding it hidden proves opening did the hiding.
    browser->deleteStrip.showMessage ("left over");
    open();

    EXPECT_TRUE (browser->isBrowserOpen());
    EXPECT_TRUE (browser->tree.isVisible());
    EXPECT_FALSE (browser->deleteStrip.isVisible());
    EXPECT_EQ (browser->getDimLevel(), 0.7f);
    EXPECT_EQ (browser->listModel.currentFolder, deep.getParentDirectory());
    EXPECT_EQ (browser->selectedFile(), deep);
    auto* selected = dynamic_cast<MTreeViewItem*> (browser->tree.getSelectedItem (0));
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->getFolder(), deep.getParentDirectory());

    // The name button toggles.
    browser->presetNameButton.triggerClick();
    // triggerClick only posts the click, so the toggle happens once messages are pumped.
    pumpFor (5);
    EXPECT_FALSE (browser->isBrowserOpen());
}

TEST_F (Panel, FavouritesModeFollowsTheFavouritesNodeOnly)
{
    open();
    // A folder on disk with this name must not switch on favourites mode; the mode has to follow
    // the tree node, not the name.
    const auto fakeFav = root().getChildFile ("FAV");
    fakeFav.createDirectory();
    preset ("FAV/Inside");
    browser->rebuildTree (fakeFav);

    // A real folder of that name lists as a folder.
    EXPECT_FALSE (browser->listModel.showFavourites);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Inside.K822Preset" }));
    EXPECT_TRUE (browser->newFolderButton.isEnabled());

    // The second argument deselects the other items, so the selection moves to this node and the
    // list follows within the call.
    browser->getFavouritesItem()->setSelected (true, true);
    EXPECT_TRUE (browser->listModel.showFavourites);
    EXPECT_FALSE (browser->newFolderButton.isEnabled());
    EXPECT_FALSE (browser->deleteButton.isEnabled());

    // Selecting an ordinary folder again must give back both buttons, or they would stay disabled
    // after one visit to the favourites.
    browser->getPresetRootItem()->setSelected (true, true);
    EXPECT_FALSE (browser->listModel.showFavourites);
    EXPECT_TRUE (browser->newFolderButton.isEnabled());
    EXPECT_TRUE (browser->deleteButton.isEnabled());
}

TEST_F (Panel, StripsShowTheirModesAndCallBack)
{
    WarningInlinePanel strip;
    strip.setBounds (0, 0, 372, 97);
    int confirmed = 0;
    strip.onConfirm = [&] { ++confirmed; };

    // With no cancel button the confirm button takes the middle: x is 0.4 * 372 = 148.8, cut to
    // 148.
    strip.setMode (WarningInlinePanel::informationMode);
    strip.showMessage ("Pick a preset to save!");
    EXPECT_TRUE (strip.isVisible());
    EXPECT_FALSE (strip.cancelButton.isVisible());
    EXPECT_EQ (strip.confirmButton.getBounds(), juce::Rectangle<int> (148, 67, 74, 24));

    strip.setMode (WarningInlinePanel::confirmMode);
    EXPECT_TRUE (strip.cancelButton.isVisible());
    // With both buttons shown, cancel covers 111 to 185 and confirm starts at 186, one pixel
    // further on. Switching the mode must lay the buttons out again, as the strip's size has not
    // changed.
    EXPECT_EQ (strip.confirmButton.getBounds(), juce::Rectangle<int> (186, 67, 74, 24));
    EXPECT_EQ (strip.cancelButton.getBounds(), juce::Rectangle<int> (111, 67, 74, 24));
    EXPECT_EQ (strip.confirmButton.getButtonText(), juce::String::charToString ((juce::juce_wchar) 0x2714));
    EXPECT_EQ (strip.cancelButton.getTooltip(), "Cancel");
    EXPECT_EQ (strip.confirmButton.getTooltip(), "Save");

    strip.confirmButton.triggerClick();
    pumpFor (5);
    EXPECT_EQ (confirmed, 1);
    // Confirming only calls back; the strip stays up until its owner hides it, so an owner can
    // replace the message or keep asking.
    EXPECT_TRUE (strip.isVisible());

    // Without a cancel callback the cross hides the strip.
    strip.cancelButton.triggerClick();
    pumpFor (5);
    EXPECT_FALSE (strip.isVisible());

    SaveAsInlinePanel names;
    names.setBounds (0, 0, 372, 97);
    juce::StringArray saved;
    // Collects each saved name, which shows both how often the callback ran and what it was given.
    names.onSave = [&] (juce::String t) { saved.add (t); };
    names.showWithName ("New Preset");
    EXPECT_TRUE (names.isVisible());
    EXPECT_EQ (names.nameEditor.getText(), "New Preset");
    // The whole suggested name, 10 characters, is selected so that typing replaces it.
    EXPECT_EQ (names.nameEditor.getHighlightedRegion(), juce::Range<int> (0, 10));
    EXPECT_EQ (names.nameEditor.getBounds(), juce::Rectangle<int> (74, 19, 223, 19));
    EXPECT_EQ (names.nameEditor.getTextToShowWhenEmpty(), "Preset name");

    names.nameEditor.setText ("", false);
    // The editor posts its return and escape notifications, hence the pumping after each key.
    names.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpFor (5);
    // An empty name is passed on as it is, once; rejecting it is left to whoever handles onSave.
    EXPECT_EQ (saved, juce::StringArray ({ "" }));
    names.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpFor (5);
    EXPECT_FALSE (names.isVisible());
}

// The dot's timeline with the real timers: tracking starts one second after construction.
// What must have happened is waited for with room to spare, since a busy machine runs
// timers late; what must not happen is checked at fixed times.
TEST_F (Panel, ModifiedDotTimeline)
{
    // Times below count from here, slightly after the fixture built the browser, so the tracking
    // timer is already running.
    const auto start = juce::Time::getMillisecondCounter();
    const auto pumpToTime = [&] (juce::uint32 ms)
    {
        while (juce::Time::getMillisecondCounter() - start < ms)
            pumpFor (10);
    };

    pumpToTime (500);
    // Changed halfway through the waiting second: a change made before tracking starts must not
    // count as an edit, and the check at 1400 ms shows that it left no mark.
    setDrive (20.0f);
    pumpToTime (1400);
    EXPECT_FALSE (processor.presetModified.load());

    pumpToTime (1500);
    EXPECT_TRUE (pumpUntil ([&] { return processor.isModifiedTrackingRunning(); }, 3000));
    setDrive (21.0f);
    EXPECT_TRUE (pumpUntil ([&] { return processor.presetModified.load(); }, 4000));
    // The mark is also stored as an extra property, which lets a browser built later show it
    // again.
    EXPECT_EQ (extra (k822::keys::redDotState), "1");

    // Bypass and the info dump never mark the preset.
    browser->rearmModifiedTracking();
    // Rearming clears the stored mark at once, then waits again before tracking, so the loop below
    // must not run until tracking is back.
    EXPECT_EQ (extra (k822::keys::redDotState), "0");
    pumpFor (1200);
    EXPECT_TRUE (pumpUntil ([&] { return processor.isModifiedTrackingRunning(); }, 3000));
    for (const auto* id : { &k822::ids::bypass, &k822::ids::infoDump })
    {
        auto* p = processor.getParameterState().getParameter (*id);
        // Flips the normalised value across 0.5, so the parameter really changes whatever state it
        // was in.
        p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.0f : 1.0f);
    }
    pumpFor (1300);
    EXPECT_FALSE (processor.presetModified.load());
}

TEST_F (Panel, AStoredMarkShowsAtOnceAndIsPaintedInRed)
{
    // Stored before the browser is rebuilt, because the new browser picks the mark up while it is
    // being made, without waiting for tracking.
    processor.setExtraProperty ("1", k822::keys::redDotState, "EXTRA");
    makeBrowser();
    EXPECT_TRUE (processor.presetModified.load());

    juce::Image image (juce::Image::ARGB, 465, 244, true);
    {
        juce::Graphics g (image);
        browser->paintEntireComponent (g, false);
    }
    // The dot's square at the name button's corner, 19 / 2.5 pixels wide.
    EXPECT_EQ (image.getPixelAt (122, 3), juce::Colours::red);
    // The dot spans 119 to 119 + 7.6 = 126.6, so x = 122 lies inside it and x = 131 beyond its
    // right edge. Together the two samples tell a dot from a button painted red all over.
    EXPECT_NE (image.getPixelAt (119 + 12, 3), juce::Colours::red);

    processor.setExtraProperty ("0", k822::keys::redDotState, "EXTRA");
    makeBrowser();
    EXPECT_FALSE (processor.presetModified.load());
}

TEST_F (Panel, DestroyedWhileWaitingStartsTrackingAtOnce)
{
    EXPECT_FALSE (processor.isModifiedTrackingRunning());
    // The browser's timer dies with it, so its destructor has to start tracking itself; otherwise
    // closing within the first second would leave later edits unmarked.
    browser.reset();
    EXPECT_TRUE (processor.isModifiedTrackingRunning());
}

// ---- keys -----------------------------------------------------------------------------------

TEST_F (Panel, ListKeys)
{
    // Each preset holds a different drive value, so reading the drive tells which one was loaded
    // last.
    const auto a = preset ("Keys/A", 1.0f), b = preset ("Keys/B", 2.0f), c = preset ("Keys/C", 3.0f);
    open();
    showFolder (a.getParentDirectory());
    ASSERT_EQ (browser->list.getSelectedRow(), -1);

    // Up with nothing selected picks the first row and loads it. The false result does not mean
    // the key had no effect.
    EXPECT_FALSE (browser->handleListKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (browser->list.getSelectedRow(), 0);
    EXPECT_EQ (drive(), 1.0f);
    EXPECT_EQ (browser->currentPresetFile, a);

    browser->handleListKey (juce::KeyPress (juce::KeyPress::downKey));
    browser->handleListKey (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (browser->currentPresetFile, c);
    // Moves the drive away from the preset's 3.0, since otherwise a skipped reload would look the
    // same as a real one.
    setDrive (9.0f);
    browser->handleListKey (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (browser->list.getSelectedRow(), 2);
    EXPECT_EQ (drive(), 3.0f) << "Down on the last row loads it again";

    // Left drops the list's selection and Right on the tree goes back in at the first row, loading
    // that preset again.
    EXPECT_FALSE (browser->handleListKey (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (browser->list.getSelectedRow(), -1);
    EXPECT_TRUE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (browser->list.getSelectedRow(), 0);
    EXPECT_EQ (drive(), 1.0f);

    EXPECT_TRUE (browser->handleListKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (browser->isBrowserOpen());
    EXPECT_FALSE (browser->handleListKey (juce::KeyPress ('q')));
    // B matters only as the row between A and C; its file is never compared.
    juce::ignoreUnused (b);

    // An empty folder loads nothing and says nothing.
    open();
    const auto empty = root().getChildFile ("Empty");
    empty.createDirectory();
    showFolder (empty);
    browser->handleListKey (juce::KeyPress (juce::KeyPress::downKey));
    browser->handleListKey (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (browser->currentPresetFile, a);
    // An empty string means no message box was raised.
    EXPECT_EQ (takeBoxes(), "");
}

TEST_F (Panel, TreeKeys)
{
    for (auto* name : { "A", "B", "C" })
        root().getChildFile (name).createDirectory();
    browser->rebuildTree (root());
    open();
    browser->rebuildTree (root());

    // A folder's unique name is its full path, while the favourites node uses a fixed name, so
    // both can be compared as strings.
    const auto selectedName = [this]
    {
        auto* item = browser->tree.getSelectedItem (0);
        return item == nullptr ? juce::String ("<none>") : item->getUniqueName();
    };

    browser->getPresetRootItem()->setSelected (true, true);
    EXPECT_TRUE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (selectedName(), root().getChildFile ("A").getFullPathName());
    // Moving the selection by key also changes the listed folder, just as selecting an item
    // directly does.
    EXPECT_EQ (browser->listModel.currentFolder, root().getChildFile ("A"));
    EXPECT_TRUE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::endKey)));
    EXPECT_EQ (selectedName(), root().getChildFile ("C").getFullPathName());
    EXPECT_TRUE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::homeKey)));
    EXPECT_EQ (selectedName(), MTreeViewItem::favouritesName);
    EXPECT_TRUE (browser->listModel.showFavourites);
    // The few rows fit on one page, so Page Down and Page Up land on the same rows as End and
    // Home.
    EXPECT_TRUE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::pageDownKey)));
    EXPECT_EQ (selectedName(), root().getChildFile ("C").getFullPathName());
    EXPECT_TRUE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::pageUpKey)));
    EXPECT_EQ (selectedName(), MTreeViewItem::favouritesName);

    browser->getPresetRootItem()->setSelected (true, true);
    // Return flips the selected folder between open and closed, so pressing it twice restores the
    // expanded root that the Down key below needs to reach A.
    EXPECT_TRUE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (browser->getPresetRootItem()->isOpen());
    EXPECT_TRUE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (browser->getPresetRootItem()->isOpen());

    // A folder without sub-folders has nothing to open.
    browser->handleTreeKey (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_FALSE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::returnKey)));

    // Any one of these modifiers makes the tree refuse an arrow key that it accepts when plain.
    for (auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
        EXPECT_FALSE (browser->handleTreeKey (juce::KeyPress (juce::KeyPress::downKey, mods, 0)));
    EXPECT_FALSE (browser->handleTreeKey (juce::KeyPress ('q')));

    // The tree and the list keep every key from the panel's shortcuts.
    EXPECT_TRUE (browser->tree.keyPressed (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (browser->list.keyPressed (juce::KeyPress ('x', juce::ModifierKeys::ctrlModifier, 0)));
    // Ctrl+X was swallowed by the list; had it reached the panel's shortcuts, a cut could have
    // been remembered.
    EXPECT_FALSE (browser->hasRememberedCut());
}

TEST_F (Panel, PanelShortcutsNeedCtrl)
{
    EXPECT_FALSE (key (*browser, 'x'));
    EXPECT_FALSE (key (*browser, 'q', juce::ModifierKeys::ctrlModifier));
    // Shift beside Ctrl is allowed and letter case is ignored. The key counts as handled even when
    // the command itself refuses, as both cuts do here: x and X account for the two messages
    // checked below.
    for (auto letter : { 'x', 'X', 'v', 'S' })
        EXPECT_TRUE (key (*browser, letter, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier));
    // The root listed, no row: Ctrl+X refuses the root.
    EXPECT_EQ (takeBoxes(), "Cut Folder / Cannot cut the main preset folder.\nCut Folder / Cannot cut the main preset folder.");
    // This is the key listener overload, which lets even a known shortcut pass; the shortcuts act
    // through the component's own key handler.
    EXPECT_FALSE (browser->keyPressed (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0), browser.get()));
}
