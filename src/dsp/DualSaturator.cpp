/*
 * Runs a buffer through two saturating elements in series, optionally followed by two gains. The
 * amount decides how much each element does, and when both pass through, the buffer stays
 * untouched.
 */
#include "dsp/DualSaturator.h"

DualSaturator::DualSaturator (stk::DSPHost& h)
    : first (std::make_unique<K_517> (h)), second (std::make_unique<K_517> (h))
{
}

void DualSaturator::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto* element : { first.get(), second.get() })
    {
        element->prepare (spec);
        element->setCurve (K_517::cubicClip);
    }
    // Overwrites any earlier cutoff and amount, so callers set theirs after prepare.
    setDcCutoff (15.0f);
    setAmount (0.0f);
}

void DualSaturator::setAmount (float newAmount)
{
    // An amount of 1.4 gives 1 here and 0.4 to the second.
    first->setAmount (std::min (newAmount, 1.0f));
    second->setAmount (newAmount > 1.0f ? newAmount - 1.0f : 0.0f);
}

void DualSaturator::setDcCutoff (float cutoffHz)
{
    dcCutoff = cutoffHz;
    first->setDcCutoff (cutoffHz);
    second->setDcCutoff (cutoffHz);
}

void DualSaturator::process (juce::AudioBuffer<double>& buffer) noexcept
{
    if (first->isPassThrough() && second->isPassThrough())
        return;

    // Each channel meets the first, then the second.
    first->process (buffer);
    second->process (buffer);
}

void DualSaturator::process (juce::AudioBuffer<double>& buffer, double firstGain, double secondGain) noexcept
{
    // The combined pass is tried last because a true result means the gains are already applied.
    if (buffer.getNumChannels() == 2 && ! buffer.hasBeenCleared() && second->isPassThrough()
        && first->processPairThenScaled (buffer.getWritePointer (0), buffer.getWritePointer (1),
                                         buffer.getNumSamples(), firstGain, secondGain))
        return;

    process (buffer);

    // Must precede getWritePointer, which would mark a cleared buffer as not clear.
    if (buffer.hasBeenCleared())
        return;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        double* x = buffer.getWritePointer (c);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            x[i] = (x[i] * firstGain) * secondGain;
    }
}
