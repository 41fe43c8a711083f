/*
 * Hands each warning to a replaceable function kept in one process-wide slot, and shows an
 * asynchronous message box while that slot is empty.
 */
#include "presets/BrowserMessages.h"

namespace BrowserMessages
{
namespace
{
Sink& currentSink()
{
    static Sink sink;
    return sink;
}
} // namespace

void warn (const juce::String& title, const juce::String& message)
{
    if (auto& sink = currentSink())
    {
        sink (title, message);
        return;
    }

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}

Sink setSink (Sink sink)
{
    auto previous = std::move (currentSink());
    currentSink() = std::move (sink);
    return previous;
}
} // namespace BrowserMessages
