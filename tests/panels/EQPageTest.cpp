/*
 * Checks the equaliser page: which of its displays the stored view brings up, how the selector
 * steps through the views, and what the Q read-outs show. The view is kept in the processor as an
 * extra property holding the view number plus one, and a new page restores it from there. The
 * read-outs react to mouse events, which the tests send straight to the page with the hovered
 * control as their source, and to parameter changes. Painting and layout are covered as well.
 */
#include "PanelTestSupport.h"

#include "panels/EQGUI.h"

using namespace k822test;

namespace
{
struct ViewCase
{
    const char* what;
    juce::var stored; // void: no entry
    int view;
};

class EQPageView : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P (EQPageView, RestoresTheStoredViewWithItsVisibility)
{
    const auto& c = GetParam();
    auto processor = settledProcessor();
    // Written before the page exists, because the page picks up the view while it is being set up.
    // A void value leaves the property out.
    if (! c.stored.isVoid())
        processor->setExtraProperty (c.stored, k822::keys::graphType, k822::extraTypeName);

    EQGUI page (*processor);
    page.setBounds (0, 0, 642, 306);
    pumpFor (20);

    EXPECT_EQ (page.graphTypeSelector.getValue(), (double) c.view) << c.what;
    // The static conversion has to agree with what the finished page shows.
    EXPECT_EQ (EQGUI::viewFromStored (c.stored), c.view) << c.what;
    EXPECT_TRUE (page.sliderBank.isVisible()) << c.what;
    // View 0 shows the spectrum and view 1 the response curve, while view 2 has neither and leaves
    // just the sliders, which are visible throughout.
    EXPECT_EQ (page.spectrumView.isVisible(), c.view == EQGUI::spectrumBarsView) << c.what;
    EXPECT_EQ (page.responseView.isVisible(), c.view == EQGUI::responseCurveView) << c.what;
    EXPECT_TRUE (page.qMinDisplay.isVisible()) << c.what;
    EXPECT_TRUE (page.qMaxDisplay.isVisible()) << c.what;
    // The gain sliders draw their own background frame except over the spectrum bars.
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ (page.sliderBank.gainLook (b).drawBackgroundFrame, c.view != EQGUI::spectrumBarsView) << c.what;
}

// Only 1, 2 and 3 name a view, and the view is one less: 3 gives 2. A missing entry, text and
// numbers outside that range fall back to view 0 and are not clamped to the nearest one.
INSTANTIATE_TEST_SUITE_P (Stored, EQPageView,
                          ::testing::Values (ViewCase { "missing", juce::var(), 0 },
                                             ViewCase { "no number", juce::var (k822::invalidTreeText), 0 },
                                             ViewCase { "1", juce::var (1), 0 }, ViewCase { "2", juce::var (2), 1 },
                                             ViewCase { "3", juce::var (3), 2 },
                                             ViewCase { "4: a view without a display", juce::var (4), 0 },
                                             ViewCase { "11", juce::var (11), 0 }, ViewCase { "-5", juce::var (-5), 0 }));

class EQPage : public ::testing::Test
{
protected:
    std::unique_ptr<PluginProcessor> processor = settledProcessor();
    EQGUI page { *processor };
    // Bound after page is built, so it has to stay below it.
    EQ_SldrGUI& bank = page.sliderBank;

    void SetUp() override
    {
        page.setBounds (0, 0, 642, 306);
        render (page); // looks attach on their first paint
        pumpFor (20);
    }

