#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The non-parameter settings of a state: children of a given type (the plug-in's
// "EXTRA") whose "id" names the key and whose "value" holds the setting. Types and keys
// compare without regard to case, so files written by other versions read the same.
class ExtraSettings
{
public:
    // Sets every matching child of the live tree; without one, appends a child. Every
    // change goes through undo (which may be null).
    static void write (juce::ValueTree state, const juce::var& value, const juce::String& key,
                       const juce::String& childType, juce::UndoManager* undo);

    // The first matching child's value, or fallback when there is none.
    static juce::var read (const juce::ValueTree& state, const juce::String& key, const juce::String& childType,
                           const juce::var& fallback);

    // True when the tree has any child of the type.
    static bool hasAny (const juce::ValueTree& state, const juce::String& childType);

    // The same as write, on a parsed state file; here the attribute name "id" also
    // compares without regard to case.
    static void write (juce::XmlElement& state, const juce::String& valueText, const juce::String& key,
                       const juce::String& childType);

private:
    static bool isSetting (const juce::ValueTree& child, const juce::String& key, const juce::String& childType);
};
