/*
 * Folder scans, name order, favourites, clicks, painting and drags of the preset list are checked,
 * for the most part on the model alone or on a small list joined to it. The model holds the rows
 * and the favourites, while the list asks it for rows and draws them. Favourites live in memory
 * and in a settings file, so several tests open the settings again to see what has really been
 * written. A model needs its settings pointer before it loads favourites, and a list has to be
 * told when the model's rows have changed.
 */
#include "browser/BrowserTestSupport.h"
#include "presets/MListBox.h"
#include "presets/MListBoxModel.h"
#include "presets/PresetPaths.h"
#include "presets/PresetSettings.h"
#include "support/MessageRecorder.h"
#include "support/TestHelpers.h"

using namespace k822test;

namespace
{
// Worked out anew for each call, so no path is carried over from one test to the next.
juce::File root() { return PresetPaths().root(); }

// No content is given, as these tests depend on the names and places of the files and not on what
// is inside.
juce::File preset (const juce::String& relative) { return writeFile (root().getChildFile (relative)); }

// A list of 19-pixel rows showing the model, as the browser lays it out at its smallest.
struct ListRig
{
    // The settings stay with the caller and have to outlive the rig. Without them the rig suits
    // tests that don't store favourites.
    explicit ListRig (juce::PropertiesFile* settings = nullptr)
    {
        model.settings = settings;
        model.listBox = &list;
        // Needs the settings pointer set above, since the favourites are read from there.
        model.loadFavourites();
        list.setModel (&model);
        list.setRowHeight (19);
        list.setBounds (0, 0, 300, 19 * 6);
    }

    // Takes the model away from the list before either of them is destroyed.
    ~ListRig() { list.setModel (nullptr); }

    void show (const juce::File& folder)
    {
        model.scanFolder (folder);
        // A JUCE list box doesn't notice by itself that the number of rows has changed.
        list.updateContent();
    }

    // A click at (lx, ly) inside the row.
    void click (int row, int lx, int ly)
    {
        // The row's position is taken relative to the list, so the offset inside the row becomes a
        // point in the list's own coordinates, which is what the event carries. The model is
        // called directly, with no real mouse involved.
        const auto area = list.getRowPosition (row, true);
        model.listBoxItemClicked (row, mouseEvent (list, (float) (area.getX() + lx), (float) (area.getY() + ly), leftButton));
    }

    // Declared before the list and so destroyed after it, because the list keeps a plain pointer
    // to the model.
    MListBoxModel model;
    MListBox list { "File List" };
};
} // namespace

TEST (PresetList, AFolderListsItsPresetsDefaultFirstThenByName)
{
    preset ("b.K822Preset");
    preset ("A.K822Preset");
    preset ("Default.K822Preset");
    // Hidden files and other extensions are left out, while an extension in capitals still counts.
    preset (".hidden.K822Preset");
    preset ("x.txt");
    preset ("Thing.K822PRESET");
    preset ("Folder.K822Preset/inside.K822Preset"); // a folder with the extension
    writeFile (testHome().getChildFile ("outside.K822Preset"));
    // Out leads to a file outside the root and is dropped. In leads to a file inside it and is
    // listed under its own name.
    testHome().getChildFile ("outside.K822Preset").createSymbolicLink (root().getChildFile ("Out.K822Preset"), true);
    root().getChildFile ("A.K822Preset").createSymbolicLink (root().getChildFile ("In.K822Preset"), true);
    preset ("Bass/default.k822preset");
    preset ("Bass/Alpha.K822Preset");

    ListRig rig;
    rig.show (root());
    // Default comes first, then the names without regard to case: A, b, In, Thing. By character
    // code b would come last.
    EXPECT_EQ (fileNames (rig.model.getRows()),
               juce::StringArray ({ "Default.K822Preset", "A.K822Preset", "b.K822Preset", "In.K822Preset", "Thing.K822PRESET" }));
    EXPECT_EQ (rig.model.currentFolder, root());
    EXPECT_EQ (rig.model.indexOfFile (root().getChildFile ("b.K822Preset")), 2);
    // Looking up a file does respect case, unlike the order of the rows, so B isn't found although
    // b is.
    EXPECT_EQ (rig.model.indexOfFile (root().getChildFile ("B.K822Preset")), -1);
    // Five rows have the indices 0 to 4, so 5 is the first one past the end and gives an empty
    // File.
    EXPECT_EQ (rig.model.getFile (5), juce::File());

    rig.show (root().getChildFile ("Bass"));
    // The special place of Default doesn't depend on case either, or Alpha would come first.
    EXPECT_EQ (fileNames (rig.model.getRows()), juce::StringArray ({ "default.k822preset", "Alpha.K822Preset" }));

    rig.show (root().getChildFile ("Missing"));
    // A missing folder empties the list instead of leaving the rows of Bass in place.
    EXPECT_EQ (rig.model.getNumRows(), 0);
}

