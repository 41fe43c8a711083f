/*
 * Checks the folder tree against real directories on disk. A test creates its folders under
 * root(), builds a TreeRig, which hangs the items in an MTreeView, and then compares the items
 * with what lies on disk. Items read their folder when they open or are refreshed, so a folder
 * made after the rig stays unknown until one of the two happens. The exact name lists need root()
 * to be empty when a test starts. Chosen folders come back through one callback into the rig's
 * selections. The painting tests draw into transparent images and measure the ink.
 */
#include "browser/BrowserTestSupport.h"
#include "presets/FavoritesTreeItem.h"
#include "presets/LookAndFeel_MTree.h"
#include "presets/MTreeView.h"
#include "presets/MTreeViewItem.h"
#include "presets/PresetPaths.h"
#include "presets/SuperRootItem.h"

using namespace k822test;

namespace
{
juce::File root() { return PresetPaths().root(); }

// Missing parents are created too, so "Take 1/Inner" makes both folders in one call. A folder that
// exists already is left as it is.
juce::File folder (const juce::String& relative)
{
    const auto f = root().getChildFile (relative);
    f.createDirectory();
    return f;
}

struct CountingParent : juce::Component
{
    void resized() override { ++layouts; }
    int layouts = 0;
};

// The browser's tree: an invisible super root holding "Favorites" and the preset root,
// every item open by default.
struct TreeRig
{
    // The items join the super root before it joins the tree, so the tree meets a complete
    // hierarchy. The bounds come last, once the tree has its parent.
    TreeRig()
    {
        // The callback captures this rig, so items that hold it must not call it after the rig has
        // gone.
        const auto callback = [this] (const juce::File& f) { selections.add (f); };
        tree.setLookAndFeel (&look);
        tree.setRootItemVisible (true);
        tree.setDefaultOpenness (true);
        favourites = new FavoritesTreeItem (callback);
        presetRoot = new MTreeViewItem (root(), callback);
        // addSubItem passes ownership to the super root; favourites and presetRoot remain plain
        // observers.
        superRoot->addSubItem (favourites);
        superRoot->addSubItem (presetRoot);
        tree.setRootItem (superRoot.get());
        // Hiding the root makes JUCE close and reopen it, because a hidden root that stayed closed
        // would leave no row to open it with.
        tree.setRootItemVisible (false);
        superRoot->setSelected (true, true);
        presetRoot->itemOpennessChanged (true); // the browser tells the root's item it opened
        parent.addAndMakeVisible (tree);
        parent.setBounds (0, 0, 400, 600);
        tree.setBounds (parent.getLocalBounds());
    }

    ~TreeRig()
    {
        // A TreeView does not own its root item. superRoot is declared after tree and so dies
        // first, and without this line the tree would be left pointing at a deleted item.
        tree.setRootItem (nullptr);
        tree.setLookAndFeel (nullptr);
    }

    // Looks at direct children only and compares names with case, so "take 2" is not found as
    // "Take 2". Items of another type are skipped, and no match gives nullptr.
    MTreeViewItem* child (juce::TreeViewItem* item, const juce::String& name)
    {
        for (int i = 0; i < item->getNumSubItems(); ++i)
            if (auto* c = dynamic_cast<MTreeViewItem*> (item->getSubItem (i)); c != nullptr && c->getFolder().getFileName() == name)
                return c;
        return nullptr;
    }

    // Every child must be an MTreeViewItem, because the result of the cast is used at once. Names
    // keep the order of the rows, which lets tests check sorting as well as content.
    juce::StringArray childNames (juce::TreeViewItem* item)
    {
        juce::StringArray names;
        for (int i = 0; i < item->getNumSubItems(); ++i)
            names.add (dynamic_cast<MTreeViewItem*> (item->getSubItem (i))->getFolder().getFileName());
        return names;
    }

    // Declared before the tree so that it outlives it.
    LookAndFeel_MTree look;
    CountingParent parent;
    MTreeView tree;
    std::unique_ptr<SuperRootItem> superRoot = std::make_unique<SuperRootItem>();
    FavoritesTreeItem* favourites = nullptr;
    MTreeViewItem* presetRoot = nullptr;
    // Every callback in the order it came, repeats included, so tests can count calls as well as
    // see the last folder.
    juce::Array<juce::File> selections;
};
} // namespace

