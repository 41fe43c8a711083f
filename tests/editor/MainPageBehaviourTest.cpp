/*
 * Drives the main page of a real editor on a real processor and checks that layout, controls,
 * parameters and stored properties stay in step. Tests change one side, let the message loop run
 * with pumpFor or pumpUntil, or run the page's periodic work with tick(), and then look at the
 * other side. Several cases separate a user's action from the same change made by the host, a
 * restored state or an A/B switch. The last test needs no page: it renders audio through the
 * processor alone.
 */
#include "EditorTestSupport.h"

using namespace k822test;

namespace
{
class MainPage : public EditorTest
{
protected:
    // Valid only after makeEditor(), as the fixture starts without an editor.
    PluginGUI& page() { return editor->mainPage; }

    float plain (const juce::String& id) { return plainValue (*processor, id); }
    void setPlain (const juce::String& id, float value) { k822test::setPlain (*processor, id, value); }

    // Runs the page's timer work directly, so a test decides when it happens and does not have to
    // wait for the clock.
    void tick() { page().timerCallback (PluginGUI::tickTimerId); }
};

// Converts design coordinates, which are twice the 931x489 reference size, to page pixels. Each of
// the four values is scaled and cut on its own: design x 237 at width 931 is 118.5 and gives 118,
// and width 167 gives 83. Because position and size are cut separately, a right edge can land one
// pixel short of the scaled edge.
juce::Rectangle<int> designToPage (int x, int y, int w, int h, int W, int H)
{
    const auto fw = (float) W, fh = (float) H;
    return { (int) ((float) x * 0.5f * fw / 931.0f), (int) ((float) y * 0.5f * fh / 489.0f),
             (int) ((float) w * 0.5f * fw / 931.0f), (int) ((float) h * 0.5f * fh / 489.0f) };
}
} // namespace

TEST_F (MainPage, LayoutTableAtTwoSizes)
{
    makeEditor();
    auto& p = page();

    struct Row
    {
        juce::Component* child;
        int x, y, w, h;
    };

    // Written in design units, so the same rows serve both page sizes tried below.
    const std::vector<Row> rows {
        { &p.presetManager, 465, 8, 931, 489 },   { &p.eqPage, 293, 92, 1284, 612 },
        { &p.drivePage, 293, 92, 1284, 612 },     { &p.bypassButton, 8, 8, 60, 38 },
        { &p.powerButton, 57, 99, 184, 198 },     { &p.polarityButton, 70, 8, 58, 38 },
        { &p.flipButton, 57, 296, 184, 198 },     { &p.scaleStepButton, 57, 493, 184, 198 },
        { &p.scaleBox, 34, 598, 236, 297 },       { &p.mainKnob (0), 237, 784, 167, 200 },
        { &p.mainKnob (1), 440, 784, 167, 200 },  { &p.mainKnob (2), 645, 784, 167, 200 },
        { &p.mainKnob (3), 849, 784, 167, 200 },  { &p.mainKnob (4), 1053, 784, 167, 200 },
        { &p.mainKnob (5), 1256, 784, 167, 200 }, { &p.mainKnob (6), 1461, 784, 167, 200 },
        { &p.sectionSelector, 1623, 99, 184, 396 }, { &p.matrixStepButton, 1623, 493, 184, 198 },
        { &p.matrixBox, 1658, 598, 122, 204 },    { &p.soloButton, 1732, 596, 40, 40 },
        { &p.inputMeter, 338, 230, 50, 400 },     { &p.outputMeter, 1476, 230, 50, 400 },
        { &p.meterModeButton (0), 338, 605, 50, 17 }, { &p.meterModeButton (1), 1476, 605, 50, 17 },
        { &p.trimInSlider, 289, 633, 150, 80 },   { &p.trimOutSlider, 1428, 633, 150, 80 },
        { &p.abButton, 1280, 8, 96, 38 },         { &p.copyButton, 1380, 8, 64, 38 },
        { &p.sizeButton, 1792, 943, 65, 32 },     { &p.helpPanel, 292, 53, 1278, 45 },
        { &p.helpButton, 1745, 8, 50, 38 } };

    // Resizes one editor instead of building two, so the layout has to follow from the current
    // size alone.
    for (const auto& [w, h] : { std::pair<int, int> { 931, 489 }, { 1728, 908 } })
    {
        editor->setSize (w, h);
        for (const auto& row : rows)
        {
            EXPECT_EQ (row.child->getBounds(), designToPage (row.x, row.y, row.w, row.h, w, h))
                << w << " " << row.x << "," << row.y;
            EXPECT_EQ (row.child->getParentComponent(), &p) << row.x << "," << row.y;
        }
    }

    // Pinned at the reference size.
    editor->setSize (931, 489);
    EXPECT_EQ (p.bypassButton.getBounds(), juce::Rectangle<int> (4, 4, 30, 19));
    EXPECT_EQ (p.helpButton.getBounds(), juce::Rectangle<int> (872, 4, 25, 19));
    EXPECT_EQ (p.scaleBox.getBounds(), juce::Rectangle<int> (17, 299, 118, 148));
    EXPECT_EQ (p.matrixBox.getBounds(), juce::Rectangle<int> (829, 299, 61, 102));
    EXPECT_EQ (p.sizeButton.getBounds(), juce::Rectangle<int> (896, 471, 32, 16));
    // The design steps between knobs vary from 203 to 205, yet after halving and cutting they all
    // come to 102 pixels: 440 gives 220, 645 gives 322 and 849 gives 424.
    for (int k = 0; k < PluginGUI::numMainKnobs; ++k)
        EXPECT_EQ (p.mainKnob (k).getBounds(), juce::Rectangle<int> (118 + 102 * k, 392, 83, 100)) << k;

    // The last child is drawn in front. The preset manager's area overlaps the EQ and drive pages,
    // so it has to come after them.
    EXPECT_EQ (p.getChildComponent (p.getNumChildComponents() - 1), &p.presetManager);
    // This button is never placed on the page; it exists only to carry its parameter.
    EXPECT_EQ (p.infoDumpButton.getParentComponent(), nullptr);
}

