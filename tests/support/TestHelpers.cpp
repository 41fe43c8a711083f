/*
 * Swaps process-wide settings, HOME or the file size limit with its signal handler, in
 * constructors and puts them back in destructors, so nested objects must end in reverse order.
 */
#include "support/TestHelpers.h"

#include <csignal>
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
    ::unsetenv ("XDG_DATA_HOME");
}

TempHome::~TempHome()
{
    if (hadHome)
        ::setenv ("HOME", previousHome.c_str(), 1);
    else
        ::unsetenv ("HOME");

    // The prefix check keeps the recursive delete to folders made from the pattern above.
    if (dir.isDirectory() && dir.getFullPathName().startsWith ("/tmp/k822-home-"))
        dir.deleteRecursively();
}

ScopedFileSizeLimit::ScopedFileSizeLimit (rlim_t bytes)
{
    previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    ::getrlimit (RLIMIT_FSIZE, &previous);
    rlimit capped = previous;
    // Only the soft limit drops; a lowered hard limit could not be raised again without privilege.
    capped.rlim_cur = bytes;
    ::setrlimit (RLIMIT_FSIZE, &capped);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    ::setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);
}
} // namespace k822test