TEST (PresetList, EqualNamesKeepTheExchangeSortsOrder)
{
    // Just the file names are compared, so the two Pads are equal. Alpha moves from the last place
    // to the first, and the Pads must come out as they went in, A before B. The paths don't have
    // to exist.
    const juce::Array<juce::File> stored { juce::File ("/p/A/Pad.K822Preset"), juce::File ("/p/B/Pad.K822Preset"),
                                           juce::File ("/p/X/Alpha.K822Preset") };
    const auto sorted = MListBoxModel::sortRowsByName (stored);
    ASSERT_EQ (sorted.size(), 3);
    EXPECT_EQ (sorted[0].getFullPathName(), "/p/X/Alpha.K822Preset");
    EXPECT_EQ (sorted[1].getFullPathName(), "/p/A/Pad.K822Preset");
    EXPECT_EQ (sorted[2].getFullPathName(), "/p/B/Pad.K822Preset");

    // By character code B would come before a. The expected order ignores case.
    const juce::Array<juce::File> distinct { juce::File ("/p/c.K822Preset"), juce::File ("/p/B.K822Preset"),
                                             juce::File ("/p/a.K822Preset") };
    EXPECT_EQ (fileNames (MListBoxModel::sortRowsByName (distinct)),
               juce::StringArray ({ "a.K822Preset", "B.K822Preset", "c.K822Preset" }));
}

TEST (PresetList, StoredFavouritesLoadCleaned)
{
    // The third case shows all the rules together. Both \n and \r end an entry, and blank ones are
    // dropped. /P/a.k822preset and the repeated path equal the first entry when case is ignored,
    // so the first spelling stays. With /q, two entries are left.
    const struct
    {
        const char* stored;
        juce::StringArray expected;
    } cases[] = {
        { "", {} },
        { "/p/A.K822Preset", { "/p/A.K822Preset" } },
        { "\n/p/A.K822Preset\r\n   \n/P/a.k822preset\n/p/A.K822Preset\r/q\n", { "/p/A.K822Preset", "/q" } },
        { "/p/A.K822Preset\n/p/a.K822Preset", { "/p/A.K822Preset" } },
    };

    for (const auto& c : cases)
    {
        auto settings = PresetSettings::open();
        settings->setValue (MListBoxModel::favouritesKey, c.stored);
        MListBoxModel model;
        model.settings = settings.get();
        model.loadFavourites();
        EXPECT_EQ (model.getFavourites(), c.expected) << c.stored;
    }
}

TEST (PresetList, FavouritesShowOnlyExistingPresetsInsideTheRoot)
{
    auto settings = PresetSettings::open();
    const auto pad = preset ("Keys/Pad.K822Preset");
    const auto otherPad = preset ("Strings/Pad.K822Preset");
    const auto alpha = preset ("Alpha.K822Preset");
    const auto outside = writeFile (testHome().getChildFile ("Outside.K822Preset"));

    ListRig rig (settings.get());
    // Of the five, Outside exists but lies beyond the root, and Gone lies inside but doesn't
    // exist. That leaves three rows, sorted by name, with Alpha at the top.
    for (const auto& f : { pad, otherPad, alpha, outside, root().getChildFile ("Gone.K822Preset") })
        rig.model.addFavourite (f.getFullPathName());

    rig.model.setShowFavourites (true);
    EXPECT_TRUE (rig.model.showFavourites);
    ASSERT_EQ (rig.model.getNumRows(), 3);
    EXPECT_EQ (rig.model.getFile (0), alpha);
    EXPECT_EQ (rig.list.getModel()->getNumRows(), 3);
    EXPECT_EQ (rig.model.getFavourites().size(), 5); // the rest stay stored

    // A folder scanned while the favourites are showing becomes the current one, and it's the
    // folder listed once they are switched off.
    rig.model.scanFolder (root().getChildFile ("Keys"));
    rig.model.setShowFavourites (false);
    EXPECT_EQ (rig.model.currentFolder, root().getChildFile ("Keys"));
    EXPECT_EQ (fileNames (rig.model.getRows()), juce::StringArray ({ "Pad.K822Preset" }));
}

