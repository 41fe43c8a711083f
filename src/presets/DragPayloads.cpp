#include "presets/DragPayloads.h"

juce::var makeFilesPayload (const juce::Array<juce::File>& files)
{
    juce::Array<juce::var> paths;
    for (const auto& f : files)
        paths.add (f.getFullPathName());

    auto* payload = new juce::DynamicObject();
    payload->setProperty ("kind", "files");
    payload->setProperty ("paths", paths);
    return juce::var (payload);
}
