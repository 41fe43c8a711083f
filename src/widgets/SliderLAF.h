#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace LAFs
{
// The look of one slider: a kind selects its film strip, a variant how the strip is
// used. It also owns the slider's value label (placement, colours, font and a fade that
// shows it while the mouse is over the control). It is a component only to hear its
// slider's mouse events; it is never shown. The slider must use a rotary style, since
// this look draws only through drawRotarySlider.
class SliderLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Label::Listener,
                  public juce::KeyListener,
                  public juce::Slider::Listener
{
public:
    // The kinds whose behaviour goes beyond their pictures (every kind's pictures come
    // from its own strip).
    static constexpr int noLookKind = 0;
    static constexpr int scaleLampsKind = 14;   // the scale selector's lamps
    static constexpr int pushOverlayKind = 15;  // an overlay and nothing else: stacked buttons
    static constexpr int matrixLampsKind = 17;  // the matrix selector's lamps
    static constexpr int bandFaderKind = 18;
    static constexpr int driveFaderKind = 19;

    enum Variant
    {
        continuousStrip = 0,
        stackedButtons = 1,
        steppedSelector = 2,
        qRange = 3
    };

    enum TimerIds
    {
        fadeInTimer = 0,
        fadeOutTimer = 1,
        fadeOutDelayTimer = 2
    };

    SliderLAF (int kind, int variant);
    ~SliderLAF() override;

    // Colours are the look's, not the hidden component's.
    using juce::LookAndFeel::findColour;
    using juce::LookAndFeel::isColourSpecified;
    using juce::LookAndFeel::setColour;

    // The slider's size, and optionally the picture's width and height and its centre
    // (centreX as a fraction of the slider's width, centreY of the picture's height).
    // Values <= 0 leave the stored ones unchanged.
    void setDrawArea (float sliderWidth, float sliderHeight, float drawWidth = 0.0f, float drawHeight = 0.0f,
                      float centreX = 0.0f, float centreY = 0.0f);

    // Replace the kind's images (for example with colour-coded strips) and re-cut them.
    void setStripImage (const juce::Image& strip);
    void setButtonStrips (const juce::Image& upperStrip, const juce::Image& lowerStrip);
    void setOverlayImage (const juce::Image& image) { overlayImage = image; }
    void setSecondImage (const juce::Image& image) { secondImage = image; }
    void setBackgroundFrame (const juce::Image& image) { backgroundFrame = image; }

    // juce::Slider::LookAndFeelMethods
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // juce::TextEditor::LookAndFeelMethods (the value label's editor)
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void timerCallback (int timerID) override;

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    void sliderValueChanged (juce::Slider*) override {}

    int getKind() const noexcept { return kind; }
    int getVariant() const noexcept { return variant; }
    int getNumFrames() const noexcept { return numFrames; }
    int getSteps() const noexcept { return steps; }
    const juce::Array<juce::Image>& getFrames() const noexcept { return frames; }
    const juce::Array<juce::Image>& getUpperFrames() const noexcept { return upperFrames; }
    const juce::Array<juce::Image>& getLowerFrames() const noexcept { return lowerFrames; }
    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }
    const juce::Image& getSecondImage() const noexcept { return secondImage; }
    const juce::Image& getBackgroundFrame() const noexcept { return backgroundFrame; }
    juce::Rectangle<float> getImageBounds() const noexcept { return imageBounds; }
    const juce::Font& getLookFont() const noexcept { return lookFont; }
    juce::Label* getValueLabel() const noexcept { return valueLabel.getComponent(); }
    juce::Slider* getAttachedSlider() const noexcept { return attachedSlider.getComponent(); }
    bool isPressed() const noexcept { return pressed; }

    // Written by the pages.
    int dimmed = 0;
    bool drawBackgroundFrame = true;
    bool keepLabel = false;

private:
    void loadImages();
    void setUp (juce::Slider&);
    void placePicture();
    void drawStackedButtons (juce::Graphics&, double value);
    void startFadeIn();
    void detachFromSlider();
    bool hasPressOverlay() const noexcept
    {
        return kind == scaleLampsKind || kind == pushOverlayKind || kind == matrixLampsKind;
    }

    int kind, variant;
    int numFrames = 100;
    int steps = 3;
    juce::Image strip;
    juce::Array<juce::Image> frames, upperFrames, lowerFrames;
    juce::Image overlayImage, secondImage, backgroundFrame;
    bool pressed = false;
    juce::Font lookFont;

    juce::Component::SafePointer<juce::Label> valueLabel;
    juce::Component::SafePointer<juce::Slider> attachedSlider;
    bool needsSetup = true;

    float sliderWidth = 90.0f, sliderHeight = 90.0f;
    float drawWidth = 0.0f, drawHeight = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    juce::Rectangle<float> imageBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLAF)
};
} // namespace LAFs
