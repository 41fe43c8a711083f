#include "dsp/HalfBandOversampler.h"

#include "dsp/FastSine.h"
#include "dsp/TwoLanes.h"

#include <algorithm>
#include <cstring>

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

using k822lanes::Quad;

// The four-lane helpers below are inlined into this file's loops, never called across it.
#if defined(__GNUC__)
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif

// One first-order allpass section on four lanes.
K822_ALWAYS_INLINE Quad section (Quad alpha, Quad& state, Quad x) noexcept
{
    const Quad y = alpha * x + state;
    state = x - alpha * y;
    return y;
}

K822_ALWAYS_INLINE Quad loadQuad (const double* p) noexcept
{
    Quad q;
    std::memcpy (&q, p, sizeof q);
    return q;
}

K822_ALWAYS_INLINE void storeQuad (double* p, Quad q) noexcept { std::memcpy (p, &q, sizeof q); }

K822_ALWAYS_INLINE Pair loadLanes (const double* p) noexcept
{
    Pair v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

K822_ALWAYS_INLINE void storeLanes (double* p, Pair v) noexcept { std::memcpy (p, &v, sizeof v); }

// As the framework's oversampler does after each block: a state within single-precision
// 1e-8 of zero (or NaN) becomes zero.
K822_ALWAYS_INLINE double snapped (double s) noexcept
{
    const double limit = 1.0e-8f;
    return ((s < -limit) | (s > limit)) ? s : 0.0;
}

K822_ALWAYS_INLINE void snap (double* s, int count) noexcept
{
    for (int n = 0; n < count; ++n)
        s[n] = snapped (s[n]);
}

// The same test on the lanes of a state still in registers, so it is stored once, snapped,
// instead of stored, read back and stored again.
template <typename Lanes>
K822_ALWAYS_INLINE Lanes snapped (Lanes v, int count) noexcept
{
    const double limit = 1.0e-8f;
    for (int n = 0; n < count; ++n)
        v[n] = ((v[n] < -limit) | (v[n] > limit)) ? v[n] : 0.0;
    return v;
}

// Where state k of channel c (0 or 1) sits in HalfBandOversampler::PairStates.
int upLane (int k, int c) noexcept { return k < 3 ? 4 * k + c : (k == 3 ? 12 + c : 4 * (k - 4) + 2 + c); }
int downLane (int k, int c) noexcept { return k < 3 ? 4 * k + c : 4 * (k - 3) + 2 + c; }

// The framework's up design (four direct, three delayed sections): the first three
// sections of both paths side by side in four lanes, then the direct path's fourth alone.
// Every lane takes the operations of its own path, in its order.
struct UpPaths
{
    Quad alpha[3], state[3];
    Pair lastAlpha, lastState;

    UpPaths (const double* a, const double* s) noexcept
    {
        for (int k = 0; k < 3; ++k)
        {
            alpha[k] = loadQuad (a + 4 * k);
            state[k] = loadQuad (s + 4 * k);
        }
        lastAlpha = loadLanes (a + 12);
        lastState = loadLanes (s + 12);
    }

    void save (double* s) const noexcept
    {
        for (int k = 0; k < 3; ++k)
            storeQuad (s + 4 * k, snapped (state[k], 4));
        storeLanes (s + 12, snapped (lastState, 2));
    }

    K822_ALWAYS_INLINE void run (Pair x, Pair& even, Pair& odd) noexcept
    {
        Quad q = k822lanes::join (x, x);
        for (int k = 0; k < 3; ++k)
            q = section (alpha[k], state[k], q);

        const Pair e = k822lanes::lowPair (q);
        const Pair y = lastAlpha * e + lastState;
        lastState = e - lastAlpha * y;
        even = y;
        odd = k822lanes::highPair (q);
    }
};

// The down design (three and three sections): both paths side by side.
struct DownPaths
{
    Quad alpha[3], state[3];

    DownPaths (const double* a, const double* s) noexcept
    {
        for (int k = 0; k < 3; ++k)
        {
            alpha[k] = loadQuad (a + 4 * k);
            state[k] = loadQuad (s + 4 * k);
        }
    }

    void save (double* s) const noexcept
    {
        for (int k = 0; k < 3; ++k)
            storeQuad (s + 4 * k, snapped (state[k], 4));
    }

    K822_ALWAYS_INLINE void run (Pair evenIn, Pair oddIn, Pair& even, Pair& odd) noexcept
    {
        Quad q = k822lanes::join (evenIn, oddIn);
        for (int k = 0; k < 3; ++k)
            q = section (alpha[k], state[k], q);
        even = k822lanes::lowPair (q);
        odd = k822lanes::highPair (q);
    }
};

K822_VECTOR_CLONES void upPairs (const double* alpha, double* state, size_t n, const double* const* in,
                                 double* const* out) noexcept
{
    UpPaths paths (alpha, state);
    for (size_t i = 0; i < n; ++i)
    {
        Pair even, odd;
        paths.run (Pair { in[0][i], in[1][i] }, even, odd);
        out[0][2 * i] = even[0], out[1][2 * i] = even[1];
        out[0][2 * i + 1] = odd[0], out[1][2 * i + 1] = odd[1];
    }
    paths.save (state);
}

K822_VECTOR_CLONES void downPairs (const double* alpha, double* state, double* delay, size_t n,
                                   const double* const* in, double* const* out) noexcept
{
    DownPaths paths (alpha, state);
    const Pair half = k822lanes::both (0.5);
    Pair d = loadLanes (delay);
    for (size_t i = 0; i < n; ++i)
    {
        Pair even, odd;
        paths.run (Pair { in[0][2 * i], in[1][2 * i] }, Pair { in[0][2 * i + 1], in[1][2 * i + 1] }, even, odd);
        const Pair y = (d + even) * half;
        out[0][i] = y[0], out[1][i] = y[1];
        d = odd;
    }
    paths.save (state);
    storeLanes (delay, d);
}

// One channel up and straight back down in four lanes: the up design's first three
// sections of both paths beside the down design's three, the down lanes some samples
// behind the up lanes. The up lanes' output of a sample takes about three samples' worth
// of their recursions to come out of the up design's fourth direct section (which runs on
// its own), so with the down lanes that far behind neither half of the register waits on
// the other. Every lane takes the operations of its own path, in its order; the states
// are laid out as one channel's in HalfBandOversampler's states.
struct UpDownOne
{
    static constexpr size_t lag = 3;

    Quad alpha[3], state[3];
    double lastAlpha, lastState, delay;
    // The up lanes' outputs on their way to the down lanes, the oldest last.
    double even[lag] {}, odd[lag] {};

    UpDownOne (const double* upAlpha, const double* upState, const double* downAlpha, const double* downState,
               double downDelay) noexcept
        : lastAlpha (upAlpha[3]), lastState (upState[3]), delay (downDelay)
    {
        for (int k = 0; k < 3; ++k)
        {
            alpha[k] = Quad { upAlpha[k], upAlpha[4 + k], downAlpha[k], downAlpha[3 + k] };
            state[k] = Quad { upState[k], upState[4 + k], downState[k], downState[3 + k] };
        }
    }

    void save (double* upState, double* downState, double& downDelay) const noexcept
    {
        for (int k = 0; k < 3; ++k)
        {
            const Quad v = snapped (state[k], 4);
            upState[k] = v[0], upState[4 + k] = v[1];
            downState[k] = v[2], downState[3 + k] = v[3];
        }
        upState[3] = snapped (lastState);
        downDelay = delay;
    }

    // The first lag samples of a block: the up lanes alone; the down lanes' states stay.
    K822_ALWAYS_INLINE void upOnly (double x) noexcept
    {
        Quad q { x, x, 0.0, 0.0 };
        for (int k = 0; k < 3; ++k)
        {
            const Quad kept = state[k];
            q = section (alpha[k], state[k], q);
            state[k] = Quad { state[k][0], state[k][1], kept[2], kept[3] };
        }
        finishUp (q);
    }

    // Up for this sample, down for the one lag samples before, whose output it returns.
    K822_ALWAYS_INLINE double next (double x) noexcept
    {
        Quad q { x, x, even[lag - 1], odd[lag - 1] };
        for (int k = 0; k < 3; ++k)
            q = section (alpha[k], state[k], q);
        finishUp (q);
        return finishDown (q);
    }

    // The last lag samples of a block down: the down lanes alone.
    K822_ALWAYS_INLINE double downOnly() noexcept
    {
        Quad q { 0.0, 0.0, even[lag - 1], odd[lag - 1] };
        for (int k = 0; k < 3; ++k)
        {
            const Quad kept = state[k];
            q = section (alpha[k], state[k], q);
            state[k] = Quad { kept[0], kept[1], state[k][2], state[k][3] };
        }
        shift (0.0, 0.0);
        return finishDown (q);
    }

    K822_ALWAYS_INLINE void finishUp (Quad q) noexcept
    {
        const double e = q[0];
        const double y = lastAlpha * e + lastState;
        lastState = e - lastAlpha * y;
        shift (y, q[1]);
    }

    K822_ALWAYS_INLINE void shift (double newEven, double newOdd) noexcept
    {
        for (size_t k = lag - 1; k > 0; --k)
        {
            even[k] = even[k - 1];
            odd[k] = odd[k - 1];
        }
        even[0] = newEven;
        odd[0] = newOdd;
    }

    K822_ALWAYS_INLINE double finishDown (Quad q) noexcept
    {
        const double y = (delay + q[2]) * 0.5;
        delay = q[3];
        return y;
    }
};

// One channel up and straight back down, in place; at least UpDownOne::lag samples.
K822_VECTOR_CLONES void upDownOne (const double* upAlpha, double* upState, const double* downAlpha, double* downState,
                                   double& delay, size_t n, double* io) noexcept
{
    constexpr size_t lag = UpDownOne::lag;
    jassert (n >= lag);
    UpDownOne one (upAlpha, upState, downAlpha, downState, delay);
    for (size_t i = 0; i < lag; ++i)
        one.upOnly (io[i]);
    for (size_t i = lag; i < n; ++i)
        io[i - lag] = one.next (io[i]);
    for (size_t i = n - lag; i < n; ++i)
        io[i] = one.downOnly();
    one.save (upState, downState, delay);
}

// The pair down and a companion channel up and down, in place, in one loop: the pair's
// recursions are bound by their latency, which leaves room for much of the companion's.
// At least UpDownOne::lag samples.
K822_VECTOR_CLONES void downPairsAndOne (const double* alpha, double* state, double* delay, const double* upAlpha,
                                         double* upState, const double* downAlpha, double* downState,
                                         double& oneDelay, size_t n, const double* const* in, double* const* out,
                                         double* companion) noexcept
{
    constexpr size_t lag = UpDownOne::lag;
    jassert (n >= lag);
    DownPaths paths (alpha, state);
    UpDownOne one (upAlpha, upState, downAlpha, downState, oneDelay);
    const Pair half = k822lanes::both (0.5);
    Pair d = loadLanes (delay);

    const auto pairDown = [&] (size_t i) {
        Pair even, odd;
        paths.run (Pair { in[0][2 * i], in[1][2 * i] }, Pair { in[0][2 * i + 1], in[1][2 * i + 1] }, even, odd);
        const Pair y = (d + even) * half;
        out[0][i] = y[0], out[1][i] = y[1];
        d = odd;
    };

    for (size_t i = 0; i < lag; ++i)
        one.upOnly (companion[i]);
    for (size_t i = lag; i < n; ++i)
    {
        pairDown (i - lag);
        companion[i - lag] = one.next (companion[i]);
    }
    for (size_t i = n - lag; i < n; ++i)
    {
        pairDown (i);
        companion[i] = one.downOnly();
    }

    paths.save (state);
    storeLanes (delay, d);
    one.save (upState, downState, oneDelay);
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
    designed = up.direct == 4 && up.delayed == 3 && down.direct == 3 && down.delayed == 3;

    if (designed)
        for (int c = 0; c < 2; ++c)
        {
            for (int k = 0; k < up.count(); ++k)
                upAlphaLanes[upLane (k, c)] = up.alpha[(size_t) k];
            for (int k = 0; k < down.count(); ++k)
                downAlphaLanes[downLane (k, c)] = down.alpha[(size_t) k];
        }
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
    scratch.assign (2 * maximumBlockSize, 0.0);
    reset();
}

void HalfBandOversampler::reset() noexcept
{
    buffer.clear();
    std::fill (states.begin(), states.end(), 0.0);
    pairStates = PairStates {};
    resetCompanion();
}

void HalfBandOversampler::resetCompanion() noexcept { companionStates.fill (0.0); }

void HalfBandOversampler::unpackChannel (size_t channel) noexcept
{
    const int c = (int) channel;
    for (int k = 0; k < up.count(); ++k)
        upState (channel)[k] = pairStates.up[upLane (k, c)];
    for (int k = 0; k < down.count(); ++k)
        downState (channel)[k] = pairStates.down[downLane (k, c)];
    downDelay (channel) = pairStates.delay[c];
}

void HalfBandOversampler::packChannel (size_t channel) noexcept
{
    const int c = (int) channel;
    for (int k = 0; k < up.count(); ++k)
        pairStates.up[upLane (k, c)] = upState (channel)[k];
    for (int k = 0; k < down.count(); ++k)
        pairStates.down[downLane (k, c)] = downState (channel)[k];
    pairStates.delay[c] = downDelay (channel);
}

void HalfBandOversampler::upOne (const double* in, double* out, double* state, size_t n) const noexcept
{
    for (size_t i = 0; i < n; ++i)
    {
        out[2 * i] = allpasses (up.alpha.data(), state, up.direct, in[i]);
        out[2 * i + 1] = allpasses (up.alpha.data() + up.direct, state + up.direct, up.delayed, in[i]);
    }
    snap (state, up.count());
}

void HalfBandOversampler::downOne (const double* in, double* out, double* state, double& delay, size_t n) const noexcept
{
    double d = delay;
    for (size_t i = 0; i < n; ++i)
    {
        const double even = allpasses (down.alpha.data(), state, down.direct, in[2 * i]);
        const double odd = allpasses (down.alpha.data() + down.direct, state + down.direct, down.delayed, in[2 * i + 1]);
        out[i] = (d + even) * 0.5;
        d = odd;
    }
    delay = d;
    snap (state, down.count());
}

void HalfBandOversampler::upDownChannel (double* samples, double* channelStates, size_t n) noexcept
{
    double* upStates = channelStates;
    double* downStates = channelStates + up.count();
    double& delay = downStates[down.count()];

    if (designed && n >= UpDownOne::lag)
    {
        upDownOne (up.alpha.data(), upStates, down.alpha.data(), downStates, delay, n, samples);
    }
    else
    {
        upOne (samples, scratch.data(), upStates, n);
        downOne (scratch.data(), samples, downStates, delay, n);
    }
}

void HalfBandOversampler::upsample (const juce::dsp::AudioBlock<const double>& input, size_t channels, size_t n) noexcept
{
    double* const* out = buffer.getArrayOfWritePointers();
    size_t c = 0;

    if (channels >= 2)
    {
        const double* in[2] = { input.getChannelPointer (0), input.getChannelPointer (1) };

        if (designed)
        {
            upPairs (upAlphaLanes, pairStates.up, n, in, out);
        }
        else
        {
            Pair state[maximumStages];
            for (int k = 0; k < up.count(); ++k)
                state[k] = Pair { upState (0)[k], upState (1)[k] };

            for (size_t i = 0; i < n; ++i)
            {
                const Pair x = loadPair (in, i);
                storePair (out, 2 * i, allpasses (up.alpha.data(), state, up.direct, x));
                storePair (out, 2 * i + 1, allpasses (up.alpha.data() + up.direct, state + up.direct, up.delayed, x));
            }

            for (int k = 0; k < up.count(); ++k)
            {
                upState (0)[k] = state[k][0];
                upState (1)[k] = state[k][1];
            }
            snap (upState (0), up.count());
            snap (upState (1), up.count());
        }
        c = 2;
    }

    for (; c < channels; ++c)
    {
        const bool paired = pairFormFor (c);
        if (paired)
            unpackChannel (c);

        upOne (input.getChannelPointer (c), out[c], upState (c), n);

        if (paired)
            packChannel (c);
    }
}

void HalfBandOversampler::processUpDown (juce::dsp::AudioBlock<double>& block) noexcept
{
    const size_t n = std::min (block.getNumSamples(), maximumSamples);

    if (designed && block.getNumChannels() == 1 && numChannels >= 1)
    {
        const bool paired = pairFormFor (0);
        if (paired)
            unpackChannel (0);

        upDownChannel (block.getChannelPointer (0), upState (0), n);

        if (paired)
            packChannel (0);
        return;
    }

    processSamplesUp (block);
    processSamplesDown (block);
}

void HalfBandOversampler::processSamplesDown (juce::dsp::AudioBlock<double>& output, double* companion) noexcept
{
    const size_t channels = std::min (output.getNumChannels(), numChannels);
    const size_t n = std::min (output.getNumSamples(), maximumSamples);
    const double* const* in = buffer.getArrayOfReadPointers();
    size_t c = 0;
    bool companionDone = companion == nullptr;

    if (channels >= 2)
    {
        double* out[2] = { output.getChannelPointer (0), output.getChannelPointer (1) };

        if (designed && companion != nullptr && n >= UpDownOne::lag)
        {
            double* companionUp = companionStates.data();
            double* companionDown = companionUp + up.count();
            downPairsAndOne (downAlphaLanes, pairStates.down, pairStates.delay, up.alpha.data(), companionUp,
                             down.alpha.data(), companionDown, companionDown[down.count()], n, in, out, companion);
            companionDone = true;
        }
        else if (designed)
        {
            downPairs (downAlphaLanes, pairStates.down, pairStates.delay, n, in, out);
        }
        else
        {
            Pair state[maximumStages];
            for (int k = 0; k < down.count(); ++k)
                state[k] = Pair { downState (0)[k], downState (1)[k] };
            Pair delay { downDelay (0), downDelay (1) };

            for (size_t i = 0; i < n; ++i)
            {
                const Pair even = allpasses (down.alpha.data(), state, down.direct, loadPair (in, 2 * i));
                const Pair odd = allpasses (down.alpha.data() + down.direct, state + down.direct, down.delayed,
                                            loadPair (in, 2 * i + 1));
                storePair (out, i, (delay + even) * splat<Pair> (0.5));
                delay = odd;
            }

            for (int k = 0; k < down.count(); ++k)
            {
                downState (0)[k] = state[k][0];
                downState (1)[k] = state[k][1];
            }
            downDelay (0) = delay[0];
            downDelay (1) = delay[1];
            snap (downState (0), down.count());
            snap (downState (1), down.count());
        }
        c = 2;
    }

    for (; c < channels; ++c)
    {
        const bool paired = pairFormFor (c);
        if (paired)
            unpackChannel (c);

        downOne (in[c], output.getChannelPointer (c), downState (c), downDelay (c), n);

        if (paired)
            packChannel (c);
    }

    if (! companionDone)
        upDownChannel (companion, companionStates.data(), n);
}