TEST_F (MainPage, MonoInputHasNoMatrix)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // The bus layout has to be set before the editor exists, because the page is checked for its
    // matrix controls as built.
    ASSERT_TRUE (processor->setBusesLayout (mono));
    makeEditor();

    // The three controls still exist as members but were not added to the page, so code that
    // touches them must not rely on a parent.
    for (juce::Component* c : { (juce::Component*) &page().matrixBox, (juce::Component*) &page().matrixStepButton,
                                (juce::Component*) &page().soloButton })
        EXPECT_EQ (c->getParentComponent(), nullptr);

    // The box stays unbound: a parameter change does not reach it.
    setPlain (k822::ids::matrixMode, 3.0f);
    pumpFor (50);
    EXPECT_NE (page().matrixBox.getSelectedItemIndex(), 3);
    // The periodic work must also run through while the matrix controls have no parent.
    tick();
}

TEST_F (MainPage, StoredSectionTable)
{
    struct Row
    {
        juce::var stored;
        double value;
        bool eqShown, driveShown;
    };

    // The stored number is one higher than the slider value: 1 is the EQ section (0.0) and 2 the
    // drive section (1.0). Without an entry the page opens on EQ, and a larger number such as 7
    // ends up on drive.
    for (const auto& row : { Row { k822::invalidTreeText, 0.0, true, false }, Row { 2, 1.0, false, true },
                             Row { 7, 1.0, false, true }, Row { 1, 0.0, true, false } })
    {
        processor->setExtraProperty (row.stored, k822::keys::graphRadio, "EXTRA");
        makeEditor();
        pumpFor (30);
        EXPECT_EQ (page().sectionSelector.getValue(), row.value) << row.stored.toString();
        EXPECT_EQ (page().eqPage.isVisible(), row.eqShown) << row.stored.toString();
        EXPECT_EQ (page().drivePage.isVisible(), row.driveShown) << row.stored.toString();
        editor.reset();
    }
}

