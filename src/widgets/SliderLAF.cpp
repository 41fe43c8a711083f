/*
 * Draws a slider as a frame of a film strip or as two stacked buttons, and adds click stepping, a
 * pressed overlay and a value label that fades in and out. The kind picks pictures and counts from
 * a table, the variant picks the behaviour. Painting connects the look: drawRotarySlider runs
 * setUp, which registers it for the slider's events, and setDrawArea makes the next paint do so
 * again. The slider asks the look for its label and layout; the mouse and timer callbacks then
 * work on that label and on the flags that painting reads.
 */
#include "widgets/SliderLAF.h"

#include "widgets/FilmStrip.h"

#include "BinaryData.h"

#include <cmath>

namespace LAFs
{
namespace
{
// Address and byte count of an embedded image. The default of null and 0 loads as an invalid
// image, so a kind without a picture needs no special case.
struct Resource
{
    const char* data = nullptr;
    int size = 0;

    juce::Image load() const { return FilmStrip::load (data, size); }
};

// Pairs a symbol with its size constant: K822_RESOURCE (Q_zoom_png) becomes Resource {
// BinaryData::Q_zoom_png, BinaryData::Q_zoom_pngSize }.
#define K822_RESOURCE(name) Resource { BinaryData::name, BinaryData::name##Size }

// A row of the kind table. numFrames has to match the frames stacked in the strip, and steps is
// how many values the click stepping runs through. The rows in kindSpec fill the fields by
// position, so their order matters.
struct SliderKind
{
    int numFrames = 100;
    int steps = 3;
    Resource strip, overlay, second, background;
};

SliderKind kindSpec (int kind)
{
    const auto overlay = K822_RESOURCE (K822_aBTN_push_overlay_png);

    switch (kind)
    {
        case 1:  return { 181, 3, K822_RESOURCE (K822_aKNOB_png), {}, {}, {} };
        case 13: return { 140, 3, K822_RESOURCE (K822_KNOB_png), {}, {}, {} };
        // Here steps equals numFrames, so every value that click stepping reaches, 0 to 14, has
        // its own frame.
        case 14: return { 15, 15, K822_RESOURCE (K822_aBTN_led3_scale_png), overlay, K822_RESOURCE (K822_aBTN_led3_scale_off_png), {} };
        case 15: return { 2, 3, {}, overlay, {}, {} };
        case 16: return { 3, 3, K822_RESOURCE (K822_BTN_graph_3_png), {}, {}, {} };
        case 17: return { 5, 5, K822_RESOURCE (K822_aBTN_led6_matrix_png), overlay, K822_RESOURCE (K822_aBTN_led6_matrix_off_png), {} };
        case 18: return { 157, 3, K822_RESOURCE (K822_SLDR_band_png), {}, {}, K822_RESOURCE (BAR_OFF_png) };
        case 19: return { 158, 3, K822_RESOURCE (K822_SLDR_drive_png), {}, {}, {} };
        case 20: return { 70, 3, K822_RESOURCE (K822_SLDR_Q_png), {}, {}, {} };
        case 21: return { 1, 3, K822_RESOURCE (Q_zoom_png), {}, {}, {} };
        case 22: return { 101, 3, K822_RESOURCE (KNOB_SCRW_png), {}, {}, {} };
        // A kind without a row gets 100 frames, 3 steps and no pictures. Cutting then gives 100
        // invalid frames, and the strip draws nothing until setStripImage supplies one.
        default: return {};
    }
}

#undef K822_RESOURCE

juce::Font defaultFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
}

// Label position, label background and picture alignment all ask this one question, so they agree
// on which end of the slider the label takes.
bool labelsSitOnTop (int kind) noexcept
{
    return kind == LAFs::SliderLAF::bandFaderKind || kind == LAFs::SliderLAF::driveFaderKind;
}
} // namespace

SliderLAF::SliderLAF (int kindToUse, int variantToUse)
    : kind (kindToUse), variant (variantToUse), lookFont (defaultFont (17.0f))
{
    loadImages();
}

SliderLAF::~SliderLAF()
{
    detachFromSlider();
}

// Undoes what setUp registered. Both pointers turn null when their component is deleted, so slider
// and look may be destroyed in either order.
void SliderLAF::detachFromSlider()
{
    if (auto* label = valueLabel.getComponent())
        label->removeListener (this);

    if (auto* s = attachedSlider.getComponent())
    {
        s->removeListener (this);
        s->removeMouseListener (this);
        s->removeKeyListener (this);

        if (variant == stackedButtons || variant == steppedSelector)
            s->onDragStart = nullptr;

        // A different look that was given to the slider in the meantime is left in place.
        if (&s->getLookAndFeel() == this)
            s->setLookAndFeel (nullptr);
    }
}

