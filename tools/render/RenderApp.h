#pragma once

#include <juce_core/juce_core.h>

#include <iosfwd>

namespace k822host
{
// The render tool as a whole: reads the options, loads the plug-in, applies the state and
// settings, renders and reports. Its caller owns the framework's initialiser and so the
// message thread, which is the calling thread.
class RenderApp
{
public:
    // Returns the process exit status: 0 on success, 1 when something failed, 2 for bad
    // arguments. Problems go to `err` as one line each.
    static int run (const juce::StringArray& args, const juce::File& defaultBundle, std::ostream& out,
                    std::ostream& err);
};
} // namespace k822host
