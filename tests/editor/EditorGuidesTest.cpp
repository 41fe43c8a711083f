/*
 * Checks where the user guides are looked for and what happens when one is opened. A menu result
 * or a direct openUserGuide call either hands the file's path to the opener, whose log StubOpener
 * exposes, or raises the missing-file alert, which the tests count through a hook. Paths are built
 * from HOME, so the tests create their guide files below it and one test removes the variable
 * altogether.
 */
#include "EditorTestSupport.h"
#include "StubOpener.h"

using namespace k822test;

namespace
{
// Reads HOME anew on each call, so the result follows the environment the test runs in at that
// moment.
juce::File guideFolder()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
        .getChildFile ("Documents/Tarnwick Fenlow/K822 Halyard/User Guides");
}
} // namespace

TEST_F (EditorTest, GuidePathsLieInTheDocumentsFolder)
{
    makeEditor();
    EXPECT_EQ (editor->getUserGuidePath (PluginEditor::printGuide),
               guideFolder().getChildFile ("K822 Halyard User Guide-EN.pdf").getFullPathName());
    EXPECT_EQ (editor->getUserGuidePath (PluginEditor::darkGuide),
               guideFolder().getChildFile ("K822 Halyard User Guide-EN_D.pdf").getFullPathName());
}

TEST_F (EditorTest, EachGuideItemHandsItsFileToTheOpenerAsOneArgument)
{
    StubOpener opener;
    makeEditor();
    int alerts = 0;
    editor->missingFileAlertHook = [&] { ++alerts; };

    for (const auto& [item, name] : { std::pair<int, const char*> { PluginEditor::printGuideItem, "K822 Halyard User Guide-EN.pdf" },
                                      std::pair<int, const char*> { PluginEditor::darkGuideItem, "K822 Halyard User Guide-EN_D.pdf" } })
    {
        const auto guide = guideFolder().getChildFile (name);
        ASSERT_TRUE (guide.create().wasOk());
        // Without this the second round could read the lines logged for the first guide.
        opener.log.deleteFile();

        editor->handleMenuResult (item);

        // The name contains spaces, so a command line split at them could not log the whole path
        // as one line.
        EXPECT_EQ (opener.waitForLines (2), juce::StringArray ("1", guide.getFullPathName())) << name;
    }
    EXPECT_EQ (alerts, 0);
}

TEST_F (EditorTest, AHostilePathIsHandedOverAndNeverRun)
{
    StubOpener opener;
    makeEditor();
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    // The touch commands in the names use relative paths, so they would leave their markers in the
    // current directory. Making that the home folder puts them where the check below looks.
    home.setAsCurrentWorkingDirectory();

    // Every way a shell or a direct run would act on the name or the content leaves a marker.
    const auto folder = home.getChildFile ("odd 'dir' \"q\" $(touch ranA)");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto guide = folder.getChildFile ("guide `touch ranB`; touch ranC; x.pdf");
    // No byte order mark and plain newlines, so that #! really comes first and the script could
    // run if it were started directly.
    ASSERT_TRUE (guide.replaceWithText ("#!/bin/sh\ntouch '" + home.getChildFile ("ranD").getFullPathName() + "'\n",
                                        false, false, "\n"));
    ASSERT_TRUE (guide.setExecutePermission (true));

    editor->openUserGuide (guide);

    EXPECT_EQ (opener.waitForLines (2), juce::StringArray ("1", guide.getFullPathName()));
    // Gives a stray command time to leave its marker before the absence of all four is checked.
    pumpFor (200);
    for (const char* marker : { "ranA", "ranB", "ranC", "ranD" })
        EXPECT_FALSE (home.getChildFile (marker).exists()) << marker;
    previousDirectory.setAsCurrentWorkingDirectory();
}

TEST_F (EditorTest, AMissingGuideOrAFolderRaisesTheAlert)
{
    StubOpener opener;
    makeEditor();
    int alerts = 0;
    editor->missingFileAlertHook = [&] { ++alerts; };

    editor->handleMenuResult (PluginEditor::printGuideItem);
    EXPECT_EQ (alerts, 1);

    // A folder under the guide's exact name: existing is not enough, it has to be a file.
    ASSERT_TRUE (guideFolder().getChildFile ("K822 Halyard User Guide-EN_D.pdf").createDirectory().wasOk());
    editor->handleMenuResult (PluginEditor::darkGuideItem);
    EXPECT_EQ (alerts, 2);

    editor->openUserGuide (juce::File());
    EXPECT_EQ (alerts, 3);
    // The opener would log with a delay, so the missing log only means something after a wait.
    pumpFor (100);
    EXPECT_FALSE (opener.log.exists());
}

TEST (EditorGuides, AnUnknownDocumentsFolderLeavesThePathsEmpty)
{
    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
    // Kept as a copy so that HOME can be put back once the editor in the inner block is gone.
    const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    ::unsetenv ("HOME");
    {
        PluginEditor editor (*processor);
        int alerts = 0;
        editor.missingFileAlertHook = [&] { ++alerts; };
        EXPECT_TRUE (editor.getUserGuidePath (PluginEditor::printGuide).isEmpty());
        EXPECT_TRUE (editor.getUserGuidePath (PluginEditor::darkGuide).isEmpty());
        // With an empty path the menu item ends in the same alert as a missing file.
        editor.handleMenuResult (PluginEditor::printGuideItem);
        EXPECT_EQ (alerts, 1);
    }
    ::setenv ("HOME", home.toRawUTF8(), 1);
}

TEST (EditorGuides, TheMissingFileContent)
{
    auto content = PluginEditor::createMissingFileContent();
    auto* label = dynamic_cast<juce::Label*> (content.get());
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "File does not exist!");
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xFFF5F5F5));
}
