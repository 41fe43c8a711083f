#pragma once

#include "support/TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace k822bench
{
// One temporary home for the whole program, removed at exit: a processor writes its
// Default preset there, and browser benchmarks lay out their folders.
inline k822test::TempHome& home()
{
    static k822test::TempHome h;
    return h;
}

inline juce::ScopedJuceInitialiser_GUI& gui()
{
    // The framework keeps its objects to delete at shutdown in a list of its own, made
    // with the first of them (every editor makes one). Made here first, the list outlives
    // this initialiser, which empties it at exit.
    struct First : juce::DeletedAtShutdown
    {
    };
    static const bool listMade = [] { delete new First(); return true; }();
    static juce::ScopedJuceInitialiser_GUI g;
    juce::ignoreUnused (listMade);
    return g;
}
} // namespace k822bench
