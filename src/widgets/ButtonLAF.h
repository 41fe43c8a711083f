#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
// The look of one button, chosen by an integer kind that selects its film strip and a
// few behaviours (pressed overlay, momentary release, plain text look). It is a
// component only to hear its button's mouse events; it is never shown. It attaches
// itself to the button on the button's first paint after construction or setDrawArea.
class ButtonLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Button::Listener
{
public:
    static constexpr int momentaryTimerId = 3;
    static constexpr int textKind = 37;
    // The kinds whose behaviour goes beyond their pictures.
    static constexpr int noPictureKind = 0;
    static constexpr int powerLampKind = 2;
    static constexpr int flipLampKind = 5;
    static constexpr int threeStateKind = 12;  // three frames: the oversampling type
    static constexpr int fourStateKind = 20;   // four frames: the state copy
    static constexpr int overlayOnlyKind = 34;

    explicit ButtonLAF (int kind, bool momentary = false);
    ButtonLAF (int kind, int pressFeedback, bool momentary);
    ~ButtonLAF() override;

    // Colours are the look's, not the hidden component's.
    using juce::LookAndFeel::findColour;
    using juce::LookAndFeel::isColourSpecified;
    using juce::LookAndFeel::setColour;

    // The button's size and the rectangle its picture fills, in the button's coordinates.
    // Zero centres mean the middle of the button; a zero drawWidth means the whole button.
    void setDrawArea (float width, float height, float drawWidth = 0.0f, float drawHeight = 0.0f,
                      float centreX = 0.0f, float centreY = 0.0f);

    // 1: frame 0 for both toggle states; 0: frames 0 and 1 again; -1: unchanged.
    void setStateOverride (int state);

    // The A/B copy look (kind 20) only: frames 2 and 3 when state is true, else 0 and 1.
    void setStateImage (bool state);

    // Replaces the kind's strip (for example with a colour-coded one) and re-cuts it.
    void setStripImage (const juce::Image& strip);
    void setOverlayImage (const juce::Image& overlay);

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button*) override {}

    int getKind() const noexcept { return kind; }
    bool isMomentary() const noexcept { return momentary; }
    int getNumFrames() const noexcept { return numFrames; }
    const juce::Array<juce::Image>& getFrames() const noexcept { return frames; }
    const juce::Image& getOffImage() const noexcept { return offImage; }
    const juce::Image& getOnImage() const noexcept { return onImage; }
    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }
    bool isPressed() const noexcept { return pressed; }
    juce::Button* getAttachedButton() const noexcept { return attachedButton.getComponent(); }
    juce::Rectangle<float> getDrawBounds() const noexcept;

    // When non-zero the picture follows the mouse button instead of the toggle state.
    int pressFeedback = 0;
    int momentaryDelayMs = 300;

private:
    void loadImages();
    void cutStrip();
    void repaintAttached();
    bool drawsOverlayWhilePressed() const noexcept
    {
        return kind == powerLampKind || kind == flipLampKind || kind == overlayOnlyKind;
    }
    void drawTextLook (juce::Graphics&, juce::Button&);

    int kind;
    bool momentary;
    int numFrames = 2;
    juce::Image strip;
    juce::Array<juce::Image> frames;
    juce::Image offImage, onImage, overlayImage;
    bool pressed = false;
    juce::Component::SafePointer<juce::Button> attachedButton;
    bool needsAttach = true;

    float buttonWidth = 90.0f, buttonHeight = 90.0f;
    float drawWidth = 0.0f, drawHeight = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLAF)
};
} // namespace LAFs
