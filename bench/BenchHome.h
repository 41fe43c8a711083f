#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace k822bench
{
// One temporary home for the whole program, removed at exit: a processor writes its
// Default preset there, and browser benchmarks lay out their folders.
struct BenchHome
{
    BenchHome()
    {
        char pattern[] = "/tmp/k822-bench-home-XXXXXX";
        if (char* made = ::mkdtemp (pattern))
            dir = juce::File (juce::String (made));
        ::setenv ("HOME", dir.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_DOCUMENTS_DIR");
        ::unsetenv ("XDG_CONFIG_HOME");
        ::unsetenv ("XDG_DATA_HOME");
    }

    ~BenchHome() { dir.deleteRecursively(); }

    juce::File dir;
};

inline BenchHome& home()
{
    static BenchHome h;
    return h;
}

inline juce::ScopedJuceInitialiser_GUI& gui()
{
    static juce::ScopedJuceInitialiser_GUI g;
    return g;
}
} // namespace k822bench
