#include "widgets/ButtonLAF.h"
#include "widgets/MToggleButton.h"
#include "widgets/WidgetTestUtils.h"

#include <set>

using namespace k822test;

namespace
{
constexpr int frameW = 10, frameH = 8;
const auto overlayColour = juce::Colour (0xFF10F010);

// A button with its look, laid out at 40 x 30 with the picture over the whole button.
struct ButtonRig
{
    explicit ButtonRig (int kind, bool momentary = false, int frames = 2) : look (kind, momentary)
    {
        look.setStripImage (colourStrip (frameW, frameH, frames));
        look.setOverlayImage (solidImage (frameW, frameH, overlayColour));
        button.setLookAndFeel (&look);
        button.setBounds (0, 0, 40, 30);
        look.setDrawArea (40.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        render (button); // attaches the look
    }

    ~ButtonRig() { button.setLookAndFeel (nullptr); }

    std::optional<int> shown() { return frameAt (button, 20, 15); }
    juce::Colour centre() { return render (button).getPixelAt (20, 15); }

    LAFs::ButtonLAF look;
    MToggleButton button { "tf_k822_bypass_btn" };
};

} // namespace

// Every kind the look may be given: a kind with a picture shows an embedded strip cut
// whole into the frames it holds (off is frame 0, on frame 1); a kind without one has
// two empty frames. A wrong frame count or a strip that is missing fails here,
// whatever the kind.
TEST (ButtonLAF, EveryKindWithAPictureCutsAWholeEmbeddedStrip)
{
    const auto* overlay = pixelAddress (embeddedImage ("K822_aBTN_push_overlay_png"));
    ASSERT_NE (overlay, nullptr);
    std::set<int> kindsWithPictures;

    for (int kind = -1; kind < 64; ++kind)
    {
        SCOPED_TRACE ("kind " + std::to_string (kind));
        const LAFs::ButtonLAF look (kind, false);
        ASSERT_EQ (look.getFrames().size(), look.getNumFrames());

        if (const auto* strip = resourceShownBy (look.getFrames()[0]))
        {
            kindsWithPictures.insert (kind);
            EXPECT_TRUE (cutsWholeStrip (look.getFrames(), *strip));
            // As many frames as the strip holds; the unused kind 4 halves the drive lamps.
            EXPECT_EQ (look.getNumFrames(), kind == 4 ? 2 : strip->frames);
            EXPECT_EQ (pixelAddress (look.getOffImage()), pixelAddress (look.getFrames()[0]));
            EXPECT_EQ (pixelAddress (look.getOnImage()), pixelAddress (look.getFrames()[1]));
        }
        else
        {
            EXPECT_EQ (look.getNumFrames(), 2);
            for (const auto& f : look.getFrames())
                EXPECT_FALSE (f.isValid());
        }

        // The pressed overlay is the shared one, the size of the lamp it lights.
        if (look.getOverlayImage().isValid())
        {
            EXPECT_EQ (pixelAddress (look.getOverlayImage()), overlay);
            if (look.getOffImage().isValid())
            {
                EXPECT_EQ (look.getOverlayImage().getBounds(), look.getOffImage().getBounds());
            }
        }
    }

    // The kinds the controls use have pictures, but for the click areas and the text
    // look; the rest are the ones the look accepts beside them.
    for (int kind : { 2, 5, 8, 9, 19, 20, 21, 27, 28, 29, 30, 31, 32, 33, 36 })
        EXPECT_EQ (kindsWithPictures.count (kind), 1u) << kind;
    for (int kind : { LAFs::ButtonLAF::noPictureKind, LAFs::ButtonLAF::overlayOnlyKind, LAFs::ButtonLAF::textKind })
        EXPECT_EQ (kindsWithPictures.count (kind), 0u) << kind;
    EXPECT_EQ (kindsWithPictures.size(), 26u);

    // The A/B copy switch shows four states of 64 x 38, the oversampling type three.
    const LAFs::ButtonLAF copy (LAFs::ButtonLAF::fourStateKind, true);
    ASSERT_EQ (copy.getNumFrames(), 4);
    EXPECT_EQ (copy.getFrames()[3].getBounds(), juce::Rectangle<int> (64, 38));
    EXPECT_EQ (LAFs::ButtonLAF (LAFs::ButtonLAF::threeStateKind, false).getNumFrames(), 3);

    // Only the power and flip switches and the step areas carry the pressed overlay.
    for (int kind = -1; kind < 64; ++kind)
        EXPECT_EQ (LAFs::ButtonLAF (kind, false).getOverlayImage().isValid(),
                   kind == LAFs::ButtonLAF::powerLampKind || kind == LAFs::ButtonLAF::flipLampKind
                       || kind == LAFs::ButtonLAF::overlayOnlyKind)
            << kind;
}

TEST (ButtonLAF, TwoLooksOfOneKindShareTheCachedPixels)
{
    LAFs::ButtonLAF first (33, false), second (33, false);
    ASSERT_TRUE (first.getOnImage().isValid());
    EXPECT_EQ (pixelAddress (first.getOnImage()), pixelAddress (second.getOnImage()));
}

TEST (ButtonLAF, FrameFollowsKindAndState)
{
    struct Row
    {
        const char* what;
        int kind;
        int frames;
        std::function<void (ButtonRig&)> setUp;
        std::optional<int> expected; // nullopt: nothing drawn
        bool expectOverlay = false;
    };

    const auto off = [] (ButtonRig& r) { r.button.setToggleState (false, juce::dontSendNotification); };
    const auto on = [] (ButtonRig& r) { r.button.setToggleState (true, juce::dontSendNotification); };

    const Row rows[] = {
        { "bypass off", 8, 2, off, 0 },
        { "bypass on", 8, 2, on, 1 },
        { "override 1 shows frame 0 when on", 5, 2, [] (ButtonRig& r) { r.look.setStateOverride (1); r.button.setToggleState (true, juce::dontSendNotification); }, 0 },
        { "override 0 restores", 5, 2, [] (ButtonRig& r) { r.look.setStateOverride (1); r.look.setStateOverride (0); r.button.setToggleState (true, juce::dontSendNotification); }, 1 },
        { "override -1 keeps", 5, 2, [] (ButtonRig& r) { r.look.setStateOverride (1); r.look.setStateOverride (-1); r.button.setToggleState (true, juce::dontSendNotification); }, 0 },
        { "copy, slot B, off", 20, 4, [] (ButtonRig& r) { r.look.setStateImage (true); }, 2 },
        { "copy, slot B, on", 20, 4, [] (ButtonRig& r) { r.look.setStateImage (true); r.button.setToggleState (true, juce::dontSendNotification); }, 3 },
        { "copy, slot A, on", 20, 4, [] (ButtonRig& r) { r.look.setStateImage (true); r.look.setStateImage (false); r.button.setToggleState (true, juce::dontSendNotification); }, 1 },
        { "state image ignored by other kinds", 19, 2, [] (ButtonRig& r) { r.look.setStateImage (true); r.button.setToggleState (true, juce::dontSendNotification); }, 1 },
        { "power pressed draws the overlay", 2, 2, [] (ButtonRig& r) { r.look.mouseDown (mouseEvent (r.button, 5, 5, leftButton)); }, std::nullopt, true },
        { "power released", 2, 2, [] (ButtonRig& r) { r.look.mouseDown (mouseEvent (r.button, 5, 5, leftButton)); r.look.mouseUp (mouseEvent (r.button, 5, 5, {})); }, 0 },
        { "bypass has no overlay", 8, 2, [] (ButtonRig& r) { r.look.mouseDown (mouseEvent (r.button, 5, 5, leftButton)); }, 0 },
        { "press feedback, toggled on, no button held", 27, 2, [] (ButtonRig& r) { r.look.pressFeedback = 1; r.button.setToggleState (true, juce::dontSendNotification); }, 0 },
        { "kind 0 draws nothing", 0, 2, on, std::nullopt },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ButtonRig rig (row.kind, false, row.frames);
        // Kind 0 has no strip of its own; its look still draws nothing with one injected.
        if (row.kind == 0)
            rig.look.setStripImage ({});
        row.setUp (rig);

        if (row.expectOverlay)
            EXPECT_EQ (rig.centre(), overlayColour);
        else
            EXPECT_EQ (rig.shown(), row.expected);
    }
}

TEST (ButtonLAF, StepAreaShowsOnlyTheOverlayWhilePressed)
{
    LAFs::ButtonLAF look (34, false);
    look.setOverlayImage (solidImage (4, 4, overlayColour));
    MToggleButton button;
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 20, 20);
    look.setDrawArea (20.0f, 20.0f);
    render (button);