TEST (PresetList, CaseVariantsAddSeparatelyAndGoTogether)
{
    auto settings = PresetSettings::open();
    MListBoxModel model;
    model.settings = settings.get();

    model.addFavourite ("/p/Pad.K822Preset");
    // The very same path again is ignored, while a path that differs in case becomes an entry of
    // its own.
    model.addFavourite ("/p/Pad.K822Preset");
    model.addFavourite ("/p/PAD.K822Preset");
    EXPECT_EQ (model.getFavourites(), juce::StringArray ({ "/p/Pad.K822Preset", "/p/PAD.K822Preset" }));
    EXPECT_EQ (PresetSettings::open()->getValue (MListBoxModel::favouritesKey), "/p/Pad.K822Preset\n/p/PAD.K822Preset");

    MListBoxModel next;
    // The model doesn't own its settings, so the pointer released here is deleted by hand below,
    // after the last use of the model.
    next.settings = PresetSettings::open().release();
    next.loadFavourites();
    EXPECT_EQ (next.getFavourites(), juce::StringArray ({ "/p/Pad.K822Preset" })); // the next start keeps the first
    delete next.settings;

    // Matches neither stored spelling exactly. Removal ignores case, so both entries go at once
    // and the stored text ends up empty.
    model.removeFavourite ("/p/pad.k822preset");
    EXPECT_TRUE (model.getFavourites().isEmpty());
    EXPECT_EQ (PresetSettings::open()->getValue (MListBoxModel::favouritesKey), "");
}

TEST (PresetList, TwoEditorsOnOneFileKeepEachOthersFavourites)
{
    // Two settings objects on the same file, each with its own copy in memory, as with two open
    // editors.
    auto settingsA = PresetSettings::open();
    auto settingsB = PresetSettings::open();
    MListBoxModel a, b;
    a.settings = settingsA.get();
    b.settings = settingsB.get();
    a.loadFavourites();
    b.loadFavourites();

    a.addFavourite ("/p/A.K822Preset");
    // b loaded an empty list before a wrote its entry. It has to take in what the file holds now,
    // or its own write would wipe out A.
    b.addFavourite ("/p/B.K822Preset");
    // The path isn't in the list, so nothing is removed, but the change still makes a read the
    // file again and pick up B.
    a.removeFavourite ("/p/none");

    const juce::StringArray both { "/p/A.K822Preset", "/p/B.K822Preset" };
    EXPECT_EQ (a.getFavourites(), both);
    EXPECT_EQ (b.getFavourites(), juce::StringArray ({ "/p/A.K822Preset", "/p/B.K822Preset" }));
    EXPECT_EQ (PresetSettings::open()->getValue (MListBoxModel::favouritesKey), both.joinIntoString ("\n"));
}

TEST (PresetList, AFailedSaveWarnsKeepsTheFileAndRetriesWithTheNextChange)
{
    auto settings = PresetSettings::open();
    MListBoxModel model;
    model.settings = settings.get();
    model.addFavourite ("/p/First.K822Preset");
    // The file as it was after the last good save, for comparison once the next one has failed.
    const auto before = settings->getFile().loadFileAsString();

    // Must exist before the failing save, so that it catches the message.
    MessageRecorder recorder;
    {
        const ScopedFileSizeLimit limit (64);
        // The name alone has 200 characters, so the settings can't fit into 64 bytes.
        model.addFavourite ("/p/" + juce::String::repeatedString ("Long", 50) + ".K822Preset");
    }

    // Asserted, because the next lines read the first message.
    ASSERT_EQ (recorder.messages.size(), 1u);
    EXPECT_EQ (recorder.messages[0].first, "Favorites");
    EXPECT_EQ (recorder.messages[0].second, "Couldn't save the favorites.");
    EXPECT_EQ (settings->getFile().loadFileAsString(), before);
    EXPECT_EQ (model.getFavourites().size(), 2); // kept in memory

    // The limit is gone, and this change writes the whole list, so the entry that failed before
    // reaches the file as well. The count of messages stays at 1.
    model.addFavourite ("/p/Third.K822Preset");
    EXPECT_EQ (recorder.messages.size(), 1u);
    EXPECT_EQ (PresetSettings::open()->getValue (MListBoxModel::favouritesKey),
               model.getFavourites().joinIntoString ("\n"));
    EXPECT_EQ (model.getFavourites().size(), 3);
}

