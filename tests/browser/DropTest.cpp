/*
 * Checks what the preset browser lets the user drag, where it may be dropped, and what a drop does
 * to the files, the tree and the list. The DragPayloads tests need no browser and look only at
 * payload values and at which files count as a default preset. The Drops tests make files under
 * root(), open the browser, rebuild the tree and pump the message loop, then call the drag and
 * drop methods directly instead of moving a mouse. After a drop they compare the disk, the listed
 * folder and the text from takeBoxes(), which hands a message out only once.
 */
#include "browser/PanelFixture.h"
#include "presets/DragPayloads.h"

using namespace k822test;

namespace
{
using Drops = PanelFixture;
using Details = juce::DragAndDropTarget::SourceDetails;
} // namespace

// One files array goes through good and bad reads in turn, so the order of the checks matters: it
// starts stale, holds a and b after the first read and must be empty at the end.
TEST (DragPayloads, ReadersTakeOnlyTheirOwnKind)
{
    const juce::File a ("/tmp/a.K822Preset"), b ("/tmp/b c.K822Preset"), dir ("/tmp/some dir");
    // The stale entry shows that a read replaces the array; appending would leave three files
    // instead of two.
    juce::Array<juce::File> files { juce::File ("/tmp/stale") };
    juce::File folder;

    EXPECT_TRUE (readFilesPayload (makeFilesPayload ({ a, b }), files));
    EXPECT_EQ (files, juce::Array<juce::File> ({ a, b }));
    EXPECT_FALSE (readFolderPayload (makeFilesPayload ({ a }), folder));
    EXPECT_TRUE (readFolderPayload (makeFolderPayload (dir), folder));
    EXPECT_EQ (folder, dir);
    EXPECT_FALSE (readFilesPayload (makeFolderPayload (dir), files));

    // The var built from this pointer below shares ownership of the reference-counted object. That
    // var is a temporary, so the object is gone after the check and upper must not be used again.
    auto* upper = new juce::DynamicObject();
    upper->setProperty ("kind", "Files");
    // A path is filled in so that an empty list cannot be the reason for the refusal.
    upper->setProperty ("paths", juce::Array<juce::var> { a.getFullPathName() });
    EXPECT_FALSE (readFilesPayload (juce::var (upper), files)) << "the kind compares with case";
    EXPECT_FALSE (readFilesPayload (juce::var ("files"), files));
    EXPECT_FALSE (readFolderPayload (juce::var(), folder));

    // The kind is right this time, but there are no paths, which must also be refused.
    auto* empty = new juce::DynamicObject();
    empty->setProperty ("kind", "files");
    EXPECT_FALSE (readFilesPayload (juce::var (empty), files));
    // The first read left a and b in here, so the array can be empty only if a refused read clears
    // it.
    EXPECT_TRUE (files.isEmpty());

    // held owns the object that payload points into, so it has to stay in scope until the last
    // check.
    const auto held = makeFolderPayload (dir);
    auto* payload = held.getDynamicObject();
    ASSERT_NE (payload, nullptr);
    // Properties stay in the order they were set, so index 0 tells that the kind was written
    // first.
    EXPECT_EQ (payload->getProperties().getName (0).toString(), "kind");
}

// The name without its extension must be "default" in any case, and the path must be an existing
// file. "Defaults" fails on the name, the folder row because it is a directory, and the missing
// row because nothing is there.
TEST (DragPayloads, DefaultPresetFilesInAnyFolderAndExtension)
{
    const auto dir = testHome().getChildFile ("d");
    const std::pair<const char*, bool> rows[] = {
        { "Default.K822Preset", true }, { "sub/DEFAULT.txt", true }, { "default", true },
        { "Defaults.K822Preset", false }, { "folder/Default.K822Preset/", false }, { "missing/Default.K822Preset", false },
    };

    // A directory with a preset's name: its name would match, so only the check for a real file
    // can turn it down.
    dir.getChildFile ("folder/Default.K822Preset").createDirectory();
    for (const auto& [name, expected] : rows)
    {
        const auto f = dir.getChildFile (name);
        // Writing the missing row would create the very file that has to be absent, and the folder
        // row already exists as a directory.
        if (! juce::String (name).startsWith ("missing") && ! juce::String (name).startsWith ("folder"))
            writeFile (f);
        EXPECT_EQ (isDefaultPresetFile (f), expected) << name;
    }
    EXPECT_FALSE (isDefaultPresetFile (juce::File()));
}