void SliderLAF::loadImages()
{
    const auto spec = kindSpec (kind);
    numFrames = spec.numFrames;
    steps = spec.steps;
    overlayImage = spec.overlay.load();
    secondImage = spec.second.load();
    backgroundFrame = spec.background.load();
    strip = spec.strip.load();
    FilmStrip::cut (strip, numFrames, frames);

    // This kind draws from two strips of two frames, one strip for each button.
    if (kind == pushOverlayKind)
        setButtonStrips (FilmStrip::load (BinaryData::K822_aBTN_led4_eq_png, BinaryData::K822_aBTN_led4_eq_pngSize),
                         FilmStrip::load (BinaryData::K822_aBTN_led5_drive_png, BinaryData::K822_aBTN_led5_drive_pngSize));
}

// The frame count stays that of the kind, so the new strip must stack the same number of frames.
// It shows at the next paint.
void SliderLAF::setStripImage (const juce::Image& newStrip)
{
    strip = newStrip;
    FilmStrip::cut (strip, numFrames, frames);
}

// In both strips frame 0 is the button unlit and frame 1 the button lit.
void SliderLAF::setButtonStrips (const juce::Image& upperStrip, const juce::Image& lowerStrip)
{
    FilmStrip::cut (upperStrip, 2, upperFrames);
    FilmStrip::cut (lowerStrip, 2, lowerFrames);
}

void SliderLAF::setDrawArea (float newSliderWidth, float newSliderHeight, float newDrawWidth, float newDrawHeight,
                             float newCentreX, float newCentreY)
{
    sliderWidth = newSliderWidth;
    sliderHeight = newSliderHeight;

    // Zero or less keeps the earlier value, so a call with a new slider size alone does not lose
    // the placement.
    if (newDrawWidth > 0.0f)
        drawWidth = newDrawWidth;

    if (newDrawHeight > 0.0f)
        drawHeight = newDrawHeight;

    if (newCentreX > 0.0f)
        centreX = newCentreX;

    if (newCentreY > 0.0f)
        centreY = newCentreY;

    needsSetup = true;
}

//==============================================================================
void SliderLAF::setUp (juce::Slider& slider)
{
    // Called for its side effects: it sizes lookFont and passes it to the label. The returned
    // layout is not needed here.
    getSliderLayout (slider);

    // A look serves one slider at a time: moving to another releases the old one, including its
    // look.
    if (attachedSlider.getComponent() != &slider)
    {
        detachFromSlider();
        attachedSlider = &slider;
    }

    // JUCE ignores a listener it already holds, so running setUp again for the same slider adds no
    // second call. The true asks for the children's mouse events too, which lets hovering over the
    // label count.
    slider.addListener (this);
    slider.addMouseListener (this, true);
    slider.addKeyListener (this);

    if (variant == stackedButtons || variant == steppedSelector)
    {
        // After the first press the slider no longer drags: only the look's click stepping moves it.
        slider.onDragStart = [safeSlider = juce::Component::SafePointer<juce::Slider> (&slider)]
        {
            if (auto* s = safeSlider.getComponent())
                s->setEnabled (false);
        };

        if (auto* label = valueLabel.getComponent(); label != nullptr && ! keepLabel)
            label->setVisible (false);
    }
    else
    {
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, (int) sliderWidth, (int) (sliderHeight * 0.01f));
    }

    // Fetched afresh, because setTextBoxStyle can make the slider replace its label through
    // createSliderTextBox.
    if (auto* label = valueLabel.getComponent())
    {
        // This variant shows its label just for typing: mouseDoubleClick opens it and editorHidden
        // hides it again. The slider's own double-click reset is switched off, as it would answer
        // the same gesture.
        if (variant == qRange)
        {
            label->setVisible (false);
            label->addListener (this);
            slider.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);
        }
        else if (variant != stackedButtons && variant != steppedSelector && ! keepLabel)
        {
            // Invisible until hovered, and not clickable into editing while invisible.
            label->setAlpha (0.0f);
            label->setEditable (false, false, false);
        }
    }

    needsSetup = false;
}

