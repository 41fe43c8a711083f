#pragma once

#include <juce_core/juce_core.h>

// Name rules of the preset browser: what a typed name becomes, how a preset file is
// shown, which files are presets, and the order folders are listed in.
namespace PresetNames
{
// A name the user typed, made fit for a file or folder name: white space and control
// characters gone, characters no file name may hold removed, and no leading or trailing
// full stops or spaces (a dot name would be hidden and never listed again). Empty when
// nothing usable is left.
juce::String makeLegalPresetName (const juce::String& text);

// The file's name without its last extension; a name whose only full stop is its first
// character is kept whole.
juce::String presetDisplayName (const juce::File& file);

// True when the file's shown name is "Default", ignoring case.
bool isDefaultPresetName (const juce::File& file);

// The preset extension, compared ignoring case.
bool isPresetFile (const juce::File& file);

// Natural order of names, -1, 0 or 1: digit runs compare by value (leading zeros never
// count, runs of any length), other characters ignoring case.
int naturalFileNameCompare (const juce::String& a, const juce::String& b);
} // namespace PresetNames
