// The state-replacement window that editor pages read to tell a restore from a user's
// edit, and the clean-up of parameter values that cannot be applied.
#include "ProcessorTestSupport.h"

#include <cmath>
#include <thread>

namespace
{
using k822test::ProcessorTest;
using k822test::stateOf;

// Runs the message loop on the calling thread for the given time, so that posted messages are
// delivered. Without it, closing messages and queued control updates stay pending.
void pump (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The processor's state with one PARAM value replaced by raw text.
juce::MemoryBlock stateWithParamText (PluginProcessor& p, const juce::String& id, const juce::String& text)
{
    // Both temporary blocks live to the end of the statement, so the pointer stays valid while the
    // XML is parsed. The size comes from a second save, which relies on two saves in a row having
    // equal length.
    auto xml = juce::AudioProcessor::getXmlFromBinary (stateOf (p).getData(), (int) stateOf (p).getSize());
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == id)
            child->setAttribute ("value", text);

    juce::MemoryBlock m;
    juce::AudioProcessor::copyXmlToBinary (*xml, m);
    return m;
}

// Records, for each change of the slider, whether the window was open at that moment.
struct WindowProbe : juce::Slider::Listener, juce::ChangeListener
{
    explicit WindowProbe (PluginProcessor& p) : processor (p) {}

    // Samples the flag at the moment of the change; asking after the call would not show whether
    // the knob moved inside the window.
    void sliderValueChanged (juce::Slider*) override { seenOpen.add (processor.isReplacingState()); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++closings;
        openAtClosing = processor.isReplacingState();
    }

    PluginProcessor& processor;
    juce::Array<bool> seenOpen;
    int closings = 0;
    // Starts as true, so a check for false also fails when the callback never ran.
    bool openAtClosing = true;
};

struct AttachedKnob
{
    explicit AttachedKnob (PluginProcessor& p) : attachment (p.getParameterState(), k822::bandMinQIds[4], knob) {}

    // The knob comes before the attachment that uses it, so it is built first and destroyed last.
    juce::Slider knob;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
};

// A knob attached to band 5's Qmin, which a saved state sets from 0.9 back to 0.5.
class ReplacementWindow : public ProcessorTest
{
protected:
    void SetUp() override
    {
        // Lets the window opened during construction close, so that its closing is not counted by
        // the probe.
        pump();
        k822test::setPlain (p, k822::bandMinQIds[4], 0.5f);
        saved = stateOf (p);
        // Moves away from the saved 0.5, so a restore really changes the knob. The probe is added
        // after this edit and does not record it.
        k822test::setPlain (p, k822::bandMinQIds[4], 0.9f);
        control.knob.addListener (&probe);
        p.addStateReplacedListener (&probe);
    }

    // The processor is declared before the probe and outlives it, so it must let go of the
    // listener here.
    void TearDown() override { p.removeStateReplacedListener (&probe); }

