// The main page live: Ctrl+Alt switching under the pointer, hover help and real flip
// clicks, with the pointer moved through the window's peer.
#include "LiveEditor.h"

#include "editor/HelpRules.h"
#include "presets/PresetPaths.h"
#include "processor/Identifiers.h"

using namespace k822test;

namespace
{
class LivePage : public LiveEditor
{
protected:
    PluginGUI& page() { return editor->mainPage; }

    float plain (const juce::String& id) { return plainValue (*processor, id); }
    void setPlain (const juce::String& id, float value) { k822test::setPlain (*processor, id, value); }

    // The framework asks the system for the pointer's position, so it is moved there too.
    void hover (juce::Component& c, float fx = 0.5f, float fy = 0.5f)
    {
        const juce::Point<float> at (fx * (float) c.getWidth(), fy * (float) c.getHeight());
        juce::Desktop::setMousePosition (c.localPointToGlobal (at).roundToInt());
        // The warp's own motion event arrives first (it also resets the modifier keys).
        pumpFor (30);
        moveTo (c, at.x, at.y);
    }

    // Help shown once the page's tick has run and the rest after construction is over.
    void readyForHelp()
    {
        pumpFor (60);
        page().helpPanel.timerCallback (LabelDisplay::suspendTimer);
    }

    juce::String helpShown() { return page().helpPanel.label().getText(); }

    // The page's next tick, run at once: the X server's own events would set the
    // framework's modifier keys back to what the real keyboard holds.
    void tickWith (ScopedModifiers& keys, juce::ModifierKeys mods)
    {
        keys.set (mods);
        page().timerCallback (PluginGUI::tickTimerId);
    }

    const juce::ModifierKeys ctrlAlt { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier };
};

// The alpha is stored in 1/255 steps.
bool switchedOff (juce::Component& c) { return std::abs (c.getAlpha() - 0.5f) < 0.01f && ! c.isEnabled(); }
} // namespace

