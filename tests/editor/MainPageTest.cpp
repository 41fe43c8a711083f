/*
 * Builds the editor on a processor and checks what its main page shows, stores and measures.
 * Stored extra properties go in before makeEditor, because the page takes them up while it is
 * built; later tests drive the toggles, meters and help panel directly and then read the processor
 * or the preset file back. The processor outlives each editor here, so a test can drop the editor
 * and build another on the same state. Timer callbacks are called by hand where a test needs a
 * tick at a known moment.
 */
#include "EditorTestSupport.h"

using namespace k822test;

namespace
{
// One stored meter mode with the toggle state and display mode a new page must derive from it.
struct StoredChoice
{
    juce::var stored;
    bool togglesOn;
    int displayMode;
};

class MainPageTest : public EditorTest
{
protected:
    PluginGUI& page() { return editor->mainPage; }
};
} // namespace

TEST_F (MainPageTest, StoredMeterModeTable)
{
    // Only 2 selects peak, whether it is held as a number or as text. A missing entry, 1 and 0 all
    // end in RMS with both toggles off.
    for (const auto& row : { StoredChoice { k822::invalidTreeText, false, PluginGUI::rmsMode },
                             StoredChoice { 1.0, false, PluginGUI::rmsMode }, StoredChoice { 2.0, true, PluginGUI::peakMode },
                             StoredChoice { "2", true, PluginGUI::peakMode }, StoredChoice { 0, false, PluginGUI::rmsMode } })
    {
        processor->setExtraProperty (row.stored, k822::keys::ioMeterMode, "EXTRA");
        makeEditor();
        EXPECT_EQ (page().meterModeButton (0).getToggleState(), row.togglesOn) << row.stored.toString();
        EXPECT_EQ (page().meterModeButton (1).getToggleState(), row.togglesOn) << row.stored.toString();
        EXPECT_EQ (page().getMeterDisplayMode(), row.displayMode) << row.stored.toString();
        // The next row needs a newly built page, since this one has already taken up its stored
        // value.
        editor.reset();
    }
}

TEST_F (MainPageTest, StoredHelpChoiceSetsTheProcessWideFlag)
{
    struct Row
    {
        juce::var stored;
        float flag;
    };

    // A missing choice counts as help switched on, the same as 2; only the stored 1 gives 0.
    for (const auto& row : { Row { k822::invalidTreeText, 1.0f }, Row { 1, 0.0f }, Row { 2, 1.0f } })
    {
        processor->setExtraProperty (row.stored, k822::keys::tooltip, "EXTRA");
        // The flag outlives each editor, so it starts from a value that no row expects. A page
        // that failed to write it would leave -5 and fail the check.
        helpEnabledFlag = -5.0f;
        makeEditor();
        EXPECT_EQ (helpEnabledFlag.load(), row.flag) << row.stored.toString();
        editor.reset();
    }
}

TEST_F (MainPageTest, OneMeterModeClickSetsBothAndStoresTheChoice)
{
    makeEditor();
    ASSERT_EQ (page().getMeterDisplayMode(), PluginGUI::rmsMode);

    struct Row
    {
        int clicked;
        bool on;
        int mode;
        const char* stored;
    };

    // The order of the rows matters: a toggle notifies only when its state changes, so each row
    // must reverse what the one before left. Both go on through button 1, off through button 0,
    // then on again through button 0.
    for (const auto& row : { Row { 1, true, PluginGUI::peakMode, "2" }, Row { 0, false, PluginGUI::rmsMode, "1" },
                             Row { 0, true, PluginGUI::peakMode, "2" } })
    {
        // Cleared for every row, so that a true flag below comes from this row's click.
        processor->editorRefreshPending = false;
        page().meterModeButton (row.clicked).setToggleState (row.on, juce::sendNotification);

        // With two buttons, 1 - clicked is the other one: clicking 1 checks 0 and the reverse.
        EXPECT_EQ (page().meterModeButton (1 - row.clicked).getToggleState(), row.on);
        EXPECT_EQ (page().getMeterDisplayMode(), row.mode);
        const auto live = processor->getExtraProperty (k822::keys::ioMeterMode, "EXTRA");
        EXPECT_TRUE (live.isDouble());
        // The expected text is passed through a double as well, so both sides get the same number
        // formatting.
        EXPECT_EQ (live.toString(), juce::var (juce::String (row.stored).getDoubleValue()).toString());
        // The click must also reach the default preset file, not just the live property.
        EXPECT_EQ (extraIn (*xmlOf (defaultPresetFile()), k822::keys::ioMeterMode),
                   juce::var (juce::String (row.stored).getDoubleValue()).toString());
        EXPECT_TRUE (processor->editorRefreshPending.load());
    }
}

TEST_F (MainPageTest, StoreWindowSizeWritesIntegers)
{
    makeEditor();
    editor->setSize (1280, 672);
    // Cleared after the resize, so that only storeWindowSize can account for the flag being set.
    processor->editorRefreshPending = false;
    page().storeWindowSize();
    const auto w = processor->getExtraProperty (k822::keys::width, "EXTRA");
    // The type is checked before the cast, which would also turn a double or a text into 1280.
    EXPECT_TRUE (w.isInt());
    EXPECT_EQ ((int) w, 1280);
    EXPECT_EQ ((int) processor->getExtraProperty (k822::keys::height, "EXTRA"), 672);
    EXPECT_TRUE (processor->editorRefreshPending.load());
}

