/*
 * Drives renaming, deleting, making folders and cut and paste in the preset browser, and checks
 * the disk, the tree, the list and the messages after each action. The tests create files, open
 * the browser, show a folder and, where a preset is meant, select its row; with no row selected,
 * the actions apply to the listed folder. Renaming and deleting take two steps, a strip that asks
 * and a confirmation that acts, while cut and paste keep a remembered item between two key
 * presses. Button clicks arrive through the message loop, so a pump has to follow them before
 * anything is checked.
 */
#include "browser/PanelFixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace k822test;

namespace
{
using Files = PanelFixture;

// The desktop trash below HOME: files/ holds the deleted items and info/ one .trashinfo record for
// each of them.
juce::File trash() { return testHome().getChildFile (".local/share/Trash"); }

// Makes a file immutable for as long as it lives, so that not even root can move or
// delete it; ok() is false where the file system has no such flag.
class ScopedImmutable
{
public:
    // applied records whether the flag was really set, so the destructor clears only what this
    // object changed. While the flag stays on, the file cannot be removed.
    explicit ScopedImmutable (const juce::File& f) : path (f.getFullPathName()) { applied = set (true); }
    ~ScopedImmutable()
    {
        if (applied)
            set (false);
    }
    bool ok() const { return applied; }

private:
    // Reads the flags, changes one bit and writes them back, so that the file's other flags
    // survive. The result is true only if both calls worked.
    bool set (bool on)
    {
        // Read-only on purpose: an immutable file cannot be opened for writing, so the flag could
        // not be cleared again.
        const int fd = ::open (path.toRawUTF8(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // Skipped when the flags could not be read; otherwise the zero from above would wipe the
        // flags the file had.
        done = done && ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close (fd);
        return done;
    }

    // The path is kept rather than a descriptor, so each call of set opens the file anew.
    juce::String path;
    bool applied = false;
};

// Enters a name and confirms it. The strip must already be visible; if it is not, the assertion
// leaves only this helper and the calling test goes on.
void typeIntoRenameStrip (MPresetManager& b, const juce::String& text)
{
    ASSERT_TRUE (b.renameStrip.isVisible());
    // false means that no text change is announced, so only the click below acts on the name.
    b.renameStrip.nameEditor.setText (text, false);
    // triggerClick only posts a message; the rename happens during the pump that follows.
    b.renameStrip.confirmButton.triggerClick();
    pumpFor (5);
}
} // namespace

// Runs once for the Default in the root and once for a lower-case one in a sub-folder, so neither
// the place nor the case of the name may lift the protection.
TEST_F (Files, DefaultsAreNeitherRenamedNorDeletedInAnyFolder)
{
    for (const auto& name : { juce::String ("Default"), juce::String ("Sub/default") })
    {
        SCOPED_TRACE (name);
        const auto f = name == "Default" ? root().getChildFile ("Default.K822Preset") : preset (name);
        open();
        showFolder (f.getParentDirectory());
        selectRowOf (f);

        browser->renameButton.triggerClick();
        pumpFor (5);
        // The notice takes the place of the rename strip, and confirming it only closes it.
        EXPECT_TRUE (browser->renameNoticeStrip.isVisible());
        EXPECT_EQ (browser->renameNoticeStrip.getMessage(), "Cannot rename the Default Preset!");
        EXPECT_EQ (browser->renameNoticeStrip.getMode(), WarningInlinePanel::informationMode);
        EXPECT_FALSE (browser->renameStrip.isVisible());
        browser->renameNoticeStrip.confirmButton.triggerClick();
        pumpFor (5);
        EXPECT_FALSE (browser->renameNoticeStrip.isVisible());

        browser->deleteButton.triggerClick();
        pumpFor (5);
        // The delete strip is reused for the refusal, so its confirm button must not delete
        // anything now.
        EXPECT_EQ (browser->deleteStrip.getMessage(), "Cannot delete the Default Preset!");
        browser->deleteStrip.confirmButton.triggerClick();
        pumpFor (5);
        EXPECT_TRUE (f.existsAsFile());
        EXPECT_FALSE (browser->deleteStrip.isVisible());

        key (*browser, 'x', juce::ModifierKeys::ctrlModifier);
        EXPECT_EQ (takeBoxes(), "Cut / Cannot move the Default Preset!");
        // The refused cut leaves nothing behind that a later paste could move.
        EXPECT_FALSE (browser->hasRememberedCut());
    }
}

// Goes through one long session in which later steps use the names made by earlier ones. The
// current preset is loaded and a favourite, so its rename has to be followed in both places.
TEST_F (Files, RenamePresetsAndFolders)
{
    // The dot in the name is deliberate. Code that took everything after the last dot for the
    // extension would turn "Mix v1.3" into "Mix v1".
    const auto current = preset ("Mix/Mix v1.2", 7.0f);
    const auto other = preset ("Mix/Other");
    preset ("Mix/Taken");
    browser->loadPresetFile (current);
    browser->listModel.addFavourite (current.getFullPathName());
    open();
    showFolder (current.getParentDirectory());

    // Without a row, the root listed: nothing; another folder: its name.
    showFolder (root());
    // No row is selected and the root is listed, so there is nothing that may be renamed.
    browser->confirmRename();
    EXPECT_FALSE (browser->renameStrip.isVisible());
    showFolder (current.getParentDirectory());
    browser->confirmRename();
    EXPECT_TRUE (browser->renameStrip.isVisible());
    EXPECT_EQ (browser->renameStrip.nameEditor.getText(), "Mix");
    browser->confirmRename();
    EXPECT_FALSE (browser->renameStrip.isVisible()) << "the strip is a toggle";

    // The current preset with a dot in its name: followed, favourite re-pointed.
    selectRowOf (current);
    browser->confirmRename();
    EXPECT_EQ (browser->renameStrip.nameEditor.getText(), "Mix v1.2");
    typeIntoRenameStrip (*browser, "Mix v1.3");
    const auto renamed = root().getChildFile ("Mix/Mix v1.3.K822Preset");
    EXPECT_TRUE (renamed.existsAsFile());
    EXPECT_FALSE (current.exists());
    // The stored name is the path below the root without the extension, with a backslash between
    // folder and preset.
    EXPECT_EQ (extra (k822::keys::presetName), "Mix\\Mix v1.3");
    EXPECT_EQ (browser->getPresetNameText(), "Mix v1.3");
    // Favourites are looked up by full path, so the old entry would point at nothing after the
    // rename.
    EXPECT_TRUE (browser->listModel.isFavourite (renamed.getFullPathName()));
    EXPECT_FALSE (browser->listModel.isFavourite (current.getFullPathName()));
    EXPECT_EQ (browser->selectedFile(), renamed);
    EXPECT_FALSE (browser->renameStrip.isVisible());

    // Another preset: the name stays; onto a taken name: refused; case only: done.
    selectRowOf (other);
    browser->confirmRename();
    typeIntoRenameStrip (*browser, "Taken");
    EXPECT_EQ (takeBoxes(), "Rename Preset / A file with that name already exists.");
    EXPECT_TRUE (other.existsAsFile());
    // The row is selected again so that the next rename surely means this preset and not the
    // folder.
    selectRowOf (other);
    browser->confirmRename();
    typeIntoRenameStrip (*browser, "OTHER");
    EXPECT_TRUE (root().getChildFile ("Mix/OTHER.K822Preset").existsAsFile());
    // Together with the line above, this holds only on a file system that tells upper from lower
    // case.
    EXPECT_FALSE (other.existsAsFile());
    // Renaming a preset that is not loaded leaves the stored name alone.
    EXPECT_EQ (extra (k822::keys::presetName), "Mix\\Mix v1.3");

    // A folder: the tree and the list follow.
    root().getChildFile ("Bass").createDirectory();
    showFolder (root().getChildFile ("Mix"));
    browser->confirmRename();
    typeIntoRenameStrip (*browser, "Bass");
    EXPECT_EQ (takeBoxes(), "Rename Folder / A folder with that name already exists.");
    // The strip is a toggle, so this call opens it only because the refused rename has closed it.
    browser->confirmRename();
    typeIntoRenameStrip (*browser, "Mixes");
    EXPECT_TRUE (root().getChildFile ("Mixes/Mix v1.3.K822Preset").existsAsFile());
    // The list had shown the folder under its old path, so it has to move on to the new one.
    EXPECT_EQ (browser->listModel.currentFolder, root().getChildFile ("Mixes"));
    auto* item = dynamic_cast<MTreeViewItem*> (browser->tree.getSelectedItem (0));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getFolder(), root().getChildFile ("Mixes"));
    EXPECT_EQ (takeBoxes(), "");
}

// Deleting moves the item to the trash and writes a record for it, first for a preset and then for
// a folder.
TEST_F (Files, DeleteGoesToTheTrashWithItsRecord)
{
    const auto a = preset ("Del/A");
    preset ("Del/Sub/B");
    open();
    showFolder (a.getParentDirectory());
    selectRowOf (a);
    browser->deleteButton.triggerClick();
    pumpFor (5);
    EXPECT_EQ (browser->deleteStrip.getMessage(), "Delete preset 'A'?");
    // Showing the strip only asks; the file goes when the button is confirmed.
    EXPECT_TRUE (a.existsAsFile());
    browser->deleteStrip.confirmButton.triggerClick();
    pumpFor (5);
    EXPECT_FALSE (a.exists());
    EXPECT_TRUE (trash().getChildFile ("files/A.K822Preset").existsAsFile());
    // The record is named after the whole file name, with the preset's extension kept before
    // .trashinfo.
    EXPECT_TRUE (trash().getChildFile ("info/A.K822Preset.trashinfo").existsAsFile());
    EXPECT_FALSE (browser->deleteStrip.isVisible());
    EXPECT_EQ (browser->list.getSelectedRow(), -1);

    // A folder with everything in it; the tree shows and selects its parent.
    showFolder (root().getChildFile ("Del/Sub"));
    // No row is selected after showing the folder, so the question is about the folder itself.
    browser->confirmDelete();
    EXPECT_EQ (browser->deleteStrip.getMessage(), "Delete folder 'Sub'?");
    browser->deleteStrip.confirmButton.triggerClick();
    pumpFor (5);
    EXPECT_FALSE (root().getChildFile ("Del/Sub").exists());
    EXPECT_TRUE (trash().getChildFile ("files/Sub/B.K822Preset").existsAsFile());
    // The listed folder is gone, so the list has to fall back to its parent.
    EXPECT_EQ (browser->listModel.currentFolder, root().getChildFile ("Del"));
    auto* item = dynamic_cast<MTreeViewItem*> (browser->tree.getSelectedItem (0));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getFolder(), root().getChildFile ("Del"));

