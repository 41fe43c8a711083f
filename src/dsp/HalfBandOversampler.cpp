#include "dsp/HalfBandOversampler.h"

#include "dsp/TwoLanes.h"

#include <algorithm>

namespace
{
using k822lanes::Pair;

template <typename Lane>
inline Lane splat (double x) noexcept
{
    if constexpr (sizeof (Lane) == sizeof (double))
        return x;
    else
        return k822lanes::both (x);
}

// The framework's maximum-quality settings for a single 2x stage.
constexpr float transitionUp = 0.10f * 0.5f;
constexpr float stopbandUp = -90.0f;
constexpr float transitionDown = 0.12f * 0.5f;
constexpr float stopbandDown = -75.0f;

HalfBandOversampler::Stages design (float transitionWidth, float stopbandDb)
{
    const auto structure = juce::dsp::FilterDesign<double>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
        (double) transitionWidth, (double) stopbandDb);

    HalfBandOversampler::Stages stages;
    for (auto* c : structure.directPath)
        stages.alpha[(size_t) stages.direct++] = c->coefficients[0];

    // The delayed path starts with the bare delay, which the polyphase split absorbs.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        stages.alpha[(size_t) (stages.direct + stages.delayed++)] = structure.delayedPath.getObjectPointer (i)->coefficients[0];

    // The framework runs the first ceil(n/2) coefficients as the direct path.
    jassert (stages.direct == stages.count() - stages.count() / 2);
    return stages;
}

// A cascade of first-order allpass sections, states in registers for the block.
template <int count, typename Lane>
inline Lane allpasses (const double* alpha, Lane* state, Lane x) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        const Lane a = splat<Lane> (alpha[n]);
        const Lane y = a * x + state[n];
        state[n] = x - a * y;
        x = y;
    }
    return x;
}

template <int direct, int delayed, typename Lane, typename Load, typename Store>
void runUp (const double* alpha, Lane* state, size_t numSamples, Load&& load, Store&& store) noexcept
{
    Lane s[direct + delayed];
    std::copy (state, state + direct + delayed, s);

    for (size_t i = 0; i < numSamples; ++i)
    {
        const Lane x = load (i);
        store (2 * i, allpasses<direct> (alpha, s, x));
        store (2 * i + 1, allpasses<delayed> (alpha + direct, s + direct, x));
    }

    std::copy (s, s + direct + delayed, state);
}

template <int direct, int delayed, typename Lane, typename Load, typename Store>
void runDown (const double* alpha, Lane* state, Lane& delay, size_t numSamples, Load&& load, Store&& store) noexcept
{
    Lane s[direct + delayed];
    std::copy (state, state + direct + delayed, s);
    Lane d = delay;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const Lane even = allpasses<direct> (alpha, s, load (2 * i));
        const Lane odd = allpasses<delayed> (alpha + direct, s + direct, load (2 * i + 1));
        store (i, (d + even) * splat<Lane> (0.5));
        d = odd;
    }

    std::copy (s, s + direct + delayed, state);
    delay = d;
}

// Up and straight back down, sample by sample: each filter sees the same sequence as in
// the two passes, without the 2x block in between.
template <int upDirect, int upDelayed, int downDirect, int downDelayed, typename Lane, typename Load, typename Store>
void runUpDown (const double* upAlpha, Lane* upState, const double* downAlpha, Lane* downState, Lane& delay,
                size_t numSamples, Load&& load, Store&& store) noexcept
{
    Lane u[upDirect + upDelayed], s[downDirect + downDelayed];
    std::copy (upState, upState + upDirect + upDelayed, u);
    std::copy (downState, downState + downDirect + downDelayed, s);
    Lane d = delay;

    for (size_t i = 0; i < numSamples; ++i)
    {
        const Lane x = load (i);
        const Lane upEven = allpasses<upDirect> (upAlpha, u, x);
        const Lane upOdd = allpasses<upDelayed> (upAlpha + upDirect, u + upDirect, x);
        const Lane even = allpasses<downDirect> (downAlpha, s, upEven);
        const Lane odd = allpasses<downDelayed> (downAlpha + downDirect, s + downDirect, upOdd);
        store (i, (d + even) * splat<Lane> (0.5));
        d = odd;
    }

    std::copy (u, u + upDirect + upDelayed, upState);
    std::copy (s, s + downDirect + downDelayed, downState);
    delay = d;
}

