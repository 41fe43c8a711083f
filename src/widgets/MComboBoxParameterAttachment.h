#pragma once

#include "widgets/MComboBox.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Binds a drop-down to a choice parameter both ways: the parameter's value selects the
// nearest item, and a selection writes the item's proportion as one gesture.
class MComboBoxParameterAttachment : public MComboBox::Listener
{
public:
    // The attachment for the parameter `parameterId` of the state, or none when the
    // state has no such parameter (the drop-down then stays unbound).
    static std::unique_ptr<MComboBoxParameterAttachment> create (juce::AudioProcessorValueTreeState& state,
                                                                 const juce::String& parameterId, MComboBox& box);

    MComboBoxParameterAttachment (juce::RangedAudioParameter& parameter, MComboBox& box,
                                  juce::UndoManager* undoManager = nullptr);
    ~MComboBoxParameterAttachment() override;

    void comboBoxChanged (MComboBox*) override;

    // Parameter side, on the message thread: the value in the parameter's own range.
    void setValue (float value);

private:
    juce::Component::SafePointer<MComboBox> comboBox;
    juce::RangedAudioParameter& parameter;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MComboBoxParameterAttachment)
};
