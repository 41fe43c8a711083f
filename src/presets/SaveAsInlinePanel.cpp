/*
 * Takes a name from the user and hands it to the owner's callbacks. The check button and Return
 * meet in confirm(), the cross button and Escape in cancel(). Saving does not hide the strip, so
 * the owner does that from onSave; a cancel hides it here only when no onCancel is set.
 */
#include "presets/SaveAsInlinePanel.h"

#include "presets/InlineStripLook.h"

SaveAsInlinePanel::SaveAsInlinePanel() : nameEditor (juce::String(), 0)
{
    addAndMakeVisible (nameEditor);
    InlineStripLook::setUpButtons (*this, confirmButton, confirmLook, cancelButton, cancelLook);

    nameEditor.setSelectAllWhenFocused (true);
    nameEditor.setTextToShowWhenEmpty ("Preset name", juce::Colour (0xFF808080));
    nameEditor.onReturnKey = [this] { confirm(); };
    nameEditor.onEscapeKey = [this] { cancel(); };
    confirmButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };

    setVisible (false);
}

SaveAsInlinePanel::~SaveAsInlinePanel()
{
    // Detaches the buttons from the look objects before member destruction starts.
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void SaveAsInlinePanel::confirm()
{
    if (onSave)
        commit (nameEditor.getText());
}

void SaveAsInlinePanel::cancel()
{
    if (onCancel)
        onCancel();
    else
        setVisible (false);
}

void SaveAsInlinePanel::showWithName (const juce::String& name)
{
    nameEditor.setText (name, false);
    nameEditor.selectAll();
    // Made visible before the focus calls, because a component that is not showing cannot take the
    // keyboard focus.
    setVisible (true);
    grabKeyboardFocus();
    nameEditor.grabKeyboardFocus();
}

void SaveAsInlinePanel::commit (const juce::String& text)
{
    if (onSave)
        onSave (text);
}

void SaveAsInlinePanel::paint (juce::Graphics& g)
{
    InlineStripLook::paintBackground (g, *this);
    InlineStripLook::paintFrame (g, *this);
}

void SaveAsInlinePanel::resized()
{
    InlineStripLook::placeButton (*this, confirmButton, confirmLook, InlineStripLook::confirmX);
    InlineStripLook::placeButton (*this, cancelButton, cancelLook, InlineStripLook::cancelX);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Applied to the existing text too, which setFont alone would leave at its old size. A strip
    // of 400 x 100 gets a 15-pixel font and an editor at (80, 20) of 240 x 20.
    nameEditor.applyFontToAllText (juce::Font (h * 0.15f));
    nameEditor.setBounds ((int) (w * 0.2f), (int) (h * 0.2f), (int) (w * 0.6f), (int) (h * 0.2f));
}
