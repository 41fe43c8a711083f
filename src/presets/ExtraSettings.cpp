/*
 * Stores settings as typed children with an id and a value, in a live ValueTree or in parsed XML.
 * Both writers update every match and append a child only when there was none. Reading stops at
 * the first match, so duplicates in a state agree after a write.
 */
#include "presets/ExtraSettings.h"

bool ExtraSettings::isSetting (const juce::ValueTree& child, const juce::String& key, const juce::String& childType)
{
    return child.getType().toString().equalsIgnoreCase (childType)
           && child.getProperty ("id").toString().equalsIgnoreCase (key);
}

// The tree is passed by value, but a ValueTree is a handle to shared data, so edits reach the
// caller's tree.
void ExtraSettings::write (juce::ValueTree state, const juce::var& value, const juce::String& key,
                           const juce::String& childType, juce::UndoManager* undo)
{
    bool matched = false;

    for (auto child : state)
    {
        if (isSetting (child, key, childType))
        {
            child.setProperty ("value", value, undo);
            matched = true;
        }
    }

    if (! matched)
    {
        // The child is filled before it is attached, so listeners on the state see it arrive
        // complete.
        juce::ValueTree child (childType);
        child.setProperty ("id", key, undo);
        child.setProperty ("value", value, undo);
        state.appendChild (child, undo);
    }
}

juce::var ExtraSettings::read (const juce::ValueTree& state, const juce::String& key, const juce::String& childType,
                               const juce::var& fallback)
{
    // A match without a "value" property gives a void var, not the fallback.
    for (const auto& child : state)
        if (isSetting (child, key, childType))
            return child.getProperty ("value");

    return fallback;
}

bool ExtraSettings::hasAny (const juce::ValueTree& state, const juce::String& childType)
{
    for (const auto& child : state)
        if (child.getType().toString().equalsIgnoreCase (childType))
            return true;

    return false;
}

void ExtraSettings::write (juce::XmlElement& state, const juce::String& valueText, const juce::String& key,
                           const juce::String& childType)
{
    bool matched = false;

    for (auto* child : state.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (childType))
            continue;

        for (int i = 0; i < child->getNumAttributes(); ++i)
        {
            // Attributes are walked by index because a lookup by name is case-sensitive and would
            // miss "ID". The loop ends after a match, since setAttribute may extend the list being
            // walked.
            if (child->getAttributeName (i).equalsIgnoreCase ("id") && child->getAttributeValue (i).equalsIgnoreCase (key))
            {
                child->setAttribute ("value", valueText);
                matched = true;
                break;
            }
        }
    }

    if (! matched)
    {
        auto* child = state.createNewChildElement (childType);
        child->setAttribute ("id", key);
        child->setAttribute ("value", valueText);
    }
}
