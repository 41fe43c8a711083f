/*
 * Exercises the Default preset on real files, through PluginProcessor instances and through the
 * file writer called directly. Constructing an instance loads the Default found in the preset
 * folder or writes a fresh one, so files that should be loaded are arranged before that point.
 * Later calls to setDefaultPresetExtra rewrite the file on disk and leave the live state alone;
 * the tests parse the file again to see the result. The expected file counts require a preset
 * folder that starts out absent.
 */
#include "presets/DefaultPresetStore.h"
#include "presets/SafeFileWriter.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
using k822test::presetRoot;
using k822test::stateBytes;

// A valid preset that names itself, so a load can be told apart from a fresh Default.
juce::MemoryBlock namedPreset (const juce::String& name)
{
    // The name is put into the XML without escaping, so it must not contain quotes, angle brackets
    // or ampersands.
    return stateBytes ("<K822><PARAM id=\"tf_k822_drive_sldr\" value=\"33.0\"/>"
                       "<EXTRA id=\"tf_k822_presetname\" value=\""
                       + name + "\"/><EXTRA id=\"tf_k822_iometermode_btn\" value=\"1\"/></K822>");
}

void writeFile (const juce::File& f, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (f.getParentDirectory().createDirectory().wasOk());
    // With no bytes, replaceWithData only deletes the file, so its result does not matter in that
    // case and the empty file is created in the step below.
    ASSERT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize()) || bytes.getSize() == 0);
    if (bytes.getSize() == 0)
    {
        ASSERT_TRUE (f.create().wasOk());
    }
}

// A file that does not exist and an empty one both give an empty block, so callers that must tell
// them apart check existence as well.
juce::MemoryBlock contentOf (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

juce::Array<juce::File> presetFilesIn (const juce::File& dir)
{
    juce::Array<juce::File> result;
    // Lists one level only and compares the extension without regard to case, so
    // "dEFAULT.k822preset" counts and "Mine/Default.K822Preset" does not.
    for (const auto& f : dir.findChildFiles (juce::File::findFiles, false, "*"))
        if (f.getFileName().endsWithIgnoreCase (".K822Preset"))
            result.add (f);
    return result;
}

// Fixture for the single tests. The framework is started before the test body and shut down after
// the processors in that body are destroyed.
class DefaultPresetTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI framework;
};

// One starting condition of the preset folder and what a new instance must make of it.
struct RootState
{
    const char* name;
    // Run inside the test body, before the instance exists.
    std::function<void()> arrange;
    juce::String expectedPresetName; // in the new instance's state
    // Counts the top level only, with a newly written Default included.
    int expectedFilesInRoot;
    // Also decides whether a Default that was there before may change.
    bool rootDefaultCreated;         // Default.K822Preset now exists with a fresh state
};

// Gives table tests the same framework lifetime as the single tests, for whatever row type they
// use.
template <typename Row>
class DefaultPresetTable : public ::testing::TestWithParam<Row>
{
protected:
    juce::ScopedJuceInitialiser_GUI framework;
};

using DefaultPresetRoots = DefaultPresetTable<RootState>;

TEST_P (DefaultPresetRoots, InstanceStartsFromTheRightPreset)
{
    GetParam().arrange();
    // Filled after the arrangement and before the instance, with sub-folders included, so changes
    // made by the constructor show up.
    std::map<juce::String, juce::MemoryBlock> before;
    for (const auto& f : presetRoot().findChildFiles (juce::File::findFiles, true, "*"))
        before[f.getFullPathName()] = contentOf (f);

    PluginProcessor p;

    EXPECT_EQ (p.getExtraProperty (k822::keys::presetName, "EXTRA").toString(), GetParam().expectedPresetName);
    EXPECT_EQ (presetFilesIn (presetRoot()).size(), GetParam().expectedFilesInRoot);

    const auto created = presetRoot().getChildFile ("Default.K822Preset");
    for (const auto& [path, bytes] : before)
    {
        const juce::File f (path);
        // The one file allowed to differ. This matters for the zeroBytes row, where the Default is
        // in the map with no content and is then filled.
        if (GetParam().rootDefaultCreated && f == created)
            continue;
        EXPECT_TRUE (contentOf (f) == bytes) << path << " was changed";
    }

    // These checks apply to a newly written Default: it must parse, have the right root tag and go
    // with the fresh size of 931 by 489.
    if (GetParam().rootDefaultCreated)
    {
        ASSERT_TRUE (created.existsAsFile());
        const auto bytes = contentOf (created);
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "K822");
        EXPECT_EQ ((double) p.getExtraProperty (k822::keys::width, "EXTRA"), 931.0);
        EXPECT_EQ ((double) p.getExtraProperty (k822::keys::height, "EXTRA"), 489.0);

        // The file holds exactly what the instance would save now.
        juce::MemoryBlock now;
        // Compares bytes and not just values, so writing the file and saving the state must give
        // the same result.
        p.getStateInformation (now);
        EXPECT_TRUE (now == bytes);
    }
}

