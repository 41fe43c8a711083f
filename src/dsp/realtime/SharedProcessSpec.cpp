/*
 * Copies the spec in and out whole under one lock, so load never mixes the values of two stores.
 */
#include "dsp/realtime/SharedProcessSpec.h"

SharedProcessSpec::SharedProcessSpec (const juce::dsp::ProcessSpec& initial) noexcept : spec (initial) {}

void SharedProcessSpec::store (const juce::dsp::ProcessSpec& newSpec) noexcept
{
    const juce::SpinLock::ScopedLockType sl (lock);
    spec = newSpec;
}

juce::dsp::ProcessSpec SharedProcessSpec::load() const noexcept
{
    const juce::SpinLock::ScopedLockType sl (lock);
    return spec;
}