    EXPECT_EQ (render (button).getPixelAt (10, 10).getAlpha(), 0);
    look.mouseDown (mouseEvent (button, 10, 10, leftButton));
    EXPECT_EQ (render (button).getPixelAt (10, 10), overlayColour);
    look.mouseUp (mouseEvent (button, 10, 10, {}));
    EXPECT_EQ (render (button).getPixelAt (10, 10).getAlpha(), 0);

    button.setLookAndFeel (nullptr);
}

TEST (ButtonLAF, DrawAreaDefaultsAndInsets)
{
    LAFs::ButtonLAF look (8, false);
    EXPECT_TRUE (look.getDrawBounds().isEmpty()); // nothing shows before the first layout

    look.setDrawArea (60.0f, 40.0f);
    EXPECT_EQ (look.getDrawBounds(), juce::Rectangle<float> (0.0f, 0.0f, 60.0f, 40.0f));

    look.setDrawArea (60.0f, 40.0f, 20.0f, 10.0f, 15.0f, 0.0f);
    EXPECT_EQ (look.getDrawBounds(), juce::Rectangle<float> (5.0f, 15.0f, 20.0f, 10.0f));

    // A given width takes the given height with it, even a zero one.
    look.setDrawArea (60.0f, 40.0f, 20.0f, 0.0f);
    EXPECT_EQ (look.getDrawBounds(), juce::Rectangle<float> (20.0f, 20.0f, 20.0f, 0.0f));
}

