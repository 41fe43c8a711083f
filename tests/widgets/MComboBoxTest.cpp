/*
 * Drives a drop-down list and the attachment that ties it to a host parameter, with simulated
 * presses and clicks, and reads the outcome from button bounds, selection, listener calls and
 * rendered pixels. A selection shows at once but listeners hear of it later, so the tests pump the
 * message loop before they look at notifications. The attachment tests send values from parameter
 * to list and back through a small processor with its own parameter state, and the last one
 * repeats this with the plugin's processor.
 */
#include "widgets/MComboBox.h"
#include "widgets/MComboBoxParameterAttachment.h"
#include "widgets/WidgetTestUtils.h"

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

using namespace k822test;

namespace
{
// Stores the index selected at the time of each call, so a test can check both how often it was
// notified and what the list held then.
struct ChangeCounter : MComboBox::Listener
{
    void comboBoxChanged (MComboBox* box) override { seen.push_back (box->getSelectedItemIndex()); }
    std::vector<int> seen;
};

// Passing the current item count as the position puts each name at the end, so the items keep the
// order of names.
void fill (MComboBox& box, const juce::StringArray& names)
{
    for (const auto& n : names)
        box.addItem (n, box.getNumItems());
}

// A press on `target` as the process-wide mouse listener reports it.
void pressOn (MComboBox& box, juce::Component& target)
{
    box.mouseDown (mouseEvent (box, 1, 1, leftButton, &target));
}

void click (juce::Button& b)
{
    // triggerClick only posts the click, so the message loop has to run before the button's
    // handler has acted.
    b.triggerClick();
    pumpFor (30);
}

// A processor with the two choice parameters the main page binds, and one float.
class ChoiceProcessor : public juce::AudioProcessor
{
public:
    ChoiceProcessor()
        : state (*this, &undo, "PARAMETERS",
                 { std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { k822::ids::scale, 1 }, "Scale",
                                                                 k822::scaleNames, 0),
                   std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { k822::ids::matrixMode, 1 },
                                                                 "Matrix", k822::matrixModeNames, 0),
                   std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "continuous", 1 }, "Continuous",
                                                                juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f) })
    {
    }

    const juce::String getName() const override { return "choices"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The result of getParameter is dereferenced unchecked, so id must name one of the three
    // parameters created in the constructor; the lookup gives null for others.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state.getParameter (id); }

    // Declared before state, which is given a pointer to it: members are built in this order and
    // destroyed in reverse, so the manager outlives its user.
    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState state;
};

struct GestureWatcher : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // Only the start of a gesture counts, so a begin and end pair adds one.
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
    int gestures = 0;
};
} // namespace

TEST (MComboBox, LayoutInTwoColumnsFillsTheLeftColumnFirst)
{
    MComboBox box;
    box.setColumns (2.0f);
    fill (box, k822::scaleNames);
    box.setBounds (0, 0, 200, 297);

    // rows 8, column width 100, item height ceil (297 x 0.86 x 2 / 16) = 32.
    EXPECT_EQ (box.getMainButton().getBounds(), juce::Rectangle<int> (50, 0, 100, 32));

    for (int i = 0; i < 15; ++i)
    {
        // Item 8 opens the right column: 8 / 8 = 1 gives x 100 and 8 % 8 + 1 = 1 gives y 32, since
        // the main button takes the first 32 rows.
        const auto expected = juce::Rectangle<int> ((i / 8) * 100, (i % 8 + 1) * 32, 100, 32);
        EXPECT_EQ (box.getItemButton (i)->getBounds(), expected) << "item " << i;
    }
}

TEST (MComboBox, LayoutInOneColumn)
{
    MComboBox box;
    fill (box, k822::matrixModeNames);
    box.setBounds (0, 0, 100, 204);

    // Main button ceil (204 x 0.95 / 6) = 33; item height ceil (204 x 0.86 / 5) = 36.
    EXPECT_EQ (box.getMainButton().getBounds(), juce::Rectangle<int> (0, 0, 100, 33));

    // Positions and heights are truncated: item 1 starts at (int) (2 x 36 x 0.9) = 64 and is (int)
    // (36 x 0.99) = 35 high. Items are 32.4 apart, less than their height, so neighbours overlap
    // slightly.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (box.getItemButton (i)->getBounds(),
                   juce::Rectangle<int> (0, (int) ((float) (i + 1) * 36.0f * 0.9f), 100, (int) (36.0f * 0.99f)))
            << "item " << i;
}

