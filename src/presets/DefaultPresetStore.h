#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

// The Default preset: a state file named "Default" in the preset root that every new
// instance starts from. Finds it, creates it from the live state when it is missing
// and loads it; rewrites single "EXTRA" entries in it for preferences that should hold
// for later instances. Runs on the constructing or the message thread, never on the
// audio thread.
class DefaultPresetStore
{
public:
    // The live state (tree and undo, which may be null) and the lock that serialises
    // every state call, all owned by the caller and outliving the store; the root is the
    // preset folder (empty: no folder, nothing is stored).
    DefaultPresetStore (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undo,
                        juce::CriticalSection& stateLock, const juce::File& root);

    // Deletes stale temporary files of interrupted writes in the root, then lists the
    // root's preset files.
    juce::Array<juce::File> listPresetFiles();

    // Creates the Default file from the live state (after adding the preset name and
    // the editor size to it) when none of files is a usable Default file; the new file
    // is appended to the list.
    juce::Array<juce::File> ensureDefaultPreset (juce::Array<juce::File> files);

    // Lists, ensures, then reads the Default files (in list order), for the caller to
    // restore; the state lock is held meanwhile.
    juce::Array<juce::MemoryBlock> readDefaultPresets();

    // Sets (or adds) one entry of type childType inside the stored Default file. The
    // file is never created here, and a file that does not parse is left alone.
    // True when the file was rewritten.
    bool setDefaultEntry (const juce::var& value, const juce::String& key, const juce::String& childType);

    // The same for several entries in one rewrite: (key, text of "value") pairs, applied
    // in order.
    using EntryText = std::pair<juce::String, juce::String>;
    bool setDefaultEntries (const std::vector<EntryText>& entries, const juce::String& childType);

    // A file directly in the root named "Default" + extension, ignoring case.
    bool isDefaultFile (const juce::File& file) const;

    // The first Default file of the list, or an empty File.
    juce::File findDefaultFile (const juce::Array<juce::File>& files) const;

    const juce::File presetRoot;

private:
    juce::Array<juce::File> matchingFiles() const;

    juce::AudioProcessorValueTreeState& state;
    juce::UndoManager* const undoManager;
    juce::CriticalSection& stateLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultPresetStore)
};