TEST_F (MainPageTest, DesignRowsAtTheReferenceSize)
{
    makeEditor();
    EXPECT_EQ (page().presetManager.getBounds(), juce::Rectangle<int> (232, 4, 465, 244));
    EXPECT_EQ (page().meterModeButton (0).getBounds(), juce::Rectangle<int> (169, 302, 25, 8));
    EXPECT_EQ (page().meterModeButton (1).getBounds(), juce::Rectangle<int> (738, 302, 25, 8));
    // The look draws in the button's own coordinates, hence the origin at zero with the button's
    // 25 by 8 size.
    EXPECT_EQ (page().meterModeLook (0).getDrawBounds(), juce::Rectangle<float> (0.0f, 0.0f, 25.0f, 8.0f));
    EXPECT_EQ (page().meterModeLook (0).getKind(), 30);
    EXPECT_EQ (page().scaled (8, 8, 60, 38), juce::Rectangle<int> (4, 4, 30, 19));
    // At this size design units are halved: 292 gives 146 and 1278 gives 639. The odd values 53
    // and 45 give 26.5 and 22.5, which must come out as 26 and 22.
    EXPECT_EQ (page().scaled (292, 53, 1278, 45), juce::Rectangle<int> (146, 26, 639, 22));

    // The browser lies above every other child of the page.
    EXPECT_EQ (page().getChildComponent (page().getNumChildComponents() - 1), &page().presetManager);
}

TEST_F (MainPageTest, PaintDrawsThePanelWhereThePagesSit)
{
    makeEditor();
    // Without a background, pixels outside the panel stay transparent, so the alpha checks below
    // can find its edges.
    page().backgroundImage = juce::Image();
    const auto solid = solidImage (1284, 612, juce::Colours::red);
    page().panelImage = solid;
    // Both pages are hidden because they would cover the panel being sampled.
    page().eqPage.setVisible (false);
    page().drivePage.setVisible (false);
    const auto image = render (*editor);
    // Half of 1284 by 612 is 642 by 306. From a left edge at 146 the last column is 787, and the
    // last row is 351; the transparent samples lie just beyond the left and bottom edges.
    EXPECT_EQ (image.getPixelAt (147, 60), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (787, 351), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (145, 60).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (787, 353).getAlpha(), 0);
}

TEST_F (MainPageTest, MetersAndHelpPanelSitOnTheGrid)
{
    makeEditor();
    // The meters run from y 115 to 315 and the toggles from 302 to 310, so they overlap and the
    // child order decides which one gets a click.
    EXPECT_EQ (page().inputMeter.getBounds(), juce::Rectangle<int> (169, 115, 25, 200));
    EXPECT_EQ (page().outputMeter.getBounds(), juce::Rectangle<int> (738, 115, 25, 200));
    EXPECT_EQ (page().helpPanel.getBounds(), juce::Rectangle<int> (146, 26, 639, 22));
    EXPECT_EQ (page().helpPanel.getMode(), LabelDisplay::helpPanelMode);
    EXPECT_TRUE (page().helpPanel.isVisible());

    // The mode toggles lie over the lower ends of the meters.
    EXPECT_GT (page().getIndexOfChildComponent (&page().meterModeButton (0)), page().getIndexOfChildComponent (&page().outputMeter));
}

TEST_F (MainPageTest, BothMetersFollowTheModeToggles)
{
    processor->setExtraProperty (2.0, k822::keys::ioMeterMode, "EXTRA");
    makeEditor();
    EXPECT_EQ (page().inputMeter.getDisplayMode(), IOMeter::peakMode);
    EXPECT_EQ (page().outputMeter.getDisplayMode(), IOMeter::peakMode);

    // One button is switched, yet both meters must follow.
    page().meterModeButton (0).setToggleState (false, juce::sendNotification);
    EXPECT_EQ (page().inputMeter.getDisplayMode(), IOMeter::rmsMode);
    EXPECT_EQ (page().outputMeter.getDisplayMode(), IOMeter::rmsMode);
}

TEST_F (MainPageTest, TheMetersReadTheInputAndTheOutputOfTheChain)
{
    makeEditor();
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    auto* trimOut = processor->getParameterState().getParameter (k822::ids::trimOut);
    // The host-facing setter takes a normalised value, so the decibels are converted first.
    trimOut->setValueNotifyingHost (trimOut->convertTo0to1 (-12.0f));

    juce::AudioBuffer<double> block (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 20; ++i)
    {
        // The phase runs on across blocks through i * 512 + s, which keeps the tone free of jumps.
        // The block is refilled each time because processing overwrites it.
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 512; ++s)
                block.setSample (ch, s, 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (i * 512 + s) / 48000.0));
        processor->processBlock (block, midi);
    }

    page().inputMeter.timerCallback (IOMeter::pollTimer);
    page().outputMeter.timerCallback (IOMeter::pollTimer);
    // An amplitude of 0.5 is -6.02 dB. The output trim takes off 12 more, giving about -18; its
    // tolerance is wider because the rest of the chain lies in between.
    EXPECT_NEAR (page().inputMeter.getPeakLevel(), -6.02f, 0.05f);
    EXPECT_NEAR (page().outputMeter.getPeakLevel(), -18.0f, 1.0f);
}

TEST_F (MainPageTest, TheHelpPanelRestsBrieflyAtTheStartAndAfterEachLoad)
{
    makeEditor();
    auto& help = page().helpPanel;
    EXPECT_TRUE (help.isSuspended());
    help.timerCallback (LabelDisplay::suspendTimer);
    // The rest from construction must be over, or the last check would pass without any load.
    ASSERT_FALSE (help.isSuspended());

    // The callback is called directly with a path this test never writes, so the reaction to a
    // load is tested rather than the loading.
    page().presetManager.onPresetLoaded (presetRoot().getChildFile ("Any.K822Preset"));
    EXPECT_TRUE (help.isSuspended());
}
