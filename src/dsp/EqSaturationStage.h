#pragma once

#include "dsp/CachedGain.h"
#include "dsp/DualSaturator.h"
#include "dsp/QuadSaturator.h"
#include "dsp/VoicingSaturator.h"

// Runs after the bands: saturates a -23 dB parallel copy and mixes it back in at a low
// level set by Eq Sat. At Eq Sat 0 it adds nothing.
class EqSaturationStage
{
public:
    explicit EqSaturationStage (stk::DSPHost& host);

    // Prepares the saturators at 25 Hz DC cut-off and sizes the parallel copy (at least
    // 2048 samples; longer blocks are worked through in pieces of that size).
    void prepare (const juce::dsp::ProcessSpec& spec);

    // 0: re-voice the voicing saturator with the stage's own voicing value;
    // 1: quad amounts from the percentage `value`; 2: saturation amount and mix (0..1).
    void setParameter (int which, float value);

    // The mapped voicing value (-6..6), 0 when the control is inactive.
    void setVoicing (float mappedVoicing);

    // Eq Sat in percent (0 when the control is inactive).
    void setSaturation (float eqSatPercent);

    void process (juce::AudioBuffer<double>& buffer) noexcept;

    // The level at which the parallel path is mixed in for a saturation amount e (0..1).
    static double mixFactor (float e) noexcept;

    VoicingSaturator& getVoicingSaturator() noexcept { return voicingSaturator; }
    const VoicingSaturator& getVoicingSaturator() const noexcept { return voicingSaturator; }
    DualSaturator& getDualSaturator() noexcept { return dualSaturator; }
    const DualSaturator& getDualSaturator() const noexcept { return dualSaturator; }
    QuadSaturator& getQuadSaturator() noexcept { return quadSaturator; }
    const QuadSaturator& getQuadSaturator() const noexcept { return quadSaturator; }

    float amount = 0.0f;

private:
    VoicingSaturator voicingSaturator;
    const float ownVoicing = 0.0f;
    DualSaturator dualSaturator;
    QuadSaturator quadSaturator;
    juce::AudioBuffer<double> parallel;
    CachedGain<float> mixGain;

    JUCE_DECLARE_NON_COPYABLE (EqSaturationStage)
};
