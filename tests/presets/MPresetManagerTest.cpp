/*
 * Checks how the preset browser and the processor stay in step. Loading a file or re-reading the
 * state sets the browser's current file and shown name, while the processor's EXTRA properties
 * hold the name as a path below the preset root, with backslashes and no extension. Modified
 * tracking stays off while a timer waits, and the timer's callback starts it. The tests call that
 * callback by hand, so none waits for the clock.
 */
#include "presets/MPresetManager.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::File root()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
        .getChildFile ("Documents/Tarnwick Fenlow/K822 Halyard/Presets");
}

// Encodes the XML in the binary form JUCE processors use for their state, so the preset file holds
// bytes that can be restored. The text must be well formed, because the parse result is
// dereferenced at once. ASSERT_TRUE needs a void function, so nothing is returned.
void writeState (const juce::File& f, const juce::String& xml)
{
    juce::MemoryBlock m;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), m);
    ASSERT_TRUE (f.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (f.replaceWithData (m.getData(), m.getSize()));
}

// Member order matters: the JUCE initialiser comes first so that the message manager exists before
// the processor and browser are built, and it goes last because members are destroyed in reverse.
class PresetManagerStandIn : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI framework;
    PluginProcessor processor;
    MPresetManager browser { processor };

    juce::String extra (const juce::String& key) { return processor.getExtraProperty (key, "EXTRA").toString(); }
};
} // namespace

TEST_F (PresetManagerStandIn, ConstructionNamesTheStatesPresetAndArmsTracking)
{
    EXPECT_EQ (browser.getPresetNameText(), "Default");
    EXPECT_EQ (browser.currentPresetFile, root().getChildFile ("Default.K822Preset"));
    EXPECT_FALSE (browser.isBrowserOpen());
    bool self = true, children = true;
    browser.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_TRUE (browser.isTimerRunning (MPresetManager::rearmTimerId));
    EXPECT_EQ (browser.getTimerInterval (MPresetManager::rearmTimerId), 1000);
    EXPECT_FALSE (processor.isModifiedTrackingRunning());

    // Calling the callback directly stands for the 1000 ms running out. It starts tracking and
    // stops its own timer, so it fires once per arming.
    browser.timerCallback (MPresetManager::rearmTimerId);
    EXPECT_TRUE (processor.isModifiedTrackingRunning());
    EXPECT_FALSE (browser.isTimerRunning (MPresetManager::rearmTimerId));
}

TEST_F (PresetManagerStandIn, RearmingClearsTheMarkAndRestartsTrackingLater)
{
    processor.startModifiedTracking();
    processor.presetModified = true;
    processor.stateChanged = true;
    processor.setExtraProperty (1, k822::keys::redDotState, "EXTRA");

    browser.rearmModifiedTracking();

    EXPECT_FALSE (processor.presetModified.load());
    EXPECT_FALSE (processor.stateChanged.load());
    EXPECT_FALSE (processor.isModifiedTrackingRunning());
    EXPECT_EQ (extra (k822::keys::redDotState), "0");
    EXPECT_TRUE (browser.isTimerRunning (MPresetManager::rearmTimerId));
}

TEST_F (PresetManagerStandIn, LoadingAFileAppliesItAndNamesItCurrent)
{
    const auto file = root().getChildFile ("Mix/Warm Keys.K822Preset");
    writeState (file, "<K822><PARAM id=\"tf_k822_drive_sldr\" value=\"33.0\"/></K822>");
    int applied = 0, argument = 0;
    browser.onPresetApplied = [&] (int a) { ++applied; argument = a; };
    processor.setExtraProperty ("1.0.3", k822::keys::version, "EXTRA");

    browser.loadPresetFile (file);

    EXPECT_TRUE (browser.loadingPreset);
    EXPECT_EQ (processor.apvts.getRawParameterValue (k822::ids::drive)->load(), 33.0f);
    // The name comes from the path below the root: Mix/Warm Keys.K822Preset is stored as Mix\Warm
    // Keys, while the shown text is just Warm Keys.
    EXPECT_EQ (extra (k822::keys::presetName), "Mix\\Warm Keys");
    // The version mark is written before the bytes, so the file's own state replaces it.
    EXPECT_EQ (extra (k822::keys::version), k822::invalidTreeText);
    EXPECT_EQ (browser.presetLoadedPending, 1);
    EXPECT_EQ (applied, 1);
    EXPECT_EQ (argument, 1);
    EXPECT_EQ (browser.currentPresetFile, file);
    EXPECT_EQ (browser.getPresetNameText(), "Warm Keys");
}

TEST_F (PresetManagerStandIn, AnUnreadableFileLeavesTheStateButIsNamed)
{
    const auto missing = root().getChildFile ("Gone.K822Preset");
    browser.loadPresetFile (missing);
    EXPECT_TRUE (browser.loadingPreset);
    EXPECT_EQ (extra (k822::keys::presetName), "Gone");
    // JUCE gives a parameter's default as 0 to 1 but the raw value in plain units, so the default
    // is converted before the two are compared.
    EXPECT_EQ (processor.apvts.getRawParameterValue (k822::ids::drive)->load(),
               processor.apvts.getParameter (k822::ids::drive)->convertFrom0to1 (
                   processor.apvts.getParameter (k822::ids::drive)->getDefaultValue()));
}

TEST_F (PresetManagerStandIn, RefreshFromStateFollowsASwappedState)
{
    processor.setExtraProperty ("Mix\\Bright", k822::keys::presetName, "EXTRA");
    // This test writes no preset file; the stored name alone decides which file becomes current.
    browser.refreshFromState();
    EXPECT_EQ (browser.currentPresetFile, root().getChildFile ("Mix/Bright.K822Preset"));
    EXPECT_EQ (browser.getPresetNameText(), "Bright");
    EXPECT_EQ (browser.presetLoadedPending, 1);
    EXPECT_EQ (extra (k822::keys::presetName), "Mix\\Bright");
}

TEST_F (PresetManagerStandIn, OpenAndClose)
{
    browser.setBrowserOpen (true);
    EXPECT_TRUE (browser.isBrowserOpen());
    browser.setBrowserOpen (false);
    EXPECT_FALSE (browser.isBrowserOpen());
}