// Asks the tree items whether they would take a drag, without dropping anything. Each row changes
// one thing about the payload, the source or the target, so a failing row points at one rule.
TEST_F (Drops, AcceptanceTable)
{
    const auto a = preset ("A/Pre");
    const auto b = root().getChildFile ("A/B");
    b.createDirectory();
    const auto c = root().getChildFile ("C");
    c.createDirectory();
    const auto notPreset = writeFile (root().getChildFile ("A/notes.txt"));
    const auto defaultPreset = root().getChildFile ("Default.K822Preset");
    // A real preset outside the root. The browser's own list may not offer it, but a drag from the
    // system may, so it appears in both halves of the test.
    const auto outside = writeFile (testHome().getChildFile ("Outside.K822Preset"));
    open();
    // B is the deepest folder in the table, and its item below A has to exist for the lookups to
    // succeed.
    browser->rebuildTree (b);
    pumpFor (20);

    const auto itemFor = [this] (const juce::File& folder) -> juce::TreeViewItem*
    { return findTreeItemForFile (browser->tree.getRootItem(), folder); };

    // A component that is not part of the browser. With a valid preset payload it shows that the
    // source is checked as well as the content.
    juce::Label stranger;
    struct Case
    {
        // Shown in the failure message, as the rows have no other name.
        const char* what;
        juce::var payload;
        juce::Component* source;
        juce::TreeViewItem* target;
        bool accepted;
    };

    const auto folderA = root().getChildFile ("A");
    // The rows keep plain pointers to tree items, which a rebuild could delete. Nothing between
    // here and the loop may change the tree.
    const Case cases[] = {
        { "folder onto C", makeFolderPayload (folderA), &browser->tree, itemFor (c), true },
        { "folder onto its parent", makeFolderPayload (folderA), &browser->tree, itemFor (root()), true },
        { "folder onto itself", makeFolderPayload (folderA), &browser->tree, itemFor (folderA), false },
        { "folder onto its child", makeFolderPayload (folderA), &browser->tree, itemFor (b), false },
        { "folder onto favourites", makeFolderPayload (folderA), &browser->tree, browser->getFavouritesItem(), false },
        { "folder onto the super root", makeFolderPayload (folderA), &browser->tree, browser->tree.getRootItem(), false },
        { "the root onto C", makeFolderPayload (root()), &browser->tree, itemFor (c), false },
        { "a preset from the list", makeFilesPayload ({ a }), &browser->list, itemFor (c), true },
        { "a preset onto favourites", makeFilesPayload ({ a }), &browser->list, browser->getFavouritesItem(), false },
        { "the Default", makeFilesPayload ({ defaultPreset }), &browser->list, itemFor (c), false },
        { "no preset", makeFilesPayload ({ notPreset }), &browser->list, itemFor (c), false },
        { "a missing file", makeFilesPayload ({ root().getChildFile ("Gone.K822Preset") }), &browser->list, itemFor (c), false },
        { "one good, one Default", makeFilesPayload ({ a, defaultPreset }), &browser->list, itemFor (c), false },
        { "a foreign source", makeFilesPayload ({ a }), &stranger, itemFor (c), false },
        { "a file outside the root", makeFilesPayload ({ outside }), &browser->list, itemFor (c), false },
        { "a folder outside the root", makeFolderPayload (testHome()), &browser->tree, itemFor (c), false },
        { "something else", juce::var ("text"), &browser->list, itemFor (c), false },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.what);
        ASSERT_NE (row.target, nullptr);
        // The position stays at the origin, since the answer asked for here is about the payload,
        // the source and the item.
        EXPECT_EQ (row.target->isInterestedInDragSource (Details (row.payload, row.source, {})), row.accepted);
    }

    // From the system: presets only, never a Default, wherever they lie.
    auto* target = itemFor (c);
    EXPECT_TRUE (target->isInterestedInFileDrag ({ outside.getFullPathName() }));
    // One Default spoils the whole drag, even next to a preset that would be taken alone.
    EXPECT_FALSE (target->isInterestedInFileDrag ({ outside.getFullPathName(), defaultPreset.getFullPathName() }));
    EXPECT_FALSE (target->isInterestedInFileDrag ({ notPreset.getFullPathName() }));
    // An empty path is refused like a file that is no preset.
    EXPECT_FALSE (target->isInterestedInFileDrag ({ "" }));
    EXPECT_FALSE (browser->getFavouritesItem()->isInterestedInFileDrag ({ outside.getFullPathName() }));

    // A folder item offers its folder; the favourites node and the root item nothing.
    juce::File offered;
    EXPECT_TRUE (readFolderPayload (itemFor (b)->getDragSourceDescription(), offered));
    EXPECT_EQ (offered, b);
    // The tree view starts no drag for an item whose description is void, so these two nodes
    // cannot be picked up.
    EXPECT_TRUE (browser->getFavouritesItem()->getDragSourceDescription().isVoid());
    EXPECT_TRUE (browser->tree.getRootItem()->getDragSourceDescription().isVoid());
}

