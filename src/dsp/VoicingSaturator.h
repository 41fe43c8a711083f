#pragma once

#include "dsp/CachedGain.h"
#include "dsp/K_517.h"

#include <memory>

// A cubic clip whose amount and compensation gain follow the voicing value. Its sine-fold
// element only carries a scheduled amount that other stages read; it never processes.
class VoicingSaturator
{
public:
    explicit VoicingSaturator (stk::DSPHost& host);

    void prepare (const juce::dsp::ProcessSpec& spec, float minimumVoicing);
    void setDcCutoff (float cutoffHz);
    void setMode (bool voicingStageMode) noexcept { mode = voicingStageMode; }
    void setVoicing (float newVoicing);
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    // The block multiplied by `before` (as AudioBuffer::applyGain does it), then process:
    // in one pass where the element allows it.
    void process (juce::AudioBuffer<double>& buffer, double before) noexcept;

    float getVoicing() const noexcept { return voicing; }
    float getCompensationDb() const noexcept { return compensationDb; }
    K_517& getFirst() noexcept { return *first; }
    const K_517& getFirst() const noexcept { return *first; }
    K_517& getSecond() noexcept { return *second; }
    const K_517& getSecond() const noexcept { return *second; }

    float compensationDb = 0.0f;
    CachedGain<float> compensationGain;
    bool mode = false;

private:
    double compensation() noexcept;

    std::unique_ptr<K_517> first, second;

    const float c1 = 0.015f, c2 = 0.19f, c3 = 0.045f, c4 = 0.57f;
    float dcCutoff = 15.0f;
    float voicing = 0.0f;
    float minimum = -6.0f;

    JUCE_DECLARE_NON_COPYABLE (VoicingSaturator)
};
