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

// Moves a file or folder to the recycle bin / trash; false when that is not possible.
bool moveToTrash (const juce::File& f);

// Copies a file; false on any failure.
bool copyFile (const juce::File& source, const juce::File& destination);

// Opens a document with the system's handler.
bool openWithSystemHandler (const juce::File& f);

// The rectangle that bounds the work areas of all connected displays (logical pixels).
juce::Rectangle<int> boundsOfAllDisplayWorkAreas();
} // namespace platform
