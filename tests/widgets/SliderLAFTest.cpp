/*
 * Exercises the look that paints sliders from film strips, together with the slider it is attached
 * to: the pictures of each kind, the frame shown for a value, placement, clicks on stepped
 * selectors, and the value label with its fading and editing. SliderRig joins look, slider and
 * parent; tests swap in strips with one colour a frame, and shownAt turns a rendered pixel back
 * into a frame index. The slider is rendered before a test reads the picture bounds or the label,
 * because these are checked as painting leaves them. Mouse events go straight to the look's
 * handlers, and the fades need the message loop to run.
 */
#include "widgets/MSlider.h"
#include "widgets/SliderLAF.h"
#include "widgets/WidgetTestUtils.h"

using namespace k822test;

namespace
{
// Opaque colours, so a pixel covered by one of these pictures reads back as exactly this value.
const auto overlayColour = juce::Colour (0xFF10F010);
const auto secondColour = juce::Colour (0xFFF01010);
const auto backgroundColour = juce::Colour (0xFF1010F0);

// A slider with its look inside a parent of the given width (the label's size follows
// the parent's width).
struct SliderRig
{
    SliderRig (int kind, int variant, int width, int height, int parentWidth = 400)
        : look (kind, variant), slider ("tf_k822_eqmul_sldr")
    {
        parent.setBounds (0, 0, parentWidth, 600);
        parent.addAndMakeVisible (slider);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
        slider.setLookAndFeel (&look);
        slider.setBounds (0, 0, width, height);
        // Gives the look the whole slider to draw in; a test that needs another area sets it
        // again.
        look.setDrawArea ((float) width, (float) height);
    }

    // Takes the look off while both objects still exist, so the slider is not left pointing at it.
    ~SliderRig() { slider.setLookAndFeel (nullptr); }

    void injectFrames (int frameWidth, int frameHeight)
    {
        // The strip gets as many frames as the look already expects, so the mapping from value to
        // frame stays the same and only the pictures change.
        look.setStripImage (colourStrip (frameWidth, frameHeight, look.getNumFrames()));
    }

    // Gives the index of the frame whose colour is drawn at the point, or nullopt where no frame
    // shows.
    std::optional<int> shownAt (int x, int y) { return frameAt (slider, x, y); }

    // The order matters: members are destroyed in reverse, so the slider goes first, then the look
    // it used, then the parent that held it.
    juce::Component parent;
    LAFs::SliderLAF look;
    MSlider slider;
};

struct ValueListener : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { changed = true; }
    bool changed = false;
};
} // namespace

