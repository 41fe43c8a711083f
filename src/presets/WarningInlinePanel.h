#pragma once

#include "widgets/ButtonLAF.h"
#include "widgets/MToggleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A strip laid over the browser for a confirmation or a notice: one line of text with a
// check button (confirm) and a cross button (cancel), or the check button alone in
// information mode. The owner places it, shows it and decides what each button does.
class WarningInlinePanel : public juce::Component
{
public:
    static constexpr int confirmMode = 0;
    static constexpr int informationMode = 1;

    WarningInlinePanel();
    ~WarningInlinePanel() override;

    // Makes the strip visible with the message; the mode stays as it was.
    void showMessage (const juce::String& text);
    void setMode (int mode);

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::String& getMessage() const noexcept { return message; }
    int getMode() const noexcept { return infoOnly; }

private:
    LAFs::ButtonLAF confirmLook { LAFs::ButtonLAF::textKind, 0, false };
    LAFs::ButtonLAF cancelLook { LAFs::ButtonLAF::textKind, 0, false };

public:
    MToggleButton confirmButton;
    MToggleButton cancelButton;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

private:
    juce::String message;
    int infoOnly = confirmMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningInlinePanel)
};