TEST (PresetList, TheStarSquareTogglesAndTheRestLoads)
{
    auto settings = PresetSettings::open();
    preset ("A.K822Preset");
    preset ("B.K822Preset");
    ListRig rig (settings.get());
    rig.show (root());

    juce::Array<juce::File> clicked, starred;
    rig.model.onRowClicked = [&] (const juce::File& f) { clicked.add (f); };
    rig.model.onFavouritesChanged = [&] (const juce::File& f) { starred.add (f); };

    const auto a = root().getChildFile ("A.K822Preset").getFullPathName();

    // Row height 19: inset 2, star square 15 pixels.
    const struct
    {
        int lx, ly;
        bool star;
    } cases[] = { { 2, 2, true }, { 16, 16, true }, { 1, 8, false }, { 17, 8, false }, { 8, 1, false }, { 8, 17, false } };

    for (const auto& c : cases)
    {
        // Noted before the click, because a star click flips the state: the first case adds the
        // favourite and the second removes it again. A click elsewhere has to leave it alone and
        // count as a click on the row.
        const bool wasFavourite = rig.model.isFavourite (a);
        const int clicks = clicked.size();
        rig.click (0, c.lx, c.ly);
        EXPECT_EQ (rig.model.isFavourite (a), c.star ? ! wasFavourite : wasFavourite) << c.lx << "," << c.ly;
        EXPECT_EQ (clicked.size(), c.star ? clicks : clicks + 1) << c.lx << "," << c.ly;
    }

    // One call for adding and one for removing. The four clicks beside the star must not report a
    // change.
    EXPECT_EQ (starred.size(), 2);
    EXPECT_EQ (rig.list.getSelectedRow(), 0);

    rig.click (1, 30, 8);
    EXPECT_EQ (clicked.getLast(), root().getChildFile ("B.K822Preset"));
    EXPECT_EQ (rig.list.getSelectedRow(), 1);

    // Rows past the end do nothing; a double click loads.
    rig.model.listBoxItemClicked (7, mouseEvent (rig.list, 5, 5, leftButton));
    juce::File doubleClicked;
    rig.model.onRowDoubleClicked = [&] (const juce::File& f) { doubleClicked = f; };
    // There are two rows, so row 7 has no file and the callback must not run, which leaves the
    // File empty.
    rig.model.listBoxItemDoubleClicked (7, mouseEvent (rig.list, 5, 5, leftButton));
    EXPECT_EQ (doubleClicked, juce::File());
    rig.model.listBoxItemDoubleClicked (1, mouseEvent (rig.list, 5, 5, leftButton));
    EXPECT_EQ (doubleClicked, root().getChildFile ("B.K822Preset"));
}