// An empty Default counts as none and is written anew. Garbage is left as it is, and the instance
// then reports the invalid text as its name. A Default in a sub-folder is not considered, and with
// Warm alone present a second file appears, hence the count of 2.
INSTANTIATE_TEST_SUITE_P (
    Table, DefaultPresetRoots,
    ::testing::Values (
        RootState { "noRootFolder", [] {}, "Default", 1, true },
        RootState { "emptyRootFolder", [] { presetRoot().createDirectory(); }, "Default", 1, true },
        RootState { "present",
                    [] { writeFile (presetRoot().getChildFile ("Default.K822Preset"), namedPreset ("FromDisk")); },
                    "FromDisk", 1, false },
        RootState { "otherLetterCase",
                    [] { writeFile (presetRoot().getChildFile ("dEFAULT.k822preset"), namedPreset ("FromDisk")); },
                    "FromDisk", 1, false },
        RootState { "zeroBytes", [] { writeFile (presetRoot().getChildFile ("Default.K822Preset"), {}); }, "Default",
                    1, true },
        RootState { "garbage",
                    [] {
                        // 19 is the length of the text without its terminating null.
                        writeFile (presetRoot().getChildFile ("Default.K822Preset"),
                                   juce::MemoryBlock ("not a preset at all", 19));
                    },
                    k822::invalidTreeText, 1, false },
        RootState { "subFolderOnly",
                    [] {
                        writeFile (presetRoot().getChildFile ("Mine/Default.K822Preset"), namedPreset ("FromDisk"));
                    },
                    "Default", 1, true },
        RootState { "otherPresetsOnly",
                    [] { writeFile (presetRoot().getChildFile ("Warm.K822Preset"), namedPreset ("Warm")); },
                    "Default", 2, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (DefaultPresetTest, FailedFirstWriteLeavesNoFileAndALaterInstanceCreatesIt)
{
    // The preset folder's place is taken by a file, so nothing can be written.
    const auto blocker = presetRoot();
    // Only the parent is made as a folder; the preset folder's own path then becomes a file.
    ASSERT_TRUE (blocker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    {
        PluginProcessor p;
        // The instance still starts with the Default state in memory although it could not save
        // it.
        EXPECT_EQ (p.getExtraProperty (k822::keys::presetName, "EXTRA").toString(), "Default");
        EXPECT_FALSE (blocker.getChildFile ("Default.K822Preset").exists());
    }

    ASSERT_TRUE (blocker.deleteFile());
    PluginProcessor again;
    // The size of a file that does not exist is 0, so this covers both existence and content.
    EXPECT_GT (presetRoot().getChildFile ("Default.K822Preset").getSize(), 0);
}

//==============================================================================
TEST_F (DefaultPresetTest, SetDefaultExtraAppendsAMissingKeyOnce)
{
    PluginProcessor p;
    const auto file = presetRoot().getChildFile ("Default.K822Preset");

    // A fresh Default has no tooltip entry, so this call has to append one.
    p.setDefaultPresetExtra (2, k822::keys::tooltip, "EXTRA");
    const auto bytes = contentOf (file);
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    ASSERT_NE (xml, nullptr);

    // Counted over all EXTRA children, as a duplicate would go unnoticed in a search that stops at
    // the first match.
    int found = 0;
    for (auto* child : xml->getChildWithTagNameIterator ("EXTRA"))
    {
        if (child->getStringAttribute ("id") == k822::keys::tooltip)
        {
            ++found;
            // Asserted before the attributes are read by index. Their order is part of the check:
            // id first, then value.
            ASSERT_EQ (child->getNumAttributes(), 2);
            EXPECT_EQ (child->getAttributeName (0), "id");
            EXPECT_EQ (child->getAttributeName (1), "value");
            EXPECT_EQ (child->getAttributeValue (1), "2");
        }
    }
    EXPECT_EQ (found, 1);
    // The live state is not touched by a file rewrite.
    EXPECT_EQ (p.getExtraProperty (k822::keys::tooltip, "EXTRA").toString(), k822::invalidTreeText);
}

TEST_F (DefaultPresetTest, SetDefaultExtraUpdatesAnExistingKeyInAnyCase)
{
    const auto file = presetRoot().getChildFile ("Default.K822Preset");
    // The entry has its attributes in the unusual order and in capitals, so matching must ignore
    // the case of both the attribute name and the key. The tag is passed in lower case below for
    // the same reason.
    writeFile (file, stateBytes ("<K822><EXTRA value=\"1\" ID=\"TF_K822_IOMETERMODE_BTN\"/>"
                                 "<EXTRA id=\"tf_k822_width\" value=\"931.0\"/></K822>"));

    PluginProcessor p;
    p.setDefaultPresetExtra (3, k822::keys::ioMeterMode, "extra");

    const auto bytes = contentOf (file);
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    ASSERT_NE (xml, nullptr);
    // Still two children: the entry was changed in place and none was appended.
    ASSERT_EQ (xml->getNumChildElements(), 2);
    auto* meter = xml->getChildElement (0);
    // ID stays at index 1 behind value and keeps its capitals, so only the value text was
    // replaced.
    EXPECT_EQ (meter->getAttributeName (1), "ID");
    EXPECT_EQ (meter->getAttributeValue (1), "TF_K822_IOMETERMODE_BTN");
    EXPECT_EQ (meter->getStringAttribute ("value"), "3");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("value"), "931.0");
}

TEST_F (DefaultPresetTest, SeveralEntriesChangeInOneRewrite)
{
    const auto file = presetRoot().getChildFile ("Default.K822Preset");
    // Width is present and height is not, so a single call has to update one entry and append the
    // other.
    writeFile (file, stateBytes ("<K822><EXTRA id=\"tf_k822_width\" value=\"931.0\"/></K822>"));

    PluginProcessor p;
    ASSERT_TRUE (p.getDefaultPresetStore().setDefaultEntries ({ { k822::keys::width, "1100" }, { k822::keys::height, "578" } },
                                                   "EXTRA"));

    const auto bytes = contentOf (file);
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    ASSERT_NE (xml, nullptr);
    // One entry from before plus one appended.
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("value"), "1100");
    EXPECT_EQ (xml->getChildElement (1)->getAttributeName (0), "id");
    EXPECT_EQ (xml->getChildElement (1)->getAttributeValue (0), k822::keys::height);
    EXPECT_EQ (xml->getChildElement (1)->getAttributeValue (1), "578");
    // One preset file in the folder, so the rewrite left no second one behind.
    EXPECT_EQ (presetFilesIn (presetRoot()).size(), 1);
}

// A Default file, or its absence, that setDefaultPresetExtra must leave as it is.
struct UntouchedCase
{
    const char* name;
    juce::MemoryBlock content; // empty name: no Default file at all
    // Separates a file without content from no file at all, since both rows have an empty block.
    bool present;
};

using SetDefaultExtraLeavesAlone = DefaultPresetTable<UntouchedCase>;

TEST_P (SetDefaultExtraLeavesAlone, FilesItCannotUse)
{
    PluginProcessor p; // creates a Default; the case then replaces or removes it
    const auto file = presetRoot().getChildFile ("Default.K822Preset");
    // The assertion also shows that the instance had written a Default to delete.
    ASSERT_TRUE (file.deleteFile());
    if (GetParam().present)
        writeFile (file, GetParam().content);

    p.setDefaultPresetExtra (2, k822::keys::tooltip, "EXTRA");

    // In the row without a file the call must not create one; only constructing an instance does
    // that.
    EXPECT_EQ (file.exists(), GetParam().present);
    if (GetParam().present)
    {
        EXPECT_TRUE (contentOf (file) == GetParam().content);
    }
    EXPECT_EQ (presetFilesIn (presetRoot()).size(), GetParam().present ? 1 : 0);
}

// The garbage row passes its length of 14 explicitly, because the text contains nulls and would
// otherwise end at the first. The last row parses well but has a different root tag, which alone
// must be enough for a refusal.
INSTANTIATE_TEST_SUITE_P (
    Table, SetDefaultExtraLeavesAlone,
    ::testing::Values (UntouchedCase { "missing", {}, false }, UntouchedCase { "zeroBytes", {}, true },
                       UntouchedCase { "garbage", juce::MemoryBlock ("VC2!\x05\0\0\0<<<<<\0", 14), true },
                       UntouchedCase { "foreignRoot", stateBytes ("<K823><EXTRA id=\"a\" value=\"1\"/></K823>"), true }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (DefaultPresetTest, RewritePurgesOnlyStaleTemporaryFiles)
{
    // Built first, so the files below are present only for the rewrite and for the second
    // instance.
    PluginProcessor p;
    const auto root = presetRoot();
    // The first two match the pattern of temporary names, the second one for another preset and
    // with a lower-case extension. The last two are hidden as well, but one has no "_temp" and the
    // other continues with "orary", which is not a hexadecimal number.
    const auto staleTemp = root.getChildFile (".Default_temp1f2e3d4c.K822Preset");
    const auto staleOther = root.getChildFile (".Warm_tempdeadbeef.k822preset");
    const auto usersHidden = root.getChildFile (".mine.K822Preset");
    const auto usersTempLike = root.getChildFile (".notes_temporary.K822Preset");
    for (const auto& f : { staleTemp, staleOther, usersHidden, usersTempLike })
        writeFile (f, namedPreset ("x"));

    // Loading never purges.
    PluginProcessor loader;
    EXPECT_TRUE (staleTemp.existsAsFile());

    // The rewrite concerns the Default, yet it also clears the leftover of another preset.
    p.setDefaultPresetExtra (1, k822::keys::tooltip, "EXTRA");
    EXPECT_FALSE (staleTemp.exists());
    EXPECT_FALSE (staleOther.exists());
    EXPECT_TRUE (usersHidden.existsAsFile());
    EXPECT_TRUE (usersTempLike.existsAsFile());
}

TEST_F (DefaultPresetTest, ListingMatchesTheExtensionInAnyCase)
{
    PluginProcessor p;
    auto& store = p.getDefaultPresetStore();
    writeFile (presetRoot().getChildFile ("A.K822Preset"), namedPreset ("A"));
    writeFile (presetRoot().getChildFile ("b.k822preset"), namedPreset ("B"));
    writeFile (presetRoot().getChildFile ("c.txt"), namedPreset ("C"));
    writeFile (presetRoot().getChildFile ("Sub/d.K822Preset"), namedPreset ("D"));

    // A, b and the Default the instance wrote.
    EXPECT_EQ (store.listPresetFiles().size(), 3);
    EXPECT_EQ (store.presetRoot, presetRoot());
}

//==============================================================================
TEST (SafeFileWriter, ReplacesContentAndLeavesNoTemporaryFile)
{
    const auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("w");
    const auto target = dir.getChildFile ("t.K822Preset");

    // The folder does not exist yet, so this first call has to create it along with the file.
    ASSERT_TRUE (SafeFileWriter::replaceWithData (target, "abc", 3));
    ASSERT_TRUE (SafeFileWriter::replaceWithData (target, "hello", 5));
    EXPECT_EQ (target.loadFileAsString(), "hello");
    // The wildcard also matches hidden files, so a leftover temporary would raise the count.
    EXPECT_EQ (dir.findChildFiles (juce::File::findFiles, false, "*").size(), 1);

    // Empty content and unusable targets are refused and change nothing.
    EXPECT_FALSE (SafeFileWriter::replaceWithData (target, "", 0));
    // The parent of this target is a file, so no folder can be made for it.
    EXPECT_FALSE (SafeFileWriter::replaceWithData (target.getChildFile ("below a file"), "x", 1));
    EXPECT_FALSE (SafeFileWriter::replaceWithData (dir, "x", 1)); // a folder is not replaced
    EXPECT_EQ (target.loadFileAsString(), "hello");
    EXPECT_EQ (dir.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

TEST (SafeFileWriter, CreatesOnlyWhereNothingIs)
{
    const auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("c");
    const auto target = dir.getChildFile ("n.K822Preset");

    ASSERT_TRUE (SafeFileWriter::createWithData (target, "abc", 3));
    EXPECT_EQ (target.loadFileAsString(), "abc");

    // An existing file is never replaced, and nothing is left behind.
    EXPECT_FALSE (SafeFileWriter::createWithData (target, "hello", 5));
    EXPECT_FALSE (SafeFileWriter::createWithData (dir, "x", 1));
    EXPECT_FALSE (SafeFileWriter::createWithData (dir.getChildFile ("e.K822Preset"), "", 0));
    EXPECT_EQ (target.loadFileAsString(), "abc");
    // Also shows that the refused empty write left no e.K822Preset behind.
    EXPECT_EQ (dir.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

TEST (SafeFileWriter, TemporaryNameTable)
{
    // A match needs a leading dot, at least one character before "_temp", one or more hexadecimal
    // digits after it and the extension in any case. So "A_B" may contain an underscore itself,
    // while "._temp12" fails for its empty stem and "_tempxyz" for its letters.
    const std::pair<const char*, bool> rows[] = {
        { ".Default_temp1a2b3c4d.K822Preset", true }, { ".Default_tempFFFF.k822preset", true },
        { ".A_B_temp0.K822Preset", true },            { ".Default_temp.K822Preset", false },
        { ".Default_tempxyz.K822Preset", false },      { "Default_temp12.K822Preset", false },
        { ".mine.K822Preset", false },                 { "._temp12.K822Preset", false },
        { ".Default_temp12.txt", false },
    };
    for (const auto& [name, expected] : rows)
        EXPECT_EQ (SafeFileWriter::isTemporaryFileName (name, ".K822Preset"), expected) << name;

    // Ties the two functions together: a generated name that was not recognised would never be
    // purged.
    const juce::File target ("/tmp/somewhere/Default.K822Preset");
    EXPECT_TRUE (SafeFileWriter::isTemporaryFileName (SafeFileWriter::temporaryFileFor (target).getFileName(),
                                                      ".K822Preset"));
}
} // namespace
