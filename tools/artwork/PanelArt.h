#pragma once

#include "ArtStyle.h"

// The large pictures: main background, display glass and its line art, help bar, logo.
namespace k822art::panels
{
juce::Image background (const Fonts& fonts);
juce::Image displayGlass (const Fonts& fonts, bool lit);
juce::Image eqLineArt (const Fonts& fonts);
juce::Image driveLineArt (const Fonts& fonts);
juce::Image hintBar();
juce::Image logo (const Fonts& fonts);

// The main page's design rectangles that the background carries wells for.
namespace layout
{
inline const juce::Rectangle<float> display { 293.0f, 92.0f, 1284.0f, 612.0f };
inline const juce::Rectangle<float> helpBar { 292.0f, 53.0f, 1278.0f, 45.0f };
inline const juce::Rectangle<float> scaleKey { 57.0f, 493.0f, 184.0f, 198.0f };
inline const juce::Rectangle<float> scaleWindow { 93.0f, 598.0f, 118.0f, 32.0f };
inline const juce::Rectangle<float> matrixKey { 1623.0f, 493.0f, 184.0f, 198.0f };
inline const juce::Rectangle<float> matrixWindow { 1658.0f, 598.0f, 122.0f, 34.0f };
inline const juce::Rectangle<float> solo { 1732.0f, 596.0f, 40.0f, 40.0f };
inline const float knobX[] { 237.0f, 440.0f, 645.0f, 849.0f, 1053.0f, 1256.0f, 1461.0f };
inline const float knobY = 784.0f, knobSize = 167.0f;
inline const juce::Rectangle<float> topBarButtons[] {
    { 8.0f, 8.0f, 60.0f, 38.0f },     // bypass
    { 70.0f, 8.0f, 58.0f, 38.0f },    // polarity
    { 1280.0f, 8.0f, 96.0f, 38.0f },  // A/B
    { 1380.0f, 8.0f, 64.0f, 38.0f },  // A/B copy
    { 1745.0f, 8.0f, 50.0f, 38.0f },  // help
    { 1800.0f, 8.0f, 62.0f, 38.0f },  // settings
    { 1792.0f, 943.0f, 65.0f, 32.0f } // window size
};
} // namespace layout
} // namespace k822art::panels