    // The root is never offered.
    showFolder (root());
    browser->confirmDelete();
    EXPECT_FALSE (browser->deleteStrip.isVisible());
    EXPECT_EQ (takeBoxes(), "");
}

// A plain file stands where the trash folder belongs, so no folder can be made below it and
// nothing can be moved there.
TEST_F (Files, AnUnusableTrashFallsBackToDeleting)
{
    trash().getParentDirectory().createDirectory();
    trash().replaceWithText ("not a folder");
    const auto a = preset ("Gone/A");
    preset ("Gone/Folder/B");
    open();
    showFolder (a.getParentDirectory());
    selectRowOf (a);
    browser->confirmDelete();
    // Calls the second step directly, after confirmDelete has chosen the item.
    browser->deleteSelected();
    EXPECT_FALSE (a.exists());
    showFolder (root().getChildFile ("Gone/Folder"));
    browser->confirmDelete();
    browser->deleteSelected();
    EXPECT_FALSE (root().getChildFile ("Gone/Folder").exists());
    // The fallback is silent: the items are gone and no box tells that they skipped the trash.
    EXPECT_EQ (takeBoxes(), "");
}

// The immutable flag blocks both the move to the trash and the plain delete, so the browser has to
// admit the failure and keep the row.
TEST_F (Files, WhatCanNeitherBeTrashedNorDeletedIsReported)
{
    const auto stuck = preset ("Stuck/A");
    open();
    showFolder (stuck.getParentDirectory());
    // Declared after the preset is written, which the flag would prevent. It is destroyed when the
    // test body ends, before the fixture's TearDown, so the file can be removed by then.
    ScopedImmutable immutable (stuck);
    if (! immutable.ok())
        GTEST_SKIP() << "no immutable flag on this file system";

    selectRowOf (stuck);
    browser->confirmDelete();
    browser->deleteSelected();
    EXPECT_EQ (takeBoxes(), "Delete / Couldn't delete the item.");
    EXPECT_TRUE (stuck.existsAsFile());
    EXPECT_EQ (rowNames(), juce::StringArray ({ "A.K822Preset" }));
    EXPECT_FALSE (trash().getChildFile ("info/A.K822Preset.trashinfo").exists()) << "no record of a failed move";
}

