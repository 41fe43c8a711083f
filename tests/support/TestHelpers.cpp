#include "support/TestHelpers.h"

#include <cstdlib>

namespace k822test
{
TempHome::TempHome()
{
    if (const char* h = std::getenv ("HOME"))
    {
        previousHome = h;
        hadHome = true;
    }

    char pattern[] = "/tmp/k822-home-XXXXXX";
    if (char* made = ::mkdtemp (pattern))
        dir = juce::File (juce::String (made));

    ::setenv ("HOME", dir.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::unsetenv ("XDG_CONFIG_HOME");
}

TempHome::~TempHome()
{
    if (hadHome)
        ::setenv ("HOME", previousHome.c_str(), 1);
    else
        ::unsetenv ("HOME");

    if (dir.isDirectory() && dir.getFullPathName().startsWith ("/tmp/k822-home-"))
        dir.deleteRecursively();
}
} // namespace k822test
