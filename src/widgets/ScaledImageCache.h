#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture kept at the size it is shown. Large art drawn scaled costs a resampling of
// every repainted pixel; the meters repaint parts of the window twenty times a second,
// so the scaled picture is made once per size and then only copied.
class ScaledImageCache
{
public:
    // Draws `source` stretched into `target` (in g's coordinates), as drawImage with
    // stretchToFit does; nothing when the source is not valid.
    void draw (juce::Graphics& g, const juce::Image& source, juce::Rectangle<float> target);

    const juce::Image& getCachedImage() const noexcept { return cached; }

private:
    juce::Image cached;
    juce::Image cachedSource; // held, so its pixels cannot be replaced by another image's at the same address
    juce::Rectangle<float> cachedTarget;
    float cachedScale = 0.0f;
};