TEST (FolderTree, ShowsVisibleFoldersInNaturalOrder)
{
    folder ("Take 10");
    folder ("take 2");
    folder ("Take 1/Inner");
    // Must not show up in the list below: names with a leading dot are hidden.
    folder (".dot");
    folder ("OnlyHidden/.git");
    writeFile (root().getChildFile ("file.K822Preset"));
    folder ("Elsewhere/Deep");
    // The object is the target and the argument is the link to create, so "Linked" points at
    // "Elsewhere". The link is left out of the expected names although its target is an ordinary
    // folder.
    root().getChildFile ("Elsewhere").createSymbolicLink (root().getChildFile ("Linked"), true);
    folder ("OnlyLink");
    root().getChildFile ("Elsewhere").createSymbolicLink (root().getChildFile ("OnlyLink/inner link"), true);
    // "Missing" is never created, so this link leads nowhere.
    root().getChildFile ("Missing").createSymbolicLink (root().getChildFile ("Dangling"), true);

    TreeRig rig;
    // Numbers compare by value and case is ignored: "take 2" stands between "Take 1" and "Take
    // 10", where plain text order would put "Take 10" before it.
    EXPECT_EQ (rig.childNames (rig.presetRoot),
               juce::StringArray ({ "Elsewhere", "OnlyHidden", "OnlyLink", "Take 1", "take 2", "Take 10" }));
    EXPECT_TRUE (rig.presetRoot->mightContainSubItems());
    EXPECT_FALSE (rig.child (rig.presetRoot, "OnlyHidden")->mightContainSubItems()); // no chevron
    // A link to a folder counts as little as a hidden folder when deciding whether there is
    // something to open.
    EXPECT_FALSE (rig.child (rig.presetRoot, "OnlyLink")->mightContainSubItems());
    EXPECT_TRUE (rig.child (rig.presetRoot, "Take 1")->mightContainSubItems());
    EXPECT_EQ (rig.child (rig.presetRoot, "Take 1")->getNumSubItems(), 1); // open by default

    // Closing keeps the children; reopening reads the disk again.
    auto* take2 = rig.child (rig.presetRoot, "take 2");
    take2->setOpen (false);
    // Made while the item is closed, so the count stays 0 below and becomes 1 only after the
    // reopening.
    folder ("take 2/New");
    EXPECT_EQ (take2->getNumSubItems(), 0);
    take2->setOpen (true);
    EXPECT_EQ (rig.childNames (take2), juce::StringArray ({ "New" }));
}

TEST (FolderTree, LinkLoopsAndDeepFoldersFinish)
{
    // Builds the chain L1/L2/.../L40, deeper than the tree will go, with one folder on each level.
    auto deep = root();
    for (int i = 1; i <= 40; ++i)
        deep = deep.getChildFile ("L" + juce::String (i));
    deep.createDirectory();
    // The link leads from L1 back to the top. If the tree followed it, L1 would have two children
    // and the walk below would stop after one level.
    root().createSymbolicLink (root().getChildFile ("L1/back to the root"), true);

    TreeRig rig;
    juce::TreeViewItem* item = rig.presetRoot;
    int levels = 0;
    // Goes down while there is exactly one child: L1 makes levels 1, L2 makes it 2, and L32 ends
    // the walk because it has none.
    while (item->getNumSubItems() == 1)
    {
        item = item->getSubItem (0);
        ++levels;
    }

    EXPECT_EQ (levels, 32); // nothing deeper is opened
    EXPECT_EQ (dynamic_cast<MTreeViewItem*> (item)->getFolder().getFileName(), "L32");
    // L33 exists on disk, yet the item at the limit reports nothing to open, so it offers no
    // chevron that would open onto nothing.
    EXPECT_FALSE (item->mightContainSubItems());
}

