#pragma once

#include "dsp/K_517.h"

#include <array>
#include <memory>

// Two two-element chains (Q1 then Q3, Q0 then Q2) whose difference is added to the
// input: with equal amounts on both chains the input passes unchanged.
class QuadSaturator
{
public:
    explicit QuadSaturator (stk::DSPHost& host);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void setAmount (int element, float newAmount);
    void setDcCutoff (float cutoffHz);

    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void processChannel (double* samples, int numSamples, int channel) noexcept;

    K_517& getElement (int index) noexcept { return *elements[(size_t) index]; }
    const K_517& getElement (int index) const noexcept { return *elements[(size_t) index]; }

    float dcCutoff = 15.0f;

private:
    static constexpr int chunkSize = 256;

    std::array<std::unique_ptr<K_517>, 4> elements;
    double pathA[chunkSize] {}, pathB[chunkSize] {};

    JUCE_DECLARE_NON_COPYABLE (QuadSaturator)
};
