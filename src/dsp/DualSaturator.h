#pragma once

#include "dsp/K_517.h"

#include <memory>

// Two cubic-clip elements in series sharing one amount: the first takes up to 1, the
// second the rest.
class DualSaturator
{
public:
    explicit DualSaturator (stk::DSPHost& host);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void setAmount (float newAmount);
    void setDcCutoff (float cutoffHz);
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    // process, then every sample multiplied by `first` and then by `second`; where the
    // second element passes and the first is a settled pair, in the first's own pass.
    void process (juce::AudioBuffer<double>& buffer, double first, double second) noexcept;

    K_517& getFirst() noexcept { return *first; }
    const K_517& getFirst() const noexcept { return *first; }
    K_517& getSecond() noexcept { return *second; }
    const K_517& getSecond() const noexcept { return *second; }

    float dcCutoff = 15.0f;

private:
    std::unique_ptr<K_517> first, second;

    JUCE_DECLARE_NON_COPYABLE (DualSaturator)
};
