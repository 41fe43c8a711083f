/*
 * Checks what the editor stores and reapplies: the default window size, its version, the meter
 * mode, the EQ view and the Default preset. Settings live as EXTRA properties in the processor
 * and, for some actions, also in the Default preset file, so the tests compare both places.
 * Loading a preset only marks the page as pending; the next paint applies the stored values, which
 * is why render is called before the checks. Other cases sample pixels of the rendered window or
 * compare typefaces.
 */
#include "EditorTestSupport.h"

using namespace k822test;

namespace
{
// One starting state of the Default file and what setting the size should do to it.
struct SizeFixture
{
    const char* name;
    juce::MemoryBlock defaultBytes; // written before the processor is built; empty: keep the created one
    bool removeDefault;             // no Default file when the size is set
    bool rewritten;
};

// Not built on EditorTest, since the file has to be in place before the processor exists; the test
// therefore makes its own processor and editor.
class SetDefaultSize : public ::testing::TestWithParam<SizeFixture>
{
};
} // namespace

TEST_P (SetDefaultSize, Fixtures)
{
    const auto& fixture = GetParam();
    if (fixture.defaultBytes.getSize() > 0)
        writeFile (defaultPresetFile(), fixture.defaultBytes);

    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
    PluginEditor editor (*processor);
    editor.setSize (1100, 578);

    if (fixture.removeDefault)
    {
        // Deleted only now, because building the processor has already created the file.
        ASSERT_TRUE (defaultPresetFile().deleteFile());
    }

    const auto before = contentOf (defaultPresetFile());
    auto beforeXml = xmlOf (defaultPresetFile());
    // Cleared so that the flag checked below can only come from the menu action.
    processor->editorRefreshPending = false;

    editor.handleMenuResult (PluginEditor::setDefaultSizeItem);

    // The live state always takes the size.
    EXPECT_EQ (processor->getExtraProperty (k822::keys::width, "EXTRA").toString(), "1100");
    EXPECT_EQ (processor->getExtraProperty (k822::keys::height, "EXTRA").toString(), "578");
    EXPECT_TRUE (processor->editorRefreshPending.load());

    if (fixture.removeDefault)
    {
        EXPECT_FALSE (defaultPresetFile().exists());
        // A missing Default file must not be created, nor any other file be left in the preset
        // folder.
        EXPECT_EQ (presetRoot().getNumberOfChildFiles (juce::File::findFiles), 0);
        return;
    }

    if (! fixture.rewritten)
    {
        // A file that is not a readable state of this plug-in has to stay the same byte for byte.
        EXPECT_TRUE (contentOf (defaultPresetFile()) == before);
        return;
    }

    auto xml = xmlOf (defaultPresetFile());
    ASSERT_NE (xml, nullptr);
    // beforeXml may be null for unreadable files, but those cases have returned above.
    ASSERT_NE (beforeXml, nullptr);
    // Existing size entries are updated in place, so the child count stays. Without them width and
    // height are added: the "appended" file grows from one child to three.
    const bool hadSize = extraIn (*beforeXml, k822::keys::width) != "<none>";
    EXPECT_EQ (xml->getNumChildElements(), beforeXml->getNumChildElements() + (hadSize ? 0 : 2));

    for (const auto& [key, value] : { std::pair<juce::String, juce::String> { k822::keys::width, "1100" },
                                      std::pair<juce::String, juce::String> { k822::keys::height, "578" } })
    {
        EXPECT_EQ (extraIn (*xml, key), value) << key;
        for (auto* child : xml->getChildWithTagNameIterator ("EXTRA"))
        {
            if (child->getStringAttribute ("id") != key)
                continue;
            // Exactly id and then value, with no further attribute, is the form an entry must have
            // in the file.
            ASSERT_EQ (child->getNumAttributes(), 2);
            EXPECT_EQ (child->getAttributeName (0), "id");
            EXPECT_EQ (child->getAttributeName (1), "value");
        }
    }

    // The rest of the file is as it was.
    for (auto* child : beforeXml->getChildIterator())
    {
        const auto id = child->getStringAttribute ("id");
        // The two size entries are skipped because they are meant to change; the other EXTRA
        // values must match.
        if (id != k822::keys::width && id != k822::keys::height && child->hasTagName ("EXTRA"))
        {
            EXPECT_EQ (extraIn (*xml, id), child->getStringAttribute ("value")) << id;
        }
    }
}