// The item is fixed when the strip appears, not when it is confirmed, so moving around in between
// cannot change what is deleted.
TEST_F (Files, AStripActsOnWhatItWasShownFor)
{
    const auto a = preset ("Strip/A");
    const auto folder = root().getChildFile ("Strip/F");
    preset ("Strip/F/Keep");
    open();
    showFolder (a.getParentDirectory());
    selectRowOf (a);
    browser->confirmDelete();
    ASSERT_EQ (browser->deleteStrip.getMessage(), "Delete preset 'A'?");

    // A folder click meanwhile: the strip still means A.
    showFolder (folder);
    browser->deleteStrip.confirmButton.triggerClick();
    pumpFor (5);
    EXPECT_FALSE (a.exists());
    // Keep is the witness that the folder clicked in between was left alone.
    EXPECT_TRUE (folder.getChildFile ("Keep.K822Preset").existsAsFile());
}

// The earlier folders stay, so each round has to find the next free name: plain first, then (2),
// then (3).
TEST_F (Files, NewFolderThreeTimesOpensTheRenameStripEachTime)
{
    const auto parent = root().getChildFile ("Empty");
    parent.createDirectory();
    open();

    const char* expected[] = { "New Folder", "New Folder (2)", "New Folder (3)" };
    for (auto* name : expected)
    {
        SCOPED_TRACE (name);
        // Each round ends inside the folder it made. Without going back, the next one would be
        // created in there and get the plain name again.
        showFolder (parent);
        browser->newFolderButton.triggerClick();
        pumpFor (5);
        const auto made = parent.getChildFile (name);
        EXPECT_TRUE (made.isDirectory());
        EXPECT_EQ (browser->listModel.currentFolder, made);
        // With no row selected, the open strip means the new folder.
        EXPECT_EQ (browser->list.getSelectedRow(), -1);
        EXPECT_TRUE (browser->renameStrip.isVisible());
        EXPECT_EQ (browser->renameStrip.nameEditor.getText(), name);
    }

    // Naming it at once renames the new folder.
    typeIntoRenameStrip (*browser, "Leads");
    EXPECT_TRUE (parent.getChildFile ("Leads").isDirectory());
    // Only the folder made last is renamed.
    EXPECT_FALSE (parent.getChildFile ("New Folder (3)").exists());
}

