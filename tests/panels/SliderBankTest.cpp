// The band control bank on a real processor, with the message loop pumped so the
// asynchronous notifications of its rules arrive as they would in the editor. Bands
// are named from 1 in comments and indexed from 0 in code.
#include "PanelTestSupport.h"

#include "panels/EQ_SldrGUI.h"

#include <thread>

using namespace k822test;

namespace
{
// Taken from the bank, so the longer waits follow if the link window changes. The fixed 15 ms in
// settle must stay well under it: the restore test asserts that the window is still open after a
// settle.
constexpr int window = EQ_SldrGUI::linkPropagationWindowMs;

// Lets the rules' queued notifications arrive, without waiting out the link window.
void settle()
{
    pumpFor (15);
}

// Waits out the link window too, so the next Q change counts as a hand edit.
void settlePastTheWindow()
{
    pumpFor (window + 30);
}

double backUp (PluginProcessor& p, const juce::StringArray& keys, int band)
{
    return (double) p.getExtraProperty (keys[band], k822::extraTypeName);
}

// Counts the children that hold extra properties such as the back-ups, so a stray or missing one
// shows even when the parameters agree.
int extraChildCount (PluginProcessor& p)
{
    int n = 0;
    for (const auto& child : p.getParameterState().state)
        n += child.hasType (k822::extraTypeName) ? 1 : 0;
    return n;
}

class SliderBank : public ::testing::Test
{
protected:
    // Declared first because the bank refers to it and so has to be destroyed before it. Its
    // default state is already in place; a load arriving later would overwrite what a test has
    // set.
    std::unique_ptr<PluginProcessor> processor = settledProcessor();
    EQ_SldrGUI bank { *processor };

    void SetUp() override
    {
        bank.setBounds (0, 0, 642, 306);
        render (bank); // looks attach on their first paint
    }

    // Expects qMin at or below qMax, as the order rule would otherwise move one of them. The band
    // must not be linked, since a Q change outside the link window unlinks it. The wait at the end
    // keeps the next step from falling into a window opened earlier.
    void setPair (int band, float qMin, float qMax)
    {
        setParameter (*processor, k822::bandMaxQIds[band], qMax);
        setParameter (*processor, k822::bandMinQIds[band], qMin);
        settlePastTheWindow();
    }

    // The synchronous notification runs the bank's rules before this returns, so their direct
    // results can be read at once; what they queue still needs a settle.
    void click (MToggleButton& toggle, bool on) { toggle.setToggleState (on, juce::sendNotificationSync); }

