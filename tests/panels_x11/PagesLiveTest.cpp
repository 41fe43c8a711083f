// The EQ and drive pages in a real window of an X server, mouse events fed through the
// window's peer as the system delivers them. Bands are named from 1 in comments and
// indexed from 0 in code.
#include "panels/DriveGUI.h"
#include "panels/EQGUI.h"
#include "panels/PanelTestSupport.h"
#include "widgets_x11/LiveWindow.h"

using namespace k822test;

namespace
{
// The window and the page both take this size, so the page fills the window it is put in.
constexpr int pageWidth = 1284, pageHeight = 612;

// A page at double size in its own window, painted once so the looks attach.
template <typename Page>
struct LivePage
{
    // All members are built before this body runs, so it only has to attach, size and paint the
    // page. The bounds come before render, since a component without a size has nothing to paint.
    // The pump then lets queued messages run before a test sends its first event.
    LivePage()
    {
        window.content.addAndMakeVisible (page);
        page.setBounds (0, 0, pageWidth, pageHeight);
        render (page);
        pumpFor (30);
    }

    // A left-button drag from the centre of c by (dx, dy), released there.
    void drag (juce::Component& c, float dx, float dy, juce::ModifierKeys extra = {})
    {
        const auto cx = (float) c.getWidth() * 0.5f, cy = (float) c.getHeight() * 0.5f;
        window.press (c, cx, cy, extra);
        // Eight small moves instead of one jump: with dx = 80 the pointer passes 10, 20 and so on
        // up to 80 pixels from the centre.
        for (int i = 1; i <= 8; ++i)
            window.dragTo (c, cx + dx * (float) i / 8.0f, cy + dy * (float) i / 8.0f, extra);
        // Released where the last move ended, so the release adds no travel of its own.
        window.releaseAt (c, cx + dx, cy + dy, extra);
        pumpFor (20);
    }

    // Press and release at one point with no move between them. Tests call this twice in a row for
    // a double click, so the pump at the end has to stay well below the double-click time.
    void click (juce::Component& c, float x, float y)
    {
        window.press (c, x, y);
        window.releaseAt (c, x, y);
        pumpFor (20);
    }