// Moves each control in turn and compares all parameters with a snapshot taken just before. This
// catches a control bound to the wrong parameter as well as one that drags a second parameter
// along.
TEST_F (MainPage, EachBoundControlMovesExactlyItsParameter)
{
    makeEditor();
    auto& p = page();

    struct Row
    {
        juce::Component* control;
        juce::String id;
        float value;
    };

    const std::vector<Row> rows { { &p.mainKnob (6), k822::ids::mainOut, -6.0f },  { &p.mainKnob (2), k822::ids::drive, 40.0f },
                                  { &p.bypassButton, k822::ids::bypass, 1.0f },    { &p.polarityButton, k822::ids::polarity, 1.0f },
                                  { &p.mainKnob (3), k822::ids::voicing, 2.0f },   { &p.mainKnob (5), k822::ids::voicingSat, 30.0f },
                                  { &p.mainKnob (4), k822::ids::eqSat, 20.0f },    { &p.mainKnob (0), k822::ids::eqMulti, 20.0f },
                                  { &p.mainKnob (1), k822::ids::driveMulti, -30.0f }, { &p.soloButton, k822::ids::matrixSolo, 1.0f },
                                  { &p.trimInSlider, k822::ids::trimIn, -3.0f },   { &p.trimOutSlider, k822::ids::trimOut, 4.0f },
                                  { &p.flipButton, k822::ids::flipEq, 1.0f },      { &p.infoDumpButton, k822::ids::infoDump, 1.0f } };

    for (const auto& row : rows)
    {
        // Taken anew for every row, because the sliders moved by earlier rows keep their new
        // values.
        std::map<juce::String, float> before;
        for (const auto& id : processor->getParameterIds())
            before[id] = plain (id);

        // A synchronous notification brings the change to the parameter before setValue returns,
        // so nothing has to be pumped before the comparison.
        if (auto* s = dynamic_cast<juce::Slider*> (row.control))
            s->setValue (row.value, juce::sendNotificationSync);
        else if (auto* b = dynamic_cast<juce::Button*> (row.control))
            b->setToggleState (row.value != 0.0f, juce::sendNotification);

        for (const auto& id : processor->getParameterIds())
        {
            // Bypass also moves power, which is bound to nothing.
            if (id == row.id)
                EXPECT_NEAR (plain (id), row.value, 0.011f) << id;
            else
                EXPECT_EQ (plain (id), before[id]) << row.id << " moved " << id;
        }

        // Switches go back off so that bypass, for example, does not stay on while the following
        // rows are tested.
        if (auto* b = dynamic_cast<juce::Button*> (row.control))
            b->setToggleState (false, juce::sendNotification);
    }
}

TEST_F (MainPage, ParametersMoveTheBoxes)
{
    makeEditor();
    setPlain (k822::ids::scale, 13.0f);
    setPlain (k822::ids::matrixMode, 3.0f);
    pumpFor (50);
    EXPECT_EQ (page().scaleBox.getSelectedItemIndex(), 13);
    EXPECT_EQ (page().matrixBox.getSelectedItemIndex(), 3);
    // The solo button shows with matrix mode 3 and hides with mode 0.
    EXPECT_TRUE (page().soloButton.isVisible());

    setPlain (k822::ids::matrixMode, 0.0f);
    pumpFor (50);
    EXPECT_FALSE (page().soloButton.isVisible());
}

TEST_F (MainPage, PowerAndBypassNeverAgreeAndBypassHidesThePages)
{
    makeEditor();
    auto& p = page();
    // A matrix mode other than 0 makes the solo button visible first; without it, finding the
    // button hidden under bypass would prove nothing.
    setPlain (k822::ids::matrixMode, 3.0f);
    pumpFor (50);
    ASSERT_TRUE (p.powerButton.getToggleState());
    ASSERT_TRUE (p.soloButton.isVisible());
    // The help panel is expected to be visible only after the page's periodic work has run once.
    tick();
    ASSERT_TRUE (p.helpPanel.isVisible());

    // Goes through the power button, which has no parameter of its own, so the bypass parameter
    // must change by way of the bypass button.
    p.powerButton.setToggleState (false, juce::sendNotification);
    tick();

    EXPECT_TRUE (p.bypassButton.getToggleState());
    EXPECT_EQ (plain (k822::ids::bypass), 1.0f);
    for (juce::Component* c : { (juce::Component*) &p.eqPage, (juce::Component*) &p.drivePage, (juce::Component*) &p.inputMeter,
                                (juce::Component*) &p.outputMeter, (juce::Component*) &p.meterModeButton (0),
                                (juce::Component*) &p.meterModeButton (1), (juce::Component*) &p.trimInSlider,
                                (juce::Component*) &p.trimOutSlider, (juce::Component*) &p.soloButton,
                                (juce::Component*) &p.helpPanel })
        EXPECT_FALSE (c->isVisible()) << c->getName();

    // The host switches bypass back: power follows, everything returns.
    setPlain (k822::ids::bypass, 0.0f);
    tick();
    EXPECT_TRUE (p.powerButton.getToggleState());
    EXPECT_TRUE (p.eqPage.isVisible());
    // The solo button returns because matrix mode 3 is still set: leaving bypass restores what the
    // settings call for. The drive page is not checked here because the EQ section is the selected
    // one.
    EXPECT_TRUE (p.soloButton.isVisible());
    EXPECT_TRUE (p.helpPanel.isVisible());
}

