/*
 * Sends a block through two saturators in turn, handing each its gain so that no separate gain
 * pass runs here. setVoicing and setSaturation take in the settings, and the next process call
 * derives the gains from them. prepare comes first, as it readies both saturators.
 */
#include "dsp/VoicingStage.h"

#include <cmath>

VoicingStage::VoicingStage (stk::DSPHost& h) : voicingSaturator (h), dualSaturator (h)
{
}

void VoicingStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    voicingSaturator.prepare (spec, voicingMin);
    voicingSaturator.setMode (true);
    dualSaturator.prepare (spec);
    voicingSaturator.setDcCutoff (25.0f);
    dualSaturator.setDcCutoff (25.0f);
}

void VoicingStage::setVoicing (float mappedVoicing)
{
    voicingSaturator.setVoicing (mappedVoicing);
}

void VoicingStage::setSaturation (float voicingSatPercent)
{
    // Maps 0 to 100 % onto 0.01 to 0.10, so 50 % gives 0.055.
    const float f = voicingSatPercent * 0.09f / 100.0f + 0.01f;
    dualSaturator.setAmount (f);
    makeUpAmount = f;
}

void VoicingStage::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const double down = downGain.get (stagingOffset, [] (float offset) {
        const double downDb = (double) offset - 18.0;
        // At -100 dB and below, an offset of -82 or less, the gain is exactly 0.
        return downDb > -100.0 ? std::pow (10.0, downDb / 20.0) : 0.0;
    });

    // Down 18 dB on the way into the voicing saturator, in its pass.
    voicingSaturator.process (buffer, down);

    // Back up, then the make-up, in the dual saturator's pass where it allows it.
    const double up = upGain.get (stagingOffset, [] (float offset) {
        const double upDb = 18.0 - (double) offset;
        return std::pow (10.0, upDb / 20.0);
    });
    const double makeUp = makeUpGain.get (makeUpAmount, [] (float amount) {
        // Takes the 0.01 floor off again: 0 % gives 0 dB, 100 % gives -0.8 dB, a factor of about
        // 0.912.
        const float makeUpDb = -((amount - 0.01f) * 0.8f / 0.09f);
        return (double) std::pow (10.0f, 0.05f * makeUpDb);
    });

    dualSaturator.process (buffer, up, makeUp);
}

float VoicingStage::mapVoicingControl (float v) noexcept
{
    // 3 gives 7 * 3 / 6 - 1 = 2.5.
    if (v > 0.0f)
        return (voicingMax + 1.0f) * v / voicingMax - 1.0f;
    // -3 gives 3 * 5 / 6 - 6 = -3.5; towards 0 it nears -1, where the branches meet.
    if (v < 0.0f)
        return (v - voicingMin) * (-1.0f - voicingMin) / (0.0f - voicingMin) + voicingMin;
    return -1.0f;
}