    void expectPair (int band, double qMin, double qMax, const char* what)
    {
        EXPECT_NEAR (bank.qMinSlider (band).getValue(), qMin, 1e-6) << what << ", band " << band + 1;
        EXPECT_NEAR (bank.qMaxSlider (band).getValue(), qMax, 1e-6) << what << ", band " << band + 1;
        EXPECT_NEAR (plainValue (*processor, k822::bandMinQIds[band]), qMin, 1e-6) << what << ", band " << band + 1;
        EXPECT_NEAR (plainValue (*processor, k822::bandMaxQIds[band]), qMax, 1e-6) << what << ", band " << band + 1;
    }
};

TEST_F (SliderBank, ListsHoldTheBandControlsInOrderAndNameTheirBand)
{
    ASSERT_EQ (bank.minQList.size(), 10);
    ASSERT_EQ (bank.maxQList.size(), 10);
    ASSERT_EQ (bank.gainList.size(), 10);
    ASSERT_EQ (bank.linkList.size(), 10);

    for (int b = 0; b < 10; ++b)
    {
        EXPECT_EQ (bank.minQList[b], &bank.qMinSlider (b));
        EXPECT_EQ (bank.maxQList[b], &bank.qMaxSlider (b));
        EXPECT_EQ (bank.gainList[b], &bank.gainSlider (b));
        EXPECT_EQ (bank.linkList[b], &bank.linkToggle (b));
        EXPECT_EQ (bank.linkList[b]->getName()[14] - '0', b) << "the digit after tf_k822_linkeq is the band";

        EXPECT_EQ (bank.gainSlider (b).getName(), k822::bandGainIds[b]);
        EXPECT_EQ (bank.qMinSlider (b).getName(), k822::bandMinQIds[b]);
        EXPECT_EQ (bank.qMaxSlider (b).getName(), k822::bandMaxQIds[b]);
        EXPECT_EQ (bank.bandOnToggle (b).getName(), k822::ids::bandActiveIds[b]);

        EXPECT_EQ (bank.gainSlider (b).getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (bank.qMinSlider (b).getSliderStyle(), juce::Slider::RotaryHorizontalDrag);
        EXPECT_TRUE (bank.gainLook (b).keepLabel);
        EXPECT_EQ (bank.gainLook (b).getKind(), 18);
        EXPECT_EQ (bank.qMinLook (b).getVariant(), LAFs::SliderLAF::qRange);
        EXPECT_EQ (bank.linkLook (b).getKind(), 33);
        EXPECT_EQ (bank.bandOnLook (b).getKind(), 32);
        EXPECT_EQ (bank.bandOnToggle (b).hitMode, MToggleButton::circle);
        EXPECT_EQ (bank.bandOnToggle (b).hitRadius, 0.75f);
        EXPECT_EQ (bank.linkToggle (b).hitMode, MToggleButton::wholeBounds);
    }

    EXPECT_TRUE (bank.linkMinSlider.getName().isEmpty());
    // Alpha 0 hides the button without taking it out of use: JUCE still sends it mouse events,
    // which an invisible component would not get.
    EXPECT_EQ (bank.qLinkHintButton.getAlpha(), 0.0f);
    EXPECT_TRUE (bank.qLinkHintButton.getClickingTogglesState());
}

TEST_F (SliderBank, ControlsFollowTheirParametersBothWays)
{
    setParameter (*processor, k822::bandGainIds[6], 5.5f);
    EXPECT_NEAR (bank.gainSlider (6).getValue(), 5.5, 1e-6);
    setParameter (*processor, k822::ids::bandActiveIds[2], 0.0f);
    EXPECT_FALSE (bank.bandOnToggle (2).getToggleState());
    setParameter (*processor, k822::ids::linkMax, 1.7f);
    EXPECT_NEAR (bank.linkMaxSlider.getValue(), 1.7, 1e-4);

    bank.gainSlider (3).setValue (-7.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainValue (*processor, k822::bandGainIds[3]), -7.0f);
}

// The whole life of a link group, as a user would walk it.
TEST_F (SliderBank, LinkGroupScenario)
{
    setPair (0, 0.5f, 1.5f);
    setPair (4, 0.3f, 0.9f);

    // Band 1 founds the group: the link knobs take its pair, every band is backed up.
    click (bank.linkToggle (0), true);
    EXPECT_NEAR (bank.linkMinSlider.getValue(), 0.5, 1e-6);
    EXPECT_NEAR (bank.linkMaxSlider.getValue(), 1.5, 1e-6);
    // Bands outside the group are backed up too. Their knobs have not moved since, so each back-up
    // has to equal what its knob shows.
    for (int b = 0; b < 10; ++b)
    {
        EXPECT_NEAR (backUp (*processor, k822::backupMinQKeys, b), bank.qMinSlider (b).getValue(), 1e-6) << b;
        EXPECT_NEAR (backUp (*processor, k822::backupMaxQKeys, b), bank.qMaxSlider (b).getValue(), 1e-6) << b;
    }
    settlePastTheWindow();
    EXPECT_NEAR (plainValue (*processor, k822::ids::linkMin), 0.5, 1e-6);
    // Setting the link knobs must not make band 1 look edited by hand.
    EXPECT_TRUE (bank.linkToggle (0).getToggleState());

    // Band 5 joins: its own pair is backed up first, then it takes the link values.
    setPair (4, 0.35f, 0.95f);
    click (bank.linkToggle (4), true);
    // 0.35 and not 0.3: the pair stored when band 1 founded the group is out of date by now, and
    // joining has to replace it.
    EXPECT_NEAR (backUp (*processor, k822::backupMinQKeys, 4), 0.35, 1e-6);
    EXPECT_NEAR (backUp (*processor, k822::backupMaxQKeys, 4), 0.95, 1e-6);
    settle();
    expectPair (4, 0.5, 1.5, "band 5 joined");
    EXPECT_TRUE (bank.linkToggle (4).getToggleState()) << "taking the link values is no hand edit";

    // The link knob moves both bands, snapped to the Q step, without unlinking them.
    bank.linkMinSlider.setValue (0.3004, juce::sendNotificationSync);
    settle();
    // The link parameter keeps 0.3004 as given; only the bands are rounded, to 0.30. Their max
    // stays at 1.5, as just the min knob moved.
    EXPECT_NEAR (plainValue (*processor, k822::ids::linkMin), 0.3004, 1e-6);
    expectPair (0, 0.30, 1.5, "link-min moved");
    expectPair (4, 0.30, 1.5, "link-min moved");
    EXPECT_TRUE (bank.linkToggle (0).getToggleState());
    EXPECT_TRUE (bank.linkToggle (4).getToggleState());

    // A hand edit after the window unlinks that band only, keeping the new value.
    settlePastTheWindow();
    bank.qMaxSlider (4).setValue (1.2, juce::sendNotificationSync);
    settle();
    EXPECT_FALSE (bank.linkToggle (4).getToggleState());
    EXPECT_EQ (bank.linkToggle (4).getButtonText(), "UnLinked");
    // Unlinking shows in three places that have to agree: the toggle, the parameter and the
    // chain's own bandLink value.
    EXPECT_EQ (plainValue (*processor, k822::bandLinkIds[4]), 0.0f);
    EXPECT_EQ (processor->chain (0).bandLink.get (4), 0.0f);
    expectPair (4, 0.30, 1.2, "band 5 by hand");
    EXPECT_NEAR (backUp (*processor, k822::backupMaxQKeys, 4), 0.95, 1e-6) << "back-ups are left alone";
    EXPECT_TRUE (bank.linkToggle (0).getToggleState());
    EXPECT_EQ (plainValue (*processor, k822::bandLinkIds[0]), 1.0f);

    // The last band leaves: its own pair comes back and the link knobs drop to 0.1.
    settlePastTheWindow();
    click (bank.linkToggle (0), false);
    settle();
    // The 0.5 comes from the back-up made when band 1 founded the group; until now the band showed
    // 0.30 from the link knob.
    expectPair (0, 0.5, 1.5, "band 1 unlinked");
    // These drops must not reach band 1: passed on, they would put 0.1 over the pair just
    // restored.
    EXPECT_NEAR (bank.linkMinSlider.getValue(), 0.1, 1e-6);
    EXPECT_NEAR (bank.linkMaxSlider.getValue(), 0.1, 1e-6);
    EXPECT_NEAR (plainValue (*processor, k822::ids::linkMax), 0.1, 1e-6);
    EXPECT_EQ (bank.countLinkedBands(), 0);
}

struct OrderCase
{
    const char* what;
    bool moveMin;
    float startMin, startMax, moved;
    float expectedMin, expectedMax;
};

class BankOrder : public ::testing::TestWithParam<OrderCase>
{
protected:
    std::unique_ptr<PluginProcessor> processor = settledProcessor();
    EQ_SldrGUI bank { *processor };
};

TEST_P (BankOrder, BandQMinNeverStaysAboveItsMax)
{
    const auto& c = GetParam();
    setParameter (*processor, k822::bandMaxQIds[2], c.startMax);
    setParameter (*processor, k822::bandMinQIds[2], c.startMin);
    // Lets the rules queued by the set-up finish, so what is read at the end comes from the one
    // move.
    settle();

    (c.moveMin ? bank.qMinSlider (2) : bank.qMaxSlider (2)).setValue (c.moved, juce::sendNotificationSync);
    settle();

    EXPECT_NEAR (plainValue (*processor, k822::bandMinQIds[2]), c.expectedMin, 1e-6) << c.what;
    EXPECT_NEAR (plainValue (*processor, k822::bandMaxQIds[2]), c.expectedMax, 1e-6) << c.what;
}

// The link knobs obey the same rule even with no band linked, so the same rows serve both tests.
TEST_P (BankOrder, LinkMinNeverStaysAboveLinkMax)
{
    const auto& c = GetParam();
    setParameter (*processor, k822::ids::linkMax, c.startMax);
    setParameter (*processor, k822::ids::linkMin, c.startMin);
    settle();

    (c.moveMin ? bank.linkMinSlider : bank.linkMaxSlider).setValue (c.moved, juce::sendNotificationSync);
    settle();

    EXPECT_NEAR (plainValue (*processor, k822::ids::linkMin), c.expectedMin, 1e-5) << c.what;
    EXPECT_NEAR (plainValue (*processor, k822::ids::linkMax), c.expectedMax, 1e-5) << c.what;
}

// The knob just moved wins and the other follows: from 0.8 and 1.2, max moved to 0.5 gives 0.5 and
// 0.5; from 0.3 and 0.6, min moved to 0.9 gives 0.9 and 0.9. The last two rows stay in order, so
// only the moved value changes.
INSTANTIATE_TEST_SUITE_P (
    Moves, BankOrder,
    ::testing::Values (OrderCase { "max dragged below min drags min", false, 0.8f, 1.2f, 0.5f, 0.5f, 0.5f },
                       OrderCase { "min pushed above max pushes max", true, 0.3f, 0.6f, 0.9f, 0.9f, 0.9f },
                       OrderCase { "min within range", true, 0.3f, 0.6f, 0.5f, 0.5f, 0.6f },
                       OrderCase { "max within range", false, 0.3f, 0.6f, 1.4f, 0.3f, 1.4f }));

TEST_F (SliderBank, AutomationOfALinkedQUnlinksUnlessTheLinkWindowRuns)
{
    click (bank.linkToggle (2), true);
    setParameter (*processor, k822::bandMinQIds[2], 0.2f);
    settle();
    EXPECT_TRUE (bank.linkToggle (2).getToggleState()) << "inside the window: propagation";

    settlePastTheWindow();
    // Written to the parameter and not the knob: automation has to be treated just like a hand
    // edit.
    setParameter (*processor, k822::bandMinQIds[2], 0.7f);
    settle();
    EXPECT_FALSE (bank.linkToggle (2).getToggleState()) << "after it: a hand edit";
    EXPECT_EQ (plainValue (*processor, k822::bandLinkIds[2]), 0.0f);
    // The new value stays. Unlinking through an edit does not bring the back-up back, unlike
    // switching the toggle off.
    EXPECT_NEAR (plainValue (*processor, k822::bandMinQIds[2]), 0.7, 1e-6);
}

TEST_F (SliderBank, AltLeftClickGivesTheEditorDefaultQ)
{
    // The start values are away from the defaults, so a reset shows, and the defaults still leave
    // min below max: 0.39 under 1.9, and 1.24 over 1.0. The order rule therefore has no part in
    // the results.
    setPair (1, 1.0f, 1.9f);
    setPair (3, 1.0f, 1.9f);

    {
        ScopedModifiers alt (juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier));
        // The bank gets the event directly, with the slider as its source component, which is how
        // it can tell the knobs apart.
        bank.mouseDown (mouseEvent (bank.qMinSlider (1), 5, 5, juce::ModifierKeys::currentModifiers));
        bank.mouseDown (mouseEvent (bank.qMaxSlider (3), 5, 5, juce::ModifierKeys::currentModifiers));
    }
    settle();
    EXPECT_NEAR (plainValue (*processor, k822::bandMinQIds[1]), 0.39, 1e-6) << "not the parameter's 0.388";
    EXPECT_NEAR (plainValue (*processor, k822::bandMaxQIds[3]), 1.24, 1e-6) << "not the parameter's 1.2373";

    {
        ScopedModifiers plainLeft (leftButton);
        bank.mouseDown (mouseEvent (bank.qMaxSlider (1), 5, 5, leftButton));
    }
    settle();
    EXPECT_NEAR (plainValue (*processor, k822::bandMaxQIds[1]), 1.9, 1e-6) << "without Alt nothing resets";
}

TEST_F (SliderBank, GainFadersReturnToZeroDecibelsAndQKnobsDoNot)
{
    for (int b = 0; b < 10; ++b)
    {
        EXPECT_TRUE (bank.gainSlider (b).isDoubleClickReturnEnabled());
        EXPECT_EQ (bank.gainSlider (b).getDoubleClickReturnValue(), 0.0);
        EXPECT_FALSE (bank.qMinSlider (b).isDoubleClickReturnEnabled()) << "a double-click opens the value editor";
    }
}

TEST_F (SliderBank, CurveViewModeSwitchesTheFaderLadder)
{
    bank.setCurveViewMode (false);
    for (int b = 0; b < 10; ++b)
        EXPECT_FALSE (bank.gainLook (b).drawBackgroundFrame);
    bank.setCurveViewMode (true);
    for (int b = 0; b < 10; ++b)
        EXPECT_TRUE (bank.gainLook (b).drawBackgroundFrame);
}

// scale is written to the scale parameter; texts needs ten entries, lowest band first, because the
// test indexes it by band.
struct LabelCase
{
    int scale;
    std::vector<const char*> texts;
};

class BankLabels : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P (BankLabels, PrintTheScaleFrequenciesTruncated)
{
    auto processor = settledProcessor();
    EQ_SldrGUI bank (*processor);
    bank.setBounds (0, 0, 642, 306);
    setParameter (*processor, k822::ids::scale, (float) GetParam().scale);

