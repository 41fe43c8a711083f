/*
 * Maps item i of n to the proportion i / (n - 1) and back. Parameter changes come in through
 * setValue, selections through comboBoxChanged.
 */
#include "widgets/MComboBoxParameterAttachment.h"

#include <cmath>

std::unique_ptr<MComboBoxParameterAttachment> MComboBoxParameterAttachment::create (
    juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, MComboBox& box)
{
    if (auto* parameter = state.getParameter (parameterId))
        return std::make_unique<MComboBoxParameterAttachment> (*parameter, box, state.undoManager);

    return nullptr;
}

MComboBoxParameterAttachment::MComboBoxParameterAttachment (juce::RangedAudioParameter& parameterToUse, MComboBox& box,
                                                            juce::UndoManager* undoManager)
    : comboBox (&box),
      parameter (parameterToUse),
      attachment (parameterToUse, [this] (float value) { setValue (value); }, undoManager)
{
    // The items should be in the box by now, because setValue leaves an empty box without a
    // selection.
    attachment.sendInitialUpdate();
    box.addListener (this);
}

MComboBoxParameterAttachment::~MComboBoxParameterAttachment()
{
    if (auto* box = comboBox.getComponent())
        box->removeListener (this);
}

void MComboBoxParameterAttachment::setValue (float value)
{
    auto* box = comboBox.getComponent();

    if (box == nullptr || box->getNumItems() == 0)
        return;

    // With 4 items a proportion of 0.5 lands on 1.5 and picks item 2; with 2 items it lands on 0.5
    // and picks item 0.
    const auto proportion = parameter.convertTo0to1 (value);
    // Nearest item, exact halves to the even one.
    const auto index = (int) std::nearbyint (proportion * (float) (box->getNumItems() - 1));

    // A parameter change that matches the current item ends here, without another click.
    if (index != box->getSelectedItemIndex())
    {
        const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
        box->setSelectedItemIndex (index);
    }
}

void MComboBoxParameterAttachment::comboBoxChanged (MComboBox*)
{
    auto* box = comboBox.getComponent();

    if (ignoreCallbacks || box == nullptr)
        return;

    const auto n = box->getNumItems();
    // A single item would divide by zero, so it maps to 0. The limit below turns a selected index
    // of -1 into 0.
    const auto proportion = n > 1 ? (float) box->getSelectedItemIndex() / (float) (n - 1) : 0.0f;
    const auto value = parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, proportion));

    attachment.setValueAsCompleteGesture (value);
}