// The steps build on each other: A moves to Dst, Inner is copied there and later moved from Src,
// so changing one step changes what the next ones find.
TEST_F (Drops, Outcomes)
{
    const auto a = preset ("Src/A", 1.0f);
    const auto clash = preset ("Src/Clash", 2.0f);
    preset ("Dst/Clash", 3.0f);
    preset ("Src/Inner/Deep", 4.0f);
    const auto src = root().getChildFile ("Src"), dst = root().getChildFile ("Dst");
    open();
    browser->rebuildTree (root());
    pumpFor (20);
    // Looks the item up anew at each call, because a drop can rebuild the tree and leave an older
    // pointer dangling.
    const auto itemFor = [this] (const juce::File& folder)
    { return findTreeItemForFile (browser->tree.getRootItem(), folder); };

    // A preset onto its own folder: the name is taken.
    itemFor (src)->itemDropped (Details (makeFilesPayload ({ a }), &browser->list, {}), 0);
    pumpFor (20);
    EXPECT_EQ (takeBoxes(), "Move Preset / Some files could not be moved.");
    EXPECT_TRUE (a.existsAsFile());

    // Two files, one clashing: the other moves, the clash stays, the target is listed.
    itemFor (dst)->itemDropped (Details (makeFilesPayload ({ a, clash }), &browser->list, {}), 0);
    pumpFor (20);
    EXPECT_EQ (takeBoxes(), "Move Preset / Some files could not be moved.");
    // The drop is not all or nothing: A has moved although Clash was refused.
    EXPECT_TRUE (dst.getChildFile ("A.K822Preset").existsAsFile());
    EXPECT_FALSE (a.exists());
    EXPECT_TRUE (clash.existsAsFile());
    EXPECT_EQ (browser->listModel.currentFolder, dst);

    // Shift copies a folder with its contents, byte for byte.
    const auto inner = src.getChildFile ("Inner");
    {
        // Shift is held only for the drop itself and released before the message loop runs, so the
        // choice between copy and move has to be made inside itemDropped.
        ScopedModifiers shift (juce::ModifierKeys::shiftModifier);
        findTreeItemForFile (browser->tree.getRootItem(), dst)
            ->itemDropped (Details (makeFolderPayload (inner), &browser->tree, {}), 0);
    }
    pumpFor (20);
    EXPECT_EQ (takeBoxes(), "");
    EXPECT_TRUE (inner.getChildFile ("Deep.K822Preset").existsAsFile());
    EXPECT_EQ (contentOf (dst.getChildFile ("Inner/Deep.K822Preset")), contentOf (inner.getChildFile ("Deep.K822Preset")));

    // Again: the name is taken, titled by the copy.
    {
        // Dst/Inner exists from the first copy, so the same drop now meets a taken name.
        ScopedModifiers shift (juce::ModifierKeys::shiftModifier);
        findTreeItemForFile (browser->tree.getRootItem(), dst)
            ->itemDropped (Details (makeFolderPayload (inner), &browser->tree, {}), 0);
    }
    EXPECT_EQ (takeBoxes(), "Copy Folder / A folder with the same name already exists here.");

    // A folder onto its own parent.
    findTreeItemForFile (browser->tree.getRootItem(), src)
        ->itemDropped (Details (makeFolderPayload (inner), &browser->tree, {}), 0);
    // AcceptanceTable accepts a folder over its parent, so this refusal comes only with the drop.
    // Without shift the title says Move.
    EXPECT_EQ (takeBoxes(), "Move Folder / A folder with the same name already exists here.");

    // A move.
    pumpFor (20);
    const auto moveTarget = root().getChildFile ("MoveHere");
    moveTarget.createDirectory();
    // The folder was made after the tree was built, so it has no item until this rebuild.
    browser->rebuildTree (root());
    findTreeItemForFile (browser->tree.getRootItem(), moveTarget)
        ->itemDropped (Details (makeFolderPayload (inner), &browser->tree, {}), 0);
    pumpFor (20);
    EXPECT_TRUE (moveTarget.getChildFile ("Inner/Deep.K822Preset").existsAsFile());
    EXPECT_FALSE (inner.exists());
    // With nothing selected the tree returns null and the cast stays null, so the assertion covers
    // both an empty selection and a wrong item type.
    auto* selected = dynamic_cast<MTreeViewItem*> (browser->tree.getSelectedItem (0));
    ASSERT_NE (selected, nullptr);
    // The folder dropped onto is selected, not the folder that moved.
    EXPECT_EQ (selected->getFolder(), moveTarget);
}

