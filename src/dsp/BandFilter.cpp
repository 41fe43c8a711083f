/*
 * Turns each band's frequency, Q and gain into peaking biquad targets and runs one or two channels
 * through the filters in place. The rate set in prepare enters every design, so prepare comes
 * before recompute and processing. For a series, bands that pass their samples unchanged are
 * sorted out first; the rest run as stereo pairs together, or one band after another in mono.
 */
#include "dsp/BandFilter.h"

#include <cmath>

void BandFilter::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    sampleRate = spec.sampleRate;
    maximumBlockSize = spec.maximumBlockSize;
    numChannels = spec.numChannels;

    for (auto& f : filters)
        f.prepare (sampleRate);

    recompute();

    for (auto& f : filters)
        f.reset();
}

void BandFilter::recompute() noexcept
{
    recomputeChannel (0);
    recomputeChannel (1);
}

void BandFilter::recomputeChannel (int channel) noexcept
{
    const auto c = (size_t) channel;
    // At 48000 the limit is 22848 Hz. The lower bound of 2 Hz is applied last, so it wins if the
    // rate is so low that the limit falls below it.
    const double limit = maximumFrequencyRatio * sampleRate;

    double f = frequency[c];
    if (f >= limit)
        f = limit;
    if (f < 2.0)
        f = 2.0;

    // The gain at the centre frequency is a squared, hence the root: gain 4 gives a = 2. At gain 1
    // numerator and denominator are equal and the band passes its input unchanged. The negated
    // test also catches the NaN from a negative gain.
    double a = std::sqrt ((double) gain[c]);
    if (! (a > 0.0))
        return;

    const double twoPi = 6.283185307179586476925286766559;
    const double w0 = twoPi * f / sampleRate;
    const double alpha = std::sin (w0) / (2.0 * (double) q[c]);
    const double cosine = -2.0 * std::cos (w0);

    const double b0 = 1.0 + alpha * a;
    const double b1 = cosine;
    const double b2 = 1.0 - alpha * a;
    const double a0 = 1.0 + alpha / a;
    const double a1 = cosine;
    const double a2 = 1.0 - alpha / a;

    for (double v : { b0, b1, b2, a0, a1, a2 })
        if (! std::isfinite (v))
            return;

    // A negative Q can bring a0 to 0 with all six values finite, and such a set cannot be
    // normalised.
    if (a0 == 0.0)
        return;

    filters[c].setCoefficients (b0, b1, b2, a0, a1, a2);
}

void BandFilter::process (juce::AudioBuffer<double>& buffer) noexcept
{
    process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples());
}

void BandFilter::process (juce::dsp::AudioBlock<double>& block) noexcept
{
    double* channels[2] = { nullptr, nullptr };
    const int n = (int) juce::jmin ((size_t) 2, block.getNumChannels());

    for (int c = 0; c < n; ++c)
        channels[c] = block.getChannelPointer ((size_t) c);

    process (channels, n, (int) block.getNumSamples());
}

void BandFilter::process (double* const* channels, int channelCount, int numSamples) noexcept
{
    if (numSamples <= 0 || channelCount <= 0)
        return;

    if (channelCount >= 2)
    {
        SmoothedIIRFilter::processPair (filters[0], filters[1], channels[0], channels[1], numSamples);
        filters[1].snapState();
    }
    else
    {
        // With one channel filters[1] is left alone: its state and its glide stay where they were.
        filters[0].process (channels[0], numSamples);
    }

    filters[0].snapState();
}

void BandFilter::processSeries (BandFilter* const* allBands, int allCount, juce::dsp::AudioBlock<double>& block) noexcept
{
    const int numSamples = (int) block.getNumSamples();
    if (allCount <= 0 || numSamples <= 0 || block.getNumChannels() == 0)
        return;

    // A band that passes its samples unchanged on every channel it runs on only moves its
    // glide on: no copies in and out of the series, no state snap (its state stays zero).
    const int channels = (int) juce::jmin ((size_t) 2, block.getNumChannels());
    constexpr int maximumBands = 16;
    BandFilter* running[maximumBands];

    // Groups of 16 keep the pointer array on the stack: 20 bands run as 0 to 15, then 16 to 19.
    for (int first = 0; first < allCount; first += maximumBands)
    {
        int count = 0;
        for (int b = first; b < juce::jmin (allCount, first + maximumBands); ++b)
        {
            auto& f = allBands[b]->filters;
            if (channels >= 2 ? SmoothedIIRFilter::advanceIfPassThrough (f[0], f[1], numSamples)
                              : f[0].isPassThroughAndSilent())
            {
                // The stereo test has already moved both glides on; the mono test only asks, so
                // its glide is advanced here.
                if (channels < 2)
                    f[0].advancePassThrough (numSamples);
            }
            else
            {
                running[count++] = allBands[b];
            }
        }

        // Runs before the next group is looked at, so the bands that change the signal keep their
        // order.
        processRunning (running, count, block);
    }
}

void BandFilter::processRunning (BandFilter* const* bands, int count, juce::dsp::AudioBlock<double>& block) noexcept
{
    if (count <= 0)
        return;

    const int numSamples = (int) block.getNumSamples();

    if (block.getNumChannels() < 2)
    {
        for (int b = 0; b < count; ++b)
            bands[b]->process (block);
        return;
    }

    constexpr int capacity = 16;
    SmoothedIIRFilter* lefts[capacity];
    SmoothedIIRFilter* rights[capacity];

    for (int first = 0; first < count; first += capacity)
    {
        const int n = juce::jmin (capacity, count - first);
        for (int b = 0; b < n; ++b)
        {
            lefts[b] = &bands[first + b]->filters[0];
            rights[b] = &bands[first + b]->filters[1];
        }

        SmoothedIIRFilter::processPairsInSeries (lefts, rights, n, block.getChannelPointer (0),
                                                 block.getChannelPointer (1), numSamples, true, true);
    }
}
