#include "platform/PlatformFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
 #include <shellapi.h>
#endif

namespace platform
{
#if JUCE_WINDOWS
namespace
{
juce::File shellFolder (int csidl)
{
    WCHAR path[MAX_PATH + 256] = {};

    if (SHGetSpecialFolderPathW (nullptr, path, csidl, FALSE))
        return juce::File (juce::String (path));

    return {};
}
} // namespace

juce::File sharedDocumentsFolder() { return shellFolder (CSIDL_COMMON_DOCUMENTS); }
juce::File userDocumentsFolder() { return shellFolder (CSIDL_PERSONAL); }
juce::File userApplicationDataFolder() { return shellFolder (CSIDL_APPDATA); }

bool copyFile (const juce::File& source, const juce::File& destination)
{
    return CopyFileW (source.getFullPathName().toWideCharPointer(),
                      destination.getFullPathName().toWideCharPointer(), TRUE) != 0;
}
#else
namespace
{
// userDocumentsDirectory follows HOME and the XDG user-dirs file; without HOME it is
// meaningless, so answer "unknown".
bool homeKnown()
{
    auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    return home.isNotEmpty() && juce::File::isAbsolutePath (home);
}
} // namespace

juce::File sharedDocumentsFolder()
{
    if (! homeKnown())
        return {};

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File userDocumentsFolder() { return sharedDocumentsFolder(); }

juce::File userApplicationDataFolder()
{
    if (! homeKnown())
        return {};

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

bool copyFile (const juce::File& source, const juce::File& destination)
{
    if (destination.exists())
        return false;

    return source.copyFileTo (destination);
}
#endif

bool moveToTrash (const juce::File& f)
{
    return f.exists() && f.moveToTrash();
}

bool openWithSystemHandler (const juce::File& f)
{
    return f.existsAsFile() && f.startAsProcess();
}

juce::Rectangle<int> boundsOfAllDisplayWorkAreas()
{
    juce::Rectangle<int> all;

    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        all = all.isEmpty() ? d.userArea : all.getUnion (d.userArea);

    return all;
}
} // namespace platform
