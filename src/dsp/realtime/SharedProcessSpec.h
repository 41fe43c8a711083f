#pragma once

#include <juce_dsp/juce_dsp.h>

// [host's preparing thread] writes, [message thread] reads: the last preparation as the
// editor side reads it. A host may call prepareToPlay on a
// thread of its own while the editor's timers read on the message thread, so the three
// values are written and read together under a spin lock. Never used on the audio
// thread.
class SharedProcessSpec
{
public:
    explicit SharedProcessSpec (const juce::dsp::ProcessSpec& initial) noexcept;

    void store (const juce::dsp::ProcessSpec& newSpec) noexcept;
    juce::dsp::ProcessSpec load() const noexcept;

    operator juce::dsp::ProcessSpec() const noexcept { return load(); }

private:
    mutable juce::SpinLock lock;
    juce::dsp::ProcessSpec spec;

    JUCE_DECLARE_NON_COPYABLE (SharedProcessSpec)
};
