#pragma once

#include <juce_core/juce_core.h>

// The value-to-text and text-to-value rules of the host parameters.
namespace ParameterText
{
// Value with n decimals as a standard stream writes it: fixed for n >= 1, general
// notation with six significant digits for n = 0.
juce::String withDecimals (float value, int decimals);

juce::String decibels2 (float value, int maxLength);  // "-24.00 dB"
juce::String decibels1 (float value, int maxLength);  // "6.0 dB"
juce::String percent1 (float value, int maxLength);   // "50.0 %"
juce::String percent0 (float value, int maxLength);   // "50 %"
juce::String plain1 (float value, int maxLength);     // "3.5"
juce::String plain0 (float value, int maxLength);     // "0.388"
juce::String onOff (bool value, int maxLength);       // "ON" / "OFF"
juce::String empty (bool value, int maxLength);       // ""

// The name of choice int(value), or "Unknown" outside the list.
juce::String choiceName (const juce::StringArray& names, float value);

// Leading number of the text; a following unit is ignored.
float parseNumber (const juce::String& text);

// Switch texts: on/off, yes/no, true/false in any case, otherwise on when the number
// is not 0. Accepting the words lets a host type back what the parameter displays.
bool parseSwitch (const juce::String& text);
} // namespace ParameterText
