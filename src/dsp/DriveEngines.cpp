#include "dsp/DriveEngines.h"

#include "dsp/SumOfSquares.h"

#include <algorithm>
#include <cmath>
#include <limits>

DriveEngines::DriveEngines (stk::DSPHost& h) : lastAmounts (computeAmounts (Settings {}))
{
    for (size_t n = 0; n < engines.size(); ++n)
    {
        engines[n] = std::make_unique<K_517> (h);
        series[n] = engines[n].get();
    }
}

std::array<float, DriveEngines::numEngines> DriveEngines::computeAmounts (const Settings& settings) noexcept
{
    const float d = settings.driveActive ? settings.drive : 0.0f;
    const float multi = settings.driveMultiActive ? (settings.driveMulti + 100.0f) / 200.0f + 0.5f : 1.0f;

    std::array<float, numEngines> result {};
    for (size_t n = 0; n < (size_t) numEngines; ++n)
    {
        const bool on = settings.amountActive[n] && settings.engineSwitches[n] != 0.0f;
        const float s = on ? settings.amounts[n] : 0.0f;
        const float top = topAmounts[n];
        const float floorAmount = top / 1000.0f;
        const float inner = (multi * top - floorAmount) * s / 100.0f + floorAmount;
        result[n] = (inner - 0.1f) * d / 100.0f + 0.1f;
    }
    return result;
}

void DriveEngines::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto& engine : engines)
    {
        engine->prepare (spec);
        engine->setCurve (K_517::cubicClip);
        engine->setAmount (-1.0f);
    }

    autoGain.reset ((int) std::floor (spec.sampleRate * 0.00001));
    autoGain.setCurrentAndTargetValue (1.0f);
    lastAutoGain = 1.0f;
    correctionInForce = false;

    setAmounts (lastAmounts);

    // The engines start at their amounts: the automatic gain follows a change of level only
    // once per block, so a fade-in would reach the output shaped by the block length.
    for (auto& engine : engines)
        engine->skipSamples (std::numeric_limits<int>::max(), 2);
}

void DriveEngines::update (const Settings& settings)
{
    setAmounts (computeAmounts (settings));
}

void DriveEngines::setAmounts (const std::array<float, numEngines>& newAmounts)
{
    lastAmounts = newAmounts;
    for (size_t n = 0; n < engines.size(); ++n)
        engines[n]->setAmount (newAmounts[n]);
}

double DriveEngines::summedRms (const juce::AudioBuffer<double>& buffer) noexcept
{
    if (buffer.hasBeenCleared() || buffer.getNumSamples() <= 0)
        return 0.0;

    const int n = buffer.getNumSamples();
    double sum = 0.0;
    int channel = 0;

    if (buffer.getNumChannels() >= 2)
    {
        double left = 0.0, right = 0.0;
        SumOfSquares::ofPair (buffer.getReadPointer (0), buffer.getReadPointer (1), n, left, right);
        sum = summedRmsOfPair (left, right, n);
        channel = 2;
    }

    for (; channel < buffer.getNumChannels(); ++channel)
        sum += std::sqrt (SumOfSquares::of (buffer.getReadPointer (channel), n) / n);

    return sum;
}

void DriveEngines::process (juce::AudioBuffer<double>& buffer) noexcept
{
    process (buffer, summedRms (buffer));
}

void DriveEngines::process (juce::AudioBuffer<double>& buffer, double before) noexcept
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;

    autoGain.skip (numSamples);

    // Engine by engine over both channels: each channel still meets the engines in order.
    // Settled engines take the pair in one call.
    if (buffer.getNumChannels() < 2 || buffer.hasBeenCleared()
        || ! K_517::processSettledSeries (series.data(), numEngines, buffer.getWritePointer (0),
                                          buffer.getWritePointer (1), numSamples))
        for (auto& engine : engines)
            engine->process (buffer);

    const double after = summedRms (buffer);

    // A block without sound has no correction. The next block with sound starts at its
    // own: there is no sound to glide from, and gliding from a gain set before the
    // silence would shape its onset by the block length.
    if (before <= 0.0)
    {
        correctionInForce = false;
        return;
    }

    float g = lastAutoGain;
    // Silence out of the engines, or a non-finite block, has no defined correction
    // either: it holds the gain the previous block ended on.
    if (std::isfinite (before) && std::isfinite (after) && after > 0.0)
    {
        const float r = (float) std::min (before / after, (double) maximumCorrection);
        if (! correctionInForce || r <= autoGain.getCurrentValue())
            autoGain.setCurrentAndTargetValue (r);
        else
            autoGain.setTargetValue (r);
        g = autoGain.getCurrentValue();
    }

    const double start = correctionInForce ? lastAutoGain : g;
    const double step = ((double) g - start) / numSamples;
    int channel = 0;

    // The pair's samples share each sample's gain.
    if (buffer.getNumChannels() >= 2)
    {
        double* l = buffer.getWritePointer (0);
        double* r = buffer.getWritePointer (1);
        for (int i = 0; i < numSamples; ++i)
        {
            const double gain = start + i * step;
            l[i] *= gain;
            r[i] *= gain;
        }
        channel = 2;
    }

    for (; channel < buffer.getNumChannels(); ++channel)
    {
        double* x = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
            x[i] *= start + i * step;
    }

    lastAutoGain = g;
    correctionInForce = true;
}
