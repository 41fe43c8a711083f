/*
 * Checks the embedded artwork and fonts against the resource table, then runs the artwork
 * generator and compares its files with the embedded bytes. The table is the reference: an entry's
 * identifier leads to its bytes through embedded, and its width, height and frame count are what
 * those bytes have to show. Images and fonts are told apart by isFont and counted against fixed
 * totals, so a shortened table fails. The generator tests start the tool as a child process and
 * work in temporary folders.
 */
#include "resources/ResourceTable.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
using k822::resources::ResourceEntry;
using k822::resources::resourceTable;

struct EmbeddedData
{
    const char* data = nullptr;
    int size = 0;
};

EmbeddedData embedded (const ResourceEntry& entry)
{
    EmbeddedData d;
    // The call fills size through its reference argument. An identifier it does not know gives
    // null and a size of 0.
    d.data = BinaryData::getNamedResource (entry.identifier, d.size);
    return d;
}

std::string describe (const ResourceEntry& entry)
{
    return std::string (entry.subFolder) + "/" + entry.fileName;
}

class ResourceTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F (ResourceTest, NameListFollowsTheTableAndItsNamingRule)
{
    // Has to stop the test on a mismatch: the loop below is bounded by the embedded list but also
    // indexes the table, so a longer list would read past the table's end.
    ASSERT_EQ (BinaryData::namedResourceListSize, (int) resourceTable.size());

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto& entry = resourceTable[(size_t) i];
        EXPECT_STREQ (BinaryData::namedResourceList[i], entry.identifier) << "position " << i;
        EXPECT_STREQ (BinaryData::originalFilenames[i], entry.fileName) << "position " << i;

        // The naming rule: the dot becomes an underscore, the second file of a name gets "2".
        const auto firstIndex = std::find_if (resourceTable.begin(), resourceTable.end(), [&entry] (const ResourceEntry& e)
                                              { return std::strcmp (e.fileName, entry.fileName) == 0; }) - resourceTable.begin();
        // The first ICON_01_bypass.png is expected as ICON_01_bypass_png, a later entry of that
        // name as ICON_01_bypass_png2. The search above cannot fail, because the entry itself is
        // in the table.
        auto expected = juce::String (entry.fileName).replaceCharacter ('.', '_');
        if (firstIndex != i)
            expected << "2";
        EXPECT_EQ (juce::String (entry.identifier), expected) << describe (entry);
    }

    // The identifiers the widgets compile against.
    const std::pair<const char*, const char*> direct[] {
        { BinaryData::K822_aKNOB_png, "K822_aKNOB_png" },
        { BinaryData::ICON_01_bypass_png, "ICON_01_bypass_png" },
        { BinaryData::ICON_01_bypass_png2, "ICON_01_bypass_png2" },
        { BinaryData::ICON_07_MOD_png2, "ICON_07_MOD_png2" },
        { BinaryData::UIFONT_REGULAR_ttf, "UIFONT_REGULAR_ttf" },
        { BinaryData::_K822_background_png, "_K822_background_png" },
    };
    for (const auto& [data, name] : direct)
    {
        int size = 0;
        // Both sides are const char*, so this compares addresses: the lookup by name has to return
        // the very array the widgets use, not an equal copy.
        EXPECT_EQ (BinaryData::getNamedResource (name, size), data) << name;
    }
    EXPECT_NE (BinaryData::ICON_01_bypass_png, BinaryData::ICON_01_bypass_png2);
}