TEST (MComboBox, WithoutItemsNothingOpensAndNothingIsDrawn)
{
    for (float columns : { 1.0f, 2.0f })
    {
        MComboBox box;
        box.setColumns (columns);
        box.setBounds (0, 0, 100, 100);
        box.resized();

        click (box.getMainButton());
        EXPECT_FALSE (box.isListOpen());

        juce::Component elsewhere;
        // Runs the path that closes the list while no list is open.
        pressOn (box, elsewhere);

        // Only the main button draws (one column: 95 pixels high; two: x 25 to 75); no backdrop.
        const auto image = render (box);
        // The pixel lies below the button in one column and left of it in two, so any alpha here
        // would come from a backdrop.
        EXPECT_EQ (image.getPixelAt (5, 97).getAlpha(), 0);
    }
}

TEST (MComboBox, MainButtonTogglesTheListAndPressesElsewhereCloseIt)
{
    MComboBox box;
    fill (box, k822::matrixModeNames);
    box.setBounds (0, 0, 100, 204);
    // Belongs to no part of the drop-down, so a press on it counts as outside.
    juce::Component elsewhere;

    EXPECT_FALSE (box.isListOpen());
    click (box.getMainButton());
    EXPECT_TRUE (box.isListOpen());

    // The backdrop darkens everything under the main button.
    EXPECT_EQ (render (box).getPixelAt (50, 200).getAlpha(), 0x99);

    // Presses on the drop-down's own buttons leave the closing to their clicks.
    pressOn (box, box.getMainButton());
    pressOn (box, *box.getItemButton (2));
    // If a press on the main button closed the list, the click that follows would toggle it open
    // again.
    EXPECT_TRUE (box.isListOpen());

    pressOn (box, elsewhere);
    EXPECT_FALSE (box.isListOpen());
    EXPECT_EQ (render (box).getPixelAt (50, 200).getAlpha(), 0);

    click (box.getMainButton());
    click (box.getMainButton());
    EXPECT_FALSE (box.isListOpen());
}

TEST (MComboBox, ChoosingAnItemSelectsItClosesTheListAndNotifies)
{
    MComboBox box;
    fill (box, k822::matrixModeNames);
    box.setBounds (0, 0, 100, 204);
    ChangeCounter counter;
    box.addListener (&counter);

    click (box.getMainButton());
    click (*box.getItemButton (3));

    EXPECT_EQ (box.getSelectedItemIndex(), 3);
    EXPECT_EQ (box.getMainButton().getButtonText(), "Mid");
    EXPECT_FALSE (box.isListOpen());
    EXPECT_TRUE (box.getItemButton (3)->getToggleState());
    EXPECT_EQ (box.getMainButton().findColour (juce::TextButton::textColourOnId), juce::Colour (0xFFFFFF00));
    // click has already pumped for 30 ms; waiting up to 500 ms keeps the test from relying on that
    // being enough.
    ASSERT_TRUE (pumpUntil ([&] { return counter.seen.size() == 1; }, 500));

    // The item already selected still notifies, and exactly one item stays on.
    click (box.getMainButton());
    click (*box.getItemButton (3));
    ASSERT_TRUE (pumpUntil ([&] { return counter.seen.size() == 2; }, 500));
    EXPECT_EQ (counter.seen, (std::vector<int> { 3, 3 }));

    // The list is not reopened first: triggerClick acts on the button itself, whether or not it is
    // showing.
    click (*box.getItemButton (1));
    EXPECT_FALSE (box.getItemButton (3)->getToggleState());
    EXPECT_TRUE (box.getItemButton (1)->getToggleState());

    // counter is declared after box and so destroyed before it; it has to leave the listener list
    // while both exist.
    box.removeListener (&counter);
}

