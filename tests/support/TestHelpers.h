#pragma once

#include <juce_core/juce_core.h>

#include <memory>

#include <sys/resource.h>

namespace k822test
{
// Points HOME (and the XDG folders that follow it) at a new empty folder for as
// long as it lives, then restores the old value and deletes the folder. XDG_DATA_HOME
// is cleared too, so a test's trash is the temporary home's, never a real one.
class TempHome
{
public:
    TempHome();
    ~TempHome();

    juce::File folder() const { return dir; }

private:
    juce::File dir;
    std::string previousHome;
    bool hadHome = false;
};

// The file's bytes (empty when it cannot be read).
inline juce::MemoryBlock contentOf (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

// Caps the size of every file the process writes (SIGXFSZ ignored, so a write past the
// cap fails with EFBIG) for as long as it lives. Works as root, where mode bits stop
// nothing.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes);
    ~ScopedFileSizeLimit();

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace k822test