TEST_F (ResourceTest, EveryImageIsAnEightBitPngThatDecodesToItsSizeAndFrames)
{
    int images = 0;

    for (const auto& entry : resourceTable)
    {
        if (entry.isFont())
            continue;

        ++images;
        SCOPED_TRACE (describe (entry));
        const auto d = embedded (entry);
        ASSERT_NE (d.data, nullptr);
        // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 for length, 4 for type, 13
        // of data, 4 for the checksum. The fixed offsets below, up to 25, are then readable.
        ASSERT_GT (d.size, 33);

        // PNG signature, then IHDR: width, height, bit depth 8, RGBA (6) or palette (3).
        const auto* bytes = reinterpret_cast<const juce::uint8*> (d.data);
        EXPECT_EQ (std::memcmp (bytes, "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0);
        EXPECT_EQ ((int) juce::ByteOrder::bigEndianInt (bytes + 16), entry.width);
        EXPECT_EQ ((int) juce::ByteOrder::bigEndianInt (bytes + 20), entry.height);
        EXPECT_EQ (bytes[24], 8);
        EXPECT_TRUE (bytes[25] == 6 || bytes[25] == 3) << "colour type " << (int) bytes[25];

        const auto image = juce::ImageCache::getFromMemory (d.data, d.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), entry.width);
        EXPECT_EQ (image.getHeight(), entry.height);
        // Stops before the remainder below, which would divide by zero for 0 frames. A height of
        // 640 with 64 frames passes; 650 leaves 10 and fails.
        ASSERT_GE (entry.frames, 1);
        EXPECT_EQ (entry.height % entry.frames, 0) << entry.frames << " frames";
    }

    EXPECT_EQ (images, 81);
}

TEST_F (ResourceTest, FilmStripsAreNeitherBlankNorRepeatedFrameForFrame)
{
    // A strip whose value is drawn must change from its first to its last frame, and a
    // picture must not be empty; a flat or transparent placeholder fails here.
    for (const auto& entry : resourceTable)
    {
        if (entry.isFont())
            continue;

        SCOPED_TRACE (describe (entry));
        const auto d = embedded (entry);
        const auto image = juce::ImageCache::getFromMemory (d.data, d.size);
        ASSERT_TRUE (image.isValid());

        const int fh = entry.frameHeight();
        // Reads one frame of a vertical strip: with a frame height of 40, frame 2 covers rows 80
        // to 119. Returns a hash that depends on colours and their order, and the number of pixels
        // that are not fully transparent.
        auto frameHash = [&] (int frame)
        {
            juce::Image::BitmapData pixels (image, 0, frame * fh, entry.width, fh);
            juce::int64 hash = 17;
            int opaque = 0;
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < entry.width; ++x)
                {
                    const auto c = pixels.getPixelColour (x, y);
                    hash = hash * 31 + (juce::int64) c.getARGB();
                    opaque += c.getAlpha() > 0 ? 1 : 0;
                }
            return std::pair { hash, opaque };
        };

        // Visible pixels are required of the last frame; the first may be fully transparent as
        // long as it differs. A single picture has frame 0 as its last, so it skips the
        // comparison, which would fail.
        const auto last = frameHash (entry.frames - 1);
        EXPECT_GT (last.second, 0) << "the last frame is fully transparent";

        if (entry.frames > 1)
        {
            EXPECT_NE (frameHash (0).first, last.first) << "first and last frame are identical";
        }
    }
}

// Every glyph the editor's texts use; JUCE 7 has no per-glyph fallback.
TEST_F (ResourceTest, FontsLoadAndCarryEveryGlyphTheEditorUses)
{
    juce::String needed = juce::CharPointer_UTF8 ("\xe2\x9c\x94\xe2\x9c\x98\xe2\x98\x85\xe2\x98\x86\xe2\x80\x93\xe2\x86\x92"); // ✔ ✘ ★ ☆ – →
    // Adds the 94 characters from 0x21 to 0x7e. Space, 0x20, stays out because it has no outline
    // and would fail the emptiness check below.
    for (juce::juce_wchar c = 0x21; c < 0x7f; ++c)
        needed += juce::String::charToString (c);

    int fonts = 0;

    for (const auto& entry : resourceTable)
    {
        if (! entry.isFont())
            continue;

        ++fonts;
        SCOPED_TRACE (describe (entry));
        const auto d = embedded (entry);
        ASSERT_NE (d.data, nullptr);

        auto typeface = juce::Typeface::createSystemTypefaceFor (d.data, (size_t) d.size);
        ASSERT_NE (typeface, nullptr);

        // A character the face lacks comes back as the face's "missing" box.
        juce::Path missing;
        typeface->getOutlineForGlyph ((int) 0x10fffd, missing);

        for (auto p = needed.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            juce::Path outline;
            typeface->getOutlineForGlyph ((int) c, outline);
            // The two checks cover both ways a gap can show: no outline at all, or the box. If the
            // face draws nothing for a missing character, missing is empty too and this first
            // check still catches it.
            EXPECT_FALSE (outline.isEmpty()) << "U+" << juce::String::toHexString ((int) c);
            EXPECT_NE (outline.toString(), missing.toString()) << "U+" << juce::String::toHexString ((int) c) << " is missing";
        }
    }

    EXPECT_EQ (fonts, 3);
}