TEST (MComboBox, SetSelectedItemIndexShowsAtOnceAndNotifiesLater)
{
    MComboBox box;
    fill (box, k822::scaleNames);
    ChangeCounter counter;
    box.addListener (&counter);

    box.setSelectedItemIndex (13);
    EXPECT_EQ (box.getSelectedItemIndex(), 13);
    EXPECT_EQ (box.getMainButton().getButtonText(), "MIX");
    // Read before the loop runs, which shows that the call itself notified no one.
    EXPECT_TRUE (counter.seen.empty());
    ASSERT_TRUE (pumpUntil ([&] { return ! counter.seen.empty(); }, 500));
    EXPECT_EQ (counter.seen.front(), 13);

    // With 15 names the last valid index is 14, so 15 is the first one past the end. Bad indices
    // leave the selection as it was.
    for (int bad : { -1, 15, 1000 })
        box.setSelectedItemIndex (bad);
    EXPECT_EQ (box.getSelectedItemIndex(), 13);

    box.removeListener (&counter);
}

TEST (MComboBox, InsertsAtAPositionOrAppends)
{
    MComboBox box;
    box.addItem ("b", 0);
    box.addItem ("a", 0);
    // Position 99 is past the end, so the item is appended. The second insert at 0 has already
    // pushed "b" behind "a".
    box.addItem ("c", 99);
    ASSERT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemButton (0)->getButtonText(), "a");
    EXPECT_EQ (box.getItemButton (1)->getButtonText(), "b");
    EXPECT_EQ (box.getItemButton (2)->getButtonText(), "c");
    EXPECT_EQ (box.getItemButton (2)->getName(), "c");
}

TEST (MComboBox, DeletedFromItsOwnListenerStopsNotifying)
{
    auto box = std::make_unique<MComboBox>();
    fill (*box, k822::matrixModeNames);

    // Whichever listener runs first deletes the drop-down; the other must not be called.
    struct Deleter : MComboBox::Listener
    {
        Deleter (std::unique_ptr<MComboBox>& o, int& c) : owner (o), calls (c) {}
        void comboBoxChanged (MComboBox*) override
        {
            ++calls;
            // Destroys the drop-down in the middle of its own notification, so once this call
            // returns the sender may no longer touch its members or go on to the next listener.
            owner.reset();
        }
        std::unique_ptr<MComboBox>& owner;
        int& calls;
    };

    int calls = 0;
    Deleter first (box, calls), second (box, calls);
    box->addListener (&first);
    box->addListener (&second);
    box->setSelectedItemIndex (2);
    ASSERT_TRUE (pumpUntil ([&] { return box == nullptr; }, 500));
    // Gives a late second call time to arrive, as both listeners count into the same variable.
    pumpFor (30);
    EXPECT_EQ (calls, 1);
}

TEST (MComboBoxParameterAttachment, RoundTripWithARealParameter)
{
    ChoiceProcessor processor;
    MComboBox box;
    fill (box, k822::scaleNames);

    auto& parameter = processor.parameter (k822::ids::scale);
    // Set before the attachment exists, so only the attachment's initial update can bring index 4
    // to the list.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (4.0f));

    auto attachment = MComboBoxParameterAttachment::create (processor.state, k822::ids::scale, box);
    ASSERT_NE (attachment, nullptr);
    EXPECT_EQ (box.getSelectedItemIndex(), 4) << "the initial update selects the current choice";
    EXPECT_EQ (box.getMainButton().getButtonText(), "G");

    // Parameter to drop-down, and nothing is written back.
    GestureWatcher watcher;
    parameter.addListener (&watcher);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (14.0f));
    // Nothing is pumped before this check: a change made on this thread has to reach the list
    // within the call.
    EXPECT_EQ (box.getSelectedItemIndex(), 14);
    // Lets any delayed notification from the list reach the attachment; a write back to the
    // parameter would then show up as a gesture.
    pumpFor (50);
    EXPECT_EQ (watcher.gestures, 0);
    EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getValue()), 14.0f);

    // Drop-down to parameter, as one gesture.
    click (box.getMainButton());
    click (*box.getItemButton (9));
    ASSERT_TRUE (pumpUntil ([&] { return parameter.convertFrom0to1 (parameter.getValue()) == 9.0f; }, 500));
    EXPECT_EQ (watcher.gestures, 1);

    // The choice already set writes nothing.
    click (box.getMainButton());
    click (*box.getItemButton (9));
    pumpFor (50);
    EXPECT_EQ (watcher.gestures, 1);

    parameter.removeListener (&watcher);
}