// Every kind the look may be given: a kind with a picture shows an embedded strip cut
// whole into the frames it holds, and its extra pictures fit its frames; a kind
// without one keeps the no-picture defaults. A wrong frame count, a strip of another
// size or a picture that is missing fails here, whatever the kind.
TEST (SliderLAF, EveryKindWithAPictureCutsAWholeEmbeddedStrip)
{
    // Embedded pictures are decoded once and shared, so an equal pixel address identifies the
    // picture itself, not merely one that looks the same.
    const auto* overlay = pixelAddress (embeddedImage ("K822_aBTN_push_overlay_png"));
    ASSERT_NE (overlay, nullptr);
    int kindsWithPictures = 0;

    // Starts below zero and runs well past the kinds in use, so numbers without a picture are
    // tried too and must fall back to the defaults.
    for (int kind = -1; kind < 64; ++kind)
    {
        SCOPED_TRACE ("kind " + std::to_string (kind));
        const LAFs::SliderLAF look (kind, 0);
        ASSERT_EQ (look.getFrames().size(), look.getNumFrames());

        if (kind == LAFs::SliderLAF::pushOverlayKind)
            continue; // two stacked button strips, below

        // The embedded strip is recognised from the pixels that frame 0 views; null means that
        // this kind has no picture.
        const auto* strip = resourceShownBy (look.getFrames()[0]);

        if (strip == nullptr)
        {
            for (const auto& f : look.getFrames())
                EXPECT_FALSE (f.isValid());
            EXPECT_EQ (look.getNumFrames(), 100);
            EXPECT_EQ (look.getSteps(), 3);
            EXPECT_FALSE (look.getOverlayImage().isValid());
            EXPECT_FALSE (look.getSecondImage().isValid());
            EXPECT_FALSE (look.getBackgroundFrame().isValid());
            continue;
        }

        // Counted because a kind that lost its picture would otherwise pass through the branch
        // above unnoticed. The total checked after the loop leaves out the section selector, which
        // was skipped.
        ++kindsWithPictures;
        EXPECT_TRUE (cutsWholeStrip (look.getFrames(), *strip));
        EXPECT_EQ (look.getNumFrames(), strip->frames);
        const auto frameBounds = look.getFrames()[0].getBounds();

        // Three positions, or a lamp strip with a step for each frame.
        EXPECT_TRUE (look.getSteps() == 3 || look.getSteps() == look.getNumFrames()) << look.getSteps();

        // Lamps that light while pressed draw the shared overlay and, when dimmed, a
        // second picture, both the size of a frame.
        if (look.getOverlayImage().isValid())
        {
            EXPECT_EQ (pixelAddress (look.getOverlayImage()), overlay);
            EXPECT_EQ (look.getOverlayImage().getBounds(), frameBounds);
        }

        if (look.getSecondImage().isValid())
        {
            EXPECT_NE (resourceShownBy (look.getSecondImage()), nullptr);
            EXPECT_EQ (look.getSecondImage().getBounds(), frameBounds);
        }

        // A background frame stands behind a frame: as tall, and embedded.
        if (look.getBackgroundFrame().isValid())
        {
            EXPECT_NE (resourceShownBy (look.getBackgroundFrame()), nullptr);
            EXPECT_EQ (look.getBackgroundFrame().getHeight(), frameBounds.getHeight());
        }
    }

    // The kinds the controls use, and the ones the look accepts beside them.
    EXPECT_EQ (kindsWithPictures, 10);
    for (int kind : { 1, 16, LAFs::SliderLAF::bandFaderKind, LAFs::SliderLAF::driveFaderKind, 20, 22 })
        EXPECT_NE (resourceShownBy (LAFs::SliderLAF (kind, 0).getFrames()[0]), nullptr) << kind;

    // The main knob: 181 frames of 167 x 167.
    const LAFs::SliderLAF knob (1, 0);
    // Stops the test on a wrong count, since frame 180, the last of 181, is read next.
    ASSERT_EQ (knob.getNumFrames(), 181);
    EXPECT_EQ (knob.getFrames()[180].getBounds(), juce::Rectangle<int> (167, 167));

    // The lamps step through their frames and light under the overlay.
    for (int kind : { LAFs::SliderLAF::scaleLampsKind, LAFs::SliderLAF::matrixLampsKind })
    {
        const LAFs::SliderLAF lamps (kind, 2);
        EXPECT_EQ (lamps.getSteps(), lamps.getNumFrames()) << kind;
        EXPECT_EQ (pixelAddress (lamps.getOverlayImage()), overlay) << kind;
        EXPECT_TRUE (lamps.getSecondImage().isValid()) << kind;
    }

    // The band fader draws its off bar behind the strip.
    EXPECT_EQ (pixelAddress (LAFs::SliderLAF (LAFs::SliderLAF::bandFaderKind, 0).getBackgroundFrame()),
               pixelAddress (embeddedImage ("BAR_OFF_png")));

    // The section selector: no strip of its own; EQ above, drive below, each two frames
    // cut from its whole strip, and the overlay the size of a button frame.
    const LAFs::SliderLAF selector (LAFs::SliderLAF::pushOverlayKind, 1);
    // The look reports two frames although they are invalid; the pictures it draws come from the
    // upper and lower button strips instead.
    EXPECT_EQ (selector.getFrames().size(), 2);
    for (const auto& f : selector.getFrames())
        EXPECT_FALSE (f.isValid());

    const auto* upper = resourceShownBy (selector.getUpperFrames()[0]);
    const auto* lower = resourceShownBy (selector.getLowerFrames()[0]);
    ASSERT_NE (upper, nullptr);
    ASSERT_NE (lower, nullptr);
    EXPECT_STREQ (upper->identifier, "K822_aBTN_led4_eq_png");
    EXPECT_STREQ (lower->identifier, "K822_aBTN_led5_drive_png");
    for (const auto* strip : { upper, lower })
        EXPECT_EQ (strip->frames, 2) << strip->identifier;
    EXPECT_TRUE (cutsWholeStrip (selector.getUpperFrames(), *upper));
    EXPECT_TRUE (cutsWholeStrip (selector.getLowerFrames(), *lower));
    EXPECT_EQ (pixelAddress (selector.getOverlayImage()), overlay);
    EXPECT_EQ (selector.getOverlayImage().getBounds(), selector.getUpperFrames()[0].getBounds());
}

