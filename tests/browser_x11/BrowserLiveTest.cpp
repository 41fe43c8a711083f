// The preset browser in a real window of an X server: drags between the list and the
// tree run through the framework's drag-and-drop (its drag image is a window of its
// own), and keys reach the focused child through the window's peer.
#include "browser/PanelFixture.h"
#include "widgets_x11/LiveWindow.h"

using namespace k822test;

namespace
{
// Puts the fixture's browser into a live window and adds mouse gestures, given in the coordinates
// of the component they start on or end over.
class LiveBrowser : public PanelFixture
{
protected:
    // The base class must build the browser first. It is then enlarged to the window's size, so
    // that list and tree both have room for the drags.
    void SetUp() override
    {
        PanelFixture::SetUp();
        browser->setSize (931, 489);
        window.content.addAndMakeVisible (*browser);
        pumpFor (50);
    }

    void TearDown() override
    {
        window.release();
        pumpFor (50);
        // The fixture still owns the browser, and the window is destroyed before the base class
        // lets it go. Taking it out here ends the parent link while both exist.
        window.content.removeChildComponent (browser.get());
    }

    void click (juce::Component& c)
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        window.press (c, centre.x, centre.y);
        window.releaseAt (c, centre.x, centre.y);
        pumpFor (30);
    }

    // The row's place relative to the tree's visible top left corner, scrolling included, so it
    // can be used as a mouse position. A missing folder is reported and gives an empty rectangle,
    // because an assertion that returns early needs a void function.
    juce::Rectangle<int> rowOf (const juce::File& folder)
    {
        auto* item = findTreeItemForFile (browser->tree.getRootItem(), folder);
        EXPECT_NE (item, nullptr) << folder.getFullPathName();
        return item == nullptr ? juce::Rectangle<int>() : item->getItemPosition (true);
    }

    // Presses on the list row of file, drags in steps to the point of the tree, releases.
    void dragRowOnto (const juce::File& file, juce::Point<float> inTree, juce::ModifierKeys mods = {})
    {
        // Relative to the list itself, as the press needs it. The list must be showing the file's
        // folder.
        const auto row = browser->list.getRowPosition (browser->listModel.indexOfFile (file), true);
        dragFrom (browser->list, row.getCentre().toFloat() + juce::Point<float> (20.0f, 0.0f), inTree, mods);
    }

    void dragFrom (juce::Component& source, juce::Point<float> start, juce::Point<float> inTree, juce::ModifierKeys mods)
    {
        window.press (source, start.x, start.y, mods);
        pumpFor (20);

        // Source and tree have separate coordinates, so both ends are converted to those of the
        // window's content before the path is worked out.
        const auto from = window.content.getLocalPoint (&source, start);
        const auto to = window.content.getLocalPoint (&browser->tree, inTree);
        // Step 6 is halfway and step 12 lands exactly on the target. The pump after each step lets
        // the drag start and the component under the mouse notice it.
        for (int i = 1; i <= 12; ++i)
        {
            const auto p = from + (to - from) * ((float) i / 12.0f);
            window.dragTo (window.content, p.x, p.y, mods);
            pumpFor (20);
        }

        {
            // The system's event handler records the held keys before it delivers an
            // event; a call into the peer does not.
            ScopedModifiers held (mods);
            window.releaseAt (window.content, to.x, to.y, mods);
            // Pumped inside the block, so the drop is handled while the keys still count as held.
            // Without that, a shift drag could be taken for a plain one.
            pumpFor (100);
        }
        pumpFor (100);
    }

    LiveWindow window { 60, 60, 931, 489 };
};

using juce::KeyPress;
} // namespace

TEST_F (LiveBrowser, ARowDraggedOntoAClosedFolderMovesAndIsListed)
{
    const auto mover = preset ("Mover");
    const auto folder = root().getChildFile ("Closed");
    // Gives the folder something to open, so that closing it is a real change of state.
    folder.getChildFile ("Inner").createDirectory();
    click (browser->presetNameButton);
    ASSERT_TRUE (browser->isBrowserOpen());
    browser->rebuildTree (root());
    browser->showFolder (root());
    pumpFor (50);
    // Closed only after the rebuild, and looked up afresh, since the rebuild makes new items.
    findTreeItemForFile (browser->tree.getRootItem(), folder)->setOpen (false);
    pumpFor (50);

    dragRowOnto (mover, rowOf (folder).getCentre().toFloat());

    EXPECT_TRUE (folder.getChildFile ("Mover.K822Preset").existsAsFile());
    EXPECT_FALSE (mover.exists());
    // The list follows the preset to its new folder, although the drop was the only action.
    EXPECT_EQ (browser->listModel.currentFolder, folder);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "Mover.K822Preset" }));
    EXPECT_EQ (takeBoxes(), "");
}

