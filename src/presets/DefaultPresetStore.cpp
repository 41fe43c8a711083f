/*
 * Keeps one preset file in the root folder that supplies the starting state. The folder listing is
 * searched for it, a missing or zero-byte file is written from the live tree, and the raw bytes go
 * back to the caller. Settings are changed by parsing the file, editing the XML and replacing the
 * file as a whole. Listing before such an edit also deletes stale temporaries, while reading
 * leaves them alone.
 */
#include "presets/DefaultPresetStore.h"

#include "presets/ExtraSettings.h"
#include "presets/SafeFileWriter.h"
#include "processor/Identifiers.h"

namespace
{
const juce::String defaultFileName { "Default" + k822::presetFileExtension };
} // namespace

DefaultPresetStore::DefaultPresetStore (juce::AudioProcessorValueTreeState& liveState, juce::UndoManager* undo,
                                        juce::CriticalSection& lock, const juce::File& root)
    : presetRoot (root), state (liveState), undoManager (undo), stateLock (lock)
{
}

juce::Array<juce::File> DefaultPresetStore::matchingFiles() const
{
    juce::Array<juce::File> result;

    if (! presetRoot.isDirectory())
        return result;

    // The wildcard is case-sensitive on Linux, so the extension is compared here.
    for (const auto& f : presetRoot.findChildFiles (juce::File::findFiles, false, "*"))
        if (f.getFileName().endsWithIgnoreCase (k822::presetFileExtension))
            result.add (f);

    return result;
}

juce::Array<juce::File> DefaultPresetStore::listPresetFiles()
{
    // Deleting comes first and the folder is then listed again, so removed temporaries drop out of
    // the result. One that cannot be deleted stays in the list.
    for (const auto& f : matchingFiles())
        if (SafeFileWriter::isTemporaryFileName (f.getFileName(), k822::presetFileExtension))
            f.deleteFile();

    return matchingFiles();
}

bool DefaultPresetStore::isDefaultFile (const juce::File& file) const
{
    return presetRoot != juce::File() && file.getParentDirectory() == presetRoot
           && file.getFileName().equalsIgnoreCase (defaultFileName);
}

juce::File DefaultPresetStore::findDefaultFile (const juce::Array<juce::File>& files) const
{
    for (const auto& f : files)
        if (isDefaultFile (f))
            return f;

    return {};
}

juce::Array<juce::File> DefaultPresetStore::ensureDefaultPreset (juce::Array<juce::File> files)
{
    auto existing = findDefaultFile (files);

    // An empty Default (left by an interrupted write) holds nothing to lose and would
    // otherwise block the Default for good, so it is re-created in place.
    if (existing.existsAsFile() && existing.getSize() > 0)
        return files;

    // These entries are written before the root is checked, so the live tree gets them even
    // without a folder, and before copyState, so the saved file contains them.
    const juce::ScopedLock sl (stateLock);
    ExtraSettings::write (state.state, "Default", k822::keys::presetName, k822::extraTypeName, undoManager);
    ExtraSettings::write (state.state, 931.0, k822::keys::width, k822::extraTypeName, undoManager);
    ExtraSettings::write (state.state, 489.0, k822::keys::height, k822::extraTypeName, undoManager);

    if (presetRoot == juce::File())
        return files;

    // An empty file found under another spelling, such as "default", keeps its name and its place
    // in the list. Only a newly created file is appended below, so the list gains no duplicate.
    const auto target = existing != juce::File() ? existing : presetRoot.getChildFile (defaultFileName);

    juce::MemoryBlock bytes;
    if (auto xml = state.copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, bytes);

    if (SafeFileWriter::replaceWithData (target, bytes.getData(), bytes.getSize()) && existing == juce::File())
        files.add (target);

    return files;
}

juce::Array<juce::MemoryBlock> DefaultPresetStore::readDefaultPresets()
{
    // ensureDefaultPreset takes this lock again on the same thread, which works because
    // juce::CriticalSection is re-entrant.
    const juce::ScopedLock sl (stateLock);
    juce::Array<juce::MemoryBlock> contents;

    for (const auto& f : ensureDefaultPreset (matchingFiles()))
    {
        if (! isDefaultFile (f))
            continue;

        // A zero-byte file whose re-creation failed is still listed, so the size is checked again
        // here.
        juce::MemoryBlock bytes;
        if (f.loadFileAsData (bytes) && bytes.getSize() > 0)
            contents.add (std::move (bytes));
    }

    return contents;
}

bool DefaultPresetStore::setDefaultEntry (const juce::var& value, const juce::String& key,
                                          const juce::String& childType)
{
    return setDefaultEntries ({ { key, value.toString() } }, childType);
}

bool DefaultPresetStore::setDefaultEntries (const std::vector<EntryText>& entries, const juce::String& childType)
{
    const auto file = findDefaultFile (listPresetFiles());
    if (file == juce::File())
        return false;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.getSize() == 0)
        return false;

    auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (k822::stateTypeName))
        return false;

    // Edits apply to the parsed copy, so the file changes only in the single replacement at the
    // end. With pairs (a, 1) then (a, 2), the second overwrites the first and 2 is stored.
    for (const auto& [key, text] : entries)
        ExtraSettings::write (*xml, text, key, childType);

    juce::MemoryBlock out;
    juce::AudioProcessor::copyXmlToBinary (*xml, out);
    return SafeFileWriter::replaceWithData (file, out.getData(), out.getSize());
}