    // Declared first because the attached knob and the probe both hold references to it.
    PluginProcessor p;
    juce::MemoryBlock saved;
    AttachedKnob control { p };
    WindowProbe probe { p };
};

TEST_F (ReplacementWindow, OnTheMessageThreadTheControlsAreSetInsideIt)
{
    ASSERT_FALSE (p.isReplacingState()) << "the Default load's window has closed";
    // The test runs on the message thread, so the knob is already updated when this call returns,
    // while the closing waits for the loop.
    p.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_NEAR (control.knob.getValue(), 0.5, 1e-6);
    ASSERT_EQ (probe.seenOpen.size(), 1);
    EXPECT_TRUE (probe.seenOpen[0]) << "the attachment set the knob inside the window";
    EXPECT_TRUE (p.isReplacingState()) << "open until the posted message runs";
    EXPECT_EQ (probe.closings, 0);

    pump();
    EXPECT_FALSE (p.isReplacingState());
    EXPECT_EQ (probe.closings, 1);
    EXPECT_FALSE (probe.openAtClosing);

    control.knob.setValue (0.7, juce::sendNotificationSync);
    ASSERT_EQ (probe.seenOpen.size(), 2);
    EXPECT_FALSE (probe.seenOpen[1]) << "a later edit is no replacement";
}

TEST_F (ReplacementWindow, FromAHostThreadItStaysOpenForTheQueuedUpdates)
{
    std::thread host ([&] { p.setStateInformation (saved.getData(), (int) saved.getSize()); });
    // Joined before anything is checked, and no messages run in between, so the checks below see
    // the state exactly between replacement and dispatch.
    host.join();

    EXPECT_TRUE (p.isReplacingState());
    EXPECT_NEAR (control.knob.getValue(), 0.9, 1e-6) << "the attachment updates later, on the message thread";

    pump();
    EXPECT_NEAR (control.knob.getValue(), 0.5, 1e-6);
    ASSERT_EQ (probe.seenOpen.size(), 1);
    // The queued knob update has to run before the closing message; in the reverse order it would
    // look like a user's edit.
    EXPECT_TRUE (probe.seenOpen[0]);
    EXPECT_FALSE (p.isReplacingState());
    EXPECT_EQ (probe.closings, 1);
}

TEST_F (ReplacementWindow, TwoReplacementsCloseTheirWindowsInTurn)
{
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    // Starts while the first window is still open. Each replacement must report its own closing,
    // hence two below.
    p.setStateInformation (saved.getData(), (int) saved.getSize());

    pump();
    EXPECT_EQ (probe.closings, 2);
    EXPECT_FALSE (p.isReplacingState());
}

TEST_F (ProcessorTest, RefusedStateOpensNoWindow)
{
    PluginProcessor p;
    pump();
    juce::MemoryBlock foreign;
    // Well-formed XML in a valid wrapper, so only the root tag gives a reason to refuse it.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OTHER"), foreign);
    p.setStateInformation (foreign.getData(), (int) foreign.getSize());
    EXPECT_FALSE (p.isReplacingState());
}

TEST_F (ProcessorTest, ClosingMessageAfterTheProcessorIsGoneTouchesNoOther)
{
    auto gone = std::make_unique<PluginProcessor>();
    PluginProcessor kept;
    pump();
    const auto saved = stateOf (kept);

    WindowProbe probe (kept);
    kept.addStateReplacedListener (&probe);
    gone->setStateInformation (saved.getData(), (int) saved.getSize());
    // Destroyed while its closing message is still pending. That message must neither reach the
    // probe nor close the window that kept opens next.
    gone.reset();
    kept.setStateInformation (saved.getData(), (int) saved.getSize());

    pump();
    // Exactly one closing, the one from kept's own replacement.
    EXPECT_EQ (probe.closings, 1);
    EXPECT_FALSE (kept.isReplacingState());
    kept.removeStateReplacedListener (&probe);
}

struct ParamText
{
    const char* text;
    float expected;
};

using NonFiniteParameter = k822test::ProcessorTableTest<ParamText>;

// Band 5's Qmin: its default is 0.24; the loaded value of a usable text stands.
TEST_P (NonFiniteParameter, TakesTheDefaultAndIsSavedFinite)
{
    PluginProcessor p;
    // 0.9 differs from both the default 0.24 and the usable 0.5, so either expected result proves
    // that the load wrote the value.
    k822test::setPlain (p, k822::bandMinQIds[4], 0.9f);
    const auto bytes = stateWithParamText (p, k822::bandMinQIds[4], GetParam().text);

    p.setStateInformation (bytes.getData(), (int) bytes.getSize());

    const auto value = p.getParameterState().getRawParameterValue (k822::bandMinQIds[4])->load();
    EXPECT_FLOAT_EQ (value, GetParam().expected);

    // Saves again after the load and checks all parameters, since text that is not finite must not
    // travel on into the next saved state.
    auto xml = juce::AudioProcessor::getXmlFromBinary (stateOf (p).getData(), (int) stateOf (p).getSize());
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (std::isfinite (child->getDoubleAttribute ("value"))) << child->getStringAttribute ("id");
}

INSTANTIATE_TEST_SUITE_P (Values, NonFiniteParameter,
                          ::testing::Values (ParamText { "nan", 0.24f }, ParamText { "inf", 0.24f },
                                             ParamText { "-inf", 0.24f }, ParamText { "0.5", 0.5f }));
} // namespace
