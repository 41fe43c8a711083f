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
    static juce::ScopedJuceInitialiser_GUI g;
    return g;
}
} // namespace k822bench
