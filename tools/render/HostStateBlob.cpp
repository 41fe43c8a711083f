/*
 * Wraps and unwraps the component chunk by way of the framework's binary XML, with one shared
 * parser deciding what counts as a host blob.
 */
#include "HostStateBlob.h"

namespace k822host
{
namespace
{
const char* const rootTag = "VST3PluginState";
const char* const componentTag = "IComponent";

std::unique_ptr<juce::XmlElement> parseHostBlob (const juce::MemoryBlock& bytes)
{
    // Bytes without the framework's binary XML header give a null pointer here, so a bare chunk is
    // told apart without an error.
    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());

    if (xml != nullptr && xml->hasTagName (rootTag))
        return xml;

    return {};
}
} // namespace

juce::MemoryBlock HostStateBlob::componentChunk (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock chunk;

    // A chunk that fails to decode is emptied, so callers never see partial bytes.
    if (auto xml = parseHostBlob (hostState))
        if (auto* component = xml->getChildByName (componentTag))
            if (! chunk.fromBase64Encoding (component->getAllSubText()))
                chunk.reset();

    return chunk;
}

juce::MemoryBlock HostStateBlob::fromComponentChunk (const juce::MemoryBlock& componentState)
{
    juce::XmlElement root (rootTag);
    // MemoryBlock's own base 64 form puts the byte count first, so only its matching decoder reads
    // it.
    root.createNewChildElement (componentTag)->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (root, blob);
    return blob;
}

bool HostStateBlob::isHostBlob (const juce::MemoryBlock& bytes)
{
    return parseHostBlob (bytes) != nullptr;
}
} // namespace k822host
