#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace k822test
{
// Points HOME (and the XDG folders that follow it) at a new empty folder for as
// long as it lives, then restores the old value and deletes the folder.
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
} // namespace k822test
