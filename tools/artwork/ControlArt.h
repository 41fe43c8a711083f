#pragma once

#include "ArtStyle.h"

// Film strips of the continuous controls and indicators.
namespace k822art::controls
{
juce::Image mainKnob (int size, int frames);          // machined cap, amber arc over -135..+135 degrees
juce::Image smallKnob (int width, int frameHeight, int frames);
juce::Image trim (int width, int frameHeight, int frames);      // bipolar horizontal trim with a screw-head thumb
juce::Image bandFader (int width, int frameHeight, int frames); // thumb only: the spectrum shows through
juce::Image driveFader (int width, int frameHeight, int frames);
juce::Image qRange (int width, int frameHeight, int frames);
juce::Image faderLadder (int width, int height);      // grey segments behind a band fader
juce::Image qZoomScale (const Fonts& fonts, int width, int height);
juce::Image levelBar (int width, int frameHeight, int frames);
juce::Image holdMarker (int width, int frameHeight, int frames);
juce::Image spectrumBar (int band, int width, int frameHeight, int frames); // band 1..10
juce::Image driveLamp (int width, int frameHeight, int frames);
} // namespace k822art::controls
