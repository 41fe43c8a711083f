#pragma once

#include <juce_core/juce_core.h>

// What a drag inside the preset browser carries: a juce::DynamicObject whose "kind"
// property comes first and names the payload.

// "kind" = "files", "paths" = the files' full paths, in the given order.
juce::var makeFilesPayload (const juce::Array<juce::File>& files);

// "kind" = "dir", "path" = the folder's full path.
juce::var makeFolderPayload (const juce::File& folder);

// The files of a files payload (the output cleared first); false for any other payload
// or when it names no file. Paths are taken as full paths, unchecked.
bool readFilesPayload (const juce::var& description, juce::Array<juce::File>& files);

// The folder of a folder payload; false for any other payload.
bool readFolderPayload (const juce::var& description, juce::File& folder);

// An existing file (not a folder) named "Default" ignoring case, with any extension, in
// any folder: never moved, copied or imported by a drop.
bool isDefaultPresetFile (const juce::File& file);