// Flipping negates the gains themselves, so it must happen once per click. If a restored switch
// position triggered it too, gains that were saved already flipped would be negated a second time.
TEST_F (MainPage, OnlyTheUsersFlipNegatesTheBands)
{
    makeEditor();
    auto& bank = page().eqPage.sliderBank;
    // Mixed signs, zeros and the large cut of -14 in the last band make a missing, partial or
    // repeated negation visible.
    const float gains[] { 3.0f, -2.0f, 0.0f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -14.0f };
    for (int b = 0; b < 10; ++b)
        setPlain (k822::bandGainIds[b], gains[b]);
    pumpFor (30);

    // The sign is relative to the starting gains, not to the previous step: 1 means untouched or
    // flipped back, -1 means flipped once.
    const auto expectGains = [&] (float sign, const char* what) {
        for (int b = 0; b < 10; ++b)
            EXPECT_NEAR (plain (k822::bandGainIds[b]), sign * gains[b], 0.01f) << what << " band " << b;
    };

    // The host, a state restore, an A/B recall: the switch moves, the gains stay.
    setPlain (k822::ids::flipEq, 1.0f);
    pumpFor (30);
    expectGains (1.0f, "automation");
    EXPECT_TRUE (page().flipButton.getToggleState());

    juce::MemoryBlock flippedOff;
    // The state is saved with the switch off and restored with it on, so the restore really moves
    // the switch. The gains in the saved state equal the current ones, and any negation would
    // therefore come from the page.
    setPlain (k822::ids::flipEq, 0.0f);
    processor->getStateInformation (flippedOff);
    setPlain (k822::ids::flipEq, 1.0f);
    processor->setStateInformation (flippedOff.getData(), (int) flippedOff.getSize());
    pumpFor (30);
    expectGains (1.0f, "restore");
    EXPECT_FALSE (page().flipButton.getToggleState());

    // A preset from the browser whose switch is on.
    juce::MemoryBlock flippedOn;
    setPlain (k822::ids::flipEq, 1.0f);
    processor->getStateInformation (flippedOn);
    // Puts the switch back off after saving, so that loading the preset has to turn it on.
    setPlain (k822::ids::flipEq, 0.0f);
    pumpFor (30);
    const auto preset = presetRoot().getChildFile ("Flipped.K822Preset");
    // The file holds the plain state bytes of the processor, which is the form loadPresetFile
    // reads back here.
    writeFile (preset, flippedOn);
    page().presetManager.loadPresetFile (preset);
    pumpFor (30);
    expectGains (1.0f, "preset load");
    EXPECT_TRUE (page().flipButton.getToggleState());
    setPlain (k822::ids::flipEq, 0.0f);
    pumpFor (30);
    expectGains (1.0f, "automation back");

    // The user's click (Return or a press arrive as the button's click command).
    page().flipButton.triggerClick();
    // triggerClick only posts a message, so the loop must run before the gains change. Band 0
    // starts at 3, and the wait ends when it reaches -3 or after 500 ms.
    pumpUntil ([&] { return std::abs (plain (k822::bandGainIds[0]) + 3.0f) < 0.01f; }, 500);
    expectGains (-1.0f, "click");
    EXPECT_TRUE (page().flipButton.getToggleState());
    // The slider has to follow its parameter: band 1 goes from -2 to exactly 2.
    EXPECT_EQ (bank.gainSlider (1).getValue(), 2.0);

    // A second click negates again and brings back the original gains, whichever way the switch
    // then stands.
    page().flipButton.triggerClick();
    pumpUntil ([&] { return std::abs (plain (k822::bandGainIds[0]) - 3.0f) < 0.01f; }, 500);
    expectGains (1.0f, "second click");
}

