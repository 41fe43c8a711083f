#pragma once

#include <juce_core/juce_core.h>

// What a drag inside the preset browser carries: a juce::DynamicObject whose "kind"
// property comes first and names the payload.

// "kind" = "files", "paths" = the files' full paths, in the given order.
juce::var makeFilesPayload (const juce::Array<juce::File>& files);
