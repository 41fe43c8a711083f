#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The visible preset list: its own dark background and frame, and every key handed to
// its owner (the framework's list keys are never used).
class MListBox : public juce::ListBox
{
public:
    explicit MListBox (const juce::String& componentName);
    ~MListBox() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    // Always true, whatever the handler answers.
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<bool (const juce::KeyPress&)> onKeyPress;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBox)
};
