#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset browser's message boxes: a warning with one OK button, never waited for.
// Tests swap in a recorder.
namespace BrowserMessages
{
using Sink = std::function<void (const juce::String& title, const juce::String& message)>;

void warn (const juce::String& title, const juce::String& message);

// Replaces where warnings go (an empty sink restores the message box); returns the
// previous sink.
Sink setSink (Sink sink);
} // namespace BrowserMessages
