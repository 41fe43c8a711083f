/*
 * Checks the lamp on its own, driven by a source function and by hand-made timer ticks, and then
 * the drive page with its knobs, switches and lamps tied to a real processor. Values travel from
 * parameter to knob and back at once, whereas a lamp polls its level and only follows on its next
 * tick, so the lamp tests on the page pump the message loop. The layout tests read the children's
 * bounds straight after setBounds, without painting.
 */
#include "PanelTestSupport.h"

#include "panels/DriveGUI.h"
#include "panels/ExtraComponent.h"

using namespace k822test;

namespace
{
// Frames run from 0 to 157, so a level of 1 selects frame 157.
constexpr int lampFrames = 158;

struct LampCase
{
    float level;
    int frame; // -1: nothing drawn
};

class LampFrame : public ::testing::TestWithParam<LampCase>
{
};

TEST_P (LampFrame, FollowsTheLevelRoundedAwayFromZero)
{
    float source = 0.0f;
    // The lamp keeps a reference to source, so changing the variable is all it takes to move the
    // level.
    ExtraComponent lamp ([&] { return source; });
    lamp.setStripImage (colourStrip (8, 8, lampFrames));
    lamp.setBounds (0, 0, 40, 28);

    source = GetParam().level;
    // Calls the tick directly, so the test needs no message loop and no waiting.
    lamp.timerCallback (ExtraComponent::pollTimerId);

    // The level is kept as it came, even outside 0 to 1; only the frame index turns to -1.
    EXPECT_EQ (lamp.getLevel(), GetParam().level);
    EXPECT_EQ (lamp.getFrameIndex(), GetParam().frame);
    // The strip has a recognisable colour per frame, so a pixel in the middle of the lamp tells
    // which frame was really drawn, apart from what getFrameIndex reports.
    const auto shown = frameAt (lamp, 20, 14);
    if (GetParam().frame < 0)
        EXPECT_FALSE (shown.has_value());
    else
        EXPECT_EQ (shown, GetParam().frame);
}

// 0.5 x 157 is 78.5 and must give 79, where rounding half to even would give 78. The last two
// cases lie just outside the range and draw nothing instead of being clamped to an end frame.
INSTANTIATE_TEST_SUITE_P (Levels, LampFrame,
                          ::testing::Values (LampCase { 0.0f, 0 }, LampCase { 0.5f, 79 }, LampCase { 1.0f, 157 },
                                             LampCase { -0.1f, -1 }, LampCase { 1.1f, -1 }));

TEST (Lamp, StillSourceIsReadOncePerTickAndAMovedOneTwice)
{
    int reads = 0;
    float source = 0.0f;
    ExtraComponent lamp ([&] { ++reads; return source; });

    lamp.timerCallback (ExtraComponent::pollTimerId);
    // The count also shows that the constructor does not call the source.
    EXPECT_EQ (reads, 1) << "no change: nothing more, no repaint";

    source = 0.25f;
    lamp.timerCallback (ExtraComponent::pollTimerId);
    // Two more reads on top of the first one, so a source should be cheap and free of side
    // effects.
    EXPECT_EQ (reads, 3);
    EXPECT_EQ (lamp.getLevel(), 0.25f);
}

TEST (Lamp, EmbeddedStripGivesFrameSizedViewsAndPassesClicks)
{
    ExtraComponent lamp ([] { return 0.0f; });
    ASSERT_EQ (lamp.getFrames().size(), lampFrames);
    EXPECT_EQ (lamp.getFrames()[0].getBounds(), juce::Rectangle<int> (0, 0, 111, 77));
    // The same address as the embedded picture's pixels: the frames are views into the strip, not
    // copies.
    EXPECT_EQ (pixelAddress (lamp.getFrames()[0]), pixelAddress (embeddedImage ("K822_LED_drive_png")));
    const auto* strip = resourceShownBy (lamp.getFrames()[0]);
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->frames, lampFrames);
    EXPECT_TRUE (cutsWholeStrip (lamp.getFrames(), *strip));
    EXPECT_FALSE (lamp.isOpaque());

    // Both start at the opposite of what is expected, so the call must really write them.
    bool selfClicks = true, childClicks = false;
    lamp.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_TRUE (childClicks);
    EXPECT_TRUE (lamp.isTimerRunning (ExtraComponent::pollTimerId));
}

class DrivePage : public ::testing::Test
{
protected:
    // Declared before the page, which refers to it: it is built first and destroyed last.
    std::unique_ptr<PluginProcessor> processor = settledProcessor();
    DriveGUI page { *processor };

    void SetUp() override
    {
        page.setBounds (0, 0, 642, 306);
        render (page); // looks attach on their first paint
    }
};

