/*
 * Cuts tall pictures of stacked frames into equal parts and checks that the parts view the strip's
 * own pixels, that bad strips and indices yield invalid images which draw nothing, and that
 * embedded pictures are decoded once and then shared. The synthetic strips carry a different
 * frameColour in each frame, so a single pixel tells which frame it was cut from.
 */
#include "widgets/FilmStrip.h"
#include "widgets/WidgetTestUtils.h"

#include "BinaryData.h"

using k822test::colourStrip;
using k822test::frameColour;
using k822test::pixelAddress;

TEST (FilmStrip, CutsEqualFramesThatShareTheStripsPixels)
{
    auto strip = colourStrip (12, 7, 5);
    juce::Array<juce::Image> frames;
    FilmStrip::cut (strip, 5, frames);

    ASSERT_EQ (frames.size(), 5);

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (frames[i].getWidth(), 12);
        EXPECT_EQ (frames[i].getHeight(), 7);
        EXPECT_EQ (frames[i].getPixelAt (6, 3), frameColour (i)) << "frame " << i;
    }

    // A change of the strip shows through the frame: nothing was copied.
    strip.setPixelAt (0, 3 * 7, juce::Colours::red);
    // Row 3 x 7 = 21 of the strip is row 0 of frame 3.
    EXPECT_EQ (frames[3].getPixelAt (0, 0), juce::Colours::red);
}

TEST (FilmStrip, FrameHeightRoundsDownSoTrailingRowsNeverShow)
{
    // 3 frames of 4 rows plus 2 rows that belong to no frame.
    auto strip = colourStrip (3, 4, 3, 2);
    // The strip has 14 rows and 14 / 3 gives 4 a frame, so rows 12 and 13 are left over.
    strip.clear ({ 0, 12, 3, 2 }, juce::Colours::red);

    juce::Array<juce::Image> frames;
    FilmStrip::cut (strip, 3, frames);

    ASSERT_EQ (frames.size(), 3);
    EXPECT_EQ (frames[2].getHeight(), 4);
    EXPECT_EQ (frames[2].getPixelAt (1, 3), frameColour (2));
}

TEST (FilmStrip, InvalidOrTooShortStripsGiveInvalidFrames)
{
    juce::Array<juce::Image> frames;

    FilmStrip::cut ({}, 4, frames);
    ASSERT_EQ (frames.size(), 4);
    // The array still has the requested length; only the images in it are invalid.
    for (const auto& f : frames)
        EXPECT_FALSE (f.isValid());

    FilmStrip::cut (colourStrip (5, 1, 2), 3, frames); // 2 rows, 3 frames: 0 rows each
    ASSERT_EQ (frames.size(), 3);
    for (const auto& f : frames)
        EXPECT_FALSE (f.isValid());
}

TEST (FilmStrip, RecuttingReplacesTheFramesInsteadOfAppending)
{
    const auto strip = colourStrip (4, 4, 4);
    juce::Array<juce::Image> frames;

    for (int i = 0; i < 3; ++i)
        FilmStrip::cut (strip, 4, frames);

    // Appending would leave 12 frames after three cuts.
    EXPECT_EQ (frames.size(), 4);
}

TEST (FilmStrip, OutOfRangeIndicesAndInvalidImagesDrawNothing)
{
    juce::Array<juce::Image> frames;
    FilmStrip::cut (colourStrip (4, 4, 2), 2, frames);

    EXPECT_FALSE (FilmStrip::frameAt (frames, -1).isValid());
    EXPECT_FALSE (FilmStrip::frameAt (frames, 2).isValid());
    EXPECT_TRUE (FilmStrip::frameAt (frames, 1).isValid());

    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (canvas);
        // First an invalid image with a real area, then a real frame with an empty area.
        FilmStrip::draw (g, FilmStrip::frameAt (frames, 7), canvas.getBounds().toFloat());
        FilmStrip::draw (g, frames[0], {});
    }

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ (canvas.getPixelAt (x, y).getAlpha(), 0);
}

TEST (FilmStrip, EmbeddedImagesAreDecodedOncePerProcess)
{
    const auto a = FilmStrip::load (BinaryData::K822_aKNOB_png, BinaryData::K822_aKNOB_pngSize);
    const auto b = FilmStrip::load (BinaryData::K822_aKNOB_png, BinaryData::K822_aKNOB_pngSize);

    ASSERT_TRUE (a.isValid());
    EXPECT_EQ (a.getWidth(), 167);
    // 30227 rows are 181 square frames of 167.
    EXPECT_EQ (a.getHeight(), 30227);
    // Equal addresses mean one shared bitmap; two separate decodes would agree in size only.
    EXPECT_EQ (pixelAddress (a), pixelAddress (b));

    // Unused entries are still present and decode.
    EXPECT_TRUE (FilmStrip::load (BinaryData::deactivate_png, BinaryData::deactivate_pngSize).isValid());

    const char garbage[] = "not an image";
    EXPECT_FALSE (FilmStrip::load (garbage, (int) sizeof (garbage)).isValid());
    EXPECT_FALSE (FilmStrip::load (nullptr, 0).isValid());
}