    juce::String text (LabelDisplay& display) { return display.label().getText(); }
    // Calls the page's handler directly with the control as the event's component, so no real
    // pointer is involved.
    void hover (juce::Component& c) { page.mouseEnter (mouseEvent (c, 2, 2, {})); }
    void leave (juce::Component& c) { page.mouseExit (mouseEvent (c, 2, 2, {})); }
};

TEST_F (EQPage, SteppingTheSelectorStoresEachViewPlusOne)
{
    auto stored = [&] { return (int) processor->getExtraProperty (k822::keys::graphType, k822::extraTypeName); };
    auto step = [&]
    {
        // The click goes to the selector's look, which does the stepping, and not to the slider.
        page.getGraphTypeSelectorLook().mouseDown (mouseEvent (page.graphTypeSelector, 5, 5, leftButton));
        pumpFor (20);
    };

    EXPECT_EQ (page.getGraphTypeSelectorLook().getKind(), 16);
    EXPECT_FALSE (page.graphTypeSelector.wheelEnabled);
    // Larger than the three views, so the wrap from the third view to the first seen below cannot
    // come from the slider's range.
    EXPECT_EQ (page.graphTypeSelector.getMaximum(), 10.0) << "the slider's own range";

    step();
    EXPECT_EQ (stored(), 2);
    EXPECT_TRUE (page.responseView.isVisible());
    step();
    EXPECT_EQ (stored(), 3);
    EXPECT_FALSE (page.responseView.isVisible());
    EXPECT_FALSE (page.spectrumView.isVisible());
    step();
    // The stored value goes 2, 3 and then 1: after the third view the selector starts again.
    EXPECT_EQ (stored(), 1);
    EXPECT_TRUE (page.spectrumView.isVisible());
    EXPECT_FALSE (processor->editorRefreshPending.load()) << "a view is not reported to the host";
}

TEST_F (EQPage, LitDisplayOnlyWhileNotBypassed)
{
    const auto background = juce::Colour (0xFF103050), lit = juce::Colour (0xFF30F080);
    page.setPictures (solidImage (32, 16, background), solidImage (32, 16, lit));

    auto pagePixel = [&]
    {
        juce::Image image (juce::Image::ARGB, 642, 306, true);
        juce::Graphics g (image);
        // Paints the page alone, without its children, as the slider bank covers the whole page
        // and could hide the sampled pixel.
        page.paint (g);
        return image.getPixelAt (300, 150);
    };

    EXPECT_EQ (pagePixel(), lit);
    setParameter (*processor, k822::ids::bypass, 1.0f);
    // Confirms that the bypass has reached the chain, so a wrong pixel afterwards points to the
    // painting.
    ASSERT_EQ (processor->chain (0).bypassValue.load(), 1.0f);
    EXPECT_EQ (pagePixel(), background);
}

TEST_F (EQPage, ReadOutsShowTheHoveredBand)
{
    auto prepared = preparedProcessor (44100.0);
    EQGUI live (*prepared);
    live.setBounds (0, 0, 642, 306);

    // Band 4 at +7 dB, processed until the chain has applied its Q.
    setParameter (*prepared, k822::bandGainIds[3], 7.0f);
    setParameter (*prepared, k822::bandMinQIds[3], 0.3f);
    setParameter (*prepared, k822::bandMaxQIds[3], 1.6f);
    juce::AudioBuffer<double> block (2, 512);
    juce::MidiBuffer midi;
    const auto before = prepared->chain (0).effectiveBandQ.get (3);
    // Stops at the first change of the Q, or after 40 blocks, which are 20480 samples or about
    // 0.46 s at 44100 Hz. Without the limit a chain that never applied its Q would hang the test.
    for (int i = 0; i < 40 && prepared->chain (0).effectiveBandQ.get (3) == before; ++i)
    {
        // processBlock works in place, so the buffer is emptied to feed silence again.
        block.clear();
        prepared->processBlock (block, midi);
    }
    const auto applied = prepared->chain (0).effectiveBandQ.get (3);
    ASSERT_NE (applied, before);

    live.mouseEnter (mouseEvent (live.sliderBank.gainSlider (3), 2, 2, {}));
    EXPECT_EQ (live.qMinDisplay.label().getText(), "0.3");
    EXPECT_EQ (live.qMaxDisplay.label().getText(), "1.6");
    // The applied Q is shown rounded to two decimals: 1.234 becomes 123 after scaling and
    // rounding, then 1.23. The division is done in float and widened afterwards, and the expected
    // text has to go the same way, since another order can print other digits.
    EXPECT_EQ (live.currentQDisplay.label().getText(), juce::String ((double) (std::round (applied * 100.0f) / 100.0f)));
}

TEST_F (EQPage, ReadOutsFollowQKnobsLinkKnobsAndAutomation)
{
    setParameter (*processor, k822::bandMaxQIds[6], 1.25f);
    setParameter (*processor, k822::bandMinQIds[6], 0.45f);
    hover (bank.qMaxSlider (6));
    EXPECT_EQ (text (page.qMinDisplay), "0.45");
    EXPECT_EQ (text (page.qMaxDisplay), "1.25");

    setParameter (*processor, k822::ids::linkMax, 1.5f);
    setParameter (*processor, k822::ids::linkMin, 0.7f);
    // Hovering one link knob fills both read-outs with the link values.
    hover (bank.linkMinSlider);
    EXPECT_EQ (text (page.qMinDisplay), "0.7");
    EXPECT_EQ (text (page.qMaxDisplay), "1.5");

    hover (bank.bandOnToggle (2));
    EXPECT_EQ (text (page.qMinDisplay), "0.7") << "a band-on switch shows nothing";

    // Nothing is hovered anew: the parameter change alone replaces 0.7.
    setParameter (*processor, k822::bandMinQIds[2], 0.66f);
    EXPECT_EQ (text (page.qMinDisplay), "0.66") << "automation refreshes the read-outs";
}

TEST_F (EQPage, LeavingAQLinkSwitchClearsTheCurrentQ)
{
    hover (bank.gainSlider (1));
    ASSERT_TRUE (text (page.currentQDisplay).isNotEmpty());

    leave (bank.gainSlider (1));
    EXPECT_TRUE (text (page.currentQDisplay).isNotEmpty()) << "other controls leave it";

    // The switch was never entered here; the exit event by itself does the clearing.
    leave (bank.linkToggle (1));
    EXPECT_TRUE (text (page.currentQDisplay).isEmpty());
}

TEST (EQPageLayout, ChildrenSitWhereThePageTableSays)
{
    auto processor = settledProcessor();
    EQGUI page (*processor);
    page.setBounds (0, 0, 642, 306);

    EXPECT_EQ (page.sliderBank.getBounds(), juce::Rectangle<int> (0, 0, 642, 306));
    EXPECT_EQ (page.spectrumView.getBounds(), juce::Rectangle<int> (0, 0, 642, 306));
    EXPECT_EQ (page.responseView.getBounds(), juce::Rectangle<int> (5, 55, 620, 220));
    EXPECT_EQ (page.graphTypeSelector.getBounds(), juce::Rectangle<int> (22, 10, 63, 21));
    EXPECT_EQ (page.qMaxHintButton.getBounds(), juce::Rectangle<int> (53, 32, 35, 15));
    EXPECT_EQ (page.qMinHintButton.getBounds(), juce::Rectangle<int> (53, 47, 35, 15));
    EXPECT_EQ (page.qMaxDisplay.getBounds(), juce::Rectangle<int> (33, 33, 25, 15));
    EXPECT_EQ (page.qMinDisplay.getBounds(), juce::Rectangle<int> (33, 48, 25, 15));
    EXPECT_EQ (page.currentQDisplay.getBounds(), juce::Rectangle<int> (11, 39, 25, 15));
    // Fully transparent: nothing is drawn, but the button keeps its place and can still receive
    // the mouse.
    EXPECT_EQ (page.qMinHintButton.getAlpha(), 0.0f);
    EXPECT_EQ (page.qMaxDisplay.getMode(), LabelDisplay::readOutMode);

    page.setBounds (0, 0, 1284, 612);
    // Twice the page gives twice the numbers here: 22, 10, 63, 21 become 44, 20, 126, 42.
    EXPECT_EQ (page.graphTypeSelector.getBounds(), juce::Rectangle<int> (44, 20, 126, 42));
    EXPECT_EQ (page.currentQDisplay.getBounds(), juce::Rectangle<int> (22, 78, 50, 30));
}

} // namespace