// Any other design: the same arithmetic with run-time counts.
template <typename Lane>
inline Lane allpasses (const double* alpha, Lane* state, int count, Lane x) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        const Lane a = splat<Lane> (alpha[n]);
        const Lane y = a * x + state[n];
        state[n] = x - a * y;
        x = y;
    }
    return x;
}

Pair loadPair (const double* const* c, size_t i) noexcept { return Pair { c[0][i], c[1][i] }; }

void storePair (double* const* c, size_t i, Pair v) noexcept
{
    c[0][i] = v[0];
    c[1][i] = v[1];
}
} // namespace

HalfBandOversampler::HalfBandOversampler() : up (design (transitionUp, stopbandUp)), down (design (transitionDown, stopbandDown))
{
    stride = up.count() + down.count() + 1;
}

double HalfBandOversampler::getLatencyInSamples()
{
    static const double latency = [] {
        juce::dsp::Oversampling<double> reference (1, 1, juce::dsp::Oversampling<double>::filterHalfBandPolyphaseIIR,
                                                   true, false);
        return reference.getLatencyInSamples();
    }();
    return latency;
}

void HalfBandOversampler::prepare (size_t channels, size_t maximumBlockSize)
{
    numChannels = channels;
    maximumSamples = maximumBlockSize;
    buffer.setSize ((int) channels, (int) (2 * maximumBlockSize), false, true, false);
    states.assign (channels * (size_t) stride, 0.0);
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    buffer.clear();
    std::fill (states.begin(), states.end(), 0.0);
}

void HalfBandOversampler::snapStates (int offset, int count) noexcept
{
    for (size_t c = 0; c < numChannels; ++c)
    {
        double* s = upState (c) + offset;
        for (int n = 0; n < count; ++n)
            if (! (s[n] < -1.0e-8f || s[n] > 1.0e-8f))
                s[n] = 0.0;
    }
}

juce::dsp::AudioBlock<double> HalfBandOversampler::processSamplesUp (const juce::dsp::AudioBlock<const double>& input) noexcept
{
    const size_t channels = std::min (input.getNumChannels(), numChannels);
    const size_t n = std::min (input.getNumSamples(), maximumSamples);
    double* const* out = buffer.getArrayOfWritePointers();
    size_t c = 0;

    if (channels >= 2)
    {
        const double* in[2] = { input.getChannelPointer (0), input.getChannelPointer (1) };
        Pair state[maximumStages];
        for (int k = 0; k < up.count(); ++k)
            state[k] = Pair { upState (0)[k], upState (1)[k] };

        const auto load = [&] (size_t i) { return loadPair (in, i); };
        const auto store = [&] (size_t i, Pair v) { storePair (out, i, v); };

        if (up.direct == 4 && up.delayed == 3)
            runUp<4, 3> (up.alpha.data(), state, n, load, store);
        else
            for (size_t i = 0; i < n; ++i)
            {
                const Pair x = load (i);
                store (2 * i, allpasses (up.alpha.data(), state, up.direct, x));
                store (2 * i + 1, allpasses (up.alpha.data() + up.direct, state + up.direct, up.delayed, x));
            }

        for (int k = 0; k < up.count(); ++k)
        {
            upState (0)[k] = state[k][0];
            upState (1)[k] = state[k][1];
        }
        c = 2;
    }

    for (; c < channels; ++c)
    {
        const double* in = input.getChannelPointer (c);
        double* o = out[c];
        double* state = upState (c);
        for (size_t i = 0; i < n; ++i)
        {
            o[2 * i] = allpasses (up.alpha.data(), state, up.direct, in[i]);
            o[2 * i + 1] = allpasses (up.alpha.data() + up.direct, state + up.direct, up.delayed, in[i]);
        }
    }

    snapStates (0, up.count());
    return juce::dsp::AudioBlock<double> (buffer).getSubsetChannelBlock (0, channels).getSubBlock (0, 2 * n);
}

