/*
 * Presets are loaded and saved through the browser, and what that leaves in the parameters, the
 * stored extra properties, the files and the message boxes is checked. The fixture tests write
 * preset files below a root, act through row callbacks, buttons, keys or direct calls, then read
 * the outcome back with drive(), extra(), extraInFile() and takeBoxes(). A button click is queued,
 * so pumpFor() has to run between a triggerClick() and its checks. The EditorWiring tests build a
 * processor and an editor of their own, because they look at how the editor's painting, mouse
 * handling and A/B button reach the browser.
 */
#include "browser/PanelFixture.h"
#include "editor/PluginEditor.h"
#include "support/TestHelpers.h"

using namespace k822test;

namespace
{
using Loads = PanelFixture;
using Saves = PanelFixture;

// Packs XML text into the binary block that JUCE processors use for their state. The text must be
// well-formed: parseXML() returns a null pointer otherwise, and the result is dereferenced at
// once.
juce::MemoryBlock binaryXml (const juce::String& text)
{
    juce::MemoryBlock m;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), m);
    return m;
}
} // namespace

TEST (AcceptedState, TheSameTestAsTheStateLoader)
{
    PluginProcessor processor;
    // The root tag decides, and its case doesn't matter: K822 and k822 both pass, OTHER doesn't.
    const auto ours = binaryXml ("<K822/>"), otherCase = binaryXml ("<k822 />"), foreign = binaryXml ("<OTHER/>");
    EXPECT_TRUE (processor.isAcceptedState (ours.getData(), (int) ours.getSize()));
    EXPECT_TRUE (processor.isAcceptedState (otherCase.getData(), (int) otherCase.getSize()));
    EXPECT_FALSE (processor.isAcceptedState (foreign.getData(), (int) foreign.getSize()));
    // JUCE puts an 8-byte header before the XML text, so a size of 8 leaves no text to read
    // although the header itself is intact.
    EXPECT_FALSE (processor.isAcceptedState (ours.getData(), 8));
    EXPECT_FALSE (processor.isAcceptedState (nullptr, 100));
    // Long enough to pass a check on size, 17 bytes with the terminator, but it doesn't begin with
    // the JUCE header.
    const char junk[] = "0123456789abcdef";
    EXPECT_FALSE (processor.isAcceptedState (junk, (int) sizeof (junk)));
}

TEST_F (Loads, EveryPathAppliesTheFileAndNamesIt)
{
    // The number is the drive value stored in the file, so drive() tells which of the two presets
    // was applied last.
    const auto a = preset ("Mix/A", 11.0f), b = preset ("Mix/B", 12.0f);
    int applied = 0;
    // Adding up instead of storing lets a second callback show: the total of 1 below stands for
    // one call with 1.
    browser->onPresetApplied = [&] (int v) { applied += v; };
    // A value that differs from the outcome expected below, so the check on the version can't pass
    // on an untouched property.
    processor.setExtraProperty ("1.0.3", k822::keys::version, "EXTRA");

    // A click on a row.
    open();
    showFolder (a.getParentDirectory());
    browser->listModel.onRowClicked (a);
    EXPECT_EQ (drive(), 11.0f);
    EXPECT_TRUE (browser->loadingPreset);
    EXPECT_EQ (browser->presetLoadedPending, 1);
    EXPECT_EQ (applied, 1);
    // The stored name is the path below the root without its extension and with backslashes:
    // Mix/A.K822Preset becomes Mix\A. The button text shows just the last part, A.
    EXPECT_EQ (extra (k822::keys::presetName), "Mix\\A");
    EXPECT_EQ (extra (k822::keys::version), k822::invalidTreeText) << "written as 0, then replaced by the file's state";
    EXPECT_EQ (browser->getPresetNameText(), "A");

    // A double click loads and closes.
    browser->listModel.onRowDoubleClicked (b);
    EXPECT_EQ (drive(), 12.0f);
    EXPECT_FALSE (browser->isBrowserOpen());
    EXPECT_EQ (browser->currentPresetFile, b);
    // takeBoxes() also empties what it returns, so an empty result here covers both loads of this
    // test.
    EXPECT_EQ (takeBoxes(), "");
}

