/*
 * Checks the tree's chevrons and the text editor's background by calling the drawing methods
 * directly on images, with no window. Chevrons are drawn enlarged and measured back in logical
 * pixels, while colours and alpha are read from single pixels. Red is passed in wherever the look
 * is expected to ignore the colour it gets.
 */
#include "browser/BrowserTestSupport.h"
#include "presets/LookAndFeel_MTree.h"
#include "presets/TreeEditorLAF.h"

using namespace k822test;

namespace
{
constexpr int scale = 8;

// The chevron of a 13 x 19 button, drawn eight times larger so its extent reads to an
// eighth of a pixel.
juce::Image chevron (bool isOpen, bool isMouseOver)
{
    LookAndFeel_MTree look;
    juce::Image image (juce::Image::ARGB, 13 * scale, 19 * scale, true);
    juce::Graphics g (image);
    // The look still works in a 13 x 19 box, while the image holds 104 x 152 pixels.
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    look.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 13.0f, 19.0f }, juce::Colours::red, isOpen, isMouseOver);
    return image;
}

// Counts pixels more than half covered as ink, then divides by the scale to get back to logical
// pixels in steps of 0.125.
juce::Rectangle<float> extent (const juce::Image& image)
{
    return inkBounds (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 128; }).toFloat() / (float) scale;
}

// Smoothed edges only lower the alpha, so the highest value is that of the stroke's colour.
int maxAlpha (const juce::Image& image)
{
    int most = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
    return most;
}
} // namespace

TEST (TreeLooks, ChevronsAtThirteenByNineteen)
{
    // cx 6.5, cy 9.5, s 4.55; the stroke adds one pixel on every side.
    const auto closed = extent (chevron (false, false));
    // The closed chevron reaches 0.4 s to the left and 0.6 s to the right of the centre: 1.82 and
    // 2.73. With the stroke it spans about 3.68 to 10.23.
    EXPECT_NEAR (closed.getX(), 6.5f - 1.82f - 1.0f, 0.25f);
    EXPECT_NEAR (closed.getRight(), 6.5f + 2.73f + 1.0f, 0.25f);
    EXPECT_NEAR (closed.getHeight(), 9.1f + 2.0f, 0.3f);
    EXPECT_NEAR (closed.getCentreY(), 9.5f, 0.2f);

    const auto open = extent (chevron (true, false));
    EXPECT_NEAR (open.getX(), 6.5f - 4.55f - 1.0f, 0.25f);
    EXPECT_NEAR (open.getRight(), 6.5f + 4.55f + 1.0f, 0.25f);
    // From half of s above the centre to 0.6 s below it, so the open shape spans about 6.2 to 13.2
    // with its stroke.
    EXPECT_NEAR (open.getY(), 9.5f - 0.5f * 4.55f - 1.0f, 0.25f);
    EXPECT_NEAR (open.getBottom(), 9.5f + 0.6f * 4.55f + 1.0f, 0.25f);

    // At rest the chevron is slightly transparent; under the mouse it is fully opaque.
    EXPECT_EQ (maxAlpha (chevron (false, false)), 230);
    EXPECT_EQ (maxAlpha (chevron (false, true)), 255);
    // White, whatever colour the tree passes: every opaque pixel is exactly white.
    const auto hovered = chevron (false, true);
    int opaque = 0;
    for (int y = 0; y < hovered.getHeight(); ++y)
        for (int x = 0; x < hovered.getWidth(); ++x)
            if (const auto c = hovered.getPixelAt (x, y); c.getAlpha() == 255)
            {
                ++opaque;
                EXPECT_EQ (c, juce::Colours::white);
            }
    // Without this, an image with no opaque pixel would pass the colour check above by never
    // running it.
    EXPECT_GT (opaque, 50);

    LookAndFeel_MTree look;
    juce::TreeView tree;
    EXPECT_FALSE (look.areLinesDrawnForTreeView (tree));
    EXPECT_EQ (look.getTreeViewIndentSize (tree), 18);
}

TEST (TreeLooks, TheEditorShowsWhatLiesBehindItDarkened)
{
    TreeEditorLAF look;
    juce::TextEditor editor;
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::red);
    editor.setLookAndFeel (&look);
    editor.setBounds (0, 0, 40, 20);

    juce::Image image (juce::Image::ARGB, 40, 20, true);
    image.clear (image.getBounds(), juce::Colours::white);
    {
        juce::Graphics g (image);
        look.fillTextEditorBackground (g, 40, 20, editor);
    }

    const auto pixel = image.getPixelAt (20, 10);
    EXPECT_EQ (pixel.getRed(), pixel.getBlue()); // no red
    // Black at alpha 76 over white leaves 255 - 76 = 179 in each channel.
    EXPECT_NEAR (pixel.getRed(), 255 - 76, 1);

    juce::Image clear (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (clear);
        look.fillTextEditorBackground (g, 40, 20, editor);
    }
    // On a transparent image the fill stands alone. The cast picks the overload that takes 0 to
    // 255 rather than the one that takes a fraction.
    EXPECT_EQ (clear.getPixelAt (5, 5), juce::Colours::black.withAlpha ((juce::uint8) 76));
    editor.setLookAndFeel (nullptr);
}
