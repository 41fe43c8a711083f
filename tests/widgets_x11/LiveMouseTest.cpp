// Widget behaviour that needs the framework's live mouse state: real windows in an X
// server, mouse events fed through the window's peer as the system would deliver them.
#include "widgets/ButtonLAF.h"
#include "widgets/MComboBox.h"
#include "widgets/MSlider.h"
#include "widgets/MToggleButton.h"
#include "widgets/SliderLAF.h"
#include "widgets/SliderLinker.h"
#include "widgets/WidgetTestUtils.h"
#include "widgets_x11/LiveWindow.h"

#include "processor/Identifiers.h"

using namespace k822test;

namespace
{
// Its blue is 0x10, while every frame colour has blue 200, so frameShownBy cannot take the overlay
// for a frame.
const auto overlayColour = juce::Colour (0xFF10F010);

using Window = LiveWindow;

// A rotary knob with its look, shown in the window at (100, 50) and painted once.
void mountKnob (Window& window, LAFs::SliderLAF& look, MSlider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
    // The knob does not own the look. Both callers declare the look before the knob and clear this
    // pointer at their end.
    knob.setLookAndFeel (&look);
    window.content.addAndMakeVisible (knob);
    knob.setBounds (100, 50, 120, 120);
    look.setDrawArea (120.0f, 120.0f);
    render (knob);
}
} // namespace

TEST (LiveMouse, OverlayShowsWhileThePowerSwitchIsHeld)
{
    Window window;
    LAFs::ButtonLAF look (2, false);
    look.setStripImage (colourStrip (10, 10, 2));
    look.setOverlayImage (solidImage (10, 10, overlayColour));
    MToggleButton button;
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    window.content.addAndMakeVisible (button);
    button.setBounds (20, 20, 80, 80);
    look.setDrawArea (80.0f, 80.0f);

    // Until its first paint the look has not attached itself, so presses pass it by.
    window.press (button, 40, 40);
    EXPECT_FALSE (look.isPressed());
    // This release completes a click even though the look missed the press, so the toggle state is
    // now on.
    window.releaseAt (button, 40, 40);

    render (button);
    window.press (button, 40, 40);
    EXPECT_TRUE (look.isPressed());
    // The overlay is opaque, so the centre pixel has exactly its colour while the button is held.
    EXPECT_EQ (render (button).getPixelAt (40, 40), overlayColour);

    window.releaseAt (button, 40, 40);
    EXPECT_FALSE (look.isPressed());
    EXPECT_FALSE (button.getToggleState()) << "two clicks: on, then off";
    EXPECT_EQ (frameAt (button, 40, 40), 0);

    button.setLookAndFeel (nullptr);
}

TEST (LiveMouse, PressFeedbackFollowsTheMouseButtonNotTheToggleState)
{
    Window window;
    LAFs::ButtonLAF look (27, 0, false);
    // The strip has two frames, and frame 1 is the one expected while the mouse button is down.
    look.pressFeedback = 1;
    look.setStripImage (colourStrip (10, 10, 2));
    MToggleButton previous;
    previous.setToggleable (true);
    previous.setLookAndFeel (&look);
    window.content.addAndMakeVisible (previous);
    previous.setBounds (20, 20, 30, 60);
    look.setDrawArea (30.0f, 60.0f);
    render (previous);

    // Toggled on but not pressed: a look that followed the toggle state would show frame 1 here.
    previous.setToggleState (true, juce::dontSendNotification);
    window.moveTo (previous, 15, 30);
    EXPECT_EQ (frameAt (previous, 15, 30), 0);

    window.press (previous, 15, 30);
    // The opposite mix, pressed but toggled off, so frame 1 can only come from the mouse button.
    previous.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (frameAt (previous, 15, 30), 1);

    window.releaseAt (previous, 15, 30);
    EXPECT_EQ (frameAt (previous, 15, 30), 0);

    previous.setLookAndFeel (nullptr);
}