// "appended" starts without a size and "present" uses the file the processor creates.
// "foreignRoot" has a different root tag and "notBinaryState" is not a stored state at all, so
// both must stay untouched. The latter gives its length as 15 because the literal contains zero
// bytes, which would end a C string early. The lambda turns the name into the test's suffix.
INSTANTIATE_TEST_SUITE_P (
    Table, SetDefaultSize,
    ::testing::Values (
        SizeFixture { "appended", stateBytes ("<K822><EXTRA id=\"tf_k822_presetname\" value=\"Default\"/></K822>"), false, true },
        SizeFixture { "present", {}, false, true },
        SizeFixture { "noFile", {}, true, false },
        SizeFixture { "foreignRoot", stateBytes ("<K823><EXTRA id=\"tf_k822_width\" value=\"931\"/></K823>"), false, false },
        SizeFixture { "notBinaryState", juce::MemoryBlock ("XXXX\x05\0\0\0<K822>\0", 15), false, false }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (EditorTest, TheEditorStoresItsVersion)
{
    // A wrong value set before the editor is built shows that building it overwrites what was
    // stored.
    processor->setExtraProperty (0, k822::keys::version, "EXTRA");
    makeEditor();
    EXPECT_EQ (processor->getExtraProperty (k822::keys::version, "EXTRA").toString(), "1.0.3");
}

TEST_F (EditorTest, AnInvalidBackgroundPaintsNothingInsteadOfDividingByZero)
{
    makeEditor();
    // Renders the window again on each call, so each check sees the current state rather than an
    // old picture.
    const auto lowerLeft = [this] { return render (*editor).getPixelAt (2, 480); };
    EXPECT_EQ (lowerLeft().getAlpha(), 255);

    editor->mainPage.backgroundImage = juce::Image();
    EXPECT_EQ (lowerLeft().getAlpha(), 0);

    // The About picture is made from the window, so it has to cope with the missing background as
    // well.
    editor->handleMenuResult (PluginEditor::aboutItem);
    editor->timerCallback (PluginEditor::overlayTimerId);
    EXPECT_EQ (lowerLeft().getAlpha(), 0);
}

TEST_F (EditorTest, TheAboutPictureIsTheBlurredWindowUnderAVeil)
{
    makeEditor();
    const auto plain = render (*editor);
    editor->handleMenuResult (PluginEditor::aboutItem);
    editor->timerCallback (PluginEditor::overlayTimerId);
    const auto shown = render (*editor);

    // Outside the overlay: the blurred picture, darkened towards the veil colour.
    const auto before = plain.getPixelAt (20, 460);
    const auto after = shown.getPixelAt (20, 460);
    // Four parts picture and one part veil: a channel of 100 under 0x23, which is 35, gives 80 + 7
    // = 87. The tolerance of 6 leaves room for the blur, which mixes in neighbouring pixels.
    const auto veiled = [] (juce::uint8 c, juce::uint8 veil) { return (float) c * 0.8f + (float) veil * 0.2f; };
    EXPECT_NEAR ((float) after.getRed(), veiled (before.getRed(), 0x23), 6.0f);
    EXPECT_NEAR ((float) after.getGreen(), veiled (before.getGreen(), 0x23), 6.0f);
}

TEST_F (EditorTest, ALoadReappliesTheMeterModeAtTheNextPaint)
{
    // A stored 1 means RMS with the buttons off, and 2 means peak with both on.
    processor->setExtraProperty (1.0, k822::keys::ioMeterMode, "EXTRA");
    makeEditor();
    auto& page = editor->mainPage;
    ASSERT_FALSE (page.meterModeButton (0).getToggleState());
    ASSERT_EQ (page.getMeterDisplayMode(), PluginGUI::rmsMode);

    const auto preset = presetRoot().getChildFile ("Loud.K822Preset");
    writeFile (preset, stateBytes ("<K822><EXTRA id=\"tf_k822_iometermode_btn\" value=\"2\"/>"
                                   "<EXTRA id=\"tf_k822_presetname\" value=\"Loud\"/></K822>"));
    page.presetManager.loadPresetFile (preset);
    EXPECT_EQ (page.presetManager.presetLoadedPending, 1);
    // Cleared after the load, so that the flag checked at the end comes from the paint.
    processor->editorRefreshPending = false;

    render (*editor);

    EXPECT_EQ (page.presetManager.presetLoadedPending, 0);
    EXPECT_TRUE (page.meterModeButton (0).getToggleState());
    EXPECT_TRUE (page.meterModeButton (1).getToggleState());
    EXPECT_EQ (page.getMeterDisplayMode(), PluginGUI::peakMode);
    EXPECT_EQ ((int) processor->getExtraProperty (k822::keys::ioMeterMode, "EXTRA"), 2);
    // The paint also writes the mode into the Default file, although a different preset was
    // loaded.
    EXPECT_EQ (extraIn (*xmlOf (defaultPresetFile()), k822::keys::ioMeterMode).getDoubleValue(), 2.0);
    EXPECT_TRUE (processor->editorRefreshPending.load());
}

TEST_F (EditorTest, ALoadReappliesTheStoredEqViewAtTheNextPaint)
{
    // The stored number is one higher than the selector's value: 3 selects 2.0 here, and the
    // preset's 2 selects 1.0 below.
    processor->setExtraProperty (3, k822::keys::graphType, "EXTRA");
    makeEditor();
    auto& page = editor->mainPage;
    // The view is not applied at once when the editor is built, so the test runs the message loop
    // for up to 500 ms.
    ASSERT_TRUE (k822test::pumpUntil ([&] { return page.eqPage.graphTypeSelector.getValue() == 2.0; }, 500));
    EXPECT_TRUE (page.eqPage.isVisible());
    EXPECT_FALSE (page.drivePage.isVisible());
    EXPECT_EQ (page.eqPage.getBounds(), juce::Rectangle<int> (146, 46, 642, 306));

    const auto preset = presetRoot().getChildFile ("Curve.K822Preset");
    writeFile (preset, stateBytes ("<K822><EXTRA id=\"tf_k822_graphType_sldr\" value=\"2\"/>"
                                   "<EXTRA id=\"tf_k822_presetname\" value=\"Curve\"/></K822>"));
    page.presetManager.loadPresetFile (preset);
    render (*editor);

    EXPECT_EQ (page.eqPage.graphTypeSelector.getValue(), 1.0);
    // The selector has its value right after the paint, but the response view may appear later.
    EXPECT_TRUE (k822test::pumpUntil ([&] { return page.eqPage.responseView.isVisible(); }, 500));
    EXPECT_EQ ((int) processor->getExtraProperty (k822::keys::graphType, "EXTRA"), 2);
}

TEST_F (EditorTest, NothingStoredReadsAsRmsAfterALoad)
{
    // Starts in peak mode, so that RMS at the end shows the missing entry was read as RMS and the
    // old mode was not kept.
    processor->setExtraProperty (2.0, k822::keys::ioMeterMode, "EXTRA");
    makeEditor();
    const auto preset = presetRoot().getChildFile ("Plain.K822Preset");
    writeFile (preset, stateBytes ("<K822><EXTRA id=\"tf_k822_presetname\" value=\"Plain\"/></K822>"));
    editor->mainPage.presetManager.loadPresetFile (preset);
    render (*editor);
    EXPECT_FALSE (editor->mainPage.meterModeButton (1).getToggleState());
    EXPECT_EQ (editor->mainPage.getMeterDisplayMode(), PluginGUI::rmsMode);
}

//==============================================================================
TEST (EditorDefaultPreset, AaxLoadsTheDefaultOnlyIntoAFreshInstance)
{
    {
        auto fresh = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
        // Unlike VST3, building the AAX processor does not create the file; the editor does it.
        ASSERT_FALSE (defaultPresetFile().exists());
        PluginEditor editor (*fresh);
        EXPECT_TRUE (defaultPresetFile().existsAsFile());
        EXPECT_EQ (fresh->getExtraProperty (k822::keys::presetName, "EXTRA").toString(), "Default");
        EXPECT_EQ (editor.mainPage.presetManager.getPresetNameText(), "Default");
    }

    ASSERT_TRUE (defaultPresetFile().deleteFile());
    auto restored = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    const auto session = stateBytes ("<K822><PARAM id=\"tf_k822_drive_sldr\" value=\"33.0\"/>"
                                     "<EXTRA id=\"tf_k822_presetname\" value=\"Mine\"/></K822>");
    // Restoring a session before the editor opens marks the instance as no longer fresh, so the
    // editor must keep "Mine" and create no file.
    restored->setStateInformation (session.getData(), (int) session.getSize());
    PluginEditor editor (*restored);
    EXPECT_FALSE (defaultPresetFile().exists());
    EXPECT_EQ (restored->getExtraProperty (k822::keys::presetName, "EXTRA").toString(), "Mine");
    EXPECT_EQ (editor.mainPage.presetManager.getPresetNameText(), "Mine");
}

TEST (EditorDefaultPreset, Vst3NeverLoadsItInTheEditor)
{
    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
    // Removed after the processor is built, so that a file found later could only come from the
    // editor.
    ASSERT_TRUE (defaultPresetFile().deleteFile());
    processor->setExtraProperty ("Elsewhere", k822::keys::presetName, "EXTRA");
    PluginEditor editor (*processor);
    EXPECT_FALSE (defaultPresetFile().exists());
    EXPECT_EQ (processor->getExtraProperty (k822::keys::presetName, "EXTRA").toString(), "Elsewhere");
}

TEST_F (EditorTest, TheEditorResolvesTheDefaultFontToTheEmbeddedFace)
{
    makeEditor();
    // The embedded face is DejaVu Sans in its condensed style; the system's default is not.
    EXPECT_EQ (juce::Font().getTypefacePtr()->getName(), "DejaVu Sans");
    EXPECT_EQ (juce::Font().getTypefacePtr()->getStyle(), "Condensed");
    // Compares typeface pointers: even a bold request for the default sans serif font must give
    // the same embedded face.
    EXPECT_EQ (juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::bold).getTypefacePtr(),
               juce::Font().getTypefacePtr());
}