TEST (SliderLAF, TwoLooksOfOneKindShareTheCachedPixels)
{
    LAFs::SliderLAF first (1, 0), second (1, 0);
    // Comparing the last frame shows that both looks view one decoded strip to its far end, so a
    // second knob does not cost a second copy of the pixels.
    EXPECT_EQ (pixelAddress (first.getFrames()[180]), pixelAddress (second.getFrames()[180]));
}

TEST (SliderLAF, ContinuousStripFrameFollowsThePosition)
{
    // The expected frame is position x (frames - 1), rounded. With 181 frames, 0.25 gives 0.25 x
    // 180 = 45; with 101 frames, 0.333 gives 33.3, so 33. A half goes up here: 70 frames at 0.5
    // give 34.5, so 35.
    struct Row
    {
        int kind, frames;
        double position;
        int expected;
    };

    const Row rows[] = {
        { 1, 181, 0.0, 0 },   { 1, 181, 0.5, 90 },   { 1, 181, 1.0, 180 }, { 1, 181, 0.25, 45 },
        { 22, 101, 0.0, 0 },  { 22, 101, 0.333, 33 }, { 22, 101, 1.0, 100 },
        { 20, 70, 1.0, 69 },  { 20, 70, 0.5, 35 }, // Q-range look: roundf (34.5)
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("kind " + std::to_string (row.kind) + " at " + std::to_string (row.position));
        // Kind 20 is paired with variant 3, as in the test of the Q-range label; the other kinds
        // use variant 0.
        SliderRig rig (row.kind, row.kind == 20 ? 3 : 0, 40, 40);
        rig.injectFrames (10, 10);
        rig.slider.setRange (0.0, 1.0);
        rig.slider.setValue (row.position, juce::dontSendNotification);
        // The expected values were worked out from the frame counts in the table, so a look with
        // another count would make them meaningless.
        ASSERT_EQ (rig.look.getNumFrames(), row.frames);
        EXPECT_EQ (rig.shownAt (20, 15), row.expected);
    }
}

TEST (SliderLAF, PicturePlacement)
{
    // A knob fills the slider's width from the top, keeping the frame's proportions.
    SliderRig knob (1, 0, 40, 60);
    knob.injectFrames (10, 5);
    knob.slider.setRange (0.0, 1.0);
    render (knob.slider);
    // The width grows by 40 / 10 = 4, so the 5 rows of the frame become 20; the slider's lower 40
    // rows stay empty.
    EXPECT_EQ (knob.look.getImageBounds(), juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 20.0f));

    // Faders sit on the slider's bottom edge.
    SliderRig fader (18, 0, 20, 100);
    fader.injectFrames (20, 40);
    fader.slider.setRange (-12.0, 12.0);
    // The frame is 40 rows high and ends at the slider's bottom, so it covers y 60 to 100: y 30
    // lies above it and y 80 inside.
    EXPECT_EQ (fader.shownAt (10, 30), std::nullopt);
    EXPECT_TRUE (fader.shownAt (10, 80).has_value());
    EXPECT_EQ (fader.look.getImageBounds(), juce::Rectangle<float> (0.0f, 60.0f, 20.0f, 40.0f));

    // An own draw area: centre x a fraction of the slider's width; a zero centre y puts
    // the picture's middle at half the draw height.
    SliderRig placed (1, 0, 100, 100);
    placed.injectFrames (10, 10);
    placed.look.setDrawArea (100.0f, 100.0f, 50.0f, 50.0f, 0.5f, 0.0f);
    render (placed.slider);
    // The centre is at 0.5 x 100 = 50, so a picture 50 wide starts at x 25. Its middle is at 50 /
    // 2 = 25, which puts the top at y 0.
    EXPECT_EQ (placed.look.getImageBounds(), juce::Rectangle<float> (25.0f, 0.0f, 50.0f, 50.0f));
}