TEST (ButtonLAF, PictureBeforeTheFirstLayoutIsEmpty)
{
    LAFs::ButtonLAF look (8, false);
    look.setStripImage (colourStrip (frameW, frameH, 2));
    MToggleButton button;
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 40, 30);

    const auto image = render (button);
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 40; x += 3)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);

    button.setLookAndFeel (nullptr);
}

TEST (ButtonLAF, OverrideOnShortStripsStaysInsideTheFrames)
{
    for (int frames : { 0, 1 })
    {
        SCOPED_TRACE (frames);
        ButtonRig rig (8, false, 2);
        rig.look.setStripImage (frames == 0 ? juce::Image() : colourStrip (frameW, frameH * 2, 1));
        rig.look.setStateOverride (1);
        rig.button.setToggleState (true, juce::dontSendNotification);

        if (frames == 0)
        {
            EXPECT_FALSE (rig.look.getOnImage().isValid());
            EXPECT_EQ (rig.shown(), std::nullopt);
        }
        else
        {
            // A one-frame picture cut as two: both frames are halves, both states show frame 0.
            EXPECT_TRUE (rig.look.getOnImage().isValid());
            EXPECT_EQ (rig.shown(), 0);
        }
    }
}

TEST (ButtonLAF, RecuttingTheCopyStripOnEveryClickKeepsFourFrames)
{
    LAFs::ButtonLAF look (20, true);
    for (int i = 0; i < 50; ++i)
        look.setStateImage (i % 2 == 0);

    EXPECT_EQ (look.getFrames().size(), 4);
}

TEST (ButtonLAF, TextLookFillsGreyAndOutlinesInBlack)
{
    LAFs::ButtonLAF look (LAFs::ButtonLAF::textKind, 0, false);
    MToggleButton button;
    button.setButtonText (juce::String());
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 120, 30);

    const auto image = render (button);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (119, 29), juce::Colours::black);

    const auto fill = image.getPixelAt (60, 15);
    EXPECT_NEAR (fill.getAlpha(), 230, 1);
    EXPECT_NEAR (fill.getRed(), 0xD3, 1);

    // Text is black, faded when disabled; the default size is 90 x 90 until a layout.
    button.setButtonText ("Save");
    look.setDrawArea (120.0f, 30.0f);
    const auto darkestEnabled = [&]
    {
        const auto img = render (button);
        int darkest = 255;
        for (int y = 2; y < 28; ++y)
            for (int x = 2; x < 118; ++x)
                darkest = juce::jmin (darkest, (int) img.getPixelAt (x, y).getRed());
        return darkest;
    };

    const auto enabled = darkestEnabled();
    button.setEnabled (false);
    const auto disabled = darkestEnabled();
    EXPECT_LT (enabled, 40);
    EXPECT_GT (disabled, enabled + 50);

    button.setLookAndFeel (nullptr);
}