// Slot A is index 0 and slot B index 1. The preset name is stored as an extra property, so it
// travels with a slot just as the parameters do.
TEST_F (MainPage, AToBToABringsBackEverySetting)
{
    makeEditor();
    auto& p = page();
    setPlain (k822::ids::drive, 25.0f);
    processor->setExtraProperty ("A", k822::keys::presetName, "EXTRA");

    // The first switch keeps the settings, which become B's.
    p.abButton.setToggleState (true, juce::sendNotification);
    EXPECT_EQ (processor->getActiveStateSlot(), 1);
    EXPECT_EQ (plain (k822::ids::drive), 25.0f);
    EXPECT_EQ (p.presetManager.presetLoadedPending, 1);

    // From here on changes belong to slot B; A still holds drive 25 and the name "A", which the
    // next switch has to bring back.
    setPlain (k822::ids::drive, 70.0f);
    processor->setExtraProperty ("B", k822::keys::presetName, "EXTRA");

    p.abButton.setToggleState (false, juce::sendNotification);
    EXPECT_EQ (processor->getActiveStateSlot(), 0);
    EXPECT_EQ (plain (k822::ids::drive), 25.0f);
    EXPECT_EQ (p.presetManager.getPresetNameText(), "A");

    p.abButton.setToggleState (true, juce::sendNotification);
    EXPECT_EQ (plain (k822::ids::drive), 70.0f);
    EXPECT_EQ (p.presetManager.getPresetNameText(), "B");

    // Copy, then switch: both slots hold the same settings.
    p.copyButton.setToggleState (true, juce::sendNotification);
    // Slot A held 25 before the copy, so reading 70 after switching to it shows that the copy
    // overwrote it.
    p.abButton.setToggleState (false, juce::sendNotification);
    EXPECT_EQ (plain (k822::ids::drive), 70.0f);
}

TEST_F (MainPage, SettingsChangesReachTheHostThroughTheHiddenToggle)
{
    makeEditor();
    auto& p = page();
    // Runs a change and reports whether the infoDump parameter moved within three ticks. Only a
    // difference counts, not a particular value, because each report may toggle the parameter in
    // either direction.
    const auto infoDumpAfter = [&] (std::function<void()> change) {
        const auto before = plain (k822::ids::infoDump);
        change();
        for (int i = 0; i < 3; ++i)
        {
            tick();
            pumpFor (10);
        }
        return plain (k822::ids::infoDump) != before;
    };

    EXPECT_TRUE (infoDumpAfter ([&] { p.meterModeButton (0).setToggleState (true, juce::sendNotification); }));
    // Inverts whatever state the help button has, since setting it to the state it already holds
    // would not be a change.
    EXPECT_TRUE (infoDumpAfter ([&] { p.helpButton.setToggleState (! p.helpButton.getToggleState(), juce::sendNotification); }));
    EXPECT_TRUE (infoDumpAfter ([&] { editor->handleMenuResult (PluginEditor::setDefaultSizeItem); }));
    EXPECT_TRUE (infoDumpAfter ([&] { p.sizeButton.setToggleState (true, juce::sendNotification); }));
    EXPECT_TRUE (processor->stateChanged.load());

    // Changing the section is stored but not reported through infoDump. The slider value 1.0 is
    // saved as 2.0, the same offset by one that is used when the page opens.
    EXPECT_FALSE (infoDumpAfter ([&] { p.sectionSelector.setValue (1.0, juce::sendNotificationSync); }));
    EXPECT_EQ ((double) processor->getExtraProperty (k822::keys::graphRadio, "EXTRA"), 2.0);
    EXPECT_TRUE (p.drivePage.isVisible());
}