TEST (SliderLAF, BandFaderDrawsItsBackgroundFrameWhenAsked)
{
    SliderRig fader (18, 0, 20, 100);
    // Transparent frames, so only the background frame shows.
    fader.look.setStripImage (juce::Image (juce::Image::ARGB, 20, 40 * fader.look.getNumFrames(), true));
    fader.look.setBackgroundFrame (solidImage (20, 40, backgroundColour));

    EXPECT_EQ (render (fader.slider).getPixelAt (10, 80), backgroundColour);
    // The background picture stays set; the flag alone has to stop it from being drawn.
    fader.look.drawBackgroundFrame = false;
    EXPECT_EQ (render (fader.slider).getPixelAt (10, 80).getAlpha(), 0);
}

TEST (SliderLAF, SteppedSelectorShowsItsStepAndDrawsNothingOutOfRange)
{
    SliderRig selector (16, 2, 60, 20);
    selector.injectFrames (30, 10);
    // The range goes further than the steps of the selector, so the slider can hold a value that
    // has no picture. For 4 nothing may be drawn, not even the last frame.
    selector.slider.setRange (0.0, 5.0, 1.0);

    for (int v : { 0, 1, 2 })
    {
        selector.slider.setValue (v, juce::dontSendNotification);
        EXPECT_EQ (selector.shownAt (30, 10), v);
    }

    selector.slider.setValue (4, juce::dontSendNotification);
    EXPECT_EQ (selector.shownAt (30, 10), std::nullopt);
}

TEST (SliderLAF, SteppedSelectorDrawsOverlayWhilePressedAndSecondImageWhileDimmed)
{
    SliderRig selector (14, 2, 40, 40);
    selector.injectFrames (10, 10);
    selector.look.setOverlayImage (solidImage (10, 10, overlayColour));
    selector.look.setSecondImage (solidImage (10, 10, secondColour));
    selector.slider.setRange (0.0, 14.0, 1.0);
    selector.slider.setValue (3, juce::dontSendNotification);
    render (selector.slider);

    EXPECT_EQ (selector.shownAt (20, 20), 3);
    // The press also moves the value on from 3 to 4, which is why frame 4 shows once the button is
    // released.
    selector.look.mouseDown (mouseEvent (selector.slider, 20, 20, leftButton));
    EXPECT_EQ (render (selector.slider).getPixelAt (20, 20), overlayColour);
    // Dimmed while the button is still held, so the second picture has to take the place of the
    // overlay.
    selector.look.dimmed = 1;
    EXPECT_EQ (render (selector.slider).getPixelAt (20, 20), secondColour);
    selector.look.mouseUp (mouseEvent (selector.slider, 20, 20, {}));
    selector.look.dimmed = 0;
    EXPECT_EQ (selector.shownAt (20, 20), 4);
}

