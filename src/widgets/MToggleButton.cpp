/*
 * Narrows a toggle button's hit area to a circle on request, and marks the time spent inside a
 * click so that callbacks can tell it from a programmatic change.
 */
#include "widgets/MToggleButton.h"

MToggleButton::MToggleButton() = default;

MToggleButton::MToggleButton (const juce::String& componentName) : juce::ToggleButton()
{
    setName (componentName);
}

void MToggleButton::setCircularHitArea (float centreX, float centreY, float radius)
{
    hitMode = circle;
    hitCentreX = centreX;
    hitCentreY = centreY;
    hitRadius = radius;
}

bool MToggleButton::hitTest (int x, int y)
{
    if (hitMode != circle)
        return true;

    const auto r = (float) juce::jmin (getHeight() / 2, getWidth() / 2);
    const auto cx = (float) getWidth() * 0.5f * hitCentreX;
    const auto cy = (float) getHeight() * 0.5f * hitCentreY;
    const auto dx = (float) x - cx;
    const auto dy = (float) y - cy;
    const auto reach = r * hitRadius;

    // A 40 x 20 button with all factors at 1 has its centre at (20, 10) and a reach of 10: (29,
    // 10) hits, (31, 10) misses.
    return reach * reach >= dx * dx + dy * dy;
}

void MToggleButton::mouseUp (const juce::MouseEvent& e)
{
    const juce::ScopedValueSetter<int> clicking (userClickDepth, userClickDepth + 1);
    juce::ToggleButton::mouseUp (e);
}

void MToggleButton::handleCommandMessage (int commandId)
{
    const juce::ScopedValueSetter<int> clicking (userClickDepth, userClickDepth + 1);
    juce::ToggleButton::handleCommandMessage (commandId);
}
