/*
 * Paints toggle buttons with pictures cut from embedded film strips. A kind number picks the strip
 * and its frame count at construction, and two of the cut frames are kept as the off and on images
 * that the setters can swap. The layout call only stores geometry and requests an attachment, and
 * the next paint makes this object a mouse listener of the button it draws. From then on mouse
 * events set the pressed flag, start the momentary timer and repaint that button.
 */
#include "widgets/ButtonLAF.h"

#include "widgets/FilmStrip.h"

#include "BinaryData.h"

namespace LAFs
{
namespace
{
struct ButtonStrip
{
    const char* data;
    int size;
};

// The strip of each kind; kinds without one draw no picture.
ButtonStrip stripForKind (int kind)
{
    switch (kind)
    {
        case 2:  return { BinaryData::K822_aBTN_led1_power_png, BinaryData::K822_aBTN_led1_power_pngSize };
        case 3:  return { BinaryData::K822_aBTN_led4_eq_png, BinaryData::K822_aBTN_led4_eq_pngSize };
        case 4:  return { BinaryData::K822_LED_drive_png, BinaryData::K822_LED_drive_pngSize };
        case 5:  return { BinaryData::K822_aBTN_led2_flip_png, BinaryData::K822_aBTN_led2_flip_pngSize };
        case 6:  return { BinaryData::S_button_png, BinaryData::S_button_pngSize };
        case 7:  return { BinaryData::K822_BTN_rms_peak_png, BinaryData::K822_BTN_rms_peak_pngSize };
        case 8:  return { BinaryData::K822_BTN_bypass_png, BinaryData::K822_BTN_bypass_pngSize };
        case 9:  return { BinaryData::ICON_02_phase_png, BinaryData::ICON_02_phase_pngSize };
        case 11: return { BinaryData::ICON_01_bypass_png, BinaryData::ICON_01_bypass_pngSize };
        case 12: return { BinaryData::ICON_05_os_type_png, BinaryData::ICON_05_os_type_pngSize };
        case 17: return { BinaryData::ICON_04_os_png, BinaryData::ICON_04_os_pngSize };
        // Shares its file name with kind 9; the trailing 2 selects the picture from the
        // alternative set's folder.
        case 18: return { BinaryData::ICON_02_phase_png2, BinaryData::ICON_02_phase_png2Size };
        case 19: return { BinaryData::ICON_13_state_switch_png, BinaryData::ICON_13_state_switch_pngSize };
        case 20: return { BinaryData::ICON_14_state_copy_png, BinaryData::ICON_14_state_copy_pngSize };
        case 21: return { BinaryData::ICON_20_menu_png, BinaryData::ICON_20_menu_pngSize };
        case 25: return { BinaryData::ICON_17_MSLR_png, BinaryData::ICON_17_MSLR_pngSize };
        case 26: return { BinaryData::ICON_18_MSLR_solo_png, BinaryData::ICON_18_MSLR_solo_pngSize };
        case 27: return { BinaryData::ICON_09_arrow_LEFT_png, BinaryData::ICON_09_arrow_LEFT_pngSize };
        case 28: return { BinaryData::ICON_11_arrow_RIGHT_png, BinaryData::ICON_11_arrow_RIGHT_pngSize };
        case 29: return { BinaryData::ICON_19_GCC_png, BinaryData::ICON_19_GCC_pngSize };
        case 30: return { BinaryData::K822_BTN_rms_peak_png, BinaryData::K822_BTN_rms_peak_pngSize };
        case 31: return { BinaryData::K822_aBTN_led6_solo_png, BinaryData::K822_aBTN_led6_solo_pngSize };
        case 32: return { BinaryData::S_button_png, BinaryData::S_button_pngSize };
        case 33: return { BinaryData::K822_BTN_link_png, BinaryData::K822_BTN_link_pngSize };
        case 35: return { BinaryData::ICON_13_menu_png, BinaryData::ICON_13_menu_pngSize };
        case 36: return { BinaryData::ICON_03_tooltip_png, BinaryData::ICON_03_tooltip_pngSize };
        default: return { nullptr, 0 };
    }
}

// The count must match the strip's picture, since the height is divided by it: the 76 pixel,
// two-frame icons give frames 38 pixels high.
int framesForKind (int kind)
{
    if (kind == LAFs::ButtonLAF::threeStateKind)
        return 3;

    if (kind == LAFs::ButtonLAF::fourStateKind)
        return 4;

    return 2;
}

juce::Font defaultFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
}
} // namespace

// Zero press feedback makes the picture follow the toggle state, not the mouse button.
ButtonLAF::ButtonLAF (int kindToUse, bool isMomentary) : ButtonLAF (kindToUse, 0, isMomentary) {}

ButtonLAF::ButtonLAF (int kindToUse, int pressFeedbackToUse, bool isMomentary)
    : pressFeedback (pressFeedbackToUse), kind (kindToUse), momentary (isMomentary)
{
    loadImages();
}

ButtonLAF::~ButtonLAF()
{
    stopTimer (momentaryTimerId);

    if (auto* b = attachedButton.getComponent())
    {
        b->removeMouseListener (this);

        // Another look may have been set on the button since, so it is taken off only while it is
        // still this one. Leaving it set would let the button paint through a destroyed object.
        if (&b->getLookAndFeel() == this)
            b->setLookAndFeel (nullptr);
    }
}

void ButtonLAF::loadImages()
{
    numFrames = framesForKind (kind);

    const auto source = stripForKind (kind);
    strip = FilmStrip::load (source.data, source.size);

    if (drawsOverlayWhilePressed())
        overlayImage = FilmStrip::load (BinaryData::K822_aBTN_push_overlay_png, BinaryData::K822_aBTN_push_overlay_pngSize);

    cutStrip();
}

