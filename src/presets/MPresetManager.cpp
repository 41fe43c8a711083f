#include "presets/MPresetManager.h"

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

namespace
{
// Preset names in the state are relative paths written with backslashes, as on
// Windows, so states travel between systems; here they become this system's paths.
juce::String toStateName (const juce::File& file, const juce::File& root)
{
    auto relative = file.getRelativePathFrom (root).replaceCharacter ('/', '\\');
    return relative.dropLastCharacters (k822::presetFileExtension.length());
}
} // namespace

MPresetManager::MPresetManager (PluginProcessor& p) : processor (p)
{
    setInterceptsMouseClicks (false, false);
    showCurrentPresetName();
    startTimer (rearmTimerId, rearmDelayMs);
    setBrowserOpen (false);
}

MPresetManager::~MPresetManager()
{
    stopTimer (rearmTimerId);
}

void MPresetManager::setBrowserOpen (bool open)
{
    browserOpen = open;
    repaint();
    resized();
}

void MPresetManager::rearmModifiedTracking()
{
    processor.setExtraProperty (0, k822::keys::redDotState, k822::extraTypeName);
    processor.presetModified = false;
    processor.stopModifiedTracking();
    startTimer (rearmTimerId, rearmDelayMs);
    processor.stateChanged = false;
}

juce::File MPresetManager::presetFileFromState()
{
    const auto root = processor.presetHelper.presetRoot;
    auto name = processor.getExtraProperty (k822::keys::presetName, k822::extraTypeName).toString();

    if (root == juce::File() || name.isEmpty() || name == k822::invalidTreeText)
        return {};

    return root.getChildFile (name.replaceCharacter ('\\', '/') + k822::presetFileExtension);
}

void MPresetManager::showCurrentPresetName()
{
    const auto file = presetFileFromState();

    if (file.getFileNameWithoutExtension().isNotEmpty())
    {
        presetNameText = file.getFileNameWithoutExtension();
        currentPresetFile = file;
    }
}

void MPresetManager::onPresetLoaded (const juce::File& file)
{
    processor.setExtraProperty (toStateName (file, processor.presetHelper.presetRoot), k822::keys::presetName,
                                k822::extraTypeName);
    presetLoadedPending = 1;

    if (onPresetApplied)
        onPresetApplied (1);

    rearmModifiedTracking();
    currentPresetFile = file;
    presetNameText = file.getFileNameWithoutExtension();
}

void MPresetManager::loadPresetFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    const bool read = file.loadFileAsData (bytes);

    processor.setExtraProperty (0, k822::keys::version, k822::extraTypeName);
    loadingPreset = true;

    if (read)
        processor.setStateInformation (bytes.getData(), (int) bytes.getSize());

    onPresetLoaded (file);
    repaint();
}

void MPresetManager::refreshFromState()
{
    const auto file = presetFileFromState();

    if (file != juce::File())
        onPresetLoaded (file);

    repaint();
}

void MPresetManager::timerCallback (int timerID)
{
    if (timerID != rearmTimerId)
        return;

    stopTimer (rearmTimerId);
    processor.startModifiedTracking();
}
