/*
 * Adds the difference of two saturated copies of the input to the input itself. Elements 0 and 1
 * clip, 2 and 3 fold, and each copy meets a clip before a fold. The scratch paths are shared by
 * both channels, so channels must run one after the other.
 */
#include "dsp/QuadSaturator.h"

#include <algorithm>

QuadSaturator::QuadSaturator (stk::DSPHost& h)
{
    for (auto& element : elements)
        element = std::make_unique<K_517> (h);
}

void QuadSaturator::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (size_t i = 0; i < elements.size(); ++i)
    {
        elements[i]->prepare (spec);
        elements[i]->setCurve (i < 2 ? K_517::cubicClip : K_517::sineFold);
    }
    // Comes after the elements' prepare and replaces any cut-off or amount set earlier, so callers
    // set theirs after prepare.
    setDcCutoff (15.0f);
    for (int i = 0; i < 4; ++i)
        setAmount (i, 0.0f);
}

void QuadSaturator::setAmount (int element, float newAmount)
{
    if (element >= 0 && element < (int) elements.size())
        elements[(size_t) element]->setAmount (newAmount);
}

void QuadSaturator::setDcCutoff (float cutoffHz)
{
    dcCutoff = cutoffHz;
    for (auto& element : elements)
        element->setDcCutoff (cutoffHz);
}

void QuadSaturator::process (juce::AudioBuffer<double>& buffer) noexcept
{
    const int numChannels = std::min (2, buffer.getNumChannels());
    for (int channel = 0; channel < numChannels; ++channel)
        processChannel (buffer.getWritePointer (channel), buffer.getNumSamples(), channel);
}

void QuadSaturator::processChannel (double* samples, int numSamples, int channel) noexcept
{
    if (channel < 0 || channel > 1)
        return;

    // The scratch paths hold 256 samples: a block of 600 runs as 256, 256 and 88.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = std::min (chunkSize, numSamples - start);
        double* x = samples + start;

        std::copy (x, x + n, pathA);
        std::copy (x, x + n, pathB);

        elements[1]->processChannel (pathA, n, channel);
        elements[3]->processChannel (pathA, n, channel);
        elements[0]->processChannel (pathB, n, channel);
        elements[2]->processChannel (pathB, n, channel);

        // Taking the difference first leaves x exact when the paths are equal.
        for (int i = 0; i < n; ++i)
            x[i] = x[i] + (pathA[i] - pathB[i]);
    }
}