void SliderLAF::placePicture()
{
    const auto frame0 = FilmStrip::frameAt (frames, 0);
    // An invalid frame gives an aspect of 0, hence empty bounds, into which FilmStrip::draw paints
    // nothing.
    const auto aspect = frame0.isValid() && frame0.getWidth() > 0
                            ? (float) frame0.getHeight() / (float) frame0.getWidth()
                            : 0.0f;

    if (drawWidth > 0.0f || drawHeight > 0.0f || centreX > 0.0f || centreY > 0.0f)
    {
        // The height follows from the width and the frame's aspect; drawHeight serves just to
        // derive a missing centreY. With sliderWidth 100, drawWidth 60 and aspect 0.5 the picture
        // is 60 x 30, and centreX 0.5 puts its left edge at 50 - 30 = 20. centreY counts in
        // picture heights, so 0.5 puts the top at 0.
        const auto width = drawWidth;
        const auto height = drawWidth * aspect;

        // Without a given centre the picture starts at the left edge. The result is stored and
        // stays until setDrawArea passes another.
        if (centreX == 0.0f && sliderWidth > 0.0f)
            centreX = (drawWidth * 0.5f) / sliderWidth;

        if (centreY == 0.0f && height > 0.0f)
            centreY = (drawHeight * 0.5f) / height;

        imageBounds = { centreX * sliderWidth - width * 0.5f, centreY * height - height * 0.5f, width, height };
    }
    else
    {
        const auto height = sliderWidth * aspect;
        // A picture 170 high in a slider of 200 starts at 30, which leaves the top to the label.
        const auto y = labelsSitOnTop (kind) ? sliderHeight - height : 0.0f;
        imageBounds = { 0.0f, y, sliderWidth, height };
    }
}

// The rectangle passed in is ignored, because getSliderLayout leaves the slider bounds empty;
// imageBounds takes its place.
void SliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                  juce::Slider& slider)
{
    g.setFont (lookFont);

    if (needsSetup)
        setUp (slider);

    // Worked out at each paint, so a new strip or draw area needs no further call.
    placePicture();

    const auto value = slider.getValue();

    if (variant == steppedSelector)
    {
        // The value itself is the frame index, with its fraction cut off. A value outside the
        // strip draws no frame.
        FilmStrip::draw (g, FilmStrip::frameAt (frames, (int) value), imageBounds);

        if (pressed)
            FilmStrip::draw (g, overlayImage, imageBounds);

        if (dimmed != 0)
            FilmStrip::draw (g, secondImage, imageBounds);

        return;
    }

    if (variant == stackedButtons && kind == pushOverlayKind)
    {
        drawStackedButtons (g, value);
        return;
    }

    // Spreads the position from 0 to 1 over the frames: with 101 frames 0.5 gives frame 50, and 1
    // gives the last, 100.
    const auto index = (int) std::roundf ((float) (numFrames - 1) * sliderPos);

    if (variant != qRange && kind == bandFaderKind && drawBackgroundFrame)
        FilmStrip::draw (g, backgroundFrame, imageBounds);

    FilmStrip::draw (g, FilmStrip::frameAt (frames, index), imageBounds);
}

// Value 0 lights the upper half and value 1 the lower. Both unlit frames go down first, then the
// lit frame and the pressed overlay cover the chosen half; dimmed leaves both unlit. The exact
// comparison suits mouseDown, which writes exactly 0 or 1; other values draw nothing.
void SliderLAF::drawStackedButtons (juce::Graphics& g, double value)
{
    const juce::Rectangle<float> upper { 0.0f, 0.0f, sliderWidth, sliderHeight / 2.0f };
    const juce::Rectangle<float> lower { 0.0f, sliderHeight / 2.0f, sliderWidth, sliderHeight / 2.0f };

    if (value == 0.0)
    {
        FilmStrip::draw (g, FilmStrip::frameAt (upperFrames, 0), upper);
        FilmStrip::draw (g, FilmStrip::frameAt (lowerFrames, 0), lower);

        if (dimmed == 0)
        {
            FilmStrip::draw (g, FilmStrip::frameAt (upperFrames, 1), upper);

            if (pressed)
                FilmStrip::draw (g, overlayImage, upper);
        }
    }
    else if (value == 1.0)
    {
        FilmStrip::draw (g, FilmStrip::frameAt (lowerFrames, 0), lower);
        FilmStrip::draw (g, FilmStrip::frameAt (upperFrames, 0), upper);

        if (dimmed == 0)
        {
            FilmStrip::draw (g, FilmStrip::frameAt (lowerFrames, 1), lower);

            if (pressed)
                FilmStrip::draw (g, overlayImage, lower);
        }
    }
}