    ASSERT_EQ (bank.numBandLabels(), 10);
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ (bank.bandLabelText (b), GetParam().texts[(size_t) b]) << b;

    // Each caption is drawn in white inside its rectangle.
    bank.setBackgroundImage (juce::Image());
    // Starts fully transparent, and the bank's background image has been taken away, so raised
    // alpha can come only from what paint draws. Calling paint directly leaves the child
    // components out.
    auto image = juce::Image (juce::Image::ARGB, 642, 306, true);
    {
        // The inner scope ends the Graphics before the pixels are read, so the drawing has reached
        // the image by then.
        juce::Graphics g (image);
        bank.paint (g);
    }
    for (int b = 0; b < 10; ++b)
    {
        const auto area = bank.bandLabelArea (b);
        int lit = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                lit += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        EXPECT_GT (lit, 5) << b;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Scales, BankLabels,
    ::testing::Values (
        LabelCase { 0, { "31", "62", "125", "250", "500", "1000", "2000", "4000", "8000", "16000" } },
        LabelCase { 13, { "40", "72", "130", "240", "440", "800", "1500", "2600", "4800", "8800" } },
        LabelCase { 1, { "20", "41", "82", "164", "329", "659", "1318", "2637", "5274", "10548" } }));

TEST (BankLabelArea, RoundsHalvesAwayFromZero)
{
    auto processor = settledProcessor();
    EQ_SldrGUI bank (*processor);
    bank.setBounds (0, 0, 642, 306);
    // At double size a caption is 65 by 27, so here it is near 32.5 by 13.5, and both come out
    // rounded up, as 33 by 14.
    EXPECT_EQ (bank.bandLabelArea (0), juce::Rectangle<int> (95, 255, 33, 14));
    EXPECT_EQ (bank.bandLabelArea (1), juce::Rectangle<int> (141, 255, 33, 14));
    bank.setBounds (0, 0, 1284, 612);
    EXPECT_EQ (bank.bandLabelArea (9), juce::Rectangle<int> (1026, 510, 65, 27));
}

// Expected places for one bank size. The last band's fader is included because a small error in
// the band spacing adds up over nine steps.
struct BankBounds
{
    int width, height;
    juce::Rectangle<int> linkToggle0, gain0, bandOn0, qMax0, qMin0, gain9, hint, linkMax, linkMin;
    int gainSensitivity, qSensitivity;
};

class BankLayout : public ::testing::TestWithParam<BankBounds>
{
};

TEST_P (BankLayout, ChildrenSitWhereTheBankTableSays)
{
    const auto& c = GetParam();
    auto processor = settledProcessor();
    EQ_SldrGUI bank (*processor);
    bank.setBounds (0, 0, c.width, c.height);

    EXPECT_EQ (bank.linkToggle (0).getBounds(), c.linkToggle0);
    EXPECT_EQ (bank.gainSlider (0).getBounds(), c.gain0);
    EXPECT_EQ (bank.bandOnToggle (0).getBounds(), c.bandOn0);
    EXPECT_EQ (bank.qMaxSlider (0).getBounds(), c.qMax0);
    EXPECT_EQ (bank.qMinSlider (0).getBounds(), c.qMin0);
    EXPECT_EQ (bank.gainSlider (9).getBounds(), c.gain9);
    EXPECT_EQ (bank.qLinkHintButton.getBounds(), c.hint);
    EXPECT_EQ (bank.linkMaxSlider.getBounds(), c.linkMax);
    EXPECT_EQ (bank.linkMinSlider.getBounds(), c.linkMin);
    // The pixels of drag for the full range follow the control's size: for the fader nine tenths
    // of its height cut down, 184 to 165 and 369 to 332, and for the Q knob its width, 45 and 91.
    EXPECT_EQ (bank.gainSlider (0).getMouseDragSensitivity(), c.gainSensitivity);
    EXPECT_EQ (bank.qMinSlider (0).getMouseDragSensitivity(), c.qSensitivity);
}

// The second size is twice the first, yet not all of its numbers are doubles: 71 becomes 142 but
// 96 becomes 193. Positions therefore cannot be scaled up from already rounded ones.
INSTANTIATE_TEST_SUITE_P (
    Sizes, BankLayout,
    ::testing::Values (BankBounds { 642, 306, { 96, 10, 28, 21 }, { 87, 71, 46, 184 }, { 94, 265, 32, 32 },
                                    { 88, 31, 45, 16 }, { 88, 46, 45, 16 }, { 506, 71, 46, 184 },
                                    { 572, 14, 45, 18 }, { 572, 31, 45, 16 }, { 572, 46, 45, 16 }, 165, 45 },
                       BankBounds { 1284, 612, { 193, 20, 56, 42 }, { 175, 142, 92, 369 }, { 189, 530, 65, 65 },
                                    { 176, 62, 91, 32 }, { 176, 93, 91, 32 }, { 1012, 142, 92, 369 },
                                    { 1145, 28, 91, 36 }, { 1145, 62, 91, 32 }, { 1145, 93, 91, 32 }, 332, 91 }));

//==============================================================================
// A saved state in which bands 1 and 5 are linked with back-ups of their own pairs
// that differ from what they show.
juce::MemoryBlock linkedState (bool withBackUps)
{
    // No bank is attached here, so no rule reacts: pairs, link flags and back-ups are saved just
    // as they are written.
    PluginProcessor source;
    for (int b = 0; b < 10; ++b)
    {
        setParameter (source, k822::bandMaxQIds[b], 1.0f + 0.05f * (float) b);
        setParameter (source, k822::bandMinQIds[b], 0.2f + 0.03f * (float) b);
    }
    setParameter (source, k822::bandMinQIds[0], 0.45f);
    setParameter (source, k822::bandMaxQIds[0], 1.35f);
    setParameter (source, k822::bandMinQIds[4], 0.45f);
    setParameter (source, k822::bandMaxQIds[4], 1.35f);
    setParameter (source, k822::ids::linkMin, 0.45f);
    setParameter (source, k822::ids::linkMax, 1.35f);
    setParameter (source, k822::bandLinkIds[0], 1.0f);
    setParameter (source, k822::bandLinkIds[4], 1.0f);

    if (withBackUps)
        for (int b = 0; b < 10; ++b)
        {
            // Minimums run from 0.11 to 0.20 and maximums from 1.71 to 1.80, apart from the values
            // the bands themselves are given. Should a load wrongly set off an unlink, the
            // restored back-up would stand out.
            source.setExtraProperty (0.11 + 0.01 * b, k822::backupMinQKeys[b], k822::extraTypeName);
            source.setExtraProperty (1.71 + 0.01 * b, k822::backupMaxQKeys[b], k822::extraTypeName);
        }

    return stateOf (source);
}

// Text of the saved state, so the comparison also covers extra properties, which a walk over the
// parameters would miss; a mismatch prints as readable XML.
juce::String savedWithoutTimestamps (PluginProcessor& p)
{
    const auto bytes = stateOf (p);
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize())->toString();
}

struct RestoreCase
{
    const char* what;
    bool withBackUps;
    bool fromHostThread;
};

class BankRestore : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P (BankRestore, LoadedStateStandsAsSaved)
{
    const auto& c = GetParam();
    const auto file = linkedState (c.withBackUps);
    // The reference has no bank, so it shows what the load alone produces. The bank's processor
    // has to match it exactly, which means the bank's rules must leave no trace in a loaded state.
    PluginProcessor reference;
    reference.setStateInformation (file.getData(), (int) file.getSize());
    pumpFor (20);

