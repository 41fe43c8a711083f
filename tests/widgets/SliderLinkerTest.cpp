/*
 * Checks how a pair of linked sliders follow each other while modifier keys are held. Each test
 * builds the pair with its linker, puts the keys into the framework's global state, then changes a
 * slider or calls the linker directly and compares the values. ScopedModifiers restores the global
 * keys when its scope ends, so no test leaks them into the next. No window is opened, so the press
 * that begins a drag is handed to the linker by hand.
 */
#include "widgets/MSlider.h"
#include "widgets/SliderLinker.h"
#include "widgets/WidgetTestUtils.h"

using namespace k822test;

namespace
{
const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys shiftAlt { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier };
const juce::ModifierKeys shiftCtrl { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier };
const juce::ModifierKeys shiftAltCtrl { juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier
                                        | juce::ModifierKeys::ctrlModifier };

// The two trims (-12..12 dB in 0.01 steps) with their linker.
struct Trims
{
    Trims()
    {
        // The linker member already exists when this body runs, so the start values are set
        // without notification.
        for (auto* s : { &in, &out })
        {
            s->setRange (-12.0, 12.0, 0.01);
            s->setValue (0.0, juce::dontSendNotification);
        }
    }

    // A press on a trim, then its value moved in two steps as a drag moves it.
    void drag (MSlider& s, double to)
    {
        // The event carries only the left button. Shift, alt and ctrl come from the global
        // modifier state, which the caller must set before dragging.
        linker.mouseDown (mouseEvent (s, 5, 5, leftButton)); // as the slider's mouse listener
        s.setValue ((s.getValue() + to) * 0.5, juce::sendNotificationSync);
        s.setValue (to, juce::sendNotificationSync);
        settle();
    }

    static void settle() { pumpFor (20); }

    juce::Component page;
    MSlider in { "tf_k822_ingain_sldr" }, out { "tf_k822_outgain_sldr" };
    // Declared last, so it is destroyed first, while the sliders and the page it was given still
    // exist.
    SliderLinker linker { page, in, out };
};
} // namespace

TEST (SliderLinker, ModifiersDecideHowThePartnerFollows)
{
    struct Row
    {
        const char* what;
        juce::ModifierKeys mods;
        bool dragFirst;
        double startIn, startOut, to;
        double expectIn, expectOut;
    };

    // In the third row the second trim goes from 2 to -2.5, a move of -4.5, so the first goes from
    // 1 to 5.5. In the last row the partner reaches -12 when the dragged trim is at 2, and the
    // further step to 4 is pulled back to 2.
    const Row rows[] = {
        { "shift: opposite", shift, true, 0.0, 0.0, 3.0, 3.0, -3.0 },
        { "shift and alt: parallel", shiftAlt, true, 0.0, 0.0, 3.0, 3.0, 3.0 },
        { "shift, second trim dragged", shift, false, 1.0, 2.0, -2.5, 5.5, -2.5 },
        { "shift and alt, second trim dragged", shiftAlt, false, 1.0, 2.0, -2.5, -3.5, -2.5 },
        { "no modifier", {}, true, 0.0, 0.0, 3.0, 3.0, 0.0 },
        { "alt alone", juce::ModifierKeys (juce::ModifierKeys::altModifier), true, 0.0, 0.0, 3.0, 3.0, 0.0 },
        { "ctrl disables shift", shiftCtrl, true, 0.0, 0.0, 3.0, 3.0, 0.0 },
        { "ctrl disables shift and alt", shiftAltCtrl, true, 0.0, 0.0, 3.0, 3.0, 0.0 },
        { "partner clamps at its end: both move the same distance", shift, true, 0.0, -10.0, 4.0, 2.0, -12.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        Trims trims;
        trims.in.setValue (row.startIn, juce::dontSendNotification);
        trims.out.setValue (row.startOut, juce::dontSendNotification);

        ScopedModifiers mods (row.mods);
        trims.drag (row.dragFirst ? trims.in : trims.out, row.to);

        EXPECT_NEAR (trims.in.getValue(), row.expectIn, 1.0e-9);
        EXPECT_NEAR (trims.out.getValue(), row.expectOut, 1.0e-9);
    }
}

TEST (SliderLinker, PartnerAtItsEndHoldsTheDraggedTrimAtItsStart)
{
    Trims trims;
    trims.out.setValue (-12.0, juce::dontSendNotification);
    trims.in.setValue (1.0, juce::dontSendNotification);

    // Following the move from 1 to 4 would need the partner at -15, below its range, so no
    // distance is left for either trim.
    ScopedModifiers mods (shift);
    trims.drag (trims.in, 4.0);

    EXPECT_DOUBLE_EQ (trims.out.getValue(), -12.0);
    EXPECT_DOUBLE_EQ (trims.in.getValue(), 1.0);
}

TEST (SliderLinker, PressingShiftMidDragStartsFromTheCurrentValues)
{
    Trims trims;
    ScopedModifiers mods ({});

    trims.drag (trims.in, 2.0); // no link yet
    EXPECT_DOUBLE_EQ (trims.out.getValue(), 0.0);

    mods.set (shift);
    trims.in.setValue (2.5, juce::sendNotificationSync); // only re-takes the start values
    Trims::settle();
    EXPECT_DOUBLE_EQ (trims.out.getValue(), 0.0) << "the partner does not jump";

    // The start values are now 2.5 and 0, so a move of 1.5 puts the partner at -1.5.
    trims.in.setValue (4.0, juce::sendNotificationSync);
    Trims::settle();
    EXPECT_DOUBLE_EQ (trims.out.getValue(), -1.5);

    // Switching to parallel mid-drag re-takes the start values again.
    mods.set (shiftAlt);
    trims.in.setValue (4.5, juce::sendNotificationSync);
    trims.in.setValue (5.0, juce::sendNotificationSync);
    // The change to 4.5 took 4.5 and -1.5 as the new start values; the next 0.5 then moves the
    // partner up to -1.
    Trims::settle();
    EXPECT_DOUBLE_EQ (trims.out.getValue(), -1.0);
}

TEST (SliderLinker, AutomationWhileShiftIsHeldMovesTheOtherTrim)
{
    Trims trims;
    ScopedModifiers mods (shift);
    // The first change after the modifier went down takes the start values.
    trims.in.setValue (0.5, juce::sendNotificationSync);
    trims.in.setValue (1.5, juce::sendNotification); // as an attachment delivers it
    // Plain sendNotification delivers the change asynchronously, so the message loop has to run
    // before the partner is read.
    Trims::settle();
    EXPECT_DOUBLE_EQ (trims.out.getValue(), -1.0);
}

TEST (SliderLinker, OtherSlidersAreIgnoredAndTheLinkerLeavesCleanly)
{
    MSlider stranger ("other");
    stranger.setRange (-12.0, 12.0, 0.01);
    {
        Trims trims;
        ScopedModifiers mods (shift);
        trims.linker.mouseDown (mouseEvent (trims.in, 1, 1, leftButton));
        trims.linker.sliderValueChanged (&stranger);
        EXPECT_DOUBLE_EQ (trims.in.getValue(), 0.0);
        EXPECT_DOUBLE_EQ (trims.out.getValue(), 0.0);
    }

    // Sliders that outlive their linker keep working.
    MSlider a ("a"), b ("b");
    {
        juce::Component page;
        SliderLinker linker (page, a, b);
        EXPECT_EQ (&linker.getOwner(), &page);
    }
    ScopedModifiers mods (shift);
    // The linker is gone by now; had it stayed registered as a listener, this change would call a
    // destroyed object.
    a.setValue (3.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (b.getValue(), 0.0);
}