TEST (FolderTree, TheFavouritesNodeComesOnceAndARealFavFolderIsOrdinary)
{
    folder ("FAV/Inside");
    TreeRig rig;

    EXPECT_EQ (rig.superRoot->getNumSubItems(), 2);
    EXPECT_EQ (rig.superRoot->getSubItem (0)->getUniqueName(), "virtual:FAVORITES");
    EXPECT_EQ (rig.superRoot->getUniqueName(), "superRoot");
    // The virtual node and the real folder share one path. Only the type and the unique name tell
    // them apart, so code that looks items up by folder can meet both.
    EXPECT_EQ (rig.favourites->getFolder(), root().getChildFile ("FAV"));
    EXPECT_FALSE (rig.favourites->mightContainSubItems());
    // Stays empty although FAV/Inside exists on disk.
    EXPECT_EQ (rig.favourites->getNumSubItems(), 0);

    auto* fav = rig.child (rig.presetRoot, "FAV");
    ASSERT_NE (fav, nullptr);
    // The step through TreeViewItem leaves the cast to be decided at run time by what the object
    // really is.
    EXPECT_EQ (dynamic_cast<FavoritesTreeItem*> (static_cast<juce::TreeViewItem*> (fav)), nullptr);
    EXPECT_EQ (fav->getNumSubItems(), 1);

    // A rebuild keeps the favourites node alone of the old children.
    auto* holder = new MTreeViewItem (root(), {});
    rig.presetRoot->addSubItem (holder);
    // Index 0 puts the node in front of whatever the holder lists already.
    holder->addSubItem (new FavoritesTreeItem ({}), 0);
    // Opening an item that is open changes nothing, so it has to close first for the reopening to
    // read the disk.
    holder->setOpen (false);
    holder->setOpen (true);
    // One node kept and one folder read again make two; a leftover from the old children would
    // make three. The assertion also guards the two index accesses that follow.
    ASSERT_EQ (holder->getNumSubItems(), 2);
    EXPECT_EQ (holder->getSubItem (0)->getUniqueName(), "virtual:FAVORITES");
    EXPECT_EQ (holder->getSubItem (1)->getUniqueName(), root().getChildFile ("FAV").getFullPathName());
}

TEST (FolderTree, ClicksAndSelectionsReachTheBrowser)
{
    folder ("Bass");
    folder ("Keys");
    TreeRig rig;
    auto* bass = rig.child (rig.presetRoot, "Bass");
    auto* keys = rig.child (rig.presetRoot, "Keys");
    const auto event = mouseEvent (rig.tree, 50, 5, leftButton);

    bass->itemClicked (event); // unselected: the selection and the click
    EXPECT_EQ (rig.selections, juce::Array<juce::File> ({ bass->getFolder(), bass->getFolder() }));
    // No selection change this time, so the click adds a single entry: 2 becomes 3.
    bass->itemClicked (event); // the folder already selected still calls back
    EXPECT_EQ (rig.selections.size(), 3);
    EXPECT_TRUE (bass->isSelected());

    // The second argument deselects every other item, which is why bass loses its selection. No
    // click is involved, yet the callback still runs.
    keys->setSelected (true, true); // a selection made by the browser
    EXPECT_EQ (rig.selections.getLast(), keys->getFolder());
    EXPECT_FALSE (bass->isSelected());
    EXPECT_EQ (rig.tree.getNumSelectedItems(), 1);

    rig.selections.clear();
    rig.superRoot->setSelected (true, true);
    EXPECT_TRUE (rig.selections.isEmpty()); // the super root tells nothing
}

TEST (FolderTree, EveryKeyGoesToTheHandler)
{
    folder ("Bass");
    TreeRig rig;
    // No handler is set yet, and the key still counts as used.
    EXPECT_TRUE (rig.tree.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));

    juce::Array<int> keys;
    rig.tree.onKeyPress = [&] (const juce::KeyPress& k)
    {
        keys.add (k.getKeyCode());
        // The handler's answer is not passed on: keyPressed returns true below even though this
        // returns false.
        return false;
    };
    rig.presetRoot->setSelected (true, true);
    EXPECT_TRUE (rig.tree.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (rig.tree.keyPressed (juce::KeyPress ('q')));
    EXPECT_EQ (keys, juce::Array<int> ({ juce::KeyPress::downKey, 'q' }));
    // A plain JUCE TreeView would have moved the selection to the next row on the down key.
    EXPECT_TRUE (rig.presetRoot->isSelected()); // the tree did not move by itself

    rig.tree.moveSelectedRow (1); // the browser's own move
    EXPECT_TRUE (rig.child (rig.presetRoot, "Bass")->isSelected());
}

