#pragma once

#include "widgets/MComboBoxLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's drop-down: a main button showing the current choice and a list of item
// buttons that open in place, inside the drop-down's own bounds, in one or more
// columns. Any press elsewhere in the process closes the list.
class MComboBox : public juce::Component,
                  public juce::Button::Listener,
                  private juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Called from the message loop after a selection, also of the item already selected.
        virtual void comboBoxChanged (MComboBox*) = 0;
    };

    MComboBox();
    ~MComboBox() override;

    // Inserts an item at `position`, or appends it when position is at or beyond the end.
    void addItem (const juce::String& text, int position = -1);

    // Selects item `index` (its click arrives asynchronously and notifies the listeners);
    // an index outside the items is ignored.
    void setSelectedItemIndex (int index);
    int getSelectedItemIndex() const noexcept { return selectedIndex; }
    int getNumItems() const noexcept { return items.size(); }

    void addListener (Listener*);
    void removeListener (Listener*);

    void closeList();
    bool isListOpen() const noexcept;

    // How many columns the list has (at least 1).
    void setColumns (float numColumns);
    float getColumns() const noexcept { return columns; }

    juce::TextButton& getMainButton() noexcept { return mainButton; }
    juce::TextButton* getItemButton (int index) const noexcept { return items[index]; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    MComboBoxLAF itemLook, mainLook;
    juce::Colour backdropColour { 0x99000000 };

private:
    void handleAsyncUpdate() override;
    void toggleList();

    juce::OwnedArray<juce::TextButton> items;
    juce::TextButton mainButton { "1" };
    int selectedIndex = -1;
    juce::ListenerList<Listener> listeners;
    float columns = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MComboBox)
};