// Follows one remembered item at a time through refused and successful pastes. A refusal for a
// wrong place keeps the cut, while a paste that worked or an item that vanished clears it.
TEST_F (Files, CutAndPaste)
{
    const auto a = preset ("CP/A");
    const auto folder = root().getChildFile ("CP/Folder");
    preset ("CP/Folder/Sub/Inner");
    const auto elsewhere = root().getChildFile ("Elsewhere");
    elsewhere.createDirectory();
    preset ("Elsewhere/Folder/Clash");
    open();

    // Paste without a cut does nothing.
    showFolder (elsewhere);
    // The key counts as handled even with nothing to paste.
    EXPECT_TRUE (key (*browser, 'v', juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (takeBoxes(), "");

    // A preset: into its own folder refused, elsewhere moved and selected.
    showFolder (a.getParentDirectory());
    selectRowOf (a);
    key (*browser, 'x', juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (browser->hasRememberedCut());
    // The paste has to work from the remembered cut, so the selection is taken away first.
    browser->list.deselectAllRows();
    key (*browser, 'v', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (takeBoxes(), "Paste / That preset is already in this folder.");
    EXPECT_TRUE (browser->hasRememberedCut());
    showFolder (elsewhere);
    key (*browser, 'v', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (takeBoxes(), "");
    EXPECT_TRUE (elsewhere.getChildFile ("A.K822Preset").existsAsFile());
    EXPECT_FALSE (a.exists());
    EXPECT_EQ (browser->selectedFile(), elsewhere.getChildFile ("A.K822Preset"));
    EXPECT_FALSE (browser->hasRememberedCut());

    // A folder: into its own sub-folder refused and kept; onto a clash refused; then moved.
    showFolder (folder);
    key (*browser, 'x', juce::ModifierKeys::ctrlModifier);
    showFolder (folder.getChildFile ("Sub"));
    key (*browser, 'v', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (takeBoxes(), "Paste Folder / Cannot paste a folder into itself or its subfolder.");
    EXPECT_TRUE (browser->hasRememberedCut());
    showFolder (elsewhere);
    key (*browser, 'v', juce::ModifierKeys::ctrlModifier);
    // Elsewhere already has a Folder, and the two are not merged.
    EXPECT_EQ (takeBoxes(), "Paste Folder / An item with the same name already exists here.");
    EXPECT_TRUE (folder.isDirectory());
    const auto target = root().getChildFile ("Target");
    target.createDirectory();
    showFolder (target);
    // The folder was cut only once; the same cut has survived two refusals and now succeeds.
    key (*browser, 'v', juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (target.getChildFile ("Folder/Sub/Inner.K822Preset").existsAsFile());
    EXPECT_FALSE (folder.exists());

    // A remembered item that went away is forgotten.
    const auto b = preset ("Target/B");
    showFolder (target);
    selectRowOf (b);
    key (*browser, 'x', juce::ModifierKeys::ctrlModifier);
    // Deleted behind the browser's back, so the cut still names a file that no longer exists.
    b.deleteFile();
    showFolder (elsewhere);
    key (*browser, 'v', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (takeBoxes(), "Paste / The item you cut no longer exists.");
    EXPECT_FALSE (browser->hasRememberedCut());

    // The root is never cut; favourites mode has no folder to act on.
    showFolder (root());
    key (*browser, 'x', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (takeBoxes(), "Cut Folder / Cannot cut the main preset folder.");
    // Selects this node and deselects the others, which switches the list to the favourites.
    browser->getFavouritesItem()->setSelected (true, true);
    key (*browser, 'x', juce::ModifierKeys::ctrlModifier);
    browser->confirmRename();
    EXPECT_EQ (takeBoxes(), "");
    EXPECT_FALSE (browser->renameStrip.isVisible());
}

// The favourites come from different actions on the same list, and each change must leave the
// browser in favourites mode instead of jumping to the preset's folder.
TEST_F (Files, FavouritesModeRelistsAfterARenameOrDelete)
{
    const auto a = preset ("Fav/A"), b = preset ("Fav/B");
    browser->listModel.addFavourite (a.getFullPathName());
    browser->listModel.addFavourite (b.getFullPathName());
    open();
    browser->getFavouritesItem()->setSelected (true, true);
    ASSERT_EQ (rowNames(), juce::StringArray ({ "A.K822Preset", "B.K822Preset" }));

    selectRowOf (a);
    browser->confirmRename();
    typeIntoRenameStrip (*browser, "Z");
    EXPECT_TRUE (browser->listModel.showFavourites);
    // A was first and is last as Z, so the rows are sorted again and not just renamed in place.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "B.K822Preset", "Z.K822Preset" }));

    selectRowOf (b);
    browser->confirmDelete();
    browser->deleteSelected();
    EXPECT_TRUE (browser->listModel.showFavourites);
    // The deleted preset leaves the favourites list as well as the disk.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Z.K822Preset" }));

    // A star toggled in favourites mode relists them.
    browser->listModel.removeFavourite (root().getChildFile ("Fav/Z.K822Preset").getFullPathName());
    // The test calls the callback itself after changing the data, and the list is expected to be
    // rebuilt from it at once.
    browser->listModel.onFavouritesChanged ({});
    EXPECT_TRUE (browser->listModel.showFavourites);
    EXPECT_EQ (rowNames(), juce::StringArray());
}