TEST (FolderTree, RefreshAndRevealAfterAnImport)
{
    folder ("Bass");
    TreeRig rig;
    // Created behind the tree's back: the rig has already read "Bass" as empty.
    folder ("Bass/New/Deeper");

    rig.presetRoot->refreshAndReveal (root().getChildFile ("Bass/New"));
    // Looked up only after the refresh, since a rebuild replaces folder items and would leave
    // earlier pointers dangling.
    auto* item = rig.child (rig.child (rig.presetRoot, "Bass"), "New");
    ASSERT_NE (item, nullptr);
    EXPECT_TRUE (item->isSelected());
    EXPECT_TRUE (item->isOpen());
    EXPECT_GT (rig.parent.layouts, 0);

    // The target may lie above the item that is asked: starting from "Bass", the root's own item
    // gets selected.
    rig.child (rig.presetRoot, "Bass")->refreshAndReveal (root());
    EXPECT_TRUE (rig.presetRoot->isSelected());

    MTreeViewItem loose (root(), {});
    loose.refreshAndReveal (root()); // not in a tree: nothing happens
    EXPECT_EQ (loose.getNumSubItems(), 0);
}

TEST (FolderTree, RefreshAndRevealLaterKeepsAClosedTargetClosedButSelected)
{
    folder ("Bass/Sub");
    folder ("Keys");
    // Held by pointer so that the test can destroy the rig while a refresh is still waiting.
    auto rig = std::make_unique<TreeRig>();
    rig->child (rig->presetRoot, "Bass")->setOpen (false);
    folder ("Bass/Added");

    rig->presetRoot->refreshAndRevealLater (root().getChildFile ("Bass"));
    EXPECT_FALSE (rig->child (rig->presetRoot, "Bass")->isSelected()); // later, not now
    pumpFor (50);

    auto* bass = rig->child (rig->presetRoot, "Bass");
    ASSERT_NE (bass, nullptr);
    EXPECT_TRUE (bass->isSelected());
    EXPECT_FALSE (bass->isOpen());
    // "Added" is listed although the item never opened, so the refresh reads closed folders as
    // well.
    EXPECT_EQ (rig->childNames (bass), juce::StringArray ({ "Added", "Sub" }));

    // Inert once the tree has gone.
    rig->presetRoot->refreshAndRevealLater (root().getChildFile ("Keys"));
    // The request is queued before the tree goes, so the pump below runs with the request's target
    // gone. Getting through it is the whole check.
    rig.reset();
    pumpFor (50);
    SUCCEED();
}

TEST (FolderTree, OpennessStateNamesFoldersByPath)
{
    folder ("Bass/Sub");
    folder ("Keys");
    std::unique_ptr<juce::XmlElement> state;

    {
        // The first tree ends with this block, so the saved XML alone carries the state into the
        // second one.
        TreeRig rig;
        rig.child (rig.presetRoot, "Bass")->setOpen (false);
        state = rig.presetRoot->getOpennessState();
    }

    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getTagName(), "OPEN");
    EXPECT_EQ (state->getStringAttribute ("id"), root().getFullPathName());
    // Open is the default, so a folder that is closed needs an entry of its own.
    auto* closed = state->getChildByName ("CLOSED");
    ASSERT_NE (closed, nullptr);
    EXPECT_EQ (closed->getStringAttribute ("id"), root().getChildFile ("Bass").getFullPathName());

    TreeRig again;
    // Entries are matched by id, the full path, so the state fits newly made items as long as the
    // folders stay where they were.
    again.presetRoot->restoreOpennessState (*state);
    EXPECT_FALSE (again.child (again.presetRoot, "Bass")->isOpen());
    EXPECT_TRUE (again.child (again.presetRoot, "Keys")->isOpen());
}

