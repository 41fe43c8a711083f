/*
 * Checks the mapping between preset files and the names kept in the plug-in state. A state name is
 * the path below the preset root with backslashes and no extension; it is turned into a file and
 * back, and what falls outside the root gives an empty file or an empty name. The tests create
 * real files, folders and links under HOME, because letter case and links have to be settled on
 * disk.
 */
#include "platform/PlatformFolders.h"
#include "presets/DefaultPresetStore.h"
#include "presets/PresetPaths.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::File home() { return juce::File (juce::String (std::getenv ("HOME"))); }

juce::File write (const juce::File& f, const juce::String& text = "x")
{
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text);
    return f;
}
} // namespace

TEST (PresetPaths, TheRootLiesBelowDocumentsAndTheStoreUsesIt)
{
    const PresetPaths paths;
    EXPECT_EQ (paths.root(), home().getChildFile ("Documents/Tarnwick Fenlow/K822 Halyard/Presets"));
    EXPECT_EQ (paths.favouritesFolder(), paths.root().getChildFile ("FAV"));
    const juce::ScopedJuceInitialiser_GUI framework;
    const PluginProcessor processor;
    EXPECT_EQ (processor.getDefaultPresetStore().presetRoot, paths.root());

    // An empty file stands for an unknown Documents folder. The answers built on it must be empty
    // too, rather than paths relative to some other place.
    const PresetPaths unknown { juce::File() };
    EXPECT_EQ (PresetPaths::rootBelow (juce::File()), juce::File());
    EXPECT_EQ (unknown.favouritesFolder(), juce::File());
    EXPECT_EQ (unknown.fileForStateName ("Default"), juce::File());
    EXPECT_FALSE (unknown.contains (home()));
}

TEST (PresetPaths, StoredNamesResolveOnlyInsideTheRoot)
{
    const PresetPaths paths;
    const auto root = paths.root();
    const auto deepSub = write (root.getChildFile ("Bass/Deep Sub.K822Preset"));
    write (home().getChildFile ("outside/x.K822Preset"));
    write (home().getChildFile ("x.K822Preset"));
    // The link sits inside the root but its target does not, so the Out\x row below has a real
    // file to reach. Writing outside/x.K822Preset above also made the folder that the link points
    // to.
    ASSERT_TRUE (home().getChildFile ("outside").createSymbolicLink (root.getChildFile ("Out"), true));

    // An empty expected file means the name is refused. Either slash works as a separator, but
    // empty, dot and dot-dot parts, a leading separator, ~ and a drive letter do not.
    const struct
    {
        const char* name;
        juce::File expected;
    } cases[] = {
        { "Bass\\Deep Sub", deepSub },
        { "Bass/Deep Sub", deepSub },
        { "Bass\\deep SUB", deepSub }, // other letter case in the same folder
        { "..\\..\\x", {} },
        { "Bass\\..\\..\\x", {} },
        { "/etc/passwd", {} },
        { "\\Bass\\Deep Sub", {} },
        { "~/x", {} },
        { "C:\\x", {} },
        { "", {} },
        { "Bass\\\\x", {} },
        { "Bass\\.\\Deep Sub", {} },
        { "Out\\x", {} }, // through a link that leads outside
    };

    for (const auto& c : cases)
        EXPECT_EQ (paths.fileForStateName (c.name), c.expected) << c.name;

    // A missing preset still resolves (the caller finds it missing).
    EXPECT_EQ (paths.fileForStateName ("Pads\\New"), root.getChildFile ("Pads/New.K822Preset"));
}

TEST (PresetPaths, NamesRoundTripAndFullPathsAreChecked)
{
    const PresetPaths paths;
    const auto root = paths.root();
    const auto file = write (root.getChildFile ("Bass/Sub Folder/Deep Sub.K822Preset"));

    EXPECT_EQ (paths.stateNameForFile (file), "Bass\\Sub Folder\\Deep Sub");
    EXPECT_EQ (paths.fileForStateName (paths.stateNameForFile (file)), file);
    EXPECT_EQ (paths.stateNameForFile (write (root.getChildFile ("Default.K822Preset"))), "Default");
    EXPECT_EQ (paths.stateNameForFile (home().getChildFile ("x.K822Preset")), "");
    EXPECT_EQ (paths.stateNameForFile (root), "");

    EXPECT_EQ (paths.fileForFullPath (file.getFullPathName()), file);
    EXPECT_EQ (paths.fileForFullPath ("relative/Deep Sub.K822Preset"), juce::File());
    EXPECT_EQ (paths.fileForFullPath ("~/Documents/x.K822Preset"), juce::File());
    EXPECT_EQ (paths.fileForFullPath ("/etc/passwd"), juce::File());
    // The text starts with the root's path but its dot-dot part leads out again, so matching the
    // prefix is not enough.
    EXPECT_EQ (paths.fileForFullPath (root.getFullPathName() + "/../x.K822Preset"), juce::File());
    EXPECT_EQ (paths.fileForFullPath (""), juce::File());

    EXPECT_TRUE (paths.contains (root));
    EXPECT_TRUE (paths.contains (file));
    EXPECT_FALSE (paths.contains (root.getParentDirectory()));

    // The extension is added to the name, so the .2 of v1.2 is kept instead of being replaced.
    EXPECT_EQ (PresetPaths::presetFileIn (root, "Mix v1.2"), root.getChildFile ("Mix v1.2.K822Preset"));
    EXPECT_EQ (PresetPaths::presetFileIn (root, ".."), juce::File());
    EXPECT_EQ (PresetPaths::presetFileIn (root, "a/b"), juce::File());
}

TEST (PresetPaths, ARootReachedThroughALinkWorks)
{
    const auto realDocuments = home().getChildFile ("elsewhere/Docs");
    realDocuments.createDirectory();
    // A real Documents folder with files in it at that place would make the link fail and stop the
    // test here.
    ASSERT_TRUE (realDocuments.createSymbolicLink (home().getChildFile ("Documents"), true));

    const PresetPaths paths;
    const auto file = write (paths.root().getChildFile ("Bass/Deep Sub.K822Preset"));

    EXPECT_EQ (paths.fileForStateName ("Bass\\Deep Sub"), file);
    EXPECT_EQ (paths.stateNameForFile (file), "Bass\\Deep Sub");
    // The resolved path runs through elsewhere/Docs and does not begin with the root as written,
    // so comparing the two as plain text would miss it.
    EXPECT_EQ (paths.stateNameForFile (platform::canonicalFile (file)), "Bass\\Deep Sub");
    EXPECT_EQ (paths.fileForFullPath (file.getFullPathName()), file);
}
