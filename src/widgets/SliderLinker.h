#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Moves two sliders together while a modifier is held: with Shift, moving either one
// moves the other by the same amount the opposite way; with Shift and Alt, the same
// way. Ctrl, or no Shift, leaves each slider alone. It is never shown.
class SliderLinker : public juce::Component,
                     public juce::Slider::Listener
{
public:
    SliderLinker (juce::Component& owner, juce::Slider& first, juce::Slider& second);
    ~SliderLinker() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void sliderValueChanged (juce::Slider*) override;

    juce::Component& getOwner() const noexcept { return owner; }

    juce::NotificationType notification = juce::sendNotification;

private:
    enum class Link
    {
        none,
        opposite,
        parallel
    };

    static Link currentLink();
    void takeStartValues();

    juce::Component& owner;
    juce::Component::SafePointer<juce::Slider> firstSlider, secondSlider;
    double startValueFirst = 0.0, startValueSecond = 0.0;
    bool lastOpposite = false, lastParallel = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLinker)
};
