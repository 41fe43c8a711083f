#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace k822host
{
// The framework's VST3 host keeps a plug-in's state as one blob: binary XML whose root
// "VST3PluginState" holds the component's and the controller's chunks in base 64. These
// helpers reach the component chunk inside it, so that a state file or a damaged chunk
// can be handed to the plug-in exactly as a host would hand it over.
class HostStateBlob
{
public:
    // The component chunk of a host blob, or an empty block when the blob has none.
    static juce::MemoryBlock componentChunk (const juce::MemoryBlock& hostState);

    // A host blob that carries only this component chunk.
    static juce::MemoryBlock fromComponentChunk (const juce::MemoryBlock& componentState);

    // True when the bytes are a host blob (rather than a bare component chunk).
    static bool isHostBlob (const juce::MemoryBlock& bytes);
};
} // namespace k822host
