#pragma once

#include "dsp/CachedGain.h"
#include "dsp/DualSaturator.h"
#include "dsp/VoicingSaturator.h"

// Runs after the drive engines: down 18 dB, the voicing saturator and a gentle dual
// saturator, up 18 dB again, then a small make-up cut.
class VoicingStage
{
public:
    explicit VoicingStage (stk::DSPHost& host);

    // Prepares both saturators (voicing minimum -6, voicing-stage mode) at 25 Hz DC cut-off.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // The mapped voicing value (-6..6), 0 when the control is inactive.
    void setVoicing (float mappedVoicing);

    // Voicing Sat in percent (0 when the control is inactive).
    void setSaturation (float voicingSatPercent);

    void process (juce::AudioBuffer<double>& buffer) noexcept;

    // Control value (-6..6) to the stored voicing value: 0 maps to -1, (0, 6] onto (-1, 6]
    // and [-6, 0) onto [-6, -1).
    static float mapVoicingControl (float controlValue) noexcept;

    VoicingSaturator& getVoicingSaturator() noexcept { return voicingSaturator; }
    const VoicingSaturator& getVoicingSaturator() const noexcept { return voicingSaturator; }
    DualSaturator& getDualSaturator() noexcept { return dualSaturator; }
    const DualSaturator& getDualSaturator() const noexcept { return dualSaturator; }

    static constexpr float voicingMin = -6.0f;
    static constexpr float voicingMax = 6.0f;

    float makeUpAmount = 0.0f;

private:
    VoicingSaturator voicingSaturator;
    DualSaturator dualSaturator;
    float stagingOffset = 0.0f;
    CachedGain<float> downGain, upGain, makeUpGain;

    JUCE_DECLARE_NON_COPYABLE (VoicingStage)
};