TEST_F (Loads, UnusableFilesAreRefusedAndChangeNothing)
{
    // A good preset goes first, so there is a current file, a name and a drive value of 30 that a
    // refused load could damage. The successful load raises loadingPreset and presetLoadedPending,
    // which are put back by hand, as otherwise the loop couldn't tell whether a refused file had
    // raised them.
    const auto good = preset ("Good", 30.0f);
    browser->loadPresetFile (good);
    browser->loadingPreset = false;
    browser->presetLoadedPending = 0;

    // Four kinds of unusable file follow: text that is no state, a file of zero bytes, a readable
    // state with a foreign root tag, and a path with nothing behind it.
    const auto corrupt = root().getChildFile ("Corrupt.K822Preset");
    corrupt.replaceWithText ("this is no state at all, only text");
    const auto empty = root().getChildFile ("Empty.K822Preset");
    empty.create();
    const auto foreign = root().getChildFile ("Foreign.K822Preset");
    // The foreign state carries a drive value of 77, so applying it in spite of its root tag would
    // show against the 30 of the good preset.
    const auto foreignBytes = binaryXml ("<OTHER><PARAM id=\"tf_k822_drive_sldr\" value=\"77\"/></OTHER>");
    foreign.replaceWithData (foreignBytes.getData(), foreignBytes.getSize());
    const auto missing = root().getChildFile ("Missing.K822Preset");

    for (const auto& f : { corrupt, empty, foreign, missing })
    {
        SCOPED_TRACE (f.getFileName());
        browser->loadPresetFile (f);
        EXPECT_EQ (takeBoxes(), "Load Preset / Couldn't load the preset file.");
        EXPECT_EQ (drive(), 30.0f);
        EXPECT_EQ (browser->currentPresetFile, good);
        EXPECT_EQ (extra (k822::keys::presetName), "Good");
        EXPECT_FALSE (browser->loadingPreset);
        EXPECT_EQ (browser->presetLoadedPending, 0);
    }

    // Previous and next refuse the same way.
    showFolder (root());
    selectRowOf (corrupt);
    // An offset of 0 stays on the selected row. That row is the corrupt file, so it's the one
    // tried, although currentPresetFile is still the good preset.
    browser->loadRelativePreset (0);
    EXPECT_EQ (takeBoxes(), "Load Preset / Couldn't load the preset file.");
    EXPECT_EQ (browser->currentPresetFile, good);
}

TEST_F (Loads, PreviousAndNextStepThroughTheCurrentFolderWithoutWrapping)
{
    // Each preset has its own drive value, so a check on drive() proves that the file was applied
    // and not merely named.
    const auto a = preset ("Step/A", 1.0f), b = preset ("Step/B", 2.0f), c = preset ("Step/C", 3.0f);
    preset ("Other/Z", 50.0f);
    browser->loadPresetFile (a);

    // The list shows another folder meanwhile.
    open();
    showFolder (root().getChildFile ("Other"));

    // The step starts from the current preset and not from the list, which shows Other at this
    // moment. A is the first in its folder, so there is nothing before it, and Z isn't loaded
    // either.
    browser->previousButton.triggerClick();
    pumpFor (5);
    EXPECT_EQ (browser->currentPresetFile, a) << "previous on the first does nothing";
    browser->nextButton.triggerClick();
    pumpFor (5);
    EXPECT_EQ (browser->currentPresetFile, b);
    EXPECT_EQ (drive(), 2.0f);
    // A step that loads something also brings the list back to the folder of the current preset.
    EXPECT_EQ (browser->listModel.currentFolder, a.getParentDirectory());
    // Two clicks from B: the first reaches C, the second finds no further row and stays there
    // instead of going round to A.
    browser->nextButton.triggerClick();
    browser->nextButton.triggerClick();
    pumpFor (5);
    EXPECT_EQ (browser->currentPresetFile, c) << "next on the last does nothing";
    // One step back from C must give B. If the surplus click had been counted, the browser would
    // still be on C.
    browser->previousButton.triggerClick();
    pumpFor (5);
    EXPECT_EQ (browser->currentPresetFile, b);
    EXPECT_EQ (browser->getPresetNameText(), "B");
    EXPECT_EQ (takeBoxes(), "");
}