TEST (PresetList, RowsPaintTheirStarAndName)
{
    auto settings = PresetSettings::open();
    const auto starredFile = preset ("Starred.K822Preset");
    preset ("Plain.K822Preset");
    ListRig rig (settings.get());
    rig.model.addFavourite (starredFile.getFullPathName());
    rig.show (root());
    // Plain sorts before Starred, so the favourite is row 1. The painting below relies on that.
    ASSERT_EQ (rig.model.getFile (1), starredFile);

    const auto paintRow = [&] (int row, bool selected)
    {
        // The image starts out transparent, so any ink found in it was painted by the row itself.
        juce::Image image (juce::Image::ARGB, 300, 19, true);
        juce::Graphics g (image);
        rig.model.paintListBoxItem (row, g, 300, 19, selected);
        return image;
    };

    // The two tests can't both hold for one pixel, as blue has to be below 60 for one and above
    // 100 for the other. The limit on alpha leaves out faint edge pixels.
    const auto isYellow = [] (juce::Colour c) { return c.getAlpha() > 100 && c.getRed() > 100 && c.getBlue() < 60; };
    const auto isWhitish = [] (juce::Colour c) { return c.getAlpha() > 100 && c.getBlue() > 100; };
    const juce::Rectangle<int> starSquare (2, 2, 15, 15);

    const auto starred = paintRow (1, false);
    EXPECT_FALSE (inkBounds (starred, starSquare, isYellow).isEmpty());
    EXPECT_TRUE (inkBounds (starred, starSquare, isWhitish).isEmpty());

    const auto plain = paintRow (0, false);
    EXPECT_TRUE (inkBounds (plain, starSquare, isYellow).isEmpty());
    EXPECT_FALSE (inkBounds (plain, starSquare, isWhitish).isEmpty());

    // The name begins at x 23, inside the row's height.
    const auto name = inkBounds (plain, { 17, 0, 283, 19 }, isWhitish);
    EXPECT_GE (name.getX(), 23);
    EXPECT_LE (name.getX(), 25);
    EXPECT_GT (name.getWidth(), 20);

    const auto selected = paintRow (0, true);
    // A point far to the right of this short name and near the top edge, where nothing but the
    // selection fill can be.
    EXPECT_EQ (selected.getPixelAt (290, 1), juce::Colours::darkgrey);
    EXPECT_EQ (paintRow (9, true).getPixelAt (10, 10), juce::Colours::darkgrey); // past the end: fill only
    EXPECT_EQ (paintRow (9, false).getPixelAt (10, 10).getAlpha(), 0);
}

TEST (PresetList, TheListTakesEveryKeyAndPaintsItsFrame)
{
    MListBox list ("File List");
    EXPECT_EQ (list.getName(), "File List");
    EXPECT_TRUE (list.getMouseClickGrabsKeyboardFocus());

    // True even with no handler set: the list reports the key as used, so JUCE doesn't pass it on
    // to the parent components.
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    juce::Array<int> keys;
    list.onKeyPress = [&] (const juce::KeyPress& k)
    {
        keys.add (k.getKeyCode());
        // The handler says it didn't use the key. The list must still report it as used, and the
        // handler must have seen both keys.
        return false;
    };
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (list.keyPressed (juce::KeyPress ('x')));
    EXPECT_EQ (keys, juce::Array<int> ({ juce::KeyPress::returnKey, 'x' }));

    expectDarkFrame (list, 76);
}

TEST (PresetList, DraggedRowsCarryTheFilesPayload)
{
    preset ("A.K822Preset");
    preset ("B.K822Preset");
    ListRig rig;
    rig.show (root());

    juce::SparseSet<int> rows;
    // Ranges leave out their end, so this one means rows 0 and 1, and the next one means row 5,
    // which doesn't exist and must not add a path.
    rows.addRange ({ 0, 2 });
    rows.addRange ({ 5, 6 });
    const auto payload = rig.model.getDragSourceDescription (rows);
    auto* object = payload.getDynamicObject();
    ASSERT_NE (object, nullptr);

    const auto& properties = object->getProperties();
    ASSERT_EQ (properties.size(), 2);
    EXPECT_EQ (properties.getName (0).toString(), "kind"); // "kind" first
    EXPECT_EQ (properties.getValueAt (0).toString(), "files");
    const auto* paths = properties.getValueAt (1).getArray();
    ASSERT_NE (paths, nullptr);
    ASSERT_EQ (paths->size(), 2);
    EXPECT_EQ ((*paths)[0].toString(), root().getChildFile ("A.K822Preset").getFullPathName());
    EXPECT_EQ ((*paths)[1].toString(), root().getChildFile ("B.K822Preset").getFullPathName());

    juce::SparseSet<int> pastTheEnd;
    pastTheEnd.addRange ({ 4, 5 });
    // With no real row among those dragged, the description is void, and JUCE then starts no drag.
    EXPECT_TRUE (rig.model.getDragSourceDescription (pastTheEnd).isVoid());
}