TEST (SliderLAF, SteppedSelectorClicksCycle)
{
    // sequence starts with the value set beforehand, followed by the value after each click. A
    // left click goes up and wraps from 2 to 0, a right click goes down and wraps from 0 to 2.
    struct Row
    {
        juce::ModifierKeys button;
        std::vector<int> sequence;
    };

    const Row rows[] = {
        { leftButton, { 0, 1, 2, 0, 1 } },
        { rightButton, { 0, 2, 1, 0, 2 } },
    };

    for (const auto& row : rows)
    {
        SliderRig selector (16, 2, 60, 20);
        selector.slider.setRange (0.0, 2.0, 1.0);
        selector.slider.setValue (0, juce::dontSendNotification);
        render (selector.slider);

        // Starts at 1 because entry 0 is the starting value. The value is read straight after each
        // press, so the step has to happen in mouseDown and not on release.
        for (size_t i = 1; i < row.sequence.size(); ++i)
        {
            selector.look.mouseDown (mouseEvent (selector.slider, 10, 10, row.button));
            EXPECT_EQ ((int) selector.slider.getValue(), row.sequence[i]) << "click " << i;
        }

        // Fine dragging is available after a press.
        EXPECT_DOUBLE_EQ (selector.slider.getVelocitySensitivity(), 0.05);
        EXPECT_EQ (selector.slider.getVelocityThreshold(), 0);
        EXPECT_DOUBLE_EQ (selector.slider.getVelocityOffset(), 0.1);
        EXPECT_TRUE (selector.slider.getVelocityModeIsSwappable());
    }
}

TEST (SliderLAF, SteppedSelectorStopsDraggingAfterTheFirstPress)
{
    SliderRig selector (16, 2, 60, 20);
    selector.slider.setRange (0.0, 2.0, 1.0);
    render (selector.slider);

    // Calling an empty std::function would throw, so the test stops here if the look has not
    // installed its callback.
    ASSERT_TRUE (selector.slider.onDragStart != nullptr);
    // Called by hand in place of a real drag. Disabling the slider keeps JUCE's own dragging from
    // moving the value between steps, while clicks still arrive through the look's handler.
    selector.slider.onDragStart();
    EXPECT_FALSE (selector.slider.isEnabled());

    // Clicks still step it.
    selector.look.mouseDown (mouseEvent (selector.slider, 10, 10, leftButton));
    EXPECT_EQ (selector.slider.getValue(), 1.0);
}