TEST_F (Loads, ASwappedStateSelectsItsFolderAndRow)
{
    const auto deep = preset ("Bass/Deep Sub", 40.0f);
    // Another sorts before Deep Sub, so the wanted row is the second one and a selection that
    // merely takes the first row fails.
    preset ("Bass/Another");

    // Just the stored text changes here, with no load through the browser. refreshFromState() has
    // to turn Bass\Deep Sub back into the file Bass/Deep Sub.K822Preset below the root, then
    // select its folder in the tree and its row in the list.
    processor.setExtraProperty ("Bass\\Deep Sub", k822::keys::presetName, "EXTRA");
    browser->refreshFromState();
    EXPECT_EQ (browser->currentPresetFile, deep);
    EXPECT_EQ (browser->getPresetNameText(), "Deep Sub");
    EXPECT_EQ (browser->listModel.currentFolder, deep.getParentDirectory());
    EXPECT_EQ (browser->selectedFile(), deep);
    // The cast gives null when nothing is selected in the tree, and the assertion then stops the
    // test before the item is used.
    auto* item = dynamic_cast<MTreeViewItem*> (browser->tree.getSelectedItem (0));
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getFolder(), deep.getParentDirectory());

    // A name that leads out of the root changes neither the name nor the stored text.
    browser->presetLoadedPending = 0;
    processor.setExtraProperty ("..\\..\\x", k822::keys::presetName, "EXTRA");
    browser->refreshFromState();
    EXPECT_EQ (browser->currentPresetFile, deep);
    EXPECT_EQ (browser->getPresetNameText(), "Deep Sub");
    EXPECT_EQ (extra (k822::keys::presetName), "..\\..\\x");
    // With no usable name the list falls back to the root, while currentPresetFile keeps the last
    // preset that was found.
    EXPECT_EQ (browser->listModel.currentFolder, root());
    EXPECT_EQ (browser->presetLoadedPending, 1);

    // The shown name comes from the preset the browser still holds, not from the stored text,
    // which is still ..\..\x.
    browser->showCurrentPresetName();
    EXPECT_EQ (browser->getPresetNameText(), "Deep Sub");
}

TEST (EditorWiring, AnAaxEditorLoadsAndShowsTheDefault)
{
    // JUCE hands this type to processors constructed afterwards, so it has to be set before the
    // processor exists. It's set back right after, or processors of later tests would be created
    // as AAX too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    PluginProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_TRUE (processor.editorShouldLoadDefaultPreset());

    PluginEditor editor (processor);
    EXPECT_EQ (editor.mainPage.presetManager.getPresetNameText(), "Default");
    // JUCE draws the last child on top, so this keeps the browser in front of the other components
    // of the page.
    EXPECT_EQ (editor.mainPage.getChildComponent (editor.mainPage.getNumChildComponents() - 1),
               &editor.mainPage.presetManager);
}

TEST (EditorWiring, APaintAfterALoadRearmsAndAnOutsideClickCloses)
{
    PluginProcessor processor;
    PluginEditor editor (processor);
    auto& browser = editor.mainPage.presetManager;
    EXPECT_EQ (browser.getBounds(), editor.mainPage.scaled (465, 8, 931, 489));

    // The marks of a finished load are set by hand: one pending load and a modified flag raised by
    // it. A single paint of the editor has to use up the pending load, clear the flag and start
    // the timer that rearms the tracking.
    browser.presetLoadedPending = 1;
    processor.startModifiedTracking();
    processor.presetModified = true;
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    {
        juce::Graphics g (image);
        editor.paint (g);
    }
    EXPECT_EQ (browser.presetLoadedPending, 0);
    EXPECT_FALSE (processor.presetModified.load());
    EXPECT_TRUE (browser.isTimerRunning (MPresetManager::rearmTimerId));

    browser.presetNameButton.triggerClick();
    pumpFor (5);
    ASSERT_TRUE (browser.isBrowserOpen());
    const auto inside = browser.getBounds().getCentre();
    // The event goes straight to the editor, so its own position test decides. The centre of the
    // browser counts as inside and leaves it open.
    editor.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), inside.toFloat(), {}, 0.0f,
                                        0.0f, 0.0f, 0.0f, 0.0f, &editor, &editor, juce::Time(), inside.toFloat(),
                                        juce::Time(), 1, false));
    EXPECT_TRUE (browser.isBrowserOpen());
    // Close to the top left corner, left of and above the browser, whose area begins at 465, 8
    // before scaling.
    const juce::Point<float> outside (2.0f, 2.0f);
    editor.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), outside, {}, 0.0f, 0.0f, 0.0f,
                                        0.0f, 0.0f, &editor, &editor, juce::Time(), outside, juce::Time(), 1, false));
    EXPECT_FALSE (browser.isBrowserOpen());
}