TEST (ButtonLAF, MomentaryButtonGoesOffAfterTheLastRelease)
{
    ButtonRig rig (21, true);
    int clicks = 0;
    rig.button.onClick = [&] { ++clicks; };

    // A click turns it on; each release (re)starts the 300 ms spring-back.
    rig.button.setToggleState (true, juce::sendNotificationSync);
    rig.look.mouseUp (mouseEvent (rig.button, 5, 5, {}));
    pumpFor (200);
    rig.look.mouseUp (mouseEvent (rig.button, 5, 5, {}));
    const auto secondRelease = juce::Time::getMillisecondCounter();

    // The framework's timers may fire up to 100 ms early after a restart, so only a
    // wide margin tells a restarted timer (about 500 ms) from the first one (300 ms).
    pumpFor (150);
    EXPECT_TRUE (rig.button.getToggleState()) << "went off 300 ms after the first release";

    ASSERT_TRUE (pumpUntil ([&] { return ! rig.button.getToggleState(); }, 1000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - secondRelease, 190u);
    EXPECT_EQ (clicks, 1) << "going off sends no click";
}

TEST (ButtonLAF, LookLeavesItsButtonAndTheButtonItsLook)
{
    MToggleButton survivor;
    {
        LAFs::ButtonLAF look (8, false);
        survivor.setLookAndFeel (&look);
        survivor.setBounds (0, 0, 10, 10);
        look.setDrawArea (10.0f, 10.0f);
        render (survivor);
        EXPECT_EQ (look.getAttachedButton(), &survivor);
    }
    // The look is gone; the button paints with the default look without touching it.
    render (survivor);

    LAFs::ButtonLAF look (21, true);
    {
        MToggleButton shortLived;
        shortLived.setLookAndFeel (&look);
        look.setDrawArea (10.0f, 10.0f);
        render (shortLived);
        look.mouseUp (mouseEvent (shortLived, 1, 1, {}));
        shortLived.setLookAndFeel (nullptr);
    }
    // The momentary timer fires with its button deleted.
    pumpFor (400);
    EXPECT_EQ (look.getAttachedButton(), nullptr);
}

TEST (MToggleButton, CircularHitAreaLetsCornersThrough)
{
    MToggleButton button ("tf_k822_eq0actv_btn");
    EXPECT_EQ (button.getName(), "tf_k822_eq0actv_btn");
    button.setBounds (0, 0, 40, 40);

    struct Row
    {
        int x, y;
        bool wholeBounds, circle;
    };

    // Inscribed radius 20, three quarters of it: 15 around (20, 20).
    const Row rows[] = {
        { 20, 20, true, true }, { 35, 20, true, true }, { 36, 20, true, false },
        { 20, 5, true, true },  { 1, 1, true, false },  { 39, 39, true, false },
    };

    for (const auto& row : rows)
    {
        button.hitMode = MToggleButton::wholeBounds;
        EXPECT_EQ (button.hitTest (row.x, row.y), row.wholeBounds) << row.x << "," << row.y;
        button.setCircularHitArea (1.0f, 1.0f, 0.75f);
        EXPECT_EQ (button.hitTest (row.x, row.y), row.circle) << row.x << "," << row.y;
    }
}

TEST (ButtonLAF, ColoursSetOnTheLookReachItsButton)
{
    LAFs::ButtonLAF look (LAFs::ButtonLAF::textKind, 0, false);
    look.setColour (juce::TextButton::buttonColourId, juce::Colours::orange);
    MToggleButton button;
    button.setLookAndFeel (&look);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colours::orange);
    button.setLookAndFeel (nullptr);
}
