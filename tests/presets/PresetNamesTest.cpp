/*
 * Checks the text rules for preset names: turning typed text into a legal file name, getting the
 * shown name from a file, recognising a preset by its extension, and ordering names so that
 * numbers count by value. The inputs are literal strings and paths, so no preset has to exist on
 * disk.
 */
#include "presets/PresetNames.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace PresetNames;

TEST (PresetNames, TypedNamesBecomeLegal)
{
    // Dots and spaces are stripped together from both ends until neither is left, so ". ." ends up
    // empty, while inner ones stay, as in "Mix v1.2". Separators, colons, tabs and line breaks are
    // removed wherever they stand, not replaced.
    const struct
    {
        const char* typed;
        const char* legal;
    } cases[] = {
        { "  My Preset.  ", "My Preset" },
        { "   ", "" },
        { "..", "" },
        { ". .", "" },
        { ".hidden", "hidden" },
        { "a/b\\c:d", "abcd" },
        { "Line\nbreak\tand\rreturn", "Linebreakandreturn" },
        { " . Mix v1.2 . ", "Mix v1.2" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeLegalPresetName (juce::String::fromUTF8 (c.typed)), juce::String::fromUTF8 (c.legal)) << c.typed;
}

TEST (PresetNames, DisplayNamesAndPresetFiles)
{
    const juce::File folder ("/presets/Bass");

    EXPECT_EQ (presetDisplayName (folder.getChildFile ("Deep Sub.K822Preset")), "Deep Sub");
    EXPECT_EQ (presetDisplayName (folder.getChildFile ("A.b.K822Preset")), "A.b");
    // A name whose one dot comes first counts as having no extension, so it is shown whole.
    EXPECT_EQ (presetDisplayName (folder.getChildFile (".x")), ".x");
    EXPECT_EQ (presetDisplayName (folder.getChildFile ("Thing.K822PRESET")), "Thing");

    EXPECT_TRUE (isPresetFile (folder.getChildFile ("Thing.K822PRESET")));
    EXPECT_TRUE (isPresetFile (folder.getChildFile ("a.k822preset")));
    EXPECT_FALSE (isPresetFile (folder.getChildFile ("x.txt")));
    EXPECT_FALSE (isPresetFile (folder.getChildFile ("K822Preset")));
}

TEST (PresetNames, NaturalOrder)
{
    juce::StringArray names { "Take 10", "take 2", "Take 1" };
    std::sort (names.begin(), names.end(), [] (const auto& a, const auto& b) { return naturalFileNameCompare (a, b) < 0; });
    EXPECT_EQ (names, juce::StringArray ({ "Take 1", "take 2", "Take 10" }));

    // Zero means equal in value, not identical text: 2 and 02 both read as two.
    EXPECT_EQ (naturalFileNameCompare ("Take2", "Take02"), 0);
    EXPECT_EQ (naturalFileNameCompare ("b", "A"), 1);
    EXPECT_EQ (naturalFileNameCompare ("A", "b"), -1);
    EXPECT_EQ (naturalFileNameCompare ("Pad", "Pad 1"), -1);
    EXPECT_EQ (naturalFileNameCompare ("", ""), 0);

    // 25-digit runs order by value, past what 64 bits hold.
    EXPECT_EQ (naturalFileNameCompare ("x 9999999999999999999999999", "x 10000000000000000000000000"), -1);
    // These differ in the last of 25 digits, which a double would round away.
    EXPECT_EQ (naturalFileNameCompare ("x 1000000000000000000000001", "x 1000000000000000000000000"), 1);
    EXPECT_EQ (naturalFileNameCompare ("x 0001000000000000000000000001", "x 1000000000000000000000001"), 0);
}
