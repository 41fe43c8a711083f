#pragma once

#include <juce_core/juce_core.h>

// The preset root and every translation between stored names and files. Names that
// come from outside (a state's preset name, a favourite, a drag payload) only ever
// resolve to files inside the root: the checks are made on the real paths, so a link
// cannot lead out of it, while a root that is itself reached through a link still works.
class PresetPaths
{
public:
    // The root below the user's documents folder; empty when that is unknown.
    PresetPaths();
    explicit PresetPaths (const juce::File& root);

    // Documents + "Tarnwick Fenlow/K822 Halyard/Presets"; empty when documents is empty.
    static juce::File rootBelow (const juce::File& documents);

    const juce::File& root() const noexcept { return presetRoot; }

    // The favourites node's path: root + "FAV". Never created; empty without a root.
    juce::File favouritesFolder() const;

    // True for the root itself and everything whose real path lies below the real root.
    bool contains (const juce::File& f) const;

    // The preset file a stored name ("Bass\Deep Sub", "/" accepted as well) stands for,
    // or an empty File when the name is refused: empty, "." or ".." segments, a leading
    // separator, "~", a drive letter, or a result outside the root. When the exact file
    // is missing, a file of the same folder whose name matches ignoring case is taken.
    juce::File fileForStateName (const juce::String& name) const;

    // The stored name of a preset file inside the root: its path from the root with "\"
    // separators, without the extension. Empty for a file outside the root.
    juce::String stateNameForFile (const juce::File& file) const;

    // A stored full path (favourites, drag payloads) as a file inside the root, or an
    // empty File: the path must be absolute and pass the same refusals.
    juce::File fileForFullPath (const juce::String& path) const;

    // folder + name + the preset extension; empty when name is no single file name.
    static juce::File presetFileIn (const juce::File& folder, const juce::String& name);

private:
    bool strictlyInside (const juce::File& f) const;

    juce::File presetRoot;
    juce::File canonicalRoot;
};
