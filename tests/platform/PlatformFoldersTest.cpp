/*
 * Checks that the documents folder is derived from HOME without being created, and that a copy
 * refuses an existing target or a source that does not exist. The folder tests read HOME on each
 * call, so changing it takes effect at once.
 */
#include "platform/PlatformFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST (PlatformFolders, SharedDocumentsFollowHomeAndAreNeverCreated)
{
    const auto home = juce::File (juce::String (std::getenv ("HOME")));
    const auto shared = platform::sharedDocumentsFolder();

    EXPECT_TRUE (shared.isAChildOf (home) || shared == home) << shared.getFullPathName();
    EXPECT_FALSE (shared.exists()); // asking for the folder does not make it
    EXPECT_EQ (platform::userDocumentsFolder(), shared);
}

TEST (PlatformFolders, UnknownHomeGivesAnEmptyFolder)
{
    // Copied into a string, because the pointer from getenv may not outlive the changes below.
    const std::string saved = std::getenv ("HOME");
    ::unsetenv ("HOME");
    EXPECT_EQ (platform::sharedDocumentsFolder(), juce::File());
    ::setenv ("HOME", "relative/path", 1);
    // A relative HOME is treated like an unset one.
    EXPECT_EQ (platform::sharedDocumentsFolder(), juce::File());
    ::setenv ("HOME", saved.c_str(), 1);
}

TEST (PlatformFolders, CopyNeverOverwrites)
{
    const auto home = juce::File (juce::String (std::getenv ("HOME")));
    const auto a = home.getChildFile ("a.txt");
    const auto b = home.getChildFile ("b.txt");
    ASSERT_TRUE (a.replaceWithText ("first"));

    EXPECT_TRUE (platform::copyFileWithoutReplacing (a, b));
    EXPECT_EQ (b.loadFileAsString(), "first");

    // New source text, so an overwritten target would show in the next comparison.
    ASSERT_TRUE (a.replaceWithText ("second"));
    EXPECT_FALSE (platform::copyFileWithoutReplacing (a, b));
    EXPECT_EQ (b.loadFileAsString(), "first");
    EXPECT_FALSE (platform::copyFileWithoutReplacing (home.getChildFile ("missing"), home.getChildFile ("c.txt")));
}
