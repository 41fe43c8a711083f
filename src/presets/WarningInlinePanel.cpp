/*
 * Shows one message and passes the button clicks to the owner's callbacks. The mode decides the
 * layout, in resized(), and the message is drawn between the strip's background and its frame. A
 * confirm leaves the strip visible for the owner to hide; a cancel hides it here only when
 * onCancel is empty.
 */
#include "presets/WarningInlinePanel.h"

#include "presets/InlineStripLook.h"

WarningInlinePanel::WarningInlinePanel()
{
    InlineStripLook::setUpButtons (*this, confirmButton, confirmLook, cancelButton, cancelLook);

    confirmButton.onClick = [this]
    {
        if (onConfirm)
            onConfirm();
    };

    cancelButton.onClick = [this]
    {
        if (onCancel)
            onCancel();
        else
            setVisible (false);
    };

    setVisible (false);
}

WarningInlinePanel::~WarningInlinePanel()
{
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void WarningInlinePanel::showMessage (const juce::String& text)
{
    setVisible (true);
    message = text;
    repaint();
}

void WarningInlinePanel::setMode (int mode)
{
    infoOnly = mode;
    // Called directly because a change of mode leaves the bounds alone, so no resize event would
    // move the buttons.
    resized();
    repaint();
}

void WarningInlinePanel::paint (juce::Graphics& g)
{
    InlineStripLook::paintBackground (g, *this);

    const auto h = (float) getHeight();
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (h * 0.18f));
    g.drawFittedText (message, 0, (int) (h * 0.3f), getWidth(), (int) (h * 0.2f), juce::Justification::centred, 1);

    InlineStripLook::paintFrame (g, *this);
}

void WarningInlinePanel::resized()
{
    // Any mode other than confirmMode takes the second branch: the check button centred, the cross
    // hidden.
    if (infoOnly == confirmMode)
    {
        InlineStripLook::placeButton (*this, confirmButton, confirmLook, InlineStripLook::confirmX);
        cancelButton.setVisible (true);
        InlineStripLook::placeButton (*this, cancelButton, cancelLook, InlineStripLook::cancelX);
    }
    else
    {
        InlineStripLook::placeButton (*this, confirmButton, confirmLook, InlineStripLook::centredX);
        cancelButton.setVisible (false);
    }
}