TEST_F (ResourceTest, GlyphCheckRecognisesAMissingCharacter)
{
    // The check above must be able to fail: Tibetan is not in the face.
    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::UIFONT_REGULAR_ttf, (size_t) BinaryData::UIFONT_REGULAR_ttfSize);
    ASSERT_NE (typeface, nullptr);
    juce::Path missing, tibetan;
    typeface->getOutlineForGlyph ((int) 0x10fffd, missing);
    // Two unrelated characters with one outline show that the box does not depend on the character
    // asked for, which the comparison in the font test relies on.
    typeface->getOutlineForGlyph ((int) 0x0f40, tibetan);
    EXPECT_EQ (tibetan.toString(), missing.toString());
}

// The generator itself: two runs give the same bytes, and those are the embedded bytes.
TEST_F (ResourceTest, GeneratorIsDeterministicAndItsOutputIsWhatIsEmbedded)
{
    juce::TemporaryFile first ("artwork"), second ("artwork"), sheet ("sheet");

    // Returns an empty string on success and otherwise the reason, so the assertions below print
    // it. The tool, --fonts and the font folder go in front of the caller's arguments.
    auto run = [] (juce::StringArray args)
    {
        juce::ChildProcess process;
        args.insert (0, K822_ARTWORK_TOOL);
        args.insert (1, "--fonts");
        args.insert (2, K822_ARTWORK_FONTS);
        if (! process.start (args, juce::ChildProcess::wantStdErr))
            return juce::String ("cannot start");
        // Reading comes before waiting: it drains the pipe until the tool closes it, so a tool
        // with much to report cannot block on a full one. Standard output is not part of the text.
        const auto errors = process.readAllProcessOutput();
        // The pipe can close before the process has exited; only then is its code known.
        if (! process.waitForProcessToFinish (120000))
            return juce::String ("timed out");
        return process.getExitCode() == 0 ? juce::String() : errors + " (exit " + juce::String (process.getExitCode()) + ")";
    };

    ASSERT_EQ (run ({ first.getFile().getFullPathName() }), "");
    // The second run also asks for a contact sheet, so comparing it with the first shows as well
    // that this option leaves the pictures unchanged.
    ASSERT_EQ (run ({ "--sheet", sheet.getFile().getFullPathName(), second.getFile().getFullPathName() }), "");

    for (const auto& entry : resourceTable)
    {
        if (entry.isFont())
            continue;

        SCOPED_TRACE (describe (entry));
        auto fileIn = [&entry] (const juce::File& root)
        {
            return (*entry.subFolder != 0 ? root.getChildFile (entry.subFolder) : root).getChildFile (entry.fileName);
        };

        juce::MemoryBlock a, b;
        ASSERT_TRUE (fileIn (first.getFile()).loadFileAsData (a));
        ASSERT_TRUE (fileIn (second.getFile()).loadFileAsData (b));
        EXPECT_TRUE (a == b) << "two runs differ";

        const auto d = embedded (entry);
        EXPECT_TRUE (a == juce::MemoryBlock (d.data, (size_t) d.size)) << "the embedded bytes are not the generator's";
    }

    // Nothing beyond the table is written.
    EXPECT_EQ (first.getFile().findChildFiles (juce::File::findFiles, true).size(), 81);

    const auto contactSheet = juce::ImageFileFormat::loadFrom (sheet.getFile().getChildFile ("contact_sheet.png"));
    EXPECT_TRUE (contactSheet.isValid());
    // The tool makes folders at these paths, and a TemporaryFile deletes its path without
    // recursion, so filled folders have to be removed here.
    first.getFile().deleteRecursively();
    second.getFile().deleteRecursively();
    sheet.getFile().deleteRecursively();
}

TEST_F (ResourceTest, GeneratorRefusesToRunWithoutItsFonts)
{
    juce::TemporaryFile out ("artwork");
    juce::ChildProcess process;
    // The output path doubles as the font folder. Nothing exists there, so the tool finds no
    // fonts, and the last check shows that it gave up without leaving output.
    ASSERT_TRUE (process.start (juce::StringArray { K822_ARTWORK_TOOL, "--fonts", out.getFile().getFullPathName(), out.getFile().getFullPathName() },
                                juce::ChildProcess::wantStdErr));
    process.readAllProcessOutput();
    ASSERT_TRUE (process.waitForProcessToFinish (60000));
    EXPECT_NE (process.getExitCode(), 0u);
    EXPECT_FALSE (out.getFile().exists());
}
} // namespace