TEST_F (LivePage, CtrlAltSwitchesTheKnobUnderThePointerOffUntilBothKeysAreUp)
{
    auto& drive = *page().mainKnobFor (k822::ids::drive);
    hover (drive);
    ASSERT_TRUE (drive.isMouseOverOrDragging());

    ScopedModifiers keys ({});
    tickWith (keys, ctrlAlt);
    EXPECT_FALSE (processor->isControlActive (k822::ids::drive));
    EXPECT_TRUE (switchedOff (drive));
    EXPECT_EQ (plain (k822::ids::drive), 0.0f); // the parameter itself is left alone
    EXPECT_TRUE (processor->isControlActive (k822::ids::eqSat)); // only what the pointer is on

    tickWith (keys, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    EXPECT_FALSE (processor->isControlActive (k822::ids::drive));

    tickWith (keys, {});
    EXPECT_TRUE (processor->isControlActive (k822::ids::drive));
    EXPECT_EQ (drive.getAlpha(), 1.0f);
    EXPECT_TRUE (drive.isEnabled());
}

TEST_F (LivePage, AQPairGoesTogether)
{
    auto& bank = page().eqPage.sliderBank;
    hover (bank.qMinSlider (2));
    ScopedModifiers keys ({});
    tickWith (keys, ctrlAlt);

    // The band's one Q flag goes by its minimum's id; both knobs show it.
    EXPECT_FALSE (processor->isControlActive (k822::bandMinQIds[2]));
    EXPECT_TRUE (switchedOff (bank.qMinSlider (2)));
    EXPECT_TRUE (switchedOff (bank.qMaxSlider (2)));
    EXPECT_TRUE (processor->isControlActive (k822::bandMinQIds[3]));

    tickWith (keys, {});
    EXPECT_TRUE (processor->isControlActive (k822::bandMinQIds[2]));
    EXPECT_TRUE (bank.qMaxSlider (2).isEnabled());
}

TEST_F (LivePage, ClosingTheEditorSwitchesItsControlsOnAgain)
{
    hover (*page().mainKnobFor (k822::ids::eqSat));
    {
        ScopedModifiers keys ({});
        tickWith (keys, ctrlAlt);
        ASSERT_FALSE (processor->isControlActive (k822::ids::eqSat));
        editor.reset();
    }
    EXPECT_TRUE (processor->isControlActive (k822::ids::eqSat));
}

TEST_F (LivePage, HoverHelpTable)
{
    readyForHelp();
    auto& p = page();
    p.matrixBox.setSelectedItemIndex (3);
    setPlain (k822::bandGainIds[2], -4.0f);
    pumpFor (30);

    struct Row
    {
        juce::Component* c;
        float fx, fy;
        juce::String text;
    };

    const std::vector<Row> rows {
        { p.mainKnobFor (k822::ids::drive), 0.5f, 0.3f, p.helpPanel.helpText (9) },
        { &p.powerButton, 0.5f, 0.5f, p.helpPanel.helpText (16) },
        { &p.matrixBox, 0.5f, 0.2f, p.helpPanel.helpText (23) },
        { &p.sectionSelector, 0.5f, 0.25f, p.helpPanel.helpText (18) },
        { &p.sectionSelector, 0.5f, 0.75f, p.helpPanel.helpText (19) },
        { &p.trimInSlider, 0.5f, 0.3f, p.helpPanel.helpText (14) },
        { &p, 0.03f, 0.9f, {} }, // the logo corner: leaving the trim cleared the line, nothing shows
    };

    for (const auto& row : rows)
    {
        hover (*row.c, row.fx, row.fy);
        pumpFor (10);
        EXPECT_EQ (helpShown(), row.text) << row.text;
    }

    // A band's gain fader explains its band for the scale and matrix (Mid has its own hints).
    p.matrixBox.setSelectedItemIndex (0);
    pumpFor (30);
    hover (p.eqPage.sliderBank.gainSlider (2), 0.5f, 0.6f);
    pumpFor (10);
    EXPECT_EQ (helpShown(), "Clears mud; improves definition.");

    // Leaving the page clears the line.
    send ({ -5.0f, -5.0f }, {});
    pumpFor (10);
    EXPECT_TRUE (helpShown().isEmpty());
}

TEST_F (LivePage, NoHelpWhileSwitchedOffOrJustAfterALoad)
{
    readyForHelp();
    auto& p = page();
    p.helpButton.setToggleState (false, juce::sendNotification);
    hover (p.powerButton);
    pumpFor (10);
    EXPECT_TRUE (helpShown().isEmpty());

    p.helpButton.setToggleState (true, juce::sendNotification);
    p.presetManager.loadPresetFile (PresetPaths().root().getChildFile ("Default.K822Preset"));
    hover (p.flipButton);
    pumpFor (10);
    EXPECT_TRUE (helpShown().isEmpty());

    p.helpPanel.timerCallback (LabelDisplay::suspendTimer);
    hover (p.powerButton);
    pumpFor (10);
    EXPECT_EQ (helpShown(), p.helpPanel.helpText (16));
}

TEST_F (LivePage, ARealFlipClickNegatesTheBandsAPressDraggedOffDoesNot)
{
    setPlain (k822::bandGainIds[0], 3.0f);
    setPlain (k822::bandGainIds[1], -2.0f);
    pumpFor (30);

    click (page().flipButton);
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (plain (k822::bandGainIds[0]) + 3.0f) < 0.01f; }, 500));
    EXPECT_NEAR (plain (k822::bandGainIds[1]), 2.0f, 0.01f);
    EXPECT_EQ (plain (k822::ids::flipEq), 1.0f);

    // Pressed, dragged off and released elsewhere: no click; the host then flips the switch.
    auto& flip = page().flipButton;
    const auto on = editor->getLocalPoint (&flip, flip.getLocalBounds().getCentre().toFloat());
    send (on, {});
    send (on, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    send ({ 400.0f, 460.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    send ({ 400.0f, 460.0f }, {});
    pumpFor (30);
    setPlain (k822::ids::flipEq, 0.0f);
    pumpFor (50);
    EXPECT_FALSE (flip.getToggleState());
    EXPECT_NEAR (plain (k822::bandGainIds[0]), -3.0f, 0.01f);
    EXPECT_NEAR (plain (k822::bandGainIds[1]), 2.0f, 0.01f);
}
