/*
 * Runs a drop-down whose list is a set of child buttons shown and hidden as a group, so the first
 * item's visibility stands for the open state. The main button's onClick toggles the group. An
 * item's click reaches buttonClicked, which stores the index, copies text and colours to the main
 * button, closes the list and schedules the listeners' call. A selection made from code takes the
 * same road by triggering the item's click.
 */
#include "widgets/MComboBox.h"

#include <cmath>

MComboBox::MComboBox()
{
    mainLook.justification = juce::Justification::centred;
    mainLook.indentText = false;
    mainLook.shadeWhenHovered = 0;

    mainButton.setLookAndFeel (&mainLook);
    mainButton.addListener (this);
    mainButton.onClick = [this] { toggleList(); };
    addAndMakeVisible (mainButton);

    // The drop-down's own area lets the mouse through to what lies beneath, while its buttons
    // still take clicks.
    setInterceptsMouseClicks (false, true);

    // Presses anywhere in the process close the list, so the drop-down hears them all.
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

MComboBox::~MComboBox()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    // Drops a notification still in the queue, so no listener is called for a drop-down that is
    // being destroyed.
    cancelPendingUpdate();

    for (auto* item : items)
        item->setLookAndFeel (nullptr);

    mainButton.setLookAndFeel (nullptr);
}

void MComboBox::addItem (const juce::String& text, int position)
{
    auto* item = new juce::TextButton (text);
    item->setName (text);
    item->addListener (this);
    item->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    item->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFFFF00));
    item->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFFF00));

    itemLook.justification = juce::Justification::centredLeft;
    itemLook.indentText = true;
    item->setLookAndFeel (&itemLook);

    // Clicks toggle, and the radio group keeps exactly one item on.
    item->setClickingTogglesState (true);
    item->setRadioGroupId (1);

    if (position < 0 || position >= items.size())
        items.add (item);
    else
        items.insert (position, item);

    // The new item starts hidden. Closing hides the others too, since isListOpen would otherwise
    // judge a mixed group by its first item, and resized divides the height anew.
    addChildComponent (item);
    closeList();
    resized();
}

void MComboBox::setSelectedItemIndex (int index)
{
    auto* item = items[index];

    if (item == nullptr)
        return;

    // The click arrives later through the message queue. Text and index are therefore set here as
    // well, so getSelectedItemIndex is right at once; colours and listeners follow with the click.
    item->triggerClick();
    mainButton.setButtonText (item->getButtonText());
    selectedIndex = index;
}

void MComboBox::addListener (Listener* l) { listeners.add (l); }
void MComboBox::removeListener (Listener* l) { listeners.remove (l); }

bool MComboBox::isListOpen() const noexcept
{
    return ! items.isEmpty() && items.getFirst()->isVisible();
}

void MComboBox::closeList()
{
    for (auto* item : items)
        if (item->isVisible())
            item->setVisible (false);

    repaint();
}

void MComboBox::toggleList()
{
    if (isListOpen())
    {
        closeList();
        return;
    }

    for (auto* item : items)
        if (! item->isVisible())
            item->setVisible (true);

    repaint();
}

void MComboBox::setColumns (float numColumns)
{
    columns = juce::jmax (1.0f, numColumns);
    resized();
}

void MComboBox::mouseDown (const juce::MouseEvent& e)
{
    auto* pressed = e.originalComponent;

    // A press on the main button must not close the list, or the click on release would find it
    // closed and open it again. A pressed item must stay visible to complete its click.
    if (pressed == &mainButton || items.contains (dynamic_cast<juce::TextButton*> (pressed)))
        return;

    for (auto* item : items)
        if (item->isVisible())
            item->setVisible (false);

    repaint();
}

void MComboBox::buttonClicked (juce::Button* button)
{
    // The main button's click is handled by its onClick.
    if (button == &mainButton)
        return;

    const auto index = items.indexOf (dynamic_cast<juce::TextButton*> (button));

    if (index < 0)
        return;

    selectedIndex = index;
    mainButton.setButtonText (button->getButtonText());
    mainButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    mainButton.setColour (juce::TextButton::textColourOnId, button->findColour (juce::TextButton::textColourOnId));
    mainButton.setColour (juce::TextButton::textColourOffId, button->findColour (juce::TextButton::textColourOffId));
    // Several selections before the message loop runs merge into one notification, and the
    // listeners then read the last index.
    triggerAsyncUpdate();
    closeList();
}

void MComboBox::handleAsyncUpdate()
{
    // A listener may delete this drop-down; the checker then ends the loop and keeps the code
    // below from touching a dead object.
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.comboBoxChanged (this); });

    if (checker.shouldBailOut())
        return;

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void MComboBox::resized()
{
    const auto n = items.size();
    const auto w = getWidth();
    const auto h = (float) getHeight();
    const auto c = columns;
    // Rounds up for whole column counts: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows. Items
    // fill a column downwards before the next one starts.
    const auto rows = (int) (((float) n + c - 1.0f) / c);
    const auto columnWidth = (int) ((float) w / c);

    if (c == 1.0f)
    {
        mainButton.setBounds (0, 0, columnWidth, (int) std::ceil (h * 0.95f * c / (float) (n + 1)));

        // Without items there is nothing to divide the height among.
        if (n == 0)
            return;

        // With 4 items in 110 pixels the main button is 21 high and itemHeight is 24. Items then
        // start 21.6 apart and are 23 high, so neighbours overlap slightly; the last runs from 86
        // to 109.
        const auto itemHeight = (int) std::ceil (h * 0.86f * c / (float) n);

        for (int i = 0; i < n; ++i)
            items.getUnchecked (i)->setBounds ((i / rows) * columnWidth,
                                               (int) ((float) (i % rows + 1) * (float) itemHeight * 0.9f),
                                               columnWidth,
                                               (int) ((float) itemHeight * 0.99f));
        return;
    }

    const auto itemHeight = (int) std::ceil (h * 0.86f * c / (float) (n + 1));
    // With 2 columns in 200 pixels the main button starts at 50 and is 100 wide, which centres it
    // above them.
    mainButton.setBounds ((int) std::ceil ((float) w / (2.0f * c)), 0, columnWidth, itemHeight);

    for (int i = 0; i < n; ++i)
        items.getUnchecked (i)->setBounds ((i / rows) * columnWidth, (i % rows + 1) * itemHeight, columnWidth, itemHeight);
}

void MComboBox::paint (juce::Graphics& g)
{
    if (! isListOpen())
        return;

    const auto n = items.size();
    // The backdrop begins about one row down: 110 pixels and 4 items in one column give 22, just
    // below the main button. The intersection trims the part that hangs over the bottom.
    const auto top = (int) ((float) getHeight() * columns / (float) (n + 1));
    g.setColour (backdropColour);
    g.fillRect (getLocalBounds().getIntersection ({ 0, top, getWidth(), getHeight() }));
}