//==============================================================================
juce::Label* SliderLAF::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);

    if (label->getJustificationType() != juce::Justification::centred)
    {
        label->setJustificationType (juce::Justification::centred);
        label->repaint();
    }

    label->setFont (lookFont);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colours::white);
    label->setColour (juce::Label::backgroundColourId,
                      labelsSitOnTop (kind) ? juce::Colours::transparentBlack : juce::Colour (0x99000000));
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);

    // The slider owns the label. The look keeps this pointer to fade and restyle it, and a rebuilt
    // label replaces it here.
    valueLabel = label;
    return label;
}

// The label's size follows the parent's width, so sliders under one parent get equal labels. A
// parent 1010 wide gives 161 x 22; on a slider of 80 x 100 with the label at the bottom it starts
// at x = 40 - 80 = -40 and y = 88 - 11 = 77. A label wider than its slider is thus normal.
juce::Slider::SliderLayout SliderLAF::getSliderLayout (juce::Slider& slider)
{
    const auto* parent = slider.getParentComponent();
    const auto parentWidth = (float) (parent != nullptr ? parent->getWidth() : 0);
    const auto width = slider.getWidth();
    const auto height = (float) slider.getHeight();

    const auto textHeight = (int) (parentWidth * 0.82f * 0.027f);
    const auto textWidth = (int) (parentWidth * 0.16f);
    const auto centreLine = labelsSitOnTop (kind) ? (float) textHeight / 2.5f
                                                  : height - parentWidth * 0.835f * 0.0135f;

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = {};
    layout.textBoxBounds = { width / 2 - textWidth / 2, (int) centreLine - textHeight / 2, textWidth, textHeight };

    lookFont.setHeight ((float) textHeight);
    lookFont.setHorizontalScale (0.8f);

    // The label shows in the look's font; set only on a change, since a font change
    // repaints the label.
    if (auto* label = valueLabel.getComponent(); label != nullptr && label->getFont() != lookFont)
        label->setFont (lookFont);

    return layout;
}

// Paints no background. The call is used as a hook that brings an open editor's justification and
// font in line with the label.
void SliderLAF::fillTextEditorBackground (juce::Graphics&, int, int, juce::TextEditor& editor)
{
    if (editor.getJustificationType() != juce::Justification::centred)
        editor.setJustification (juce::Justification::centred);

    const auto font = defaultFont (14.0f).withHeight (lookFont.getHeight()).withHorizontalScale (lookFont.getHorizontalScale());

    // Applying a font repaints the editor, and this runs inside its paint: only a
    // real change may be applied, or the open editor would repaint for ever.
    if (editor.getFont() != font)
        editor.applyFontToAllText (font);
}

//==============================================================================
void SliderLAF::startFadeIn()
{
    // A fade-out still running would pull the alpha down again between the steps. From invisible,
    // five steps of 0.2 at 25 ms take about an eighth of a second.
    stopTimer (fadeOutTimer);
    startTimer (fadeInTimer, 25);
}

void SliderLAF::mouseEnter (const juce::MouseEvent&)
{
    if (variant != qRange)
        startFadeIn();
}

void SliderLAF::mouseMove (const juce::MouseEvent&)
{
    // Brings the label up when the mouse was already inside and no enter event came. On a fully
    // visible label the timer stops after one tick.
    if (variant != qRange && ! isTimerRunning (fadeInTimer))
        startFadeIn();
}

void SliderLAF::mouseExit (const juce::MouseEvent&)
{
    if (variant != qRange)
        startTimer (fadeOutDelayTimer, 1000);
}

