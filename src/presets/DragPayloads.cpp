/*
 * Packs files or a folder into a tagged object for a drag and unpacks it again at the drop. Both
 * readers go through one check of the tag, so a foreign description is refused before its paths
 * are looked at.
 */
#include "presets/DragPayloads.h"

#include "presets/PresetNames.h"

namespace
{
juce::DynamicObject* payloadOfKind (const juce::var& description, const char* kind)
{
    auto* object = description.getDynamicObject();
    if (object == nullptr || ! object->hasProperty ("kind"))
        return nullptr;

    const auto& value = object->getProperty ("kind");
    return value.isString() && value.toString() == kind ? object : nullptr;
}
} // namespace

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

juce::var makeFolderPayload (const juce::File& folder)
{
    auto* payload = new juce::DynamicObject();
    payload->setProperty ("kind", "dir");
    payload->setProperty ("path", folder.getFullPathName());
    return juce::var (payload);
}

bool readFilesPayload (const juce::var& description, juce::Array<juce::File>& files)
{
    auto* object = payloadOfKind (description, "files");
    if (object == nullptr)
        return false;

    // A payload of another kind has returned by now with the caller's list unchanged. Entries that
    // are not absolute path strings are dropped: on Linux, "/a/x", "b" and 5 leave just /a/x, and
    // the result is true.
    files.clear();

    if (const auto* paths = object->getProperty ("paths").getArray())
        for (const auto& path : *paths)
            if (path.isString() && juce::File::isAbsolutePath (path.toString()))
                files.add (juce::File (path.toString()));

    return ! files.isEmpty();
}

bool readFolderPayload (const juce::var& description, juce::File& folder)
{
    auto* object = payloadOfKind (description, "dir");
    if (object == nullptr)
        return false;

    const auto path = object->getProperty ("path").toString();
    // The result reports only the kind: a missing or relative path still returns true with an
    // empty folder, so callers must check the folder too.
    folder = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    return true;
}

bool isDefaultPresetFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile() && file.getFileNameWithoutExtension().equalsIgnoreCase ("Default");
}
