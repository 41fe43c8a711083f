/*
 * Turns one voicing value into two curve amounts and a make-up gain in decibels, then clips audio
 * and applies that gain. Preparation zeroes both amounts and stores the range's lower end, so a
 * voicing must be set afterwards. The mode flag is read only when a voicing is set, so a mode
 * change takes effect at the next one.
 */
#include "dsp/VoicingSaturator.h"

#include <cmath>

VoicingSaturator::VoicingSaturator (stk::DSPHost& h)
    : first (std::make_unique<K_517> (h)), second (std::make_unique<K_517> (h))
{
}

void VoicingSaturator::prepare (const juce::dsp::ProcessSpec& spec, float minimumVoicing)
{
    first->prepare (spec);
    second->prepare (spec);
    first->setCurve (K_517::sineFold);
    second->setCurve (K_517::cubicClip);
    setDcCutoff (15.0f);
    first->setAmount (0.0f);
    second->setAmount (0.0f);
    minimum = minimumVoicing;
}

void VoicingSaturator::setDcCutoff (float cutoffHz)
{
    dcCutoff = cutoffHz;
    first->setDcCutoff (cutoffHz);
    second->setDcCutoff (cutoffHz);
}

void VoicingSaturator::setVoicing (float newVoicing)
{
    voicing = newVoicing;

    const float m = minimum;
    float firstAmount, secondAmount;
    // Both branches ramp linearly from the minimum up to 0 and hold above it, meeting without a
    // jump. With minimum -6 and voicing -3, this mode gives 0.0075, 0.1 and -0.9 dB. The minimum
    // must not be 0, and values below it are not clamped.
    if (mode)
    {
        if (newVoicing > 0.0f)
        {
            firstAmount = c1;
            secondAmount = c2;
            compensationDb = -1.7f;
        }
        else
        {
            firstAmount = (newVoicing - m) * c1 / (0.0f - m);
            secondAmount = (newVoicing - m) * (c2 - 0.01f) / (0.0f - m) + 0.01f;
            compensationDb = -((newVoicing - m) * 1.6f / (0.0f - m) + 0.1f);
        }
    }
    else
    {
        if (newVoicing > 0.0f)
        {
            firstAmount = c3;
            secondAmount = c4;
            compensationDb = -4.2f;
        }
        else
        {
            firstAmount = (newVoicing - m) * c3 / (0.0f - m);
            secondAmount = (newVoicing - m) * (c4 - 0.2f) / (0.0f - m) + 0.2f;
            compensationDb = -((newVoicing - m) * 2.4f / (0.0f - m) + 1.8f);
        }
    }

    first->setAmount (firstAmount);
    second->setAmount (secondAmount);
}

double VoicingSaturator::compensation() noexcept
{
    return compensationGain.get (compensationDb, [] (float db) {
        // -0.9 dB becomes about 0.90; -100 dB or less becomes exactly 0.
        return db > -100.0f ? (double) std::pow (10.0f, 0.05f * db) : 0.0;
    });
}

void VoicingSaturator::process (juce::AudioBuffer<double>& buffer) noexcept
{
    second->process (buffer);

    if (buffer.hasBeenCleared())
        return;

    buffer.applyGain (compensation());
}

void VoicingSaturator::process (juce::AudioBuffer<double>& buffer, double before) noexcept
{
    // A gain of 0 or 1 is not a multiplication for applyGain (it clears or leaves alone).
    const double after = compensation();
    const auto multiplies = [] (double g) { return g != 0.0 && g != 1.0; };

    // A false result from the pair call falls through to the separate steps, so it must leave the
    // samples unchanged, or the gain would apply twice.
    if (buffer.getNumChannels() == 2 && ! buffer.hasBeenCleared() && multiplies (before) && multiplies (after)
        && second->processPairScaled (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples(),
                                      before, after))
        return;

    buffer.applyGain (before);
    process (buffer);
}