// ---- saves ----------------------------------------------------------------------------------

TEST_F (Saves, SaveAsksFirstAndWritesTheSelectedPreset)
{
    const auto x = preset ("Set/X", 5.0f);
    open();
    showFolder (x.getParentDirectory());

    // Nothing is selected yet, so Save has no target. It may just show a hint, whose confirm
    // button closes the strip without touching a file.
    const auto untouched = contentOf (x);
    browser->saveButton.triggerClick();
    pumpFor (5);
    EXPECT_TRUE (browser->overwriteStrip.isVisible());
    EXPECT_EQ (browser->overwriteStrip.getMessage(), "Pick a preset to save!");
    EXPECT_EQ (browser->overwriteStrip.getMode(), WarningInlinePanel::informationMode);
    browser->overwriteStrip.confirmButton.triggerClick();
    pumpFor (5);
    EXPECT_FALSE (browser->overwriteStrip.isVisible());
    EXPECT_EQ (contentOf (x), untouched);

    // With a row selected the same button asks by name and switches the strip to confirm mode. The
    // file stays as it is until that question is answered.
    selectRowOf (x);
    const auto before = contentOf (x);
    browser->saveButton.triggerClick();
    pumpFor (5);
    EXPECT_EQ (browser->overwriteStrip.getMessage(), "Overwrite the preset 'X'?");
    EXPECT_EQ (browser->overwriteStrip.getMode(), WarningInlinePanel::confirmMode);
    EXPECT_EQ (contentOf (x), before);

    // X was never loaded in this test, so its drive of 5 must give way to 66, and the name Set\X
    // must come from the place of the file and not from an earlier load.
    setDrive (66.0f);
    processor.presetModified = true;
    browser->overwriteStrip.confirmButton.triggerClick();
    pumpFor (5);
    EXPECT_FALSE (browser->isBrowserOpen());
    EXPECT_FALSE (processor.presetModified.load());
    EXPECT_EQ (extraInFile (x, k822::keys::presetName), "Set\\X");
    EXPECT_EQ (extraInFile (x, k822::keys::redDotState), "0");
    EXPECT_EQ (browser->currentPresetFile, x);
    EXPECT_EQ (extra (k822::keys::redDotState), "0");
    EXPECT_EQ (takeBoxes(), "");

    // The file holds the state.
    setDrive (1.0f);
    browser->loadPresetFile (x);
    EXPECT_EQ (drive(), 66.0f);
}

TEST_F (Saves, ASavedDefaultNamesItself)
{
    // Loading Else makes it the stored name. Writing that state over Default unchanged would leave
    // a file called Default that names itself Else.
    const auto other = preset ("Else", 2.0f);
    browser->loadPresetFile (other);
    open();
    showFolder (root());
    selectRowOf (root().getChildFile ("Default.K822Preset"));
    // Opens the same question as the Save button. The write waits for the confirm click on the
    // next line.
    browser->confirmOverwrite();
    browser->overwriteStrip.confirmButton.triggerClick();
    pumpFor (5);
    EXPECT_EQ (extraInFile (root().getChildFile ("Default.K822Preset"), k822::keys::presetName), "Default");
}

