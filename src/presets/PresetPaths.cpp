/*
 * Maps between preset files and the names or paths stored for them, and decides whether a file
 * lies inside the preset root. The root is held twice, as given for building paths and in
 * canonical form for testing them. Files looked up from stored text pass strictlyInside before
 * they are returned, and an empty file or string means refusal. With an empty root, these lookups
 * refuse everything.
 */
#include "presets/PresetPaths.h"

#include "platform/PlatformFolders.h"
#include "processor/Identifiers.h"

namespace
{
bool isDriveLetter (const juce::String& segment)
{
    return segment.length() >= 2 && segment[1] == ':' && juce::CharacterFunctions::isLetter (segment[0]);
}

bool isUsableSegment (const juce::String& segment)
{
    return segment.isNotEmpty() && segment != "." && segment != "..";
}
} // namespace

PresetPaths::PresetPaths() : PresetPaths (rootBelow (platform::sharedDocumentsFolder())) {}

// canonicalRoot is worked out once here, while tested files are resolved at each call.
PresetPaths::PresetPaths (const juce::File& root)
    : presetRoot (root), canonicalRoot (root == juce::File() ? juce::File() : platform::canonicalFile (root))
{
}

juce::File PresetPaths::rootBelow (const juce::File& documents)
{
    // Without a known documents folder there is no safe place to write to.
    if (documents == juce::File())
        return {};

    return documents.getChildFile (k822::companyName + "/" + k822::productName + "/Presets");
}

juce::File PresetPaths::favouritesFolder() const
{
    return presetRoot == juce::File() ? juce::File() : presetRoot.getChildFile ("FAV");
}

// The root itself counts as contained, unlike in strictlyInside, so a folder drag can be tested
// with it.
bool PresetPaths::contains (const juce::File& f) const
{
    if (canonicalRoot == juce::File() || f == juce::File())
        return false;

    const auto real = platform::canonicalFile (f);
    return real == canonicalRoot || real.isAChildOf (canonicalRoot);
}

bool PresetPaths::strictlyInside (const juce::File& f) const
{
    return canonicalRoot != juce::File() && f != juce::File() && platform::canonicalFile (f).isAChildOf (canonicalRoot);
}

juce::File PresetPaths::fileForStateName (const juce::String& name) const
{
    if (presetRoot == juce::File() || name.isEmpty() || name.startsWithChar ('\\') || name.startsWithChar ('/')
        || name.startsWithChar ('~'))
        return {};

    juce::StringArray segments;
    segments.addTokens (name, "\\/", {});

    // Empty segments are kept by the split, so "Bass//Sub" and a trailing separator are refused
    // below. "C:" at the front is refused as a drive.
    if (segments.isEmpty() || isDriveLetter (segments[0]))
        return {};

    for (const auto& s : segments)
        if (! isUsableSegment (s))
            return {};

    auto folder = presetRoot;
    for (int i = 0; i < segments.size() - 1; ++i)
        folder = folder.getChildFile (segments[i]);

    auto file = folder.getChildFile (segments[segments.size() - 1] + k822::presetFileExtension);

    if (! file.existsAsFile() && folder.isDirectory())
    {
        // Names stored on a system that ignores case may differ from the disk's.
        auto candidates = folder.findChildFiles (juce::File::findFiles, false, "*");
        // Sorted, so that among several names differing only in case the choice does not depend on
        // the disk's listing order.
        candidates.sort();

        for (const auto& c : candidates)
        {
            if (c.getFileName().equalsIgnoreCase (file.getFileName()))
            {
                file = c;
                break;
            }
        }
    }

    // Tests the place, not existence: with no match on the disk, the built path itself can be
    // returned.
    return strictlyInside (file) ? file : juce::File();
}

// The reverse of fileForStateName: Bass/Sub plus the extension, below the root, gives "Bass\Sub".
// The backslash is used on every platform, so stored names do not vary with the system.
juce::String PresetPaths::stateNameForFile (const juce::File& file) const
{
    if (! strictlyInside (file))
        return {};

    // Relative to the root as given when the file lies below it as given, else through
    // the real paths (the file was reached another way).
    auto relative = file.isAChildOf (presetRoot) ? file.getRelativePathFrom (presetRoot)
                                                 : platform::canonicalFile (file).getRelativePathFrom (canonicalRoot);
    relative = relative.replaceCharacter ('/', '\\');

    if (relative.endsWithIgnoreCase (k822::presetFileExtension))
        relative = relative.dropLastCharacters (k822::presetFileExtension.length());

    return relative;
}

juce::File PresetPaths::fileForFullPath (const juce::String& path) const
{
    // The framework also takes a leading "~" for an absolute path, hence the separate test.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || path.startsWithChar ('~'))
        return {};

   #if ! JUCE_WINDOWS
    if (! path.startsWithChar ('/'))
        return {};
   #endif

    juce::StringArray segments;
    segments.addTokens (path, "\\/", {});
    // Doubled separators are accepted here, unlike in state names; "." and ".." segments are still
    // refused.
    segments.removeEmptyStrings();

    for (const auto& s : segments)
        if (s == "." || s == "..")
            return {};

    const juce::File file (path);
    return strictlyInside (file) ? file : juce::File();
}

// Only the name is checked, as a single segment. Being static, this knows no root, so the caller
// must choose the folder.
juce::File PresetPaths::presetFileIn (const juce::File& folder, const juce::String& name)
{
    if (folder == juce::File() || ! isUsableSegment (name) || name.containsAnyOf ("/\\"))
        return {};

    return folder.getChildFile (name + k822::presetFileExtension);
}
