#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pages' toggle button: named after the parameter or setting it stands for, with
// either the whole bounds or a circle as its hit area.
class MToggleButton : public juce::ToggleButton
{
public:
    static constexpr int wholeBounds = 0;
    static constexpr int circle = 2;

    MToggleButton();
    explicit MToggleButton (const juce::String& componentName);

    // A circle centred at (width / 2 x centreX, height / 2 x centreY) with radius
    // `radius` times the inscribed radius; clicks outside it go to what lies underneath.
    void setCircularHitArea (float centreX, float centreY, float radius);

    bool hitTest (int x, int y) override;

    // True while the button handles a click of its own: a mouse release on it, or its
    // click command (Return, an accessibility press). A change made with setToggleState,
    // as an attachment makes for the host, is none.
    bool isHandlingUserClick() const noexcept { return userClickDepth > 0; }

    void mouseUp (const juce::MouseEvent&) override;
    void handleCommandMessage (int commandId) override;

    int hitMode = wholeBounds;
    float hitCentreX = 1.0f, hitCentreY = 1.0f, hitRadius = 1.0f;

private:
    int userClickDepth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MToggleButton)
};
