/*
 * Checks where the preset settings file lives and what saving does to it. Values set on the opened
 * file stay pending until a save writes them as one XML document, and a second open reads them
 * back from disk. A failing save has to leave the earlier document whole. Either way the pending
 * flag is cleared and no dot-named file is left in the folder.
 */
#include "presets/PresetSettings.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::File home() { return juce::File (juce::String (std::getenv ("HOME"))); }
} // namespace

TEST (PresetSettings, TheFileLiesInTheUsersConfigFolder)
{
    EXPECT_EQ (PresetSettings::options().getDefaultFile(),
               home().getChildFile (".config/Tarnwick Fenlow/K822 Halyard_Presets.settings"));
    EXPECT_EQ (PresetSettings::options().processLock, &PresetSettings::processLock());
    EXPECT_EQ (PresetSettings::options().millisecondsBeforeSaving, 200);
}

TEST (PresetSettings, SaveWritesThePropertiesDocumentAndClearsThePendingFlag)
{
    auto settings = PresetSettings::open();
    settings->setValue ("favoritePresets", "/a\n/b");
    // Neither the line break above nor this bare < may be lost when the values pass through XML.
    settings->setValue ("other", "<not xml");
    ASSERT_TRUE (settings->needsToBeSaved());

    ASSERT_TRUE (PresetSettings::save (*settings));
    EXPECT_FALSE (settings->needsToBeSaved());

    const auto doc = juce::parseXML (settings->getFile());
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getTagName(), "PROPERTIES");

    auto reread = PresetSettings::open();
    EXPECT_EQ (reread->getValue ("favoritePresets"), "/a\n/b");
    EXPECT_EQ (reread->getValue ("other"), "<not xml");
    EXPECT_TRUE (settings->getFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").isEmpty());
}

TEST (PresetSettings, AFailedSaveKeepsTheOldFile)
{
    auto settings = PresetSettings::open();
    settings->setValue ("favoritePresets", "/old");
    ASSERT_TRUE (PresetSettings::save (*settings));
    const auto before = settings->getFile().loadFileAsString();

    // 9 characters repeated 1000 times give 9000, well past the limit of 1024, so the write cannot
    // complete.
    settings->setValue ("favoritePresets", juce::String::repeatedString ("/new/path", 1000));
    {
        const k822test::ScopedFileSizeLimit limit (1024);
        EXPECT_FALSE (PresetSettings::save (*settings));
    }

    EXPECT_EQ (settings->getFile().loadFileAsString(), before);
    EXPECT_FALSE (settings->needsToBeSaved()); // the framework never retries unchecked
    EXPECT_TRUE (settings->getFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").isEmpty());
}