TEST (MComboBoxParameterAttachment, NearestChoiceAndDegenerateLists)
{
    ChoiceProcessor processor;
    auto& continuous = processor.parameter ("continuous");

    // The expected index is value x (items - 1), rounded. Three items at 0.4 give 0.8, so 1, and
    // five at 0.63 give 2.52, so 3. Three items at 0.25 and 0.75 give the halves 0.5 and 1.5,
    // which go to 0 and 2.
    struct Row
    {
        int items;
        float value;
        int expected;
    };

    // Halves go to the even index.
    const Row rows[] = { { 3, 0.4f, 1 }, { 3, 0.24f, 0 }, { 3, 0.25f, 0 }, { 3, 0.75f, 2 }, { 5, 0.6f, 2 }, { 5, 0.63f, 3 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::to_string (row.items) + " items at " + std::to_string (row.value));
        MComboBox box;
        for (int i = 0; i < row.items; ++i)
            box.addItem (juce::String (i), i);

        continuous.setValueNotifyingHost (row.value);
        // Declared after the box it refers to, so it is destroyed first.
        MComboBoxParameterAttachment attachment (continuous, box);
        EXPECT_EQ (box.getSelectedItemIndex(), row.expected);
        // Runs pending notifications while the box and its attachment still exist.
        pumpFor (20);
    }

    // One item maps to proportion 0, and so does "nothing selected".
    MComboBox single;
    single.addItem ("only", 0);
    continuous.setValueNotifyingHost (0.8f);
    MComboBoxParameterAttachment singleAttachment (continuous, single);
    // With one item the index range is 0, so index / (items - 1) would be 0 / 0; the proportion
    // has to come out as 0 instead. The direct call needs no pumping.
    singleAttachment.comboBoxChanged (&single);
    EXPECT_FLOAT_EQ (continuous.getValue(), 0.0f);

    // An attachment made before the items exist: the list has nothing selected (-1)
    // when it first reports, and that writes proportion 0.
    MComboBox late;
    continuous.setValueNotifyingHost (0.8f);
    MComboBoxParameterAttachment lateAttachment (continuous, late);
    EXPECT_EQ (late.getSelectedItemIndex(), -1);
    fill (late, k822::matrixModeNames);
    lateAttachment.comboBoxChanged (&late);
    EXPECT_FLOAT_EQ (continuous.getValue(), 0.0f);
}

TEST (MComboBoxParameterAttachment, UnknownParameterGivesNoAttachment)
{
    ChoiceProcessor processor;
    MComboBox box;
    fill (box, k822::scaleNames);
    EXPECT_EQ (MComboBoxParameterAttachment::create (processor.state, "tf_k822_nothing_box", box), nullptr);
    // Still -1, so the failed call left the list untouched.
    EXPECT_EQ (box.getSelectedItemIndex(), -1);
}

TEST (MComboBoxParameterAttachment, BindsThePluginsScaleAndMatrixChoices)
{
    PluginProcessor processor;
    MComboBox scaleBox, matrixBox;
    scaleBox.setColumns (2.0f);
    fill (scaleBox, k822::scaleNames);
    fill (matrixBox, k822::matrixModeNames);

    auto scale = MComboBoxParameterAttachment::create (processor.getParameterState(), k822::ids::scale, scaleBox);
    auto matrix = MComboBoxParameterAttachment::create (processor.getParameterState(), k822::ids::matrixMode, matrixBox);
    ASSERT_NE (scale, nullptr);
    ASSERT_NE (matrix, nullptr);
    EXPECT_EQ (scaleBox.getSelectedItemIndex(), 0);
    EXPECT_EQ (matrixBox.getMainButton().getButtonText(), "Stereo");

    auto* matrixParameter = processor.getParameterState().getParameter (k822::ids::matrixMode);
    matrixBox.setSelectedItemIndex (4);
    // Comparing the text rather than the index also checks that the list and the parameter name
    // their choices in the same order.
    ASSERT_TRUE (pumpUntil ([&] { return matrixParameter->getCurrentValueAsText() == "Side"; }, 500));

    auto* scaleParameter = processor.getParameterState().getParameter (k822::ids::scale);
    scaleParameter->setValueNotifyingHost (scaleParameter->convertTo0to1 (6.0f));
    EXPECT_EQ (scaleBox.getMainButton().getButtonText(), "A");
}
