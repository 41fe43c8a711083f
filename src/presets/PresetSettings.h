#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The preset browser's settings file, shared by every instance and both plug-in formats:
// ~/.config/Tarnwick Fenlow/K822 Halyard_Presets.settings on Linux, the application-data
// folder's Tarnwick Fenlow\K822 Halyard_Presets.settings on Windows. Every access goes
// through one process-wide lock, and writes go through a checked temporary file, so a
// failed write never leaves a truncated file.
namespace PresetSettings
{
juce::PropertiesFile::Options options();

// The lock every opened settings file uses as its process lock (re-entry is counted,
// so a holder may reload and save inside it).
juce::InterProcessLock& processLock();

std::unique_ptr<juce::PropertiesFile> open();

// Writes the framework's XML properties document and clears the file's pending flag, so
// the framework never writes it itself. False (the old file intact) on failure.
bool save (juce::PropertiesFile& settings);
} // namespace PresetSettings
