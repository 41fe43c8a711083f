#include "dsp/EqSaturationStage.h"

#include "dsp/VoicingStage.h"

#include <algorithm>
#include <cmath>

namespace
{
// The chain's response measurement runs blocks of this length.
constexpr int minimumParallelLength = 2048;
} // namespace

EqSaturationStage::EqSaturationStage (stk::DSPHost& h)
    : voicingSaturator (h), dualSaturator (h), quadSaturator (h)
{
}

void EqSaturationStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    voicingSaturator.prepare (spec, VoicingStage::voicingMin);
    voicingSaturator.setMode (false);
    dualSaturator.prepare (spec);
    quadSaturator.prepare (spec);
    voicingSaturator.setDcCutoff (25.0f);
    dualSaturator.setDcCutoff (25.0f);
    quadSaturator.setDcCutoff (25.0f);

    parallel.setSize (std::max (2, (int) spec.numChannels),
                      std::max (minimumParallelLength, (int) spec.maximumBlockSize));
    parallel.clear();
}

void EqSaturationStage::setParameter (int which, float value)
{
    if (which == 0)
    {
        voicingSaturator.setVoicing (ownVoicing);
    }
    else if (which == 1)
    {
        const float a = voicingSaturator.getFirst().amount;
        const float b = voicingSaturator.getSecond().amount;
        const auto raised = [value] (float x) { return ((x + 0.1342f) - x) * value / 100.0f + x; };
        quadSaturator.setAmount (0, b);
        quadSaturator.setAmount (2, a);
        quadSaturator.setAmount (1, raised (b));
        quadSaturator.setAmount (3, raised (a));
    }
    else if (which == 2)
    {
        dualSaturator.setAmount (value);
        amount = value;
    }
}

void EqSaturationStage::setVoicing (float mappedVoicing)
{
    setParameter (0, ownVoicing);
    const float p = (mappedVoicing - VoicingStage::voicingMin) * 100.0f
                    / (VoicingStage::voicingMax - VoicingStage::voicingMin);
    setParameter (1, p);
}

void EqSaturationStage::setSaturation (float eqSatPercent)
{
    setParameter (2, eqSatPercent / 100.0f);
}

double EqSaturationStage::mixFactor (float e) noexcept
{
    const double db = -30.0 - 12.0 * (double) e;
    if (! (db > -100.0))
        return 0.0;
    return (double) e * std::pow (10.0, db / 20.0);
}

void EqSaturationStage::process (juce::AudioBuffer<double>& buffer) noexcept
{
    if (parallel.getNumSamples() == 0)
        return;

    // At a mix of 0 the parallel path is not run, so the block stays bit-identical; its
    // amount glides still move on, as if it had run.
    const double mix = mixGain.get (amount, [] (float e) { return mixFactor (e); });
    if (mix == 0.0 || buffer.hasBeenCleared())
    {
        const int n = buffer.getNumSamples();
        const int channels = buffer.getNumChannels();
        voicingSaturator.getSecond().skipSamples (n, channels);
        for (int e = 0; e < 4; ++e)
            quadSaturator.getElement (e).skipSamples (n, channels);
        dualSaturator.getFirst().skipSamples (n, channels);
        dualSaturator.getSecond().skipSamples (n, channels);
        return;
    }

    static const double down = std::pow (10.0, -1.15);
    static const double up = std::pow (10.0, 1.15);
    const int numChannels = std::min (buffer.getNumChannels(), parallel.getNumChannels());
    const int capacity = parallel.getNumSamples();

    for (int start = 0; start < buffer.getNumSamples(); start += capacity)
    {
        const int n = std::min (capacity, buffer.getNumSamples() - start);

        // A view of the first n samples of the parallel copy; nothing is allocated.
        juce::AudioBuffer<double> piece (parallel.getArrayOfWritePointers(), numChannels, n);

        // The copy takes the -23 dB on the way, and the mix goes back in with its gain in
        // the same pass: the same two roundings per sample as a copy, a gain, a gain, an add.
        for (int channel = 0; channel < numChannels; ++channel)
        {
            const double* x = buffer.getReadPointer (channel, start);
            double* p = piece.getWritePointer (channel);
            for (int i = 0; i < n; ++i)
                p[i] = x[i] * down;
        }

        voicingSaturator.process (piece);
        quadSaturator.process (piece);
        dualSaturator.process (piece);

        const double back = up * mix;
        for (int channel = 0; channel < numChannels; ++channel)
        {
            double* x = buffer.getWritePointer (channel, start);
            const double* p = piece.getReadPointer (channel);
            for (int i = 0; i < n; ++i)
                x[i] = x[i] + p[i] * back;
        }
    }
}
