#pragma once

#include "widgets/WidgetTestUtils.h"

#include <cstdlib>

namespace k822test
{
// Puts a logging "xdg-open" first on PATH (the framework's own browser launch goes
// through it too): it writes its argument count and each argument on a line of its own
// to the log, and opens nothing.
class StubOpener
{
public:
    StubOpener()
    {
        folder = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile ("stub-bin");
        folder.createDirectory();
        log = folder.getChildFile ("opened.log");
        const auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '"
                                + log.getFullPathName() + "'\n", false, false, "\n");
        script.setExecutePermission (true);

        previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        ::setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~StubOpener() { ::setenv ("PATH", previousPath.toRawUTF8(), 1); }

    // The log's lines once the opener ran (empty when it did not within the time).
    juce::StringArray waitForLines (int count)
    {
        juce::StringArray lines;
        pumpUntil ([&] {
            lines = juce::StringArray::fromLines (log.loadFileAsString().trimEnd());
            return log.existsAsFile() && lines.size() >= count;
        }, 5000);
        return log.existsAsFile() ? lines : juce::StringArray();
    }

    juce::File folder, log;

private:
    juce::String previousPath;
};
} // namespace k822test