void SliderLAF::timerCallback (int timerID)
{
    auto* slider = attachedSlider.getComponent();
    auto* label = valueLabel.getComponent();

    // Ends the timer when the slider or its label is gone, instead of letting it tick on without
    // work.
    if (slider == nullptr || kind == noLookKind || label == nullptr)
    {
        stopTimer (timerID);
        return;
    }

    if (! keepLabel)
    {
        switch (timerID)
        {
            case fadeInTimer:
            {
                label->setAlpha (juce::jmin (1.0f, label->getAlpha() + 0.2f));

                // The component keeps its alpha in 1/255 steps: judge what it holds now.
                if (label->getAlpha() >= 1.0f)
                    stopTimer (fadeInTimer);

                break;
            }

            case fadeOutDelayTimer:
                // The timer repeats each second while the mouse is on the slider or label or an
                // editor is open, and starts the fade once none of these holds.
                if (! slider->isMouseOverOrDragging (true) && ! label->isMouseOverOrDragging (true)
                    && ! label->isBeingEdited())
                {
                    stopTimer (fadeOutDelayTimer);
                    startTimer (fadeOutTimer, 50);
                }

                break;

            case fadeOutTimer:
            {
                label->setAlpha (juce::jmax (0.0f, label->getAlpha() - 0.1f));

                if (label->getAlpha() <= 0.0f)
                {
                    stopTimer (fadeOutTimer);
                    // Closes an editor opened during the fade and discards its contents.
                    label->hideEditor (true);
                }

                break;
            }

            default:
                break;
        }
    }

    // Decided on the alpha the label has now, so a label that has just faded out
    // cannot be clicked into editing.
    const bool editable = label->getAlpha() >= 0.01f;

    // Runs at every tick, so setEditable is called just on a change. A single click edits, a
    // double click does not, and losing the focus keeps the typed text.
    if (label->isEditableOnSingleClick() != editable || label->isEditableOnDoubleClick())
        label->setEditable (editable, false, false);

    // A label that is always shown needs no fading: one tick settles its editability.
    if (keepLabel)
        stopTimer (timerID);
}

void SliderLAF::mouseDown (const juce::MouseEvent& e)
{
    auto* slider = attachedSlider.getComponent();

    if (slider == nullptr || kind == noLookKind)
        return;

    const bool left = e.mods.isLeftButtonDown();
    const bool right = e.mods.isRightButtonDown();
    const bool middle = e.mods.isMiddleButtonDown();

    // Ctrl with the left button, or a right-button drag, moves the slider finely.
    slider->setVelocityModeParameters (0.05, 0, 0.1, true,
                                       right && ! left ? juce::ModifierKeys::rightButtonModifier
                                                       : juce::ModifierKeys::ctrlModifier);

    if (variant == steppedSelector)
    {
        const auto v = (int) slider->getValue();
        int next = v;

        // With 3 steps left clicks go 0, 1, 2, 0 and right clicks 0, 2, 1, 0. With both buttons
        // down the left one decides.
        if (left)
        {
            next = v + 1 < steps ? v + 1 : 0;
        }
        else if (right)
        {
            next = v > steps ? 0 : v - 1;

            if (next < 0)
                next = steps - 1;
        }

        if (left || right)
            slider->setValue (next, juce::sendNotificationAsync);
    }
    else if (variant == stackedButtons && kind == pushOverlayKind)
    {
        if (left && ! right && ! middle)
        {
            const juce::Rectangle<float> upper { 0.0f, 0.0f, sliderWidth, sliderHeight / 2.0f };
            // The press may come from a child such as the label, so its position is converted to
            // the slider's coordinates first. A point outside the upper half counts as the lower
            // one.
            const auto position = e.getEventRelativeTo (slider).position;
            slider->setValue (upper.contains (position) ? 0.0 : 1.0, juce::sendNotificationAsync);
        }
        else if (right && ! left && ! middle)
        {
            slider->setValue (slider->getValue() == 0.0 ? 1.0 : 0.0, juce::sendNotificationAsync);
        }
    }

    if (hasPressOverlay())
    {
        // Painting reads this flag until mouseUp clears it, so both changes need a repaint.
        pressed = true;
        slider->repaint();
    }
}

void SliderLAF::mouseUp (const juce::MouseEvent&)
{
    if (hasPressOverlay() && pressed)
    {
        pressed = false;

        if (auto* slider = attachedSlider.getComponent())
            slider->repaint();
    }
}

void SliderLAF::mouseDoubleClick (const juce::MouseEvent&)
{
    if (variant != qRange)
        return;

    if (auto* label = valueLabel.getComponent())
    {
        // The label has been hidden since setUp and must be visible before its editor can show.
        label->setVisible (true);
        label->showEditor();
    }
}

void SliderLAF::editorHidden (juce::Label* label, juce::TextEditor&)
{
    if (variant == qRange && label != nullptr)
        label->setVisible (false);
}

bool SliderLAF::keyPressed (const juce::KeyPress&, juce::Component*)
{
    // Refreshes the modifier state that the trim linker and the look's clicks read.
    juce::ModifierKeys::getCurrentModifiersRealtime();
    // False leaves the key unused, so it travels on to other handlers.
    return false;
}
} // namespace LAFs
