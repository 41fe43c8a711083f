/*
 * Formats parameter values for the host and reads typed text back. The unit formatters share
 * withDecimals and ignore the length limit they are given, so a result may be longer than the host
 * asked for.
 */
#include "processor/ParameterText.h"

namespace ParameterText
{
juce::String withDecimals (float value, int decimals)
{
    return juce::String (static_cast<double> (value), decimals);
}

juce::String decibels2 (float value, int) { return withDecimals (value, 2) + " dB"; }
juce::String decibels1 (float value, int) { return withDecimals (value, 1) + " dB"; }
juce::String percent1 (float value, int) { return withDecimals (value, 1) + " %"; }
juce::String percent0 (float value, int) { return withDecimals (value, 0) + " %"; }
juce::String plain1 (float value, int) { return withDecimals (value, 1); }
juce::String plain0 (float value, int) { return withDecimals (value, 0); }
juce::String onOff (bool value, int) { return value ? "ON" : "OFF"; }
juce::String empty (bool, int) { return {}; }

juce::String choiceName (const juce::StringArray& names, float value)
{
    // The cast cuts towards zero, so 2.9 picks entry 2 and -0.5 still picks entry 0; -1 or the
    // list's size gives "Unknown".
    const auto index = static_cast<int> (value);

    if (index < 0 || index >= names.size())
        return "Unknown";

    return names[index];
}

float parseNumber (const juce::String& text)
{
    return text.getFloatValue();
}

bool parseSwitch (const juce::String& text)
{
    const auto t = text.trim();

    for (auto* word : { "on", "yes", "true" })
        if (t.equalsIgnoreCase (word))
            return true;

    for (auto* word : { "off", "no", "false" })
        if (t.equalsIgnoreCase (word))
            return false;

    // The words must match the whole trimmed text. Anything else is read as a number: "0.5" is on,
    // while "0" and text without a leading number are off.
    return t.getFloatValue() != 0.0f;
}
} // namespace ParameterText
