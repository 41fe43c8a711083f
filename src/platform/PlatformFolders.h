#pragma once

#include <juce_graphics/juce_graphics.h>

// Operating-system folders the plug-in writes into. On Windows these are the shell's
// special folders; on Linux the shared folder is the user's documents folder, because
// the common documents folder there is not writable by users.
namespace platform
{
// Shared documents (presets, user guides). Never created here; an empty File when it
// cannot be determined.
juce::File sharedDocumentsFolder();

// The user's own documents folder (start folder of save dialogs).
juce::File userDocumentsFolder();

// The user's application-data folder (the browser's settings file).
juce::File userApplicationDataFolder();

// Moves a file or folder to the recycle bin / trash. Never copies: false (the item left
// untouched) when it cannot be moved there. On Linux this is the freedesktop trash of the
// item's file system, with its .trashinfo record.
bool moveToTrash (const juce::File& f);

// Moves a file or folder to target, which must not exist: an existing target is never
// replaced (the framework's moves delete it first). The target's folder must exist. A
// move to another file system copies (see below), then removes the source.
bool moveWithoutReplacing (const juce::File& source, const juce::File& target);

// Copies a file or a whole folder to target, which must not exist. The copy is built
// under a hidden temporary name in the target's folder and then renamed into place
// without replacing, so a failure leaves nothing behind and a reader never sees half a
// copy. A folder is never copied into itself.
bool copyFileWithoutReplacing (const juce::File& source, const juce::File& target);
bool copyFolderWithoutReplacing (const juce::File& source, const juce::File& target);

// The file with every link resolved: the real path of its deepest existing ancestor,
// followed by the rest of its path. An empty File stays empty.
juce::File canonicalFile (const juce::File& f);

// Hidden from the browser: a leading "." or the system's hidden attribute; an item whose
// attributes cannot be read counts as hidden.
bool isHidden (const juce::File& f);

// Opens a document with the system's handler.
bool openWithSystemHandler (const juce::File& f);

// The rectangle that bounds the work areas of all connected displays (logical pixels).
juce::Rectangle<int> boundsOfAllDisplayWorkAreas();
} // namespace platform