// Going back to frames 0 and 1 also discards any selection made by setStateOverride or
// setStateImage.
void ButtonLAF::cutStrip()
{
    FilmStrip::cut (strip, numFrames, frames);
    offImage = FilmStrip::frameAt (frames, 0);
    onImage = FilmStrip::frameAt (frames, 1);
    repaintAttached();
}

// The new strip is cut by the kind's existing frame count, so it needs the same number of frames.
void ButtonLAF::setStripImage (const juce::Image& newStrip)
{
    strip = newStrip;
    cutStrip();
}

void ButtonLAF::setOverlayImage (const juce::Image& overlay)
{
    overlayImage = overlay;
    repaintAttached();
}

// A centre coordinate of zero or less means the middle of the button. The draw width alone decides
// whether a separate picture size is used; without a positive one, the draw height is ignored too.
void ButtonLAF::setDrawArea (float width, float height, float newDrawWidth, float newDrawHeight, float newCentreX,
                             float newCentreY)
{
    buttonWidth = width;
    buttonHeight = height;
    centreX = newCentreX > 0.0f ? newCentreX : width * 0.5f;
    centreY = newCentreY > 0.0f ? newCentreY : height * 0.5f;

    if (newDrawWidth > 0.0f)
    {
        drawWidth = newDrawWidth;
        drawHeight = newDrawHeight;
    }
    else
    {
        drawWidth = width;
        drawHeight = height;
    }

    needsAttach = true;
}

// A 100 by 50 button with a 60 by 38 picture and default centre gives centre 50, 25 and a top left
// corner at 20, 6.
juce::Rectangle<float> ButtonLAF::getDrawBounds() const noexcept
{
    return { centreX - drawWidth * 0.5f, centreY - drawHeight * 0.5f, drawWidth, drawHeight };
}

// State 1 shows the off frame for both toggle states, 0 restores the normal pair, and other values
// change no image.
void ButtonLAF::setStateOverride (int state)
{
    if (state == 1)
    {
        offImage = FilmStrip::frameAt (frames, 0);
        onImage = offImage;
    }
    else if (state == 0)
    {
        offImage = FilmStrip::frameAt (frames, 0);
        onImage = FilmStrip::frameAt (frames, 1);
    }

    repaintAttached();
}

// Switches between two off/on pairs of a four-frame strip: false takes frames 0 and 1, true takes
// 2 and 3.
void ButtonLAF::setStateImage (bool state)
{
    if (kind != 20)
        return;

    FilmStrip::cut (strip, numFrames, frames);
    offImage = FilmStrip::frameAt (frames, state ? 2 : 0);
    onImage = FilmStrip::frameAt (frames, state ? 3 : 1);
    repaintAttached();
}

void ButtonLAF::repaintAttached()
{
    if (kind == noPictureKind)
        return;

    if (auto* b = attachedButton.getComponent())
        b->repaint();
}

void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    if (needsAttach)
    {
        if (attachedButton.getComponent() != &button)
        {
            // The old button must be released before the pointer moves on, or it would keep a
            // listener that the destructor can no longer reach.
            if (auto* previous = attachedButton.getComponent())
                previous->removeMouseListener (this);

            attachedButton = &button;
        }

        button.addMouseListener (this, true);
        needsAttach = false;
    }

    if (kind == textKind)
    {
        drawTextLook (g, button);
        return;
    }

    // With press feedback the on image shows only while the mouse button is held, whatever the
    // toggle state is.
    const bool showOn = pressFeedback != 0 ? button.isMouseButtonDown() : button.getToggleState();
    const auto area = getDrawBounds();

    FilmStrip::draw (g, showOn ? onImage : offImage, area);

    if (pressed)
        FilmStrip::draw (g, overlayImage, area);
}

// Box and border follow the button's real bounds, while the text uses the size given to
// setDrawArea: a height of 20 gives a 16 point high font.
void ButtonLAF::drawTextLook (juce::Graphics& g, juce::Button& button)
{
    g.setColour (juce::Colour (0xFFD3D3D3).withAlpha (0.9f));
    g.fillRect (button.getLocalBounds());

    g.setFont (defaultFont (buttonHeight * 0.8f));
    g.setColour (juce::Colours::black.withAlpha (button.isEnabled() ? 1.0f : 0.4f));
    g.drawFittedText (button.getButtonText(), 0, 0, (int) buttonWidth, (int) buttonHeight,
                      juce::Justification::centred, 1);

    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, button.getWidth(), button.getHeight(), 1);
}

void ButtonLAF::mouseDown (const juce::MouseEvent&)
{
    if (drawsOverlayWhilePressed())
        pressed = true;

    repaintAttached();
}

void ButtonLAF::mouseUp (const juce::MouseEvent&)
{
    // The toggle state is cleared after a delay, so the on image stays visible briefly after a
    // click. Another release before then restarts the wait.
    if (momentary)
        startTimer (momentaryTimerId, momentaryDelayMs);

    if (drawsOverlayWhilePressed())
        pressed = false;

    repaintAttached();
}

void ButtonLAF::timerCallback (int timerID)
{
    if (timerID != momentaryTimerId)
        return;

    // No notification is sent, so the automatic reset does not reach the button's listeners as
    // another click.
    if (auto* b = attachedButton.getComponent())
        b->setToggleState (false, juce::dontSendNotification);

    // JUCE timers repeat until stopped; this makes the reset happen once per release.
    stopTimer (momentaryTimerId);
}
} // namespace LAFs
