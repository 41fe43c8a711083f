/*
 * Resamples a picture into a bitmap of physical pixels and reuses it until the source, target or
 * scale changes.
 */
#include "widgets/ScaledImageCache.h"

void ScaledImageCache::draw (juce::Graphics& g, const juce::Image& source, juce::Rectangle<float> target)
{
    if (! source.isValid() || target.isEmpty())
        return;

    // Made at the context's physical resolution, so a scaled display stays sharp.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A fractional target is widened to whole pixels: x from 10.5 to 20.5 becomes 10 to 21, and
    // the picture is drawn 0.5 into the bitmap.
    const auto area = target.getSmallestIntegerContainer();

    // Images compare by the pixel data they share, not by content, so painting into the same
    // source does not renew the copy.
    if (source != cachedSource || target != cachedTarget || scale != cachedScale || ! cached.isValid())
    {
        cached = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale)),
                              juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale)), true);
        juce::Graphics cacheGraphics (cached);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        cacheGraphics.drawImage (source, target.translated ((float) -area.getX(), (float) -area.getY()),
                                 juce::RectanglePlacement::stretchToFit);

        cachedSource = source;
        cachedTarget = target;
        cachedScale = scale;
    }

    if (scale == 1.0f)
        g.drawImageAt (cached, area.getX(), area.getY());
    else
        g.drawImage (cached, area.toFloat());
}