TEST_F (MainPage, HelpSwitchedInOneEditorReachesTheOther)
{
    makeEditor();
    // Declared before its editor so that it is destroyed after it.
    auto otherProcessor = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
    PluginEditor other (*otherProcessor);
    // Both pages run their periodic work once first, so that they start from the same help
    // setting.
    page().timerCallback (PluginGUI::tickTimerId);
    other.mainPage.timerCallback (PluginGUI::tickTimerId);
    ASSERT_TRUE (other.mainPage.helpButton.getToggleState());

    page().helpButton.setToggleState (false, juce::sendNotification);
    // The other page picks the change up during its own tick; no call passes between the editors
    // here.
    other.mainPage.timerCallback (PluginGUI::tickTimerId);
    EXPECT_FALSE (other.mainPage.helpButton.getToggleState());
    EXPECT_FALSE (other.mainPage.helpPanel.isVisible());
    // Help off is stored as 1 and help on as 2, both in the processor and in the default preset
    // file.
    EXPECT_EQ ((int) processor->getExtraProperty (k822::keys::tooltip, "EXTRA"), 1);
    EXPECT_EQ (extraIn (*xmlOf (defaultPresetFile()), k822::keys::tooltip), "1");

    page().helpButton.setToggleState (true, juce::sendNotification);
    other.mainPage.timerCallback (PluginGUI::tickTimerId);
    EXPECT_TRUE (other.mainPage.helpButton.getToggleState());
    EXPECT_EQ (extraIn (*xmlOf (defaultPresetFile()), k822::keys::tooltip), "2");
}

TEST_F (MainPage, StepButtonsWrap)
{
    makeEditor();
    auto& p = page();

    struct Row
    {
        MComboBox* box;
        juce::Component* step;
        int from;
        juce::ModifierKeys mods;
        int to;
    };

    // A left press steps forward and a right press back, each wrapping at the ends: scale index 14
    // goes to 0 and 0 to 14, while the matrix box wraps between 4 and 0.
    for (const auto& row : { Row { &p.scaleBox, &p.scaleStepButton, 14, leftButton, 0 },
                             Row { &p.scaleBox, &p.scaleStepButton, 0, rightButton, 14 },
                             Row { &p.scaleBox, &p.scaleStepButton, 4, leftButton, 5 },
                             Row { &p.matrixBox, &p.matrixStepButton, 4, leftButton, 0 },
                             Row { &p.matrixBox, &p.matrixStepButton, 0, rightButton, 4 },
                             Row { &p.matrixBox, &p.matrixStepButton, 2, rightButton, 1 } })
    {
        row.box->setSelectedItemIndex (row.from);
        pumpFor (20);
        // Holds the modifiers globally as well as in the event, so code that asks for the current
        // mouse buttons sees the same press. They are released at the end of each row.
        ScopedModifiers held (row.mods);
        // The page itself receives the press, with the step button as the event's component; that
        // is how it can tell which box to move.
        p.mouseDown (mouseEvent (*row.step, 5.0f, 5.0f, row.mods));
        pumpFor (20);
        EXPECT_EQ (row.box->getSelectedItemIndex(), row.to) << row.from;
    }

    // The last row stepped the matrix box from 2 to 1, and the parameter has to have followed.
    EXPECT_EQ ((int) plain (k822::ids::matrixMode), 1);
}

