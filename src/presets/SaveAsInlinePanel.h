#pragma once

#include "widgets/ButtonLAF.h"
#include "widgets/MToggleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A strip laid over the browser that takes a name: a one-line editor with a check
// button (Return does the same) and a cross button (Escape does the same).
class SaveAsInlinePanel : public juce::Component,
                          public juce::TextEditor::Listener
{
public:
    SaveAsInlinePanel();
    ~SaveAsInlinePanel() override;

    // The name in the editor, all of it selected, the strip visible and the editor focused.
    void showWithName (const juce::String& name);
    void commit (const juce::String& text);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextEditor nameEditor;

private:
    void confirm();
    void cancel();

    LAFs::ButtonLAF confirmLook { LAFs::ButtonLAF::textKind, 0, false };
    LAFs::ButtonLAF cancelLook { LAFs::ButtonLAF::textKind, 0, false };

public:
    MToggleButton confirmButton;
    MToggleButton cancelButton;
    std::function<void (juce::String)> onSave;
    std::function<void()> onCancel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsInlinePanel)
};
