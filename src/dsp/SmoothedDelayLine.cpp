/*
 * Delays two channels by whole samples, with one ring per channel. prepare sizes and clears the
 * rings, setDelay picks the distance, and process and push both go through run, which stores each
 * sample and steps the positions. Each channel has its own positions and delay, so one can be run
 * without the other.
 */
#include "dsp/SmoothedDelayLine.h"

#include <cmath>

SmoothedDelayLine::SmoothedDelayLine (int maximumDelay)
    : capacity (juce::jmax (minimumCapacity, maximumDelay + 1))
{
    buffer.setSize (numChannels, capacity);
    buffer.clear();
}

void SmoothedDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate))
        sampleRate = spec.sampleRate;

    // The upper limit keeps the cast to int in range for huge rates.
    capacity = juce::jmax (minimumCapacity, (int) juce::jmin (sampleRate, 1.0e7));
    buffer.setSize (numChannels, capacity, false, false, false);
    reset();

    // Applied again because the new ring may be shorter than the old delay.
    for (int c = 0; c < numChannels; ++c)
        setDelay (delay[(size_t) c], c);
}

void SmoothedDelayLine::reset() noexcept
{
    buffer.clear();
    writePosition.fill (0);
    readPosition.fill (0);
}

void SmoothedDelayLine::setDelay (double delayInSamples, int channel) noexcept
{
    // Clamping would let NaN through; infinity also becomes 0 here, not the longest delay.
    if (! std::isfinite (delayInSamples))
        delayInSamples = 0.0;

    const double clamped = juce::jlimit (0.0, (double) (capacity - 1), delayInSamples);

    for (int c = 0; c < numChannels; ++c)
    {
        if (channel == -1 || channel == c)
        {
            delay[(size_t) c] = clamped;
            // The fraction is dropped: 10.7 delays by 10.
            wholeDelay[(size_t) c] = (int) clamped;
        }
    }
}

template <bool withOutput>
void SmoothedDelayLine::run (int channel, const double* input, double* output, int numSamples) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    const auto c = (size_t) channel;
    double* ring = buffer.getWritePointer (channel);
    int write = writePosition[c];
    int read = readPosition[c];
    const int d = wholeDelay[c];

    // Both positions move backwards through the ring, so the sample `d` places ahead of
    // the read position is the one written d samples ago.
    for (int i = 0; i < numSamples; ++i)
    {
        // Written before the tap is read, so a delay of 0 returns the input itself.
        ring[write] = input[i];
        write = write == 0 ? capacity - 1 : write - 1;

        if constexpr (withOutput)
        {
            // The delay is at most capacity - 1, so one subtraction is enough. With capacity 4 and
            // d = 2, the third sample has read = 2, and tap 4 wraps to 0, where the first sample
            // went.
            int tap = read + d;
            if (tap >= capacity)
                tap -= capacity;
            output[i] = ring[tap];
        }

        // Moves even without output, so that push and process can alternate.
        read = read == 0 ? capacity - 1 : read - 1;
    }

    writePosition[c] = write;
    readPosition[c] = read;
}

void SmoothedDelayLine::processChannel (int channel, double* samples, int numSamples) noexcept
{
    run<true> (channel, samples, samples, numSamples);
}

void SmoothedDelayLine::pushChannel (int channel, const double* samples, int numSamples) noexcept
{
    run<false> (channel, samples, nullptr, numSamples);
}

void SmoothedDelayLine::process (juce::AudioBuffer<double>& audio) noexcept
{
    const int channels = juce::jmin (numChannels, audio.getNumChannels());

    for (int c = 0; c < channels; ++c)
        processChannel (c, audio.getWritePointer (c), audio.getNumSamples());
}

void SmoothedDelayLine::push (const juce::AudioBuffer<double>& audio) noexcept
{
    const int channels = juce::jmin (numChannels, audio.getNumChannels());

    for (int c = 0; c < channels; ++c)
        pushChannel (c, audio.getReadPointer (c), audio.getNumSamples());
}