TEST (FolderTree, RowsAndIndent)
{
    folder ("Bass");
    TreeRig rig;
    // The tree's own default, not the 18 that LookAndFeel_MTree gives when asked.
    EXPECT_EQ (rig.tree.getIndentSize(), 8);
    // A negative indent leaves 8 in force.
    rig.tree.setIndentSize (-4);
    EXPECT_EQ (rig.tree.getIndentSize(), 8);
    rig.tree.setIndentSize (13);
    EXPECT_EQ (rig.tree.getIndentSize(), 13);

    auto* bass = rig.child (rig.presetRoot, "Bass");
    EXPECT_EQ (bass->getItemHeight(), 20);
    EXPECT_EQ (bass->getItemWidth(), 50);
    // Matches the height of the images below, so a painted row fills its image from top to bottom.
    bass->itemHeight = 19;
    EXPECT_EQ (bass->getItemHeight(), 19);
    EXPECT_EQ (rig.presetRoot->getAccessibilityName(), "Level 0 row 1");
    EXPECT_EQ (bass->getUniqueName(), root().getChildFile ("Bass").getFullPathName());
    EXPECT_TRUE (bass->getTooltip().isEmpty());

    // Indent 13: the guide line at x 6 (a 1-pixel line centred there), the name from x 18.
    const auto paintItem = [] (MTreeViewItem& item, bool selected)
    {
        // Starts transparent, so the alpha of a pixel shows just what the item painted there.
        juce::Image image (juce::Image::ARGB, 200, 19, true);
        juce::Graphics g (image);
        // Set before painting, because the selected row has a background of its own.
        item.setSelected (selected, true);
        item.paintItem (g, 200, 19);
        return image;
    };

    const auto image = paintItem (*bass, false);
    // A line centred on x 6 runs from 5.5 to 6.5 and shares its ink between columns 5 and 6, so
    // the alpha limit is low and the right edge may reach 7.
    const auto guide = inkBounds (image, { 0, 0, 12, 19 }, [] (juce::Colour c) { return c.getAlpha() > 20; });
    EXPECT_GE (guide.getX(), 5);
    EXPECT_LE (guide.getRight(), 7);
    // Full height, so the guides of neighbouring rows join into one line.
    EXPECT_EQ (guide.getHeight(), 19);
    const auto name = inkBounds (image, { 12, 0, 188, 19 }, [] (juce::Colour c) { return c.getAlpha() > 100; });
    EXPECT_GE (name.getX(), 18);
    EXPECT_LE (name.getX(), 20);

    // The point lies right of the short name and near the top edge, so only the selection
    // background is there.
    const auto selected = paintItem (*bass, true).getPixelAt (150, 2);
    EXPECT_EQ (selected.getAlpha(), 128);
    EXPECT_NEAR (selected.getRed(), 0xd3, 3);

    // "Favorites" in yellow from 12 % of the width, no guide line.
    juce::Image fav (juce::Image::ARGB, 200, 19, true);
    {
        juce::Graphics g (fav);
        rig.favourites->paintItem (g, 200, 19);
    }
    const auto yellow = inkBounds (fav, fav.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 100; });
    // 12 % of 200 is 24; the two pixels of slack allow for the space before the first letter.
    EXPECT_GE (yellow.getX(), 24);
    EXPECT_LE (yellow.getX(), 26);
    const auto blueInk = inkBounds (fav, fav.getBounds(), [] (juce::Colour c) { return c.getBlue() > 30; });
    EXPECT_TRUE (blueInk.isEmpty()); // yellow text only
    EXPECT_TRUE (inkBounds (fav, { 0, 0, 24, 19 }, [] (juce::Colour c) { return c.getAlpha() > 0; }).isEmpty());
}

TEST (FolderTree, TheTreePaintsItsBackgroundAndFrame)
{
    // No root item and no rig, so nothing but the background and the frame is drawn.
    MTreeView tree;
    expectDarkFrame (tree, 128);
}
