/*
 * Runs the snapshot tool as a child process and judges it by its exit code, its text and the
 * pictures it leaves in a folder under HOME. The large test decodes the pictures into a map by
 * file name and checks their sizes, then compares chosen pixels or areas between two states to
 * show that a change is visible where it is expected. The other tests hand the tool a saved state
 * and wrong arguments.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
struct Run
{
    // Stays -1 when the tool cannot start or exceeds its time limit. That matches none of the
    // codes 0, 1 and 2 the tests expect, so either case fails them.
    int exitCode = -1;
    juce::String output;
};

Run runTool (const juce::StringArray& arguments)
{
    juce::StringArray command { K822_SNAPSHOT_TOOL };
    command.addArray (arguments);

    juce::ChildProcess tool;
    Run run;
    if (! tool.start (command))
        return run;

    // Collects standard output and error until the tool closes them. Waiting first could stall
    // both sides once the pipe is full.
    run.output = tool.readAllProcessOutput();
    if (tool.waitForProcessToFinish (120000))
        run.exitCode = (int) tool.getExitCode();
    return run;
}

juce::File scratch()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile ("pictures");
}

class SnapshotTool : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI framework;
};
} // namespace

TEST_F (SnapshotTool, WritesEveryPictureAtItsSize)
{
    const auto out = scratch();
    const auto run = runTool ({ "--out", out.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    struct Picture
    {
        const char* name;
        int width, height;
    };

    // Later checks look pictures up with operator[], which inserts an empty image for an unknown
    // name instead of failing, so a picture has to be stored here before it is compared.
    std::map<juce::String, juce::Image> decoded;
    for (const auto& picture : { Picture { "editor-931x489.png", 931, 489 }, Picture { "editor-1280x672.png", 1280, 672 },
                                 Picture { "editor-1728x908.png", 1728, 908 }, Picture { "about-931x489.png", 931, 489 },
                                 Picture { "help-931x489.png", 931, 489 }, Picture { "help-longest-931x489.png", 931, 489 },
                                 Picture { "hint-931x489.png", 931, 489 }, Picture { "meters-peak-931x489.png", 931, 489 },
                                 Picture { "meters-rms-931x489.png", 931, 489 }, Picture { "meters-held-931x489.png", 931, 489 },
                                 Picture { "warning.png", 300, 200 }, Picture { "eq-spectrum.png", 931, 489 },
                                 Picture { "eq-curve.png", 931, 489 }, Picture { "eq-sliders.png", 931, 489 },
                                 Picture { "drive.png", 931, 489 } })
    {
        const auto file = out.getChildFile (picture.name);
        EXPECT_TRUE (run.output.contains (file.getFullPathName())) << picture.name;

        auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid()) << picture.name;
        EXPECT_EQ (image.getWidth(), picture.width) << picture.name;
        EXPECT_EQ (image.getHeight(), picture.height) << picture.name;
        // The right size alone would also fit an undrawn picture, so the centre pixel, 465, 244 at
        // the small size, has to be fully opaque.
        EXPECT_EQ (image.getPixelAt (picture.width / 2, picture.height / 2).getAlpha(), 255) << picture.name;
        decoded[picture.name] = image;
    }

    // The main page's states, each at the smallest and the largest window.
    for (const char* state : { "default", "bypassed", "drive", "scale-list", "matrix-mid-solo", "ab-on-b", "knob-off",
                               "knob-help", "mono" })
    {
        for (const auto& [w, h] : { std::pair<int, int> { 931, 489 }, { 1728, 908 } })
        {
            // Gives names such as page-mono-1728x908.png; nine states at two sizes make 18
            // pictures.
            const auto name = juce::String ("page-") + state + "-" + juce::String (w) + "x" + juce::String (h) + ".png";
            auto image = juce::ImageFileFormat::loadFrom (out.getChildFile (name));
            ASSERT_TRUE (image.isValid()) << name;
            EXPECT_EQ (image.getWidth(), w) << name;
            EXPECT_EQ (image.getHeight(), h) << name;
            decoded[name] = image;
        }
    }
    // Bypassed, the display is dark where the faders stood; the list covers the logo.
    EXPECT_NE (decoded["page-default-931x489.png"].getPixelAt (256, 213), decoded["page-bypassed-931x489.png"].getPixelAt (256, 213));
    EXPECT_NE (decoded["page-default-931x489.png"].getPixelAt (40, 420), decoded["page-scale-list-931x489.png"].getPixelAt (40, 420));

    // Each state looks different where it should: the overlay, the help line, the meters.
    const auto differs = [&] (const char* a, const char* b, int x, int y) {
        return decoded[a].getPixelAt (x, y) != decoded[b].getPixelAt (x, y);
    };
    EXPECT_TRUE (differs ("editor-931x489.png", "about-931x489.png", 300, 150));
    EXPECT_TRUE (differs ("editor-931x489.png", "about-931x489.png", 20, 460)); // the veil
    EXPECT_TRUE (differs ("editor-931x489.png", "meters-peak-931x489.png", 181, 250));
    EXPECT_EQ (decoded["warning.png"].getPixelAt (2, 2), juce::Colour (0xFF555555));
    // The pages: drive lamp 5 lit where the EQ bank shows its Q knobs, and each EQ view its own.
    EXPECT_TRUE (differs ("eq-sliders.png", "drive.png", 570, 91));
    EXPECT_TRUE (differs ("eq-spectrum.png", "eq-curve.png", 300, 180));

    // Counts unequal pixels in an area whose right and bottom edges are excluded. A count suits
    // text and meters, where one chosen pixel could match by chance.
    const auto pixelsDiffering = [&] (const char* a, const char* b, juce::Rectangle<int> area) {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += decoded[a].getPixelAt (x, y) != decoded[b].getPixelAt (x, y) ? 1 : 0;
        return count;
    };
    // Covers x 150 to 779 and y 26 to 45, 12600 pixels, of which more than 50 have to differ for
    // two help texts to count as different.
    const juce::Rectangle<int> helpLine { 150, 26, 630, 20 };
    EXPECT_GT (pixelsDiffering ("help-931x489.png", "help-longest-931x489.png", helpLine), 50);
    EXPECT_GT (pixelsDiffering ("help-931x489.png", "hint-931x489.png", helpLine), 50);

    // After the loud tone and silence the input bar has fallen and its reading is red.
    EXPECT_GT (pixelsDiffering ("meters-peak-931x489.png", "meters-held-931x489.png", { 170, 200, 22, 100 }), 50);
    const auto redPixels = [&] (const char* name) {
        int count = 0;
        for (int y = 110; y < 140; ++y)
            for (int x = 165; x < 195; ++x)
            {
                const auto c = decoded[name].getPixelAt (x, y);
                // Red has to exceed 150 and twice each other channel, so white and grey never
                // count. 200, 60, 60 counts; 255, 160, 0 does not, as 255 is below 320.
                count += c.getRed() > 150 && c.getRed() > 2 * c.getGreen() && c.getRed() > 2 * c.getBlue() ? 1 : 0;
            }
        return count;
    };
    // The zero here and the count after it, out of 900 pixels, tie the red to the held state and
    // rule out red that is part of the background.
    EXPECT_EQ (redPixels ("meters-peak-931x489.png"), 0);
    EXPECT_GT (redPixels ("meters-held-931x489.png"), 10);

    // The preset browser: open at both ends of the size range, then its modes and strips.
    for (const auto& [name, w, h] : { std::tuple<const char*, int, int> { "browser-open-931x489.png", 931, 489 },
                                      { "browser-open-1728x908.png", 1728, 908 },
                                      { "browser-favourites-931x489.png", 931, 489 },
                                      { "browser-delete-strip-931x489.png", 931, 489 },
                                      { "browser-save-as-strip-931x489.png", 931, 489 },
                                      { "browser-information-strip-931x489.png", 931, 489 },
                                      { "browser-closed-modified-931x489.png", 931, 489 } })
    {
        auto image = juce::ImageFileFormat::loadFrom (out.getChildFile (name));
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_EQ (image.getWidth(), w) << name;
        EXPECT_EQ (image.getHeight(), h) << name;
        decoded[name] = image;
    }
    // The open browser covers the display; a strip covers the middle of the browser.
    EXPECT_GT (pixelsDiffering ("editor-931x489.png", "browser-open-931x489.png", { 240, 40, 450, 180 }), 20000);
    // The area holds 33300 pixels, so roughly one in seven has to change.
    EXPECT_GT (pixelsDiffering ("browser-open-931x489.png", "browser-delete-strip-931x489.png", { 280, 80, 370, 90 }), 5000);
    EXPECT_EQ (decoded["browser-delete-strip-931x489.png"].getPixelAt (300, 150).getBrightness() < 0.25f, true);
    // Closed and modified: the red dot at the name button's corner, nothing else changed below.
    const auto dot = decoded["browser-closed-modified-931x489.png"].getPixelAt (355, 7);
    EXPECT_GT (dot.getRed(), 200);
    EXPECT_LT (dot.getGreen(), 60);
    // Compares 111720 pixels, the full width from row 360 to 479, and a single difference fails,
    // so both states have to be drawn alike down to the edge smoothing.
    EXPECT_EQ (pixelsDiffering ("browser-closed-modified-931x489.png", "page-default-931x489.png", { 0, 360, 931, 120 }), 0);
}

TEST_F (SnapshotTool, ReadsAState)
{
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML ("<K822><EXTRA id=\"tf_k822_iometermode_btn\" value=\"2\"/></K822>"), state);
    // Lies beside the pictures folder, not in it, so the input does not mix with the tool's
    // output.
    const auto stateFile = scratch().getSiblingFile ("state.bin");
    ASSERT_TRUE (stateFile.replaceWithData (state.getData(), state.getSize()));

    const auto run = runTool ({ "--out", scratch().getFullPathName(), "--state", stateFile.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    // What is tested is acceptance: exit code 0 and an editor picture that decodes. Whether the
    // setting shows in the picture is not compared.
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (scratch().getChildFile ("editor-931x489.png")).isValid());
}

TEST_F (SnapshotTool, RefusesBadArguments)
{
    // Code 2 stands for a malformed command line: no arguments, an option without its value, an
    // unknown option. Code 1 is for a well-formed one whose state file cannot be read.
    EXPECT_EQ (runTool ({}).exitCode, 2);
    EXPECT_EQ (runTool ({ "--out" }).exitCode, 2);
    EXPECT_EQ (runTool ({ "--frobnicate", "x" }).exitCode, 2);
    EXPECT_EQ (runTool ({ "--out", scratch().getFullPathName(), "--state", "/nonexistent/state" }).exitCode, 1);
}