TEST_F (DrivePage, ControlsAreNamedAndBoundToTheirParameters)
{
    for (int e = 0; e < DriveGUI::numEngines; ++e)
    {
        auto& knob = page.driveKnob (e);
        EXPECT_EQ (knob.getName(), k822::ids::driveAmountIds[e]);
        EXPECT_EQ (page.engineToggle (e).getName(), k822::ids::driveEngineActiveIds[e]);
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (&knob.getLookAndFeel(), &page.driveKnobLook (e));
        EXPECT_EQ (page.driveKnobLook (e).getKind(), 19);
        EXPECT_TRUE (page.driveKnobLook (e).keepLabel);
        EXPECT_EQ (page.engineToggleLook (e).getKind(), 32);
        EXPECT_EQ (knob.getMinimum(), 0.0);
        EXPECT_EQ (knob.getMaximum(), 100.0);
        EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
        EXPECT_EQ (knob.getDoubleClickReturnValue(), 0.0);

        // Each engine gets a different value, so a knob bound to the wrong parameter shows. Engine
        // 2 is set to 14.5 from the parameter side and then to 42 from the knob side.
        setParameter (*processor, k822::ids::driveAmountIds[e], 12.5f + (float) e);
        EXPECT_DOUBLE_EQ (knob.getValue(), 12.5 + e);
        knob.setValue (40.0 + e, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (plainValue (*processor, k822::ids::driveAmountIds[e]), 40.0f + (float) e);

        page.engineToggle (e).setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (plainValue (*processor, k822::ids::driveEngineActiveIds[e]), 0.0f);
    }
}

TEST_F (DrivePage, HostAutomationMovesTheLampWithinATick)
{
    setParameter (*processor, k822::ids::driveAmountIds[2], 50.0f);
    // Allows two poll intervals and 40 ms of slack. The amount runs from 0 to 100 and the lamp
    // from 0 to 1, so 50 becomes 0.5 and frame 79.
    EXPECT_TRUE (pumpUntil ([&] { return page.indicator (2).getLevel() == 0.5f; }, 2 * ExtraComponent::pollIntervalMs + 40));
    EXPECT_EQ (page.indicator (2).getFrameIndex(), 79);
    EXPECT_EQ (page.indicator (1).getLevel(), 0.0f);

    setParameter (*processor, k822::ids::driveAmountIds[2], 100.0f);
    EXPECT_TRUE (pumpUntil ([&] { return page.indicator (2).getFrameIndex() == 157; }, 2 * ExtraComponent::pollIntervalMs + 40));
}

TEST_F (DrivePage, SwitchingAnEngineOffLeavesItsLamp)
{
    setParameter (*processor, k822::ids::driveAmountIds[3], 80.0f);
    ASSERT_TRUE (pumpUntil ([&] { return page.indicator (3).getLevel() == 0.8f; }, 300));

    page.engineToggle (3).setToggleState (false, juce::sendNotificationSync);
    // Three intervals give the lamp time to change if it depended on the switch. It follows the
    // amount alone, so it stays at 0.8.
    pumpFor (3 * ExtraComponent::pollIntervalMs);
    EXPECT_EQ (plainValue (*processor, k822::ids::driveEngineActiveIds[3]), 0.0f);
    EXPECT_EQ (page.indicator (3).getLevel(), 0.8f);
}

TEST_F (DrivePage, EngineSwitchTakesClicksInItsCorners)
{
    auto& toggle = page.engineToggle (0);
    EXPECT_EQ (toggle.hitMode, MToggleButton::wholeBounds);
    EXPECT_TRUE (toggle.hitTest (0, 0));
    // The last pixel inside the bounds; the width and height themselves would already lie outside.
    EXPECT_TRUE (toggle.hitTest (toggle.getWidth() - 1, toggle.getHeight() - 1));
}

TEST_F (DrivePage, LitDisplayIsDrawnWhateverTheBypass)
{
    const auto base = juce::Colour (0xFF204060);
    page.setPictures (solidImage (64, 32, base), juce::Image());
    setParameter (*processor, k822::ids::bypass, 1.0f);
    // Bypass is on and the second picture is empty, yet the first one still shows. The point (3,
    // 3) is clear of the controls, as the lamp of engine 0 starts at x 111 and y 26.
    EXPECT_EQ (render (page).getPixelAt (3, 3), base);
}

struct Bounds
{
    int engine;
    juce::Rectangle<int> lamp, knob, toggle;
    // In both sizes this is nine tenths of the knob's height, cut to a whole number: 183 gives 164
    // and 367 gives 330.
    int dragSensitivity;
};

struct LayoutCase
{
    int width, height;
    // Each row names its engine, so a table can list a selection.
    std::vector<Bounds> rows;
};

class DriveLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P (DriveLayout, ChildrenSitWhereThePageTableSays)
{
    auto processor = settledProcessor();
    DriveGUI page (*processor);
    page.setBounds (0, 0, GetParam().width, GetParam().height);

    for (const auto& row : GetParam().rows)
    {
        EXPECT_EQ (page.indicator (row.engine).getBounds(), row.lamp) << row.engine;
        EXPECT_EQ (page.driveKnob (row.engine).getBounds(), row.knob) << row.engine;
        EXPECT_EQ (page.engineToggle (row.engine).getBounds(), row.toggle) << row.engine;
        EXPECT_EQ (page.driveKnob (row.engine).getMouseDragSensitivity(), row.dragSensitivity) << row.engine;
    }
}

// The second page is twice the first, but its bounds are not simply doubled: the lamp goes from 55
// x 38 to 111 x 77 and the knob's height from 183 to 367. Each size is worked out from the page
// and rounded by itself, so a change to the layout needs both tables updated.
INSTANTIATE_TEST_SUITE_P (
    Sizes, DriveLayout,
    ::testing::Values (
        LayoutCase { 642, 306,
                     { { 0, { 111, 26, 55, 38 }, { 110, 71, 57, 183 }, { 123, 265, 32, 32 }, 164 },
                       { 2, { 254, 26, 55, 38 }, { 253, 71, 57, 183 }, { 266, 265, 32, 32 }, 164 },
                       { 5, { 468, 26, 55, 38 }, { 467, 71, 57, 183 }, { 480, 265, 32, 32 }, 164 } } },
        LayoutCase { 1284, 612,
                     { { 0, { 222, 52, 111, 77 }, { 220, 143, 115, 367 }, { 246, 530, 65, 65 }, 330 },
                       { 2, { 508, 52, 111, 77 }, { 506, 143, 115, 367 }, { 532, 530, 65, 65 }, 330 },
                       { 5, { 937, 52, 111, 77 }, { 935, 143, 115, 367 }, { 961, 530, 65, 65 }, 330 } } }));
} // namespace
