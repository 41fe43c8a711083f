#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The browser's folder tree: the framework's tree with the browser's own background and
// frame, a fixed indent the browser sets at each layout (8 while unset, the look is never
// asked), and every key handed to the owner (the tree's own key navigation is not used;
// the owner calls moveSelectedRow).
class MTreeView : public juce::TreeView
{
public:
    using LookAndFeelMethods = juce::TreeView::LookAndFeelMethods;

    explicit MTreeView (const juce::String& componentName = {});

    // A negative size stands for the default 8.
    void setIndentSize (int newIndentSize);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    // Always true, whatever the handler answers.
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<bool (const juce::KeyPress&)> onKeyPress;

    static constexpr int defaultIndentSize = 8;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeView)
};