TEST_F (Saves, CtrlSWritesTheCurrentPresetAndAsksForAnyOther)
{
    const auto current = preset ("Cur", 3.0f), other = preset ("Star", 4.0f);
    browser->loadPresetFile (current);
    open();
    showFolder (root());
    // The selected row and the current preset are the same file, so the shortcut writes at once:
    // no strip has to be confirmed, and the browser closes.
    selectRowOf (current);
    setDrive (33.0f);
    EXPECT_TRUE (key (*browser, 's', juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (browser->isBrowserOpen());
    EXPECT_EQ (extraInFile (current, k822::keys::presetName), "Cur");

    // A star click selects a row without loading it: Ctrl+S only asks.
    open();
    // Now the row is Star while the current preset is still Cur. Writing at once would replace a
    // preset the user never loaded, so the key press stops at the question.
    selectRowOf (other);
    const auto before = contentOf (other);
    key (*browser, 's', juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (contentOf (other), before);
    EXPECT_TRUE (browser->overwriteStrip.isVisible());
    EXPECT_EQ (browser->overwriteStrip.getMessage(), "Overwrite the preset 'Star'?");
}

TEST_F (Saves, AFailedWriteLeavesTheFileTheDotAndTheStrip)
{
    const auto x = preset ("Big", 5.0f);
    browser->loadPresetFile (x);
    open();
    showFolder (root());
    selectRowOf (x);
    setDrive (70.0f);
    // Both marks of an unsaved change are raised, the flag and the stored dot. A save that clears
    // them before the write has succeeded is caught by the checks below.
    processor.presetModified = true;
    processor.setExtraProperty (1, k822::keys::redDotState, "EXTRA");
    const auto before = contentOf (x);
    browser->confirmOverwrite();

    {
        // Writes beyond 64 bytes fail while this object lives. The pump belongs inside the block,
        // because the click is queued and would otherwise write after the limit has gone.
        ScopedFileSizeLimit limit (64);
        browser->overwriteStrip.confirmButton.triggerClick();
        pumpFor (5);
    }
    pumpFor (5);

    // The old content must survive whole: a write that first empties the target and then fails
    // would lose the preset.
    EXPECT_EQ (contentOf (x), before);
    EXPECT_EQ (takeBoxes(), "Error whilst saving / Couldn't overwrite the selected preset!");
    EXPECT_TRUE (processor.presetModified.load());
    EXPECT_EQ (extra (k822::keys::redDotState), "1");
    // The strip and the browser stay open after a failure, so the user can try again without
    // selecting the row once more.
    EXPECT_TRUE (browser->overwriteStrip.isVisible());
    EXPECT_TRUE (browser->isBrowserOpen());

    // Save as fails the same way and keeps its text.
    browser->beginSaveAs();
    {
        ScopedFileSizeLimit limit (64);
        browser->saveAsStrip.nameEditor.setText ("Brand New", false);
        browser->saveAsStrip.confirmButton.triggerClick();
        pumpFor (5);
    }
    pumpFor (5);
    EXPECT_EQ (takeBoxes(), "Save Preset / Couldn't write the preset file.");
    // Not even a partial file may stay behind, as it would turn up in the list as a preset and
    // take the name for the next try.
    EXPECT_FALSE (root().getChildFile ("Brand New.K822Preset").exists());
    EXPECT_TRUE (browser->saveAsStrip.isVisible());
    EXPECT_TRUE (processor.presetModified.load());
}

TEST_F (Saves, SaveAsNames)
{
    // Taken in advance, so that the first case already meets a name that exists.
    preset ("Taken/My Preset", 1.0f);
    const auto folder = root().getChildFile ("Taken");

    struct Case
    {
        const char* typed;
        // Null means that the name is refused and no file is expected. Box holds the message
        // expected, empty for none.
        const char* file;
        const char* box;
    };
    // The order matters, since the files stay from case to case. Spaces and the final dot are cut
    // from "  My Preset.  ", which leaves a name in use, so (2) is added. The plain "My Preset"
    // then finds both taken and gets (3). A dot inside a name stays, a leading one goes, and a
    // name of spaces is refused.
    const Case cases[] = {
        { "  My Preset.  ", "My Preset(2).K822Preset", "" },
        { "My Preset", "My Preset(3).K822Preset", "" },
        { "Mix v1.2", "Mix v1.2.K822Preset", "" },
        { ".hidden", "hidden.K822Preset", "" },
        { "   ", nullptr, "Save Preset / Please enter a name." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        open();
        showFolder (folder);
        browser->beginSaveAs();
        EXPECT_TRUE (browser->saveAsStrip.isVisible());
        // The suggested name is back for each case, so the text typed in the case before isn't
        // carried over.
        EXPECT_EQ (browser->saveAsStrip.nameEditor.getText(), "New Preset");
        browser->saveAsStrip.nameEditor.setText (c.typed, false);
        browser->saveAsStrip.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpFor (5);
        EXPECT_EQ (takeBoxes(), c.box);

        if (c.file == nullptr)
        {
            // A refused name leaves the strip open for another try. There is no file to look at,
            // so the rest is skipped.
            EXPECT_TRUE (browser->saveAsStrip.isVisible());
            continue;
        }

        const auto written = folder.getChildFile (c.file);
        EXPECT_TRUE (written.existsAsFile());
        EXPECT_FALSE (browser->isBrowserOpen());
        EXPECT_FALSE (browser->saveAsStrip.isVisible());
        EXPECT_EQ (browser->currentPresetFile, written);
        // The last extension alone is cut: Mix v1.2.K822Preset is stored as Taken\Mix v1.2, with
        // the dot of the version kept.
        EXPECT_EQ (extraInFile (written, k822::keys::presetName), "Taken\\" + written.getFileNameWithoutExtension());
        EXPECT_EQ (extra (k822::keys::presetName), "Taken\\" + written.getFileNameWithoutExtension());
    }

    // Into a folder that went away.
    open();
    const auto gone = root().getChildFile ("Gone");
    // The folder must exist while it's being shown and vanish afterwards, so that the browser
    // still points at it when the save starts.
    gone.createDirectory();
    showFolder (gone);
    gone.deleteRecursively();
    browser->saveNewPreset ("Anything");
    EXPECT_EQ (takeBoxes(), "Save Preset / Destination folder is invalid.");
}

TEST_F (Saves, ADeletedRowOpensTheChooserWhichWritesWhereTheUserSays)
{
    const auto x = preset ("Vanishing", 5.0f);
    browser->loadPresetFile (x);
    open();
    showFolder (root());
    selectRowOf (x);
    // Deleted after the selection, so the list still holds a row whose file is gone. Overwriting
    // it can't work, and the browser turns to the file chooser instead.
    x.deleteFile();

    juce::File offeredStart;
    juce::String offeredPattern;
    std::function<void (const juce::File&)> answer;
    // Takes the place of the real dialog: it notes what the browser offers and keeps the callback,
    // so the test can answer as the user would, at the time it likes.
    browser->launchChooser = [&] (const juce::File& start, const juce::String& pattern,
                                  std::function<void (const juce::File&)> done)
    {
        offeredStart = start;
        offeredPattern = pattern;
        answer = std::move (done);
    };

    browser->overwriteSelectedPreset();
    ASSERT_TRUE (answer != nullptr);
    EXPECT_EQ (offeredPattern, "*.K822Preset");
    // No file has been saved through the chooser so far in this test, so it starts in the
    // documents folder.
    EXPECT_EQ (offeredStart, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));

    // Typed without the extension: it is appended.
    const auto chosen = testHome().getChildFile ("Exports/Bass");
    chosen.getParentDirectory().createDirectory();
    setDrive (44.0f);
    // The callback writes before it returns, so no pump is needed. Exports/Bass is completed to
    // Exports/Bass.K822Preset.
    answer (chosen);
    const auto written = chosen.withFileExtension ("K822Preset");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_EQ (extraInFile (written, k822::keys::presetName), "Vanishing") << "the chooser names no new preset";
    EXPECT_TRUE (browser->isBrowserOpen());
    // This is a copy written elsewhere, not a change of preset: the current file stays x, and the
    // path of the copy is just remembered for the next chooser.
    EXPECT_EQ (browser->currentPresetFile, x);
    EXPECT_TRUE (browser->loadingPreset);
    EXPECT_EQ (browser->getSettings()->getValue (MPresetManager::lastStateFileKey), written.getFullPathName());

    // The next chooser starts at the last file; an unconfirmed existing file is refused.
    answer = nullptr;
    browser->saveWithFileChooser ({});
    EXPECT_EQ (offeredStart, written);
    const auto before = contentOf (written);
    setDrive (90.0f);
    // The typed name, Bass, doesn't exist, but with the extension added it does, and the user was
    // never asked about that one. So it's refused, and the drive of 90 must not appear in the
    // file.
    answer (chosen);
    EXPECT_EQ (takeBoxes(), "Save Current Preset / A file with that name already exists.");
    EXPECT_EQ (contentOf (written), before);

    // Cancelled: nothing happens.
    answer (juce::File());
    // JUCE reports a cancelled dialog as an empty File, which must lead neither to a write nor to
    // a message.
    EXPECT_EQ (takeBoxes(), "");
}

TEST (EditorWiring, ABSwitchShowsThePresetOfTheRecalledSlot)
{
    PluginProcessor processor;
    PluginEditor editor (processor);
    auto& page = editor.mainPage;
    auto& browser = page.presetManager;
    const auto root = browser.getPresetRoot();

    // Both files get the same state, so the two presets differ in nothing but their place, and the
    // names seen below can't come from the content.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    for (auto* name : { "Bass/Deep Sub", "Keys/Warm" })
    {
        const auto f = root.getChildFile (juce::String (name) + k822::presetFileExtension);
        f.getParentDirectory().createDirectory();
        f.replaceWithData (state.getData(), state.getSize());
    }

    browser.loadPresetFile (root.getChildFile ("Bass/Deep Sub.K822Preset"));
    // Sent synchronously, so the slot has changed when the call returns and no pump is needed. The
    // first slot keeps Deep Sub, and Warm is loaded into the second.
    page.abButton.setToggleState (true, juce::sendNotificationSync);
    browser.loadPresetFile (root.getChildFile ("Keys/Warm.K822Preset"));
    EXPECT_EQ (browser.getPresetNameText(), "Warm");

    // Back in the first slot, the name, the folder and the row all have to follow, although no
    // file is loaded by this step.
    page.abButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (browser.getPresetNameText(), "Deep Sub");
    EXPECT_EQ (browser.listModel.currentFolder, root.getChildFile ("Bass"));
    EXPECT_EQ (browser.selectedFile(), root.getChildFile ("Bass/Deep Sub.K822Preset"));

    // Once more to the second slot, to see that showing Deep Sub hasn't overwritten the name kept
    // there.
    page.abButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (browser.getPresetNameText(), "Warm");
    EXPECT_EQ (processor.getExtraProperty (k822::keys::presetName, "EXTRA").toString(), "Keys\\Warm");
}

TEST (EditorWiring, ALoadThatMovesTheFlipLeavesTheBandGains)
{
    PluginProcessor processor;
    PluginEditor editor (processor);
    auto& browser = editor.mainPage.presetManager;
    // setValueNotifyingHost() expects a value from 0 to 1, so a gain such as 3 is converted
    // through the parameter's own range first.
    const auto set = [&] (const juce::String& id, float value)
    {
        auto* p = processor.getParameterState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };
    const auto gain = [&] (int band) { return processor.getParameterState().getRawParameterValue (k822::bandGainIds[band])->load(); };

    // Nothing is pumped between these calls and the capture, so the block holds the gains as set,
    // 3 and -2, together with a flip of 1.
    set (k822::bandGainIds[0], 3.0f);
    set (k822::bandGainIds[1], -2.0f);
    set (k822::ids::flipEq, 1.0f);
    juce::MemoryBlock flipped;
    processor.getStateInformation (flipped);
    const auto file = browser.getPresetRoot().getChildFile ("Flipped.K822Preset");
    file.replaceWithData (flipped.getData(), flipped.getSize());

    // The flip must stand at 0 before the load, or the load wouldn't move it. The pump lets
    // anything that follows this change finish first.
    set (k822::ids::flipEq, 0.0f);
    pumpFor (60);
    ASSERT_EQ (gain (0), 3.0f);

    browser.loadPresetFile (file);
    // Time for late reactions to the flip going from 0 to 1. The gains came with the file and
    // already fit its flip, so a reaction that changed them again would show here.
    pumpFor (100);
    EXPECT_EQ (processor.getParameterState().getRawParameterValue (k822::ids::flipEq)->load(), 1.0f);
    EXPECT_EQ (gain (0), 3.0f);
    EXPECT_EQ (gain (1), -2.0f);
    // The flag is raised by a load and has to be down again once the follow-up work has run.
    EXPECT_FALSE (browser.loadingPreset);
}