    // The order of these members matters: the page is built from the processor, so the processor
    // comes first. Destruction runs in reverse and takes the page down before the window and the
    // processor.
    std::unique_ptr<PluginProcessor> processor = settledProcessor();
    LiveWindow window { 50, 50, pageWidth, pageHeight };
    Page page { *processor };
};

using LiveEQPage = LivePage<EQGUI>;
using LiveDrivePage = LivePage<DriveGUI>;

TEST (LivePages, HoveringABandShowsItsQReadOuts)
{
    LiveEQPage live;
    setParameter (*live.processor, k822::bandMinQIds[3], 0.55f);
    setParameter (*live.processor, k822::bandMaxQIds[3], 1.45f);
    auto& fader = live.page.sliderBank.gainSlider (3);

    // The first move brings the pointer into the fader, the second moves it on inside, so the page
    // sees both an arrival and a movement.
    live.window.moveTo (fader, 10, 10);
    live.window.moveTo (fader, (float) fader.getWidth() * 0.5f, (float) fader.getHeight() * 0.5f);
    pumpFor (20);

    EXPECT_EQ (live.page.qMinDisplay.label().getText(), "0.55");
    EXPECT_EQ (live.page.qMaxDisplay.label().getText(), "1.45");
    EXPECT_TRUE (live.page.currentQDisplay.label().getText().isNotEmpty());
}

TEST (LivePages, DraggingQMaxBelowQMinDragsQMin)
{
    LiveEQPage live;
    auto& qMax = live.page.sliderBank.qMaxSlider (3);
    // More than a full width to the left, so the knob ends at its lower limit of 0.1. Q min may
    // not stay above Q max and has to come down to the same value.
    live.drag (qMax, -(float) qMax.getWidth() * 1.2f, 0.0f);
    pumpFor (40);

    EXPECT_NEAR (plainValue (*live.processor, k822::bandMaxQIds[3]), 0.1, 1e-6);
    EXPECT_NEAR (plainValue (*live.processor, k822::bandMinQIds[3]), 0.1, 1e-6);
}

TEST (LivePages, LinkKnobDragMovesEveryLinkedBandAndAHandDragUnlinks)
{
    LiveEQPage live;
    auto& bank = live.page.sliderBank;
    auto& link3 = bank.linkToggle (2);
    auto& link7 = bank.linkToggle (6);
    live.click (link3, (float) link3.getWidth() * 0.5f, (float) link3.getHeight() * 0.5f);
    live.click (link7, (float) link7.getWidth() * 0.5f, (float) link7.getHeight() * 0.5f);
    // Asserted because the drags below prove nothing about linked bands unless both clicks took
    // effect.
    ASSERT_EQ (bank.countLinkedBands(), 2);
    // Waits until the propagation window has run out, with 30 ms to spare, so the clicks and the
    // first drag stay apart.
    pumpFor (EQ_SldrGUI::linkPropagationWindowMs + 30);

    // The upper link goes to its top of 2.0 first, which leaves room for the lower link raised
    // after it. The bands must still hold 2.0 once the second drag is over.
    live.drag (bank.linkMaxSlider, (float) bank.linkMaxSlider.getWidth(), 0.0f);
    live.drag (bank.linkMinSlider, (float) bank.linkMinSlider.getWidth() * 0.3f, 0.0f);
    pumpFor (30);
    const auto linkMin = plainValue (*live.processor, k822::ids::linkMin);
    EXPECT_GT (linkMin, 0.3f);
    for (int band : { 2, 6 })
    {
        // A band takes the link value rounded to two decimals: 0.634 becomes 63.4, then 63, then
        // 0.63.
        EXPECT_NEAR (plainValue (*live.processor, k822::bandMinQIds[band]), std::round (linkMin * 100.0f) / 100.0f, 1e-6) << band;
        EXPECT_NEAR (plainValue (*live.processor, k822::bandMaxQIds[band]), 2.0, 1e-6) << band;
        EXPECT_TRUE (bank.linkToggle (band).getToggleState()) << band;
    }

    // The link drags must be over for the whole window before band 7 is moved, so that its change
    // counts as one made by hand.
    pumpFor (EQ_SldrGUI::linkPropagationWindowMs + 30);
    live.drag (bank.qMaxSlider (6), -(float) bank.qMaxSlider (6).getWidth() * 0.2f, 0.0f);
    // Unlinking is per band: the switch and the parameter of band 7 go off together, while band 3
    // stays linked.
    EXPECT_FALSE (bank.linkToggle (6).getToggleState());
    EXPECT_EQ (plainValue (*live.processor, k822::bandLinkIds[6]), 0.0f);
    EXPECT_TRUE (bank.linkToggle (2).getToggleState());
}

TEST (LivePages, AltPressOnAQMinKnobGivesTheEditorDefault)
{
    LiveEQPage live;
    // Starts far from either default, so the value read at the end can only come from the press.
    setParameter (*live.processor, k822::bandMinQIds[1], 1.0f);
    auto& qMin = live.page.sliderBank.qMinSlider (1);

    const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
    {
        // The platform layer keeps the current modifiers with each event it delivers.
        ScopedModifiers held (alt.withFlags (juce::ModifierKeys::leftButtonModifier));
        live.window.press (qMin, 20, 10, alt);
        live.window.releaseAt (qMin, 20, 10, alt);
    }
    pumpFor (30);

    // The two candidates lie 0.002 apart, so the tolerance of 1e-6 tells them from each other.
    EXPECT_NEAR (plainValue (*live.processor, k822::bandMinQIds[1]), 0.39, 1e-6) << "not the parameter's 0.388";
}

TEST (LivePages, DoubleClickOnAQKnobOpensItsValueEditor)
{
    LiveEQPage live;
    auto& qMin = live.page.sliderBank.qMinSlider (4);
    live.click (qMin, 20, 10);
    live.click (qMin, 20, 10);

    auto* label = live.page.sliderBank.qMinLook (4).getValueLabel();
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (label->isBeingEdited());
    // Closes the editor and discards its text, so no open editor is left when the page is
    // destroyed.
    label->hideEditor (true);
}

TEST (LivePages, DoubleClickOnAGainFaderReturnsToZeroDecibels)
{
    LiveEQPage live;
    setParameter (*live.processor, k822::bandGainIds[5], 6.0f);
    auto& fader = live.page.sliderBank.gainSlider (5);
    const auto x = (float) fader.getWidth() * 0.5f, y = (float) fader.getHeight() * 0.5f;
    live.click (fader, x, y);
    live.click (fader, x, y);
    pumpFor (20);
    EXPECT_EQ (plainValue (*live.processor, k822::bandGainIds[5]), 0.0f);
}

TEST (LivePages, CornerClickTogglesAnEngineSwitchButNotABandSwitch)
{
    LiveDrivePage drive;
    auto& engine = drive.page.engineToggle (2);
    // One pixel in from the corner: the engine switch reacts on its whole rectangle, the band
    // switch only within its round picture.
    drive.click (engine, 1, 1);
    EXPECT_FALSE (engine.getToggleState());
    EXPECT_EQ (plainValue (*drive.processor, k822::ids::driveEngineActiveIds[2]), 0.0f);

    LiveEQPage eq;
    auto& bandOn = eq.page.sliderBank.bandOnToggle (2);
    eq.click (bandOn, 1, 1);
    EXPECT_TRUE (bandOn.getToggleState()) << "outside the round picture";
    // The same switch does react at its centre, so the ignored corner click was a matter of
    // position.
    eq.click (bandOn, (float) bandOn.getWidth() * 0.5f, (float) bandOn.getHeight() * 0.5f);
    EXPECT_FALSE (bandOn.getToggleState());
    EXPECT_EQ (plainValue (*eq.processor, k822::ids::bandActiveIds[2]), 0.0f);
}

TEST (LivePages, DraggingADriveKnobMovesItsLamp)
{
    LiveDrivePage live;
    auto& knob = live.page.driveKnob (1);
    // The sensitivity is the number of pixels for the full range, so this upward drag reaches the
    // maximum of 100 from any start.
    live.drag (knob, 0.0f, -(float) knob.getMouseDragSensitivity());

    EXPECT_EQ (plainValue (*live.processor, k822::ids::driveAmountIds[1]), 100.0f);
    // The lamp may follow the parameter with a delay, so its frame is polled and not read once.
    EXPECT_TRUE (pumpUntil ([&] { return live.page.indicator (1).getFrameIndex() == 157; }, 300));
}

TEST (LivePages, PressOnAFaderOverTheCurveShowsTheReadoutUntilRelease)
{
    LiveEQPage live;
    // The synchronous notification switches the view before the call returns, so the next line can
    // check it without pumping.
    live.page.graphTypeSelector.setValue (EQGUI::responseCurveView, juce::sendNotificationSync);
    ASSERT_TRUE (live.page.responseView.isVisible());
    auto& graph = live.page.responseView.getGraph();
    auto& fader = live.page.sliderBank.gainSlider (4);

    const auto x = (float) fader.getWidth() * 0.5f, y = (float) fader.getHeight() * 0.5f;
    live.window.press (fader, x, y);
    // Screen y grows downwards, so 30 pixels less is an upward drag and the gain must rise above
    // zero.
    live.window.dragTo (fader, x, y - 30.0f);
    pumpFor (20);
    EXPECT_TRUE (graph.isReadoutActive());
    EXPECT_GT (plainValue (*live.processor, k822::bandGainIds[4]), 0.0f) << "the fader moves too";

    live.window.releaseAt (fader, x, y - 30.0f);
    pumpFor (20);
    EXPECT_FALSE (graph.isReadoutActive());
}
} // namespace