TEST_F (LiveBrowser, ARowDraggedOntoItsOwnFolderSaysSo)
{
    const auto mover = preset ("Here/Mover");
    const auto folder = mover.getParentDirectory();
    click (browser->presetNameButton);
    browser->rebuildTree (folder);
    browser->showFolder (folder);
    pumpFor (50);

    dragRowOnto (mover, rowOf (folder).getCentre().toFloat());

    // Nothing is lost when source and target are the same: the file stays, and the user gets a
    // message instead of a silent refusal.
    EXPECT_TRUE (mover.existsAsFile());
    EXPECT_EQ (takeBoxes(), "Move Preset / Some files could not be moved.");
}

TEST_F (LiveBrowser, AShiftFolderDragCopies)
{
    const auto inner = preset ("Source/Inner");
    const auto source = inner.getParentDirectory();
    const auto target = root().getChildFile ("Target");
    target.createDirectory();
    click (browser->presetNameButton);
    browser->rebuildTree (root());
    pumpFor (50);

    const auto from = rowOf (source);
    // The drag begins 30 pixels into the source folder's own row, so the tree is both where it
    // starts and where it ends.
    dragFrom (browser->tree, juce::Point<float> ((float) from.getX() + 30.0f, (float) from.getCentreY()),
              rowOf (target).getCentre().toFloat(), juce::ModifierKeys::shiftModifier);

    // The folder arrives with its content under its own name, and the original remains, which
    // tells a copy from a move.
    EXPECT_TRUE (target.getChildFile ("Source/Inner.K822Preset").existsAsFile());
    EXPECT_TRUE (inner.existsAsFile());
    EXPECT_EQ (takeBoxes(), "");
}

TEST_F (LiveBrowser, KeyboardFromOpeningToReturn)
{
    // Different drive values show which of the two presets is really loaded.
    const auto a = preset ("Keys/A", 1.0f), b = preset ("Keys/B", 2.0f);
    browser->loadPresetFile (a);
    click (browser->presetNameButton);
    ASSERT_TRUE (browser->isBrowserOpen());
    // Opening puts the focus into the list, so the arrow keys work without another click.
    EXPECT_TRUE (browser->list.hasKeyboardFocus (true));

    window.peer().handleKeyPress (KeyPress (KeyPress::downKey));
    pumpFor (20);
    EXPECT_EQ (browser->currentPresetFile, b);
    // Moving the selection loads the preset at once; no return key is needed.
    EXPECT_EQ (drive(), 2.0f);

    window.peer().handleKeyPress (KeyPress (KeyPress::leftKey));
    pumpFor (20);
    EXPECT_TRUE (browser->tree.hasKeyboardFocus (true));
    // The loaded preset's folder is the selected row, so one step up reaches the preset root.
    window.peer().handleKeyPress (KeyPress (KeyPress::upKey));
    pumpFor (20);
    auto* item = dynamic_cast<MTreeViewItem*> (browser->tree.getSelectedItem (0));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getFolder(), root());

    // Down goes back to "Keys" and right enters its list. The current preset changes from B to A,
    // the first row, rather than staying where the list was left.
    window.peer().handleKeyPress (KeyPress (KeyPress::downKey));
    window.peer().handleKeyPress (KeyPress (KeyPress::rightKey));
    pumpFor (20);
    EXPECT_TRUE (browser->list.hasKeyboardFocus (true));
    EXPECT_EQ (browser->currentPresetFile, a);

    // Ctrl+S from the list does nothing: the list keeps every key.
    const auto before = a.getLastModificationTime();
    window.peer().handleKeyPress (KeyPress ('s', juce::ModifierKeys::ctrlModifier, 's'));
    // An unchanged time shows that the current preset was not written again.
    EXPECT_EQ (a.getLastModificationTime(), before);

    window.peer().handleKeyPress (KeyPress (KeyPress::returnKey));
    pumpFor (20);
    EXPECT_FALSE (browser->isBrowserOpen());
}