void HalfBandOversampler::processUpDown (juce::dsp::AudioBlock<double>& block) noexcept
{
    const size_t n = std::min (block.getNumSamples(), maximumSamples);

    if (block.getNumChannels() != 2 || numChannels != 2 || up.direct != 4 || up.delayed != 3 || down.direct != 3
        || down.delayed != 3)
    {
        processSamplesUp (block);
        processSamplesDown (block);
        return;
    }

    double* io[2] = { block.getChannelPointer (0), block.getChannelPointer (1) };
    Pair upStates[maximumStages], downStates[maximumStages];
    for (int k = 0; k < up.count(); ++k)
        upStates[k] = Pair { upState (0)[k], upState (1)[k] };
    for (int k = 0; k < down.count(); ++k)
        downStates[k] = Pair { downState (0)[k], downState (1)[k] };
    Pair delay { downDelay (0), downDelay (1) };

    runUpDown<4, 3, 3, 3> (
        up.alpha.data(), upStates, down.alpha.data(), downStates, delay, n,
        [&] (size_t i) { return loadPair (io, i); }, [&] (size_t i, Pair v) { storePair (io, i, v); });

    for (int k = 0; k < up.count(); ++k)
    {
        upState (0)[k] = upStates[k][0];
        upState (1)[k] = upStates[k][1];
    }
    for (int k = 0; k < down.count(); ++k)
    {
        downState (0)[k] = downStates[k][0];
        downState (1)[k] = downStates[k][1];
    }
    downDelay (0) = delay[0];
    downDelay (1) = delay[1];

    snapStates (0, up.count());
    snapStates (up.count(), down.count());
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<double>& output) noexcept
{
    const size_t channels = std::min (output.getNumChannels(), numChannels);
    const size_t n = std::min (output.getNumSamples(), maximumSamples);
    const double* const* in = buffer.getArrayOfReadPointers();
    size_t c = 0;

    if (channels >= 2)
    {
        double* out[2] = { output.getChannelPointer (0), output.getChannelPointer (1) };
        Pair state[maximumStages];
        for (int k = 0; k < down.count(); ++k)
            state[k] = Pair { downState (0)[k], downState (1)[k] };
        Pair delay { downDelay (0), downDelay (1) };

        const auto load = [&] (size_t i) { return loadPair (in, i); };
        const auto store = [&] (size_t i, Pair v) { storePair (out, i, v); };

        if (down.direct == 3 && down.delayed == 3)
            runDown<3, 3> (down.alpha.data(), state, delay, n, load, store);
        else
            for (size_t i = 0; i < n; ++i)
            {
                const Pair even = allpasses (down.alpha.data(), state, down.direct, load (2 * i));
                const Pair odd = allpasses (down.alpha.data() + down.direct, state + down.direct, down.delayed,
                                            load (2 * i + 1));
                store (i, (delay + even) * splat<Pair> (0.5));
                delay = odd;
            }

        for (int k = 0; k < down.count(); ++k)
        {
            downState (0)[k] = state[k][0];
            downState (1)[k] = state[k][1];
        }
        downDelay (0) = delay[0];
        downDelay (1) = delay[1];
        c = 2;
    }

    for (; c < channels; ++c)
    {
        const double* x = in[c];
        double* o = output.getChannelPointer (c);
        double* state = downState (c);
        double delay = downDelay (c);
        for (size_t i = 0; i < n; ++i)
        {
            const double even = allpasses (down.alpha.data(), state, down.direct, x[2 * i]);
            const double odd = allpasses (down.alpha.data() + down.direct, state + down.direct, down.delayed, x[2 * i + 1]);
            o[i] = (delay + even) * 0.5;
            delay = odd;
        }
        downDelay (c) = delay;
    }

    snapStates (up.count(), down.count());
}