    auto processor = settledProcessor();
    EQ_SldrGUI bank (*processor);
    bank.setBounds (0, 0, 642, 306);
    render (bank);

    // Band 3 is linked when the state arrives, and its link window still runs.
    bank.linkToggle (2).setToggleState (true, juce::sendNotificationSync);
    settle();
    // Guards the case itself: with the window already closed, the later check that the load closed
    // it would prove nothing.
    ASSERT_TRUE (bank.isLinkPropagationWindowOpen());

    // join blocks the message thread while the other one loads, so setStateInformation must not
    // wait for the message thread, or both would hang.
    if (c.fromHostThread)
        std::thread ([&] { processor->setStateInformation (file.getData(), (int) file.getSize()); }).join();
    else
        processor->setStateInformation (file.getData(), (int) file.getSize());

    // Half a window at most, so the window cannot simply run out before the next check.
    ASSERT_TRUE (pumpUntil ([&] { return ! processor->isReplacingState(); }, window / 2));
    EXPECT_FALSE (bank.isLinkPropagationWindowOpen()) << c.what << ": stopped when the replacement settled";
    // Waits past the point where the window would have ended, so that a late rule has had its
    // chance to disturb the values.
    pumpFor (window + 40);

    for (const auto& id : reference.getParameterIds())
        EXPECT_EQ (plainValue (*processor, id), plainValue (reference, id)) << c.what << ": " << id;
    // Linking band 3 had stored back-ups in the old state; a file without them must not inherit
    // them.
    EXPECT_EQ (extraChildCount (*processor), extraChildCount (reference)) << c.what;
    EXPECT_EQ (savedWithoutTimestamps (*processor), savedWithoutTimestamps (reference)) << c.what;
    EXPECT_TRUE (bank.linkToggle (0).getToggleState()) << c.what;
    EXPECT_FALSE (bank.linkToggle (2).getToggleState()) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Loads, BankRestore,
                          ::testing::Values (RestoreCase { "message thread", true, false },
                                             RestoreCase { "host thread", true, true },
                                             RestoreCase { "message thread, no back-ups", false, false },
                                             RestoreCase { "host thread, no back-ups", false, true }));

class UnusableBackUp : public ::testing::TestWithParam<const char*>
{
};

// Back-ups that are text from a file: none of them can stand for a Q value.
TEST_P (UnusableBackUp, LeavesTheKnobAsItIs)
{
    const juce::String text (GetParam());
    auto bytesOf = [&]
    {
        PluginProcessor source;
        setParameter (source, k822::bandMinQIds[0], 0.45f);
        setParameter (source, k822::bandMaxQIds[0], 1.35f);
        setParameter (source, k822::bandLinkIds[0], 1.0f);
        if (text.isNotEmpty())
        {
            source.setExtraProperty (text, k822::backupMinQKeys[0], k822::extraTypeName);
            source.setExtraProperty (text, k822::backupMaxQKeys[0], k822::extraTypeName);
        }
        return stateOf (source);
    };
    const auto file = bytesOf();

    auto processor = settledProcessor();
    EQ_SldrGUI bank (*processor);
    bank.setBounds (0, 0, 642, 306);
    processor->setStateInformation (file.getData(), (int) file.getSize());
    settlePastTheWindow();
    // The link has to have survived the load, or switching it off below would change nothing and
    // the test would pass without trying the restore.
    ASSERT_TRUE (bank.linkToggle (0).getToggleState());

    bank.linkToggle (0).setToggleState (false, juce::sendNotificationSync);
    settle();

    // An ordinary unlink would put the back-up here. A text like abc converts to 0 in JUCE, so a
    // finite result is not enough: the loaded pair has to remain.
    EXPECT_NEAR (plainValue (*processor, k822::bandMinQIds[0]), 0.45, 1e-6);
    EXPECT_NEAR (plainValue (*processor, k822::bandMaxQIds[0]), 1.35, 1e-6);
    for (const auto& id : processor->getParameterIds())
        EXPECT_TRUE (std::isfinite (plainValue (*processor, id))) << id;
}

INSTANTIATE_TEST_SUITE_P (Texts, UnusableBackUp, ::testing::Values ("nan", "inf", "-inf", "abc", ""));
} // namespace
