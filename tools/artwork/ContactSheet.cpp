/*
 * Builds one overview picture from a set of images. Each added image is cut into at most five
 * sample frames and stored with its caption, and rendering then lays the stored cells out row by
 * row in an eight-column grid. Rendering changes no stored state, so cells appear in the order
 * they were added.
 */
#include "ContactSheet.h"

namespace k822art
{
namespace
{
constexpr int cellWidth = 420;
constexpr int cellHeight = 300;
constexpr int captionHeight = 20;
constexpr int columns = 8;
constexpr int maxSamples = 5;
} // namespace

void ContactSheet::add (const k822::resources::ResourceEntry& entry, const juce::Image& image)
{
    Cell cell;
    cell.caption = juce::String (entry.subFolder).isNotEmpty() ? juce::String (entry.subFolder) + "/" + entry.fileName
                                                               : juce::String (entry.fileName);
    cell.caption << "  " << entry.width << "x" << entry.height;

    if (entry.frames > 1)
        cell.caption << " / " << entry.frames;

    const int count = juce::jmin (entry.frames, maxSamples);
    const int frameHeight = entry.frameHeight();

    // With 28 frames and five samples the picks are frames 0, 7, 14, 20 and 27. A single sample
    // takes frame 0 directly, because the spacing formula would divide by count - 1, which is
    // zero.
    for (int s = 0; s < count; ++s)
    {
        // First and last frame always, the rest evenly between.
        const int frame = count == 1 ? 0 : juce::roundToInt ((float) s * (float) (entry.frames - 1) / (float) (count - 1));
        cell.samples.add (image.getClippedImage ({ 0, frame * frameHeight, entry.width, frameHeight }));
    }

    cells.add (cell);
}

juce::Image ContactSheet::render (const juce::Font& captionFont) const
{
    // Rounds up, so nine cells need (9 + 7) / 8 = 2 rows. An empty sheet gives zero rows, and the
    // minimum of one below keeps the image height above zero.
    const int rows = (cells.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * cellWidth, juce::jmax (1, rows) * cellHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff55585e));

    for (int i = 0; i < cells.size(); ++i)
    {
        const auto& cell = cells.getReference (i);
        const juce::Rectangle<int> bounds ((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight);
        auto area = bounds.reduced (6);

        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillRect (area);

        g.setColour (juce::Colours::white);
        g.setFont (captionFont);
        g.drawFittedText (cell.caption, area.removeFromBottom (captionHeight), juce::Justification::centred, 1, 0.7f);

        const int n = cell.samples.size();
        // The caption has already been cut off the bottom of the area, so samples cannot overlap
        // it. A cell without samples divides by one instead of zero.
        const int slotWidth = area.getWidth() / juce::jmax (1, n);

        for (int s = 0; s < n; ++s)
        {
            const auto slot = juce::Rectangle<int> (area.getX() + s * slotWidth, area.getY(), slotWidth, area.getHeight()).reduced (3);
            const auto& sample = cell.samples.getReference (s);
            // Never enlarge small icons beyond 3x, so their pixels stay judgeable.
            const float scale = juce::jmin (3.0f, (float) slot.getWidth() / (float) sample.getWidth(),
                                            (float) slot.getHeight() / (float) sample.getHeight());
            const auto w = (float) sample.getWidth() * scale, h = (float) sample.getHeight() * scale;
            g.drawImage (sample, juce::Rectangle<float> (w, h).withCentre (slot.toFloat().getCentre()));
        }
    }

    return sheet;
}
} // namespace k822art