TEST (LiveMouse, ValueLabelStaysWhileHoveredAndFadesAfterLeaving)
{
    Window window (100, 100, 931, 300);
    LAFs::SliderLAF look (1, 0);
    MSlider knob (k822::ids::eqMulti);
    mountKnob (window, look, knob);

    auto* label = look.getValueLabel();
    ASSERT_NE (label, nullptr);
    // The label exists after the first paint but starts fully transparent, so the wait below
    // really observes a fade-in.
    EXPECT_FLOAT_EQ (label->getAlpha(), 0.0f);

    window.moveTo (knob, 60, 40);
    ASSERT_TRUE (pumpUntil ([&] { return label->getAlpha() >= 1.0f; }, 1000));

    // Leaving and coming back within the second: the fade-out never starts.
    window.moveTo (window.content, 5, 5);
    pumpFor (300);
    window.moveTo (knob, 60, 40);
    // Long enough for the one-second check to come round and for a wrongly started fade-out to
    // show in the alpha.
    pumpFor (2200);
    EXPECT_FLOAT_EQ (label->getAlpha(), 1.0f) << "the one-second check finds the mouse over the knob";

    window.moveTo (window.content, 5, 5);
    // Timed from the moment of leaving: the label must take at least 1000 ms to vanish, but less
    // than the 3000 ms limit.
    const auto left = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (pumpUntil ([&] { return label->getAlpha() <= 0.0f; }, 3000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - left, 1000u);

    knob.setLookAndFeel (nullptr);
}

TEST (LiveMouse, DraggingOneTrimWithShiftMovesTheOther)
{
    struct Row
    {
        juce::ModifierKeys mods;
        double sign;
    };

    const Row rows[] = {
        { juce::ModifierKeys (juce::ModifierKeys::shiftModifier), -1.0 },
        { juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier), 1.0 },
    };

    for (const auto& row : rows)
    {
        Window window;
        // With their looks, as the page has them: the looks make Ctrl (not Alt) the key
        // for fine dragging, so Shift + Alt drags at the normal speed.
        LAFs::SliderLAF inLook (22, 0), outLook (22, 0);
        MSlider in (k822::ids::trimIn), out (k822::ids::trimOut);
        for (auto* s : { &in, &out })
        {
            s->setLookAndFeel (s == &in ? &inLook : &outLook);
            s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            // Without a text box the whole 100 by 100 area belongs to the rotary, so the press at
            // (50, 80) starts a drag.
            s->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            s->setRange (-12.0, 12.0, 0.01);
            // 240 pixels of drag cover the whole 24 dB range, which makes one pixel worth 0.1 dB.
            s->setMouseDragSensitivity (240);
            window.content.addAndMakeVisible (s);
        }
        in.setBounds (20, 20, 100, 100);
        out.setBounds (200, 20, 100, 100);
        inLook.setDrawArea (100.0f, 100.0f);
        outLook.setDrawArea (100.0f, 100.0f);
        render (in);
        render (out);
        SliderLinker linker (window.content, in, out);

        // The keys are supplied both here, as global state, and in every event sent below.
        ScopedModifiers mods (row.mods);
        window.press (in, 50, 80, row.mods);
        // Twelve moves of 5 pixels take y from 75 to 20, which with the press at 80 makes 60
        // pixels upwards. x stays at 50, so the horizontal half of the drag style adds nothing.
        for (float y = 75.0f; y >= 20.0f; y -= 5.0f)
            window.dragTo (in, 50, y, row.mods);
        window.releaseAt (in, 50, 20, row.mods);
        pumpFor (50);

        EXPECT_NEAR (in.getValue(), 6.0, 0.011) << "60 of 240 pixels for 24 dB";
        // Compared with the value the dragged trim really reached, not with 6, so its own rounding
        // does not count against the partner. The tolerance allows one 0.01 step.
        EXPECT_NEAR (out.getValue(), row.sign * in.getValue(), 0.011);

        in.setLookAndFeel (nullptr);
        out.setLookAndFeel (nullptr);
    }
}

