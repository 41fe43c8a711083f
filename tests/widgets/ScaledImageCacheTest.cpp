/*
 * Compares pictures drawn through the cache with the same pictures scaled afresh, and checks that
 * a repeated draw reuses the kept image, that another source replaces it, and that an invalid
 * source draws and keeps nothing. Each paint goes to a new transparent 400 x 300 canvas, so no
 * result holds pixels of an earlier one.
 */
#include "widgets/ScaledImageCache.h"
#include "widgets/WidgetTestUtils.h"

namespace
{
juce::Image gradientArt (int w, int h)
{
    // Starts opaque and ends half transparent, so errors in alpha show up as well as errors in
    // colour.
    juce::Image art (juce::Image::ARGB, w, h, true);
    juce::Graphics g (art);
    g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue.withAlpha (0.5f),
                                             (float) w, (float) h, false));
    g.fillAll();
    return art;
}

juce::Image drawn (std::function<void (juce::Graphics&)> paint)
{
    juce::Image out (juce::Image::ARGB, 400, 300, true);
    juce::Graphics g (out);
    paint (g);
    return out;
}

// Equal up to the rounding of compositing twice (edge pixels and translucent art).
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    const auto near = [] (juce::uint8 p, juce::uint8 q) { return std::abs ((int) p - (int) q) <= 2; };

    // Walks the size of a, so b must be at least as large; the canvases made by drawn are all
    // equal.
    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            if (! near (p.getAlpha(), q.getAlpha()) || ! near (p.getRed(), q.getRed()) || ! near (p.getGreen(), q.getGreen())
                || ! near (p.getBlue(), q.getBlue()))
                return false;
        }
    }
    return true;
}
} // namespace

TEST (ScaledImageCache, DrawsTheSamePixelsAsDrawingScaledEachTime)
{
    const auto art = gradientArt (1284, 612);
    ScaledImageCache cache;

    // One cache serves all three targets in turn, so an image kept for the previous size would
    // fail the comparison. Two of them have fractional positions.
    for (const auto& target : { juce::Rectangle<float> (146.5f, 46.0f, 321.0f, 153.0f),
                                juce::Rectangle<float> (0.0f, 0.0f, 400.0f, 300.0f),
                                juce::Rectangle<float> (10.25f, 3.75f, 200.5f, 99.0f) })
    {
        const auto direct = drawn ([&] (juce::Graphics& g) { g.drawImage (art, target, juce::RectanglePlacement::stretchToFit); });
        const auto cached = drawn ([&] (juce::Graphics& g) { cache.draw (g, art, target); });
        EXPECT_TRUE (samePixels (direct, cached)) << target.toString();

        // Drawn again from the cache.
        const auto* kept = cache.getCachedImage().getPixelData();
        EXPECT_TRUE (samePixels (direct, drawn ([&] (juce::Graphics& g) { cache.draw (g, art, target); })));
        // The same pixel data object means that the second draw did not scale again.
        EXPECT_EQ (cache.getCachedImage().getPixelData(), kept);
    }
}

TEST (ScaledImageCache, AnotherSourceIsDrawnAfresh)
{
    ScaledImageCache cache;
    const juce::Rectangle<float> target (5.0f, 5.0f, 50.0f, 50.0f);
    drawn ([&] (juce::Graphics& g) { cache.draw (g, k822test::solidImage (10, 10, juce::Colours::red), target); });
    // Size and target match the red draw, so a cache that compared only those would show red
    // again.
    const auto green = drawn ([&] (juce::Graphics& g) { cache.draw (g, k822test::solidImage (10, 10, juce::Colours::green), target); });
    EXPECT_EQ (green.getPixelAt (30, 30), juce::Colours::green);
}

TEST (ScaledImageCache, AnInvalidSourceDrawsNothing)
{
    ScaledImageCache cache;
    const auto out = drawn ([&] (juce::Graphics& g) { cache.draw (g, juce::Image(), { 0.0f, 0.0f, 100.0f, 100.0f }); });
    EXPECT_EQ (out.getPixelAt (50, 50).getAlpha(), 0);
    EXPECT_FALSE (cache.getCachedImage().isValid());
}