TEST (SliderLAF, SectionSelectorShowsTheSelectedButtonLit)
{
    SliderRig selector (15, 1, 40, 80);
    // Upper strip frames 0 and 1, lower strip frames 10 and 11.
    auto lower = juce::Image (juce::Image::ARGB, 10, 20, true);
    // The lower strip is painted by hand because colourStrip would number its frames from 0 again,
    // and the two buttons could not be told apart.
    lower.clear ({ 0, 0, 10, 10 }, frameColour (10));
    lower.clear ({ 0, 10, 10, 10 }, frameColour (11));
    selector.look.setButtonStrips (colourStrip (10, 10, 2), lower);
    selector.look.setOverlayImage (solidImage (10, 10, overlayColour));
    selector.slider.setRange (0.0, 1.0, 1.0);

    struct Row
    {
        double value;
        int dimmed;
        std::optional<int> upper, lower;
    };

    // Frames 1 and 11 are the lit ones. Value 0 lights the upper button and value 1 the lower;
    // while dimmed both stay unlit, whatever the value.
    const Row rows[] = {
        { 0.0, 0, 1, 10 },
        { 1.0, 0, 0, 11 },
        { 0.0, 1, 0, 10 },
        { 1.0, 1, 0, 10 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("value " + std::to_string (row.value) + " dimmed " + std::to_string (row.dimmed));
        selector.slider.setValue (row.value, juce::dontSendNotification);
        selector.look.dimmed = row.dimmed;
        // The two buttons share the 80 rows, so y 20 falls in the upper one and y 60 in the lower
        // one.
        EXPECT_EQ (selector.shownAt (20, 20), row.upper);
        EXPECT_EQ (selector.shownAt (20, 60), row.lower);
    }

    selector.look.dimmed = 0;
    selector.slider.setValue (1.0, juce::dontSendNotification);
    // The lower button is already selected, so the press leaves the value alone but still shows
    // the overlay until the release.
    selector.look.mouseDown (mouseEvent (selector.slider, 20, 60, leftButton));
    EXPECT_EQ (render (selector.slider).getPixelAt (20, 60), overlayColour);
    selector.look.mouseUp (mouseEvent (selector.slider, 20, 60, {}));
    EXPECT_EQ (selector.shownAt (20, 60), 11);
}

TEST (SliderLAF, SectionSelectorClicks)
{
    SliderRig selector (15, 1, 40, 80);
    selector.slider.setRange (0.0, 1.0, 1.0);
    // Selects the lower button, so the first click below lands on the one already chosen.
    selector.slider.setValue (1.0, juce::dontSendNotification);
    render (selector.slider);

    ValueListener listener;
    selector.slider.addListener (&listener);

    // A left click on the lower, already selected, button changes nothing.
    selector.look.mouseDown (mouseEvent (selector.slider, 20, 60, leftButton));
    // Notifications come from the message loop; without this wait the flag would still be false
    // even if one had been sent.
    pumpFor (30);
    EXPECT_EQ (selector.slider.getValue(), 1.0);
    EXPECT_FALSE (listener.changed);

    selector.look.mouseDown (mouseEvent (selector.slider, 20, 10, leftButton));
    EXPECT_EQ (selector.slider.getValue(), 0.0);
    EXPECT_TRUE (pumpUntil ([&] { return listener.changed; }, 500)) << "notified from the message loop";

    // Right clicks toggle; dimming does not stop clicks.
    selector.look.dimmed = 1;
    // A right click ignores where it lands: at y 10, on the upper button, the value goes from 0 to
    // 1, where a left click would have given 0. The next one, at y 60, brings it back to 0.
    selector.look.mouseDown (mouseEvent (selector.slider, 20, 10, rightButton));
    EXPECT_EQ (selector.slider.getValue(), 1.0);
    selector.look.mouseDown (mouseEvent (selector.slider, 20, 60, rightButton));
    EXPECT_EQ (selector.slider.getValue(), 0.0);

    selector.slider.removeListener (&listener);
}

TEST (SliderLAF, ValueLabelLayoutFollowsTheParentWidth)
{
    // P = 931: text height (int) (931 x 0.82 x 0.027) = 20, width (int) (931 x 0.16) = 148.
    SliderRig knob (1, 0, 100, 100, 931);
    render (knob.slider);
    auto* label = knob.look.getValueLabel();
    // The label is 148 wide against a knob of 100, so centring it puts its left edge at 50 - 74 =
    // -24, outside the slider.
    ASSERT_NE (label, nullptr);

    // Centre line 100 - 931 x 0.835 x 0.0135 = 89.5.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (50 - 74, 89 - 10, 148, 20));
    // The font height equals the label's text height, so it grows with the parent and not with the
    // slider.
    EXPECT_FLOAT_EQ (knob.look.getLookFont().getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (knob.look.getLookFont().getHorizontalScale(), 0.8f);
    EXPECT_EQ (label->getFont(), knob.look.getLookFont());
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (0x99000000));
    EXPECT_FLOAT_EQ (label->getAlpha(), 0.0f) << "hidden until hovered";

    // Faders and drive controls carry the label at their top edge, on no background.
    SliderRig fader (18, 0, 40, 300, 931);
    render (fader.slider);
    ASSERT_NE (fader.look.getValueLabel(), nullptr);
    // The same 148 x 20 as on the knob, though this slider is only 40 wide: the size depends on
    // the parent's 931 alone.
    EXPECT_EQ (fader.look.getValueLabel()->getBounds(), juce::Rectangle<int> (20 - 74, 8 - 10, 148, 20));
    EXPECT_EQ (fader.look.getValueLabel()->findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
}

TEST (SliderLAF, ValueLabelFadesInOnHoverAndOutASecondAfterLeaving)
{
    SliderRig knob (1, 0, 100, 100, 931);
    render (knob.slider);
    auto* label = knob.look.getValueLabel();
    ASSERT_NE (label, nullptr);
    // Hiding is done through alpha, and a component with alpha 0 still receives clicks in JUCE, so
    // editing has to be switched off separately.
    EXPECT_FALSE (label->isEditableOnSingleClick()) << "a hidden label cannot be clicked into editing";

    knob.look.mouseEnter (mouseEvent (knob.slider, 50, 50, {}));
    EXPECT_TRUE (pumpUntil ([&] { return label->getAlpha() >= 0.999f; }, 1000));
    EXPECT_TRUE (label->isEditableOnSingleClick());
    EXPECT_FALSE (label->isEditableOnDoubleClick());

    // The label stays while it is being edited...
    knob.look.mouseExit (mouseEvent (knob.slider, 150, 150, {}));
    // Opened right after the mouse has left, so the check that comes a second later finds an
    // editor in use.
    label->showEditor();
    // Long enough for one check to pass. An open editor has to put the fade off without cancelling
    // it, since the label must still fade later.
    pumpFor (1300);
    EXPECT_GE (label->getAlpha(), 0.999f);

    // ...and fades at the first one-second check after the editor closed.
    label->hideEditor (false);
    const auto closed = juce::Time::getMillisecondCounter();
    // Allows for up to a second until the next check and about half a second of fading, with time
    // to spare.
    ASSERT_TRUE (pumpUntil ([&] { return label->getAlpha() <= 0.0f; }, 3000));
    // Ten steps take about 500 ms; 400 leaves room for uneven timers but still fails a label that
    // vanishes at once.
    EXPECT_GE (juce::Time::getMillisecondCounter() - closed, 400u) << "fades over ten 50 ms steps";
    EXPECT_FALSE (label->isEditableOnSingleClick());
}

TEST (SliderLAF, FadeOutClosesAnEditorOpenedWhileFading)
{
    SliderRig knob (1, 0, 100, 100, 931);
    render (knob.slider);
    auto* label = knob.look.getValueLabel();
    ASSERT_NE (label, nullptr);

    knob.look.mouseEnter (mouseEvent (knob.slider, 50, 50, {}));
    ASSERT_TRUE (pumpUntil ([&] { return label->getAlpha() >= 0.999f; }, 1000));
    knob.look.mouseExit (mouseEvent (knob.slider, 150, 150, {}));
    // An alpha below 0.9 proves that the fade has begun, so the check that would have spared an
    // open editor is already past.
    ASSERT_TRUE (pumpUntil ([&] { return label->getAlpha() < 0.9f; }, 2000));

    label->showEditor();
    // A fade under way does not stop for the editor. It runs to zero and closes it, as otherwise
    // an invisible editor could go on taking key presses.
    ASSERT_TRUE (pumpUntil ([&] { return label->getAlpha() <= 0.0f; }, 2000));
    EXPECT_FALSE (label->isBeingEdited());
}

TEST (SliderLAF, KeptLabelNeverFades)
{
    SliderRig fader (19, 0, 60, 200, 931);
    // Set before the first render, so the label is already at full alpha when it is first laid
    // out.
    fader.look.keepLabel = true;
    render (fader.slider);
    auto* label = fader.look.getValueLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_FLOAT_EQ (label->getAlpha(), 1.0f);

    fader.look.mouseEnter (mouseEvent (fader.slider, 10, 10, {}));
    fader.look.mouseExit (mouseEvent (fader.slider, 100, 100, {}));
    // Goes past the one-second check and some 300 ms into a fade, so a label that did fade would
    // be below 1 by now.
    pumpFor (1300);
    EXPECT_FLOAT_EQ (label->getAlpha(), 1.0f);
    EXPECT_TRUE (label->isEditableOnSingleClick());
}

TEST (SliderLAF, SelectorsHideTheirLabel)
{
    SliderRig selector (16, 2, 60, 20);
    render (selector.slider);
    ASSERT_NE (selector.look.getValueLabel(), nullptr);
    // The label exists but is made invisible, unlike a knob's label, which stays visible at alpha
    // 0 and waits for the mouse.
    EXPECT_FALSE (selector.look.getValueLabel()->isVisible());
}

TEST (SliderLAF, QRangeLabelShowsOnlyWhileEditedAfterADoubleClick)
{
    SliderRig q (20, 3, 60, 30, 931);
    q.slider.setRange (0.1, 1.5);
    render (q.slider);
    auto* label = q.look.getValueLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_FALSE (label->isVisible());
    // JUCE can use a double click to reset a slider to a set value; that has to be off, as the
    // double click opens the editor here.
    EXPECT_FALSE (q.slider.isDoubleClickReturnEnabled());

    q.look.mouseEnter (mouseEvent (q.slider, 5, 5, {}));
    // Several 50 ms fade steps would fit in this time, so a label that reacted to hovering would
    // have appeared.
    pumpFor (200);
    EXPECT_FALSE (label->isVisible()) << "no hover fade for this look";

    q.look.mouseDoubleClick (mouseEvent (q.slider, 5, 5, leftButton, nullptr, 2));
    EXPECT_TRUE (label->isVisible());
    EXPECT_TRUE (label->isBeingEdited());

    // The argument true discards the typed text; closing the editor is what hides the label again.
    label->hideEditor (true);
    EXPECT_FALSE (label->isVisible());
}

TEST (SliderLAF, ValueEditorTakesTheLooksFontAndCentres)
{
    SliderRig knob (1, 0, 100, 100, 931);
    render (knob.slider);

    juce::TextEditor editor;
    editor.setText ("1.00");
    juce::Image canvas (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (canvas);
    // Called directly with an editor that belongs to no slider. The look uses this background hook
    // to set the editor's font and justification, and paints nothing.
    knob.look.fillTextEditorBackground (g, 10, 10, editor);

    EXPECT_EQ (editor.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (editor.getFont().getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (editor.getFont().getHorizontalScale(), 0.8f);
    EXPECT_EQ (canvas.getPixelAt (5, 5).getAlpha(), 0) << "no background of its own";
}

TEST (SliderLAF, LookLeavesItsSliderSafely)
{
    MSlider slider ("x");
    {
        // Lives in an inner scope so that it is destroyed before its slider, without being
        // detached by hand as SliderRig does.
        LAFs::SliderLAF look (16, 2);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setLookAndFeel (&look);
        slider.setBounds (0, 0, 30, 30);
        look.setDrawArea (30.0f, 30.0f);
        render (slider);
    }

    // The callback installed by the look must not outlive it, or the next drag would call into a
    // destroyed object.
    EXPECT_EQ (slider.onDragStart, nullptr);
    // Painting and changing the value again shows that the slider works without the look.
    render (slider);
    slider.setValue (3.0);
}

TEST (MSlider, SwitchedOffWheelMovesNothingAndScrollsNoParent)
{
    // By default a JUCE component hands wheel events it does not use to its parent, so the flag
    // reveals an event that was passed on.
    struct Parent : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { scrolled = true; }
        bool scrolled = false;
    };

    Parent parent;
    MSlider slider ("tf_k822_graphType_sldr");
    EXPECT_EQ (slider.getName(), "tf_k822_graphType_sldr");
    parent.setBounds (0, 0, 100, 100);
    parent.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 50, 50);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRange (0.0, 10.0);
    slider.setValue (5.0);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;

    // Switched off, the slider has to swallow the event: its value stays and the parent hears
    // nothing.
    slider.wheelEnabled = false;
    slider.mouseWheelMove (mouseEvent (slider, 10, 10, {}), wheel);
    EXPECT_EQ (slider.getValue(), 5.0);
    EXPECT_FALSE (parent.scrolled);

    // The same event now moves the value, which proves that it was able to and that the checks
    // above did not pass for lack of effect. Only a change is required, as the distance is up to
    // JUCE.
    slider.wheelEnabled = true;
    slider.mouseWheelMove (mouseEvent (slider, 10, 10, {}), wheel);
    EXPECT_NE (slider.getValue(), 5.0);
}
