#pragma once

#include "widgets/ButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the browser's strips share: their background and frame, the check and cross
// buttons' texts, and where those buttons sit.
namespace InlineStripLook
{
void setUpButtons (juce::Component& strip, juce::Button& confirm, LAFs::ButtonLAF& confirmLook, juce::Button& cancel,
                   LAFs::ButtonLAF& cancelLook);

void paintBackground (juce::Graphics&, juce::Component& strip);
void paintFrame (juce::Graphics&, juce::Component& strip);

// x as a share of the strip's width; every button lies at 0.7 of the height.
void placeButton (juce::Component& strip, juce::Button& button, LAFs::ButtonLAF& look, float x);

constexpr float confirmX = 0.5f;
constexpr float cancelX = 0.3f;
constexpr float centredX = 0.4f;
} // namespace InlineStripLook