TEST (LiveMouse, PressesAnywhereInTheProcessCloseAnOpenList)
{
    Window window;
    // Starts at x = 600, clear of the first window, which ends at 500. It has its own peer and its
    // own event clock.
    Window other (600, 100, 200, 200);
    MComboBox box;
    for (const auto& name : k822::matrixModeNames)
        box.addItem (name, box.getNumItems());
    window.content.addAndMakeVisible (box);
    box.setBounds (20, 20, 100, 204);

    juce::TextButton neighbour ("neighbour");
    window.content.addAndMakeVisible (neighbour);
    neighbour.setBounds (200, 20, 80, 30);

    // Clicks the main button and reports the state afterwards. The click toggles the list, so
    // calling this on an open list closes it and returns false.
    const auto openList = [&]
    {
        window.press (box.getMainButton(), 10, 10);
        window.releaseAt (box.getMainButton(), 10, 10);
        pumpFor (20);
        return box.isListOpen();
    };

    ASSERT_TRUE (openList());
    window.press (neighbour, 10, 10);
    window.releaseAt (neighbour, 10, 10);
    EXPECT_FALSE (box.isListOpen()) << "a press on another control";

    ASSERT_TRUE (openList());
    other.press (other.content, 50, 50);
    other.releaseAt (other.content, 50, 50);
    EXPECT_FALSE (box.isListOpen()) << "a press in another window";

    ASSERT_TRUE (openList());
    EXPECT_FALSE (openList()) << "the main button closes an open list";

    ASSERT_TRUE (openList());
    // The list has to be open at this point, because the item is clicked at its place in the
    // window.
    auto* item = box.getItemButton (4);
    window.press (*item, 20, 5);
    window.releaseAt (*item, 20, 5);
    pumpFor (20);
    EXPECT_EQ (box.getSelectedItemIndex(), 4);
    EXPECT_EQ (box.getMainButton().getButtonText(), "Side");
    EXPECT_FALSE (box.isListOpen());
}

TEST (LiveMouse, CornersOfACircularSwitchReachWhatLiesUnderneath)
{
    Window window;
    MToggleButton bandOn (k822::ids::bandActiveIds[0]);
    bandOn.setClickingTogglesState (true);
    // The point (2, 2) lies about 39.6 pixels from the centre of the 60 by 60 button, beyond even
    // a circle of radius 30 that touches its sides.
    bandOn.setCircularHitArea (1.0f, 1.0f, 0.75f);
    window.content.addAndMakeVisible (bandOn);
    bandOn.setBounds (50, 50, 60, 60);

    window.press (bandOn, 2, 2);
    window.releaseAt (bandOn, 2, 2);
    EXPECT_FALSE (bandOn.getToggleState());
    // The window's background counts the presses that land on it, which shows that the corner
    // press fell through instead of being swallowed.
    EXPECT_EQ (window.content.presses, 1);

    window.press (bandOn, 30, 30);
    window.releaseAt (bandOn, 30, 30);
    EXPECT_TRUE (bandOn.getToggleState());
    // Still 1: the centre press went to the button alone.
    EXPECT_EQ (window.content.presses, 1);
}

TEST (LiveMouse, AnOpenValueEditorSettlesInsteadOfRepaintingForEver)
{
    // Counts the editor's paints: the look fills its background on every one.
    struct CountingLook : LAFs::SliderLAF
    {
        using LAFs::SliderLAF::SliderLAF;

        void fillTextEditorBackground (juce::Graphics& g, int w, int h, juce::TextEditor& editor) override
        {
            ++paints;
            // The base class still does the drawing, so counting does not change what the editor
            // shows.
            LAFs::SliderLAF::fillTextEditorBackground (g, w, h, editor);
        }

        int paints = 0;
    };

    Window window (100, 100, 931, 300);
    CountingLook look (1, 0);
    look.keepLabel = true;
    MSlider knob (k822::ids::eqMulti);
    mountKnob (window, look, knob);

    auto* label = look.getValueLabel();
    ASSERT_NE (label, nullptr);
    label->showEditor();
    ASSERT_TRUE (pumpUntil ([&] { return look.paints > 0; }, 1000)) << "the editor paints once it opens";
    // Paints caused by the opening itself end up in the baseline taken next, not in the measured
    // span.
    pumpFor (200);

    // Only the caret's blinking may repaint it now.
    const auto before = look.paints;
    pumpFor (800);
    // Fewer than 6 paints in the 800 span leave room for the caret, while an editor that keeps
    // triggering its own repaint would go far beyond that.
    EXPECT_LT (look.paints - before, 6);

    // Passing true discards the editor's text, so closing it does not change the knob's value.
    label->hideEditor (true);
    knob.setLookAndFeel (nullptr);
}
