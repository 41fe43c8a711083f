#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's content so that a reader sees either the old or the new bytes.
// The bytes go to a hidden temporary file beside the target; every write, the flush
// and the final rename are checked, and the target is replaced only when all of them
// worked. The framework's own replaceWithData ignores a failed write and can swap a
// good file for a truncated one.
class SafeFileWriter
{
public:
    // False (target untouched, temporary file removed) on any failure. Empty content
    // is refused: an empty preset is never a valid one.
    static bool replaceWithData (const juce::File& target, const void* data, size_t numBytes);

    // The same for a file that must not exist yet: the final rename never replaces, so a
    // file that appeared meanwhile is kept and the call fails.
    static bool createWithData (const juce::File& target, const void* data, size_t numBytes);

    // The hidden sibling the writer uses for target: ".<name>_temp<hex><ext>", the
    // same shape as the framework's temporary files.
    static juce::File temporaryFileFor (const juce::File& target);

    // True for a name of that shape (the extension compared ignoring case).
    static bool isTemporaryFileName (const juce::String& fileName, const juce::String& extension);

private:
    // The bytes in a checked temporary sibling of target, or an empty File on failure.
    static juce::File writeTemporary (const juce::File& target, const void* data, size_t numBytes);
};
