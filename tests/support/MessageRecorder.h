#pragma once

#include "presets/BrowserMessages.h"

#include <utility>
#include <vector>

namespace k822test
{
// Collects the browser's warnings instead of showing boxes, for as long as it lives.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        previous = BrowserMessages::setSink ([this] (const juce::String& title, const juce::String& message)
                                             { messages.emplace_back (title, message); });
    }

    ~MessageRecorder() { BrowserMessages::setSink (std::move (previous)); }

    std::vector<std::pair<juce::String, juce::String>> messages;

private:
    BrowserMessages::Sink previous;
};
} // namespace k822test