TEST_F (MainPage, ABRoundTripRestoresTheWholeState)
{
    makeEditor();
    auto& p = page();
    // Reads the saved state into a map, so that the order of the entries does not matter. The key
    // joins tag and id, which keeps a parameter and an extra property with the same id apart. The
    // redDotState entry is left out and may differ between snapshots.
    const auto snapshotOf = [&] {
        juce::MemoryBlock bytes;
        processor->getStateInformation (bytes);
        std::map<juce::String, juce::String> entries;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize()))
            for (auto* child : xml->getChildIterator())
                if (child->getStringAttribute ("id") != k822::keys::redDotState)
                    entries[child->getTagName() + ":" + child->getStringAttribute ("id")] = child->getStringAttribute ("value");
        return entries;
    };

    setPlain (k822::ids::drive, 25.0f);
    setPlain (k822::bandGainIds[4], -5.5f);
    setPlain (k822::ids::matrixMode, 4.0f);
    // A section number that is neither 1 nor 2 shows that the slot keeps the stored value as it
    // is, not only what the page makes of it.
    processor->setExtraProperty (7.0, k822::keys::graphRadio, "EXTRA");
    pumpFor (30);
    const auto a = snapshotOf();

    p.abButton.setToggleState (true, juce::sendNotification);
    EXPECT_EQ (snapshotOf(), a); // the first switch keeps the settings

    setPlain (k822::ids::drive, 70.0f);
    setPlain (k822::bandGainIds[4], 3.0f);
    setPlain (k822::ids::scale, 13.0f);
    // Changes an extra property in B as well, so the slots differ in more than their parameters.
    processor->setExtraProperty (2.0, k822::keys::ioMeterMode, "EXTRA");
    pumpFor (30);
    const auto b = snapshotOf();
    // Without a difference the comparisons below would pass even if switching did nothing, and two
    // snapshots that failed to parse would both be empty and equal.
    ASSERT_NE (b, a);

    p.abButton.setToggleState (false, juce::sendNotification);
    pumpFor (30);
    EXPECT_EQ (snapshotOf(), a);
    p.abButton.setToggleState (true, juce::sendNotification);
    pumpFor (30);
    EXPECT_EQ (snapshotOf(), b);
}

// What the page's Ctrl+Alt rule asks of the processor (the live tests show that it asks):
// a switched-off drive knob sounds as drive 0 while its parameter keeps its value.
TEST (SwitchedOffControl, SoundsAsItsNeutralValue)
{
    // Renders eight blocks of 512 samples through a new processor, so that no state carries over
    // from one render to the next.
    const auto render = [] (float drive, bool switchedOff) {
        auto p = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
        p->setRateAndBufferSizeDetails (48000.0, 512);
        p->prepareToPlay (48000.0, 512);
        for (int c = 0; c < 2; ++c)
            p->chain (c).seedDriftRandom (822);
        // Both chains get the same fixed seed in every render; with differing random drift the
        // outputs could not be compared exactly.
        auto* param = p->getParameterState().getParameter (k822::ids::drive);
        param->setValueNotifyingHost (param->convertTo0to1 (drive));
        // The drive parameter is set to its full value first and the control is switched off
        // afterwards, so the processor has to ignore a value that is really there.
        if (switchedOff)
            p->setControlActive (k822::ids::drive, 0);

        juce::AudioBuffer<double> block (2, 512), out (2, 512 * 8);
        juce::MidiBuffer midi;
        for (int b = 0; b < 8; ++b)
        {
            // The phase counts on across blocks through b * 512 + s, so the sine has no jump at a
            // block edge. Adding ch shifts the second channel by one radian and makes the two
            // channels differ.
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < 512; ++s)
                    block.setSample (ch, s, 0.4 * std::sin (0.05 * (b * 512 + s) + ch));
            p->processBlock (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, b * 512, block, ch, 0, 512);
        }
        // Switching the control off must leave the parameter alone, so with drive 80 it still
        // reads 80 after rendering.
        EXPECT_NEAR (p->getParameterState().getRawParameterValue (k822::ids::drive)->load(), drive, 0.01f);
        return out;
    };

    const auto neutral = render (0.0f, false);
    const auto off = render (80.0f, true);
    const auto on = render (80.0f, false);

    // Keeps the largest difference from the neutral render over both channels and all 4096
    // samples.
    double offDiff = 0.0, onDiff = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < neutral.getNumSamples(); ++s)
        {
            offDiff = std::max (offDiff, std::abs (off.getSample (ch, s) - neutral.getSample (ch, s)));
            onDiff = std::max (onDiff, std::abs (on.getSample (ch, s) - neutral.getSample (ch, s)));
        }
    // Exactly zero: the switched-off render must equal drive 0 sample for sample. The check on
    // onDiff shows that drive 80 is audible in this signal, without which the zero would mean
    // nothing.
    EXPECT_EQ (offDiff, 0.0);
    EXPECT_GT (onDiff, 1e-3);
}