// Files from the system are copied, and a name that is taken in the target is skipped without
// touching the file there.
TEST_F (Drops, ImportCopiesWhatIsNotThereYet)
{
    // Three different texts tell the files apart: if "old" became "new" below, the import would
    // have overwritten the existing preset.
    const auto fresh = writeFile (testHome().getChildFile ("Downloads/Fresh.K822Preset"), "fresh");
    const auto present = writeFile (testHome().getChildFile ("Downloads/Present.K822Preset"), "new");
    const auto there = writeFile (root().getChildFile ("In/Present.K822Preset"), "old");
    const auto folder = root().getChildFile ("In");
    open();
    browser->rebuildTree (root());
    pumpFor (20);

    auto* item = findTreeItemForFile (browser->tree.getRootItem(), folder);
    ASSERT_NE (item, nullptr);
    item->filesDropped ({ fresh.getFullPathName(), present.getFullPathName() }, 0);

    // One box covers the whole drop, although Fresh was copied and only Present failed.
    EXPECT_EQ (takeBoxes(), "Import Preset / Some files could not be copied.");
    EXPECT_EQ (folder.getChildFile ("Fresh.K822Preset").loadFileAsString(), "fresh");
    EXPECT_EQ (there.loadFileAsString(), "old");
    EXPECT_TRUE (fresh.existsAsFile()) << "imports copy";
    EXPECT_EQ (browser->listModel.currentFolder, folder);
    EXPECT_EQ (fileNames (browser->listModel.getRows()), juce::StringArray ({ "Fresh.K822Preset", "Present.K822Preset" }));
}

// Where a drop lands on a closed folder's row: its middle half goes in, the rest beside it.
TEST_F (Drops, InsertPointOnAClosedRow)
{
    const auto a = preset ("Mover");
    const auto folder = root().getChildFile ("Closed");
    folder.getChildFile ("Child").createDirectory();
    open();
    browser->rebuildTree (root());
    pumpFor (20);

    // On a row 20 pixels high these fractions give offsets of 4, 10 and 16. The middle half runs
    // from 5 to 15, so only the second lands inside the folder.
    const std::pair<float, bool> rows[] = { { 0.2f, false }, { 0.5f, true }, { 0.8f, false } };

    for (const auto& [fraction, intoFolder] : rows)
    {
        SCOPED_TRACE (fraction);
        // The rebuild at the end of each round can replace the items, so the row is looked up
        // again.
        auto* item = findTreeItemForFile (browser->tree.getRootItem(), folder);
        ASSERT_NE (item, nullptr);
        // An open folder with children would have its drop point worked out differently, so each
        // round closes it first.
        item->setOpen (false);
        pumpFor (20);

        // With true the position is relative to the tree view, which is also what its itemDropped
        // expects.
        const auto area = item->getItemPosition (true);
        const juce::Point<int> point (area.getX() + 10, area.getY() + (int) ((float) area.getHeight() * fraction));

        // The drop goes to the tree rather than to an item, so the tree itself has to find the
        // target from the point.
        browser->tree.itemDropped (Details (makeFilesPayload ({ a }), &browser->list, point));
        pumpFor (20);

        const auto inFolder = folder.getChildFile ("Mover.K822Preset");
        const auto inRoot = root().getChildFile ("Mover.K822Preset");
        if (intoFolder)
        {
            EXPECT_TRUE (inFolder.existsAsFile());
            EXPECT_EQ (takeBoxes(), "");
            // Back for the next row.
            inFolder.moveFileTo (inRoot);
        }
        else
        {
            // Beside the folder is the root, where the preset already is.
            EXPECT_FALSE (inFolder.exists());
            EXPECT_EQ (takeBoxes(), "Move Preset / Some files could not be moved.");
        }
        // Holds in both cases: the preset either never left the root or has just been moved back.
        EXPECT_TRUE (inRoot.existsAsFile());
        // The move back went past the browser, so the tree is brought up to date before the next
        // round.
        browser->rebuildTree (root());
        pumpFor (20);
    }
}
