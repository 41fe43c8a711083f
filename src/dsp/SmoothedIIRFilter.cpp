#include "dsp/SmoothedIIRFilter.h"

#include "dsp/FastSine.h"
#include "dsp/TwoLanes.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace
{
using k822lanes::Pair;

inline double lane (double v, int) noexcept { return v; }
inline double lane (Pair v, int l) noexcept { return v[l]; }

template <typename Lane>
constexpr int lanesOf = (int) (sizeof (Lane) / sizeof (double));

// The filters of a series as the loops read and write them: lane l (a channel) of
// filter k is *lanes[l][k]. The loops take their values straight from the filters and
// put them back, with no copy of the series in between.
template <typename Lane>
struct Bank
{
    SmoothedIIRFilter* const* lanes[lanesOf<Lane>];

    SmoothedIIRFilter& at (int k, int l) const noexcept { return *lanes[l][k]; }
};

template <typename Lane>
K822_ALWAYS_INLINE Lane stateLane (const Bank<Lane>& f, int k, int index) noexcept
{
    if constexpr (lanesOf<Lane> == 1)
        return f.at (k, 0).state[(size_t) index];
    else
        return Lane { f.at (k, 0).state[(size_t) index], f.at (k, 1).state[(size_t) index] };
}

// The state as the loops leave it, snapped as snapState does when asked.
template <typename Lane>
K822_ALWAYS_INLINE void putStates (const Bank<Lane>& f, int k, Lane s0, Lane s1, bool snap) noexcept
{
    for (int l = 0; l < lanesOf<Lane>; ++l)
    {
        auto& filter = f.at (k, l);
        filter.state[0] = snap ? SmoothedIIRFilter::snapped (lane (s0, l)) : lane (s0, l);
        filter.state[1] = snap ? SmoothedIIRFilter::snapped (lane (s1, l)) : lane (s1, l);
    }
}

struct MonoIO
{
    double* samples;
    double load (int i) const noexcept { return samples[i]; }
    MonoIO from (int offset) const noexcept { return { samples + offset }; }
    void store (int i, double y) const noexcept { samples[i] = y; }
};

struct PairIO
{
    double* left;
    double* right;
    Pair load (int i) const noexcept { return Pair { left[i], right[i] }; }
    PairIO from (int offset) const noexcept { return { left + offset, right + offset }; }
    void store (int i, Pair y) const noexcept
    {
        left[i] = y[0];
        right[i] = y[1];
    }
};

enum class Glide
{
    none,      // every applied value equals its target: a step would change nothing
    unchecked, // gliding, but nothing can snap in this block
    checked    // gliding with the snap test
};

template <typename Lane>
K822_ALWAYS_INLINE Lane loadLane (const double* p) noexcept
{
    Lane v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

// Up to `count` filters in series over the same samples, each sample through all of
// them before the next: their recursions are independent, so they overlap in the
// processor instead of each waiting on its own. `linked` when every filter's b1 and a1
// share target and applied value, as in every peaking design, so one glide serves both.
// The gliding coefficients of all the filters sit side by side in one array, so that a
// wide machine steps many of them with one instruction; each value still takes exactly
// the steps its own smoother would.
template <int count, Glide mode, bool linked, typename Lane, typename IO>
K822_ALWAYS_INLINE void runSeries (const Bank<Lane>& f, int numSamples, const IO& io, bool snapStates) noexcept
{
    constexpr bool snap = mode == Glide::checked;
    constexpr int lanes = lanesOf<Lane>;
    // b0 b1 b2 a2, then a1 unless it follows b1.
    constexpr int perFilter = linked ? 4 : 5;
    constexpr int order[5] = { 0, 1, 2, 4, 3 };
    constexpr int width = count * perFilter * lanes;

    alignas (64) double applied[width];
    alignas (64) double target[width];
    Lane s0[count], s1[count];

    for (int k = 0; k < count; ++k)
    {
        for (int c = 0; c < perFilter; ++c)
            for (int l = 0; l < lanes; ++l)
            {
                applied[(k * perFilter + c) * lanes + l] = f.at (k, l).applied[(size_t) order[c]];
                target[(k * perFilter + c) * lanes + l] = f.at (k, l).coefficients[(size_t) order[c]];
            }
        s0[k] = stateLane (f, k, 0), s1[k] = stateLane (f, k, 1);
    }

    const double step = f.at (0, 0).step, minimum = f.at (0, 0).minimum;

    for (int i = 0; i < numSamples; ++i)
    {
        if constexpr (mode != Glide::none)
        {
            for (int j = 0; j < width; ++j)
            {
                double current = applied[j];
                current += (target[j] - current) * step;
                if constexpr (snap)
                    current = std::abs (target[j] - current) < minimum ? target[j] : current;
                applied[j] = current;
            }
        }

        Lane x = io.load (i);

        for (int k = 0; k < count; ++k)
        {
            const double* a = applied + k * perFilter * lanes;
            const Lane b0 = loadLane<Lane> (a), b1 = loadLane<Lane> (a + lanes), b2 = loadLane<Lane> (a + 2 * lanes);
            const Lane a2 = loadLane<Lane> (a + 3 * lanes);
            const Lane a1 = linked ? b1 : loadLane<Lane> (a + 4 * lanes);

            const Lane y = b0 * x + s0[k];
            s0[k] = b1 * x - a1 * y + s1[k];
            s1[k] = b2 * x - a2 * y;
            x = y;
        }

        io.store (i, x);
    }

    for (int k = 0; k < count; ++k)
    {
        for (int c = 0; c < perFilter; ++c)
        {
            // Read back a filter's lanes together: element by element, the compiler keeps
            // the whole array in memory through the loop above.
            const Lane v = loadLane<Lane> (applied + (k * perFilter + c) * lanes);
            for (int l = 0; l < lanes; ++l)
                f.at (k, l).applied[(size_t) order[c]] = lane (v, l);
        }
        if constexpr (linked)
            for (int l = 0; l < lanes; ++l)
                f.at (k, l).applied[3] = f.at (k, l).applied[1];
        putStates (f, k, s0[k], s1[k], snapStates);
    }
}

// Bands 1 to 7 run as one series; more filters at once would run out of registers.
constexpr int maximumSeries = 7;
// The longest series that runs as a wave.
constexpr int maximumWave = 7;
// The shortest stretch that runs as a wave: filling and draining take count - 1 partial
// steps each, which a series of up to three filters repays within 32 samples (the
// oversampled bands of a 16-sample block).
template <int count>
constexpr int minimumWaveStretch = count <= 3 ? 32 : 48;

using k822lanes::Quad;

// The four-lane helpers below are inlined into this file's loops, never called across it.
#if defined(__GNUC__)
 #pragma GCC diagnostic ignored "-Wpsabi"
#endif

// A series of channel-pair filters run as a wave: filter k works on sample t - k at step
// t, so the filters of one step are independent and two of them share a four-lane
// register (unit u holds filters 2u and 2u + 1). Each filter still takes its own samples
// in order, with one glide step before each, so every lane computes what the plain
// series computes. At the block's start and end the filters outside the wave keep their
// state and coefficients. An odd count leaves the last unit's upper half an idle
// pass-through whose output is never read.
template <int units, bool glide, bool linked>
struct Wave
{
    static constexpr int perFilter = linked ? 4 : 5;

    Quad applied[units][perFilter], target[units][perFilter];
    Quad s0[units], s1[units], y[units];
    Quad step;

    static K822_ALWAYS_INLINE Quad joinLanes (Pair low, Pair high) noexcept { return k822lanes::join (low, high); }

    K822_ALWAYS_INLINE void load (const Bank<Pair>& f, int count) noexcept
    {
        constexpr int order[5] = { 0, 1, 2, 4, 3 };
        for (int u = 0; u < units; ++u)
        {
            const int a = 2 * u, b = 2 * u + 1;
            // The idle half passes its samples: b0 = 1, everything else 0.
            const auto pairOf = [&] (int k, const auto& read, double idle) {
                return k < count ? Pair { read (f.at (k, 0)), read (f.at (k, 1)) } : k822lanes::both (idle);
            };
            for (int c = 0; c < perFilter; ++c)
            {
                const auto o = (size_t) order[c];
                const double idle = c == 0 ? 1.0 : 0.0;
                const auto appliedOf = [o] (const SmoothedIIRFilter& x) { return x.applied[o]; };
                const auto targetOf = [o] (const SmoothedIIRFilter& x) { return x.coefficients[o]; };
                applied[u][c] = joinLanes (pairOf (a, appliedOf, 1.0), pairOf (b, appliedOf, idle));
                target[u][c] = joinLanes (pairOf (a, targetOf, 1.0), pairOf (b, targetOf, idle));
            }
            const auto s0Of = [] (const SmoothedIIRFilter& x) { return x.state[0]; };
            const auto s1Of = [] (const SmoothedIIRFilter& x) { return x.state[1]; };
            s0[u] = joinLanes (pairOf (a, s0Of, 0.0), pairOf (b, s0Of, 0.0));
            s1[u] = joinLanes (pairOf (a, s1Of, 0.0), pairOf (b, s1Of, 0.0));
            y[u] = Quad {};
        }
        const double st = f.at (0, 0).step;
        step = Quad { st, st, st, st };
    }

    K822_ALWAYS_INLINE void save (const Bank<Pair>& f, int count, bool snapStates) const noexcept
    {
        constexpr int order[5] = { 0, 1, 2, 4, 3 };
        for (int k = 0; k < count; ++k)
        {
            const int u = k / 2;
            const auto half = [k] (Quad q) { return k % 2 == 0 ? k822lanes::lowPair (q) : k822lanes::highPair (q); };
            for (int l = 0; l < 2; ++l)
            {
                auto& filter = f.at (k, l);
                for (int c = 0; c < perFilter; ++c)
                    filter.applied[(size_t) order[c]] = half (applied[u][c])[l];
                if constexpr (linked)
                    filter.applied[3] = filter.applied[1];
            }
            putStates (f, k, half (s0[u]), half (s1[u]), snapStates);
        }
    }

    // One step of every filter; `x` enters filter 0.
    K822_ALWAYS_INLINE void run (Pair x) noexcept
    {
        Quad in[units];
        in[0] = joinLanes (x, k822lanes::lowPair (y[0]));
        for (int u = 1; u < units; ++u)
            in[u] = joinLanes (k822lanes::highPair (y[u - 1]), k822lanes::lowPair (y[u]));

        for (int u = 0; u < units; ++u)
        {
            if constexpr (glide)
                for (int c = 0; c < perFilter; ++c)
                    applied[u][c] = applied[u][c] + (target[u][c] - applied[u][c]) * step;

            const Quad b0 = applied[u][0], b1 = applied[u][1], b2 = applied[u][2], a2 = applied[u][3];
            const Quad a1 = linked ? b1 : applied[u][4];
            const Quad v = in[u];
            const Quad out = b0 * v + s0[u];
            s0[u] = b1 * v - a1 * out + s1[u];
            s1[u] = b2 * v - a2 * out;
            y[u] = out;
        }
    }

    // The same step with only filters first..last (inclusive) moving.
    K822_ALWAYS_INLINE void runPartly (Pair x, int first, int last) noexcept
    {
        Quad keptApplied[units][perFilter], keptS0[units], keptS1[units], keptY[units];
        for (int u = 0; u < units; ++u)
        {
            for (int c = 0; c < perFilter; ++c)
                keptApplied[u][c] = applied[u][c];
            keptS0[u] = s0[u], keptS1[u] = s1[u], keptY[u] = y[u];
        }
        run (x);

#if defined(__GNUC__) && ! defined(__clang__) && ! defined(K822_PORTABLE_LANES)
        // The filters that stay put take their kept values back, a register at a time.
        using Lanes = std::int64_t __attribute__ ((vector_size (32)));
        for (int u = 0; u < units; ++u)
        {
            const std::int64_t low = 2 * u >= first && 2 * u <= last ? -1 : 0;
            const std::int64_t high = 2 * u + 1 >= first && 2 * u + 1 <= last ? -1 : 0;
            const Lanes moving { low, low, high, high };
            for (int c = 0; c < perFilter; ++c)
                applied[u][c] = moving ? applied[u][c] : keptApplied[u][c];
            s0[u] = moving ? s0[u] : keptS0[u];
            s1[u] = moving ? s1[u] : keptS1[u];
            y[u] = moving ? y[u] : keptY[u];
        }
#else
        for (int u = 0; u < units; ++u)
            for (int h = 0; h < 2; ++h)
            {
                const int k = 2 * u + h;
                if (k >= first && k <= last)
                    continue;
                for (int l = 2 * h; l < 2 * h + 2; ++l)
                {
                    for (int c = 0; c < perFilter; ++c)
                        applied[u][c][l] = keptApplied[u][c][l];
                    s0[u][l] = keptS0[u][l];
                    s1[u][l] = keptS1[u][l];
                    y[u][l] = keptY[u][l];
                }
            }
#endif
    }

    K822_ALWAYS_INLINE Pair output (int count) const noexcept
    {
        const Quad last = y[(count - 1) / 2];
        return (count - 1) % 2 == 0 ? k822lanes::lowPair (last) : k822lanes::highPair (last);
    }
};

template <int count, bool glide, bool linked>
K822_ALWAYS_INLINE void runWave (const Bank<Pair>& f, int numSamples, const PairIO& io, bool snapStates) noexcept
{
    constexpr int units = (count + 1) / 2;
    Wave<units, glide, linked> wave;
    wave.load (f, count);

    const int steps = numSamples + count - 1;
    const auto partly = [&] (int t) {
        wave.runPartly (t < numSamples ? io.load (t) : Pair {}, juce::jmax (0, t - numSamples + 1),
                        juce::jmin (t, count - 1));
        if (t >= count - 1)
            io.store (t - (count - 1), wave.output (count));
    };

    // Filling: filter k joins at step k.
    for (int t = 0; t < juce::jmin (count - 1, steps); ++t)
        partly (t);

    // Every filter busy.
    for (int t = count - 1; t < numSamples; ++t)
    {
        wave.run (io.load (t));
        io.store (t - (count - 1), wave.output (count));
    }

    // Draining: filter k leaves after step numSamples - 1 + k.
    for (int t = juce::jmax (count - 1, numSamples); t < steps; ++t)
        partly (t);

    wave.save (f, count, snapStates);
}

template <int count, typename Lane, typename IO>
K822_ALWAYS_INLINE void runSeries (const Bank<Lane>& f, Glide mode, bool linked, int numSamples, const IO& io,
                                   bool snapStates) noexcept
{
    if constexpr (std::is_same_v<Lane, Pair> && count >= 2 && count <= maximumWave)
    {
        // Short stretches would spend most of their steps filling and draining the wave.
        if (mode != Glide::checked && numSamples >= minimumWaveStretch<count>)
        {
            if (mode == Glide::none)
                runWave<count, false, false> (f, numSamples, io, snapStates);
            else if (linked)
                runWave<count, true, true> (f, numSamples, io, snapStates);
            else
                runWave<count, true, false> (f, numSamples, io, snapStates);
            return;
        }
    }

    switch (mode)
    {
        case Glide::none: runSeries<count, Glide::none, false> (f, numSamples, io, snapStates); break;
        case Glide::unchecked:
            linked ? runSeries<count, Glide::unchecked, true> (f, numSamples, io, snapStates)
                   : runSeries<count, Glide::unchecked, false> (f, numSamples, io, snapStates);
            break;
        case Glide::checked:
            linked ? runSeries<count, Glide::checked, true> (f, numSamples, io, snapStates)
                   : runSeries<count, Glide::checked, false> (f, numSamples, io, snapStates);
            break;
    }
}

template <typename Lane, typename IO>
K822_ALWAYS_INLINE void runSeries (const Bank<Lane>& f, int count, Glide mode, bool linked, int numSamples,
                                   const IO& io, bool snapStates) noexcept
{
    switch (count)
    {
        case 1: runSeries<1> (f, mode, linked, numSamples, io, snapStates); break;
        case 2: runSeries<2> (f, mode, linked, numSamples, io, snapStates); break;
        case 3: runSeries<3> (f, mode, linked, numSamples, io, snapStates); break;
        case 4: runSeries<4> (f, mode, linked, numSamples, io, snapStates); break;
        case 5: runSeries<5> (f, mode, linked, numSamples, io, snapStates); break;
        case 6: runSeries<6> (f, mode, linked, numSamples, io, snapStates); break;
        default: runSeries<maximumSeries> (f, mode, linked, numSamples, io, snapStates); break;
    }
}

// Every peaking design: b1 and a1 share target and applied value, so one glide serves both.
bool isLinked (const SmoothedIIRFilter& f) noexcept
{
    return f.applied[1] == f.applied[3] && f.coefficients[1] == f.coefficients[3];
}

// The smallest distance between an applied coefficient and its target over the filters
// (0 when nothing glides). Non-negative doubles order as their bit patterns do, so the
// search runs on integers, without branches: the distances fall in no order a predictor
// could learn. A value at its target counts as infinitely far, NaN as farther still.
template <typename Lane>
K822_ALWAYS_INLINE double smallestGlide (const Bank<Lane>& f, int count) noexcept
{
    constexpr std::uint64_t far = 0x7ff0000000000000ull; // +inf
    std::uint64_t smallest = far;
    for (int k = 0; k < count; ++k)
        for (int l = 0; l < lanesOf<Lane>; ++l)
            for (int c = 0; c < 5; ++c)
            {
                const auto& filter = f.at (k, l);
                const double distance = std::abs (filter.coefficients[(size_t) c] - filter.applied[(size_t) c]);
                std::uint64_t bits = 0;
                std::memcpy (&bits, &distance, sizeof (bits));
                bits = bits != 0 ? bits : far;
                smallest = bits < smallest ? bits : smallest;
            }

    double result = 0.0;
    if (smallest != far)
        std::memcpy (&result, &smallest, sizeof (result));
    return result;
}

// At most log2 of a normal, positive, finite value (inf gives 1024), without a library
// call: its binary exponent plus its mantissa less one, as the logarithm lies above its
// chord across each octave.
K822_ALWAYS_INLINE double log2AtMost (double x) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof (bits));
    const int exponent = (int) ((bits >> 52) & 0x7ff) - 1023;
    const double mantissaLessOne = (double) (bits & ((std::uint64_t { 1 } << 52) - 1)) * 0x1p-52;
    return (double) exponent + mantissaLessOne;
}

// Runs the block in stretches: without the snap test while nothing can snap, with it
// for the few samples around each snap, and without any glide once all have landed.
// A glide step on a value already at its target leaves it exactly there, so filters of
// the series that do not glide can share any stretch. Distances shrink by (1 - step) per
// step, so the closest value decides how many steps are safe; the margin covers the
// rounding of the steps many times over.
// The states are snapped (snapStates) as the last stretch writes them back.
template <typename Lane, typename IO>
K822_ALWAYS_INLINE void runPlanned (const Bank<Lane>& f, int count, bool linked, int numSamples, const IO& io,
                                    double inverseLogDecay, bool snapStates) noexcept
{
    const double threshold = f.at (0, 0).minimum * (1.0 + 1.0e-3) + 1.0e-12;
    constexpr int checkedStretch = 4;

    for (int done = 0; done < numSamples;)
    {
        const int remaining = numSamples - done;
        const auto part = io.from (done);
        const double distance = smallestGlide (f, count);

        if (distance == 0.0)
        {
            runSeries (f, count, Glide::none, linked, remaining, part, snapStates);
            return;
        }

        int safe = 0;
        if (distance > threshold)
        {
            // When a lower bound of ln(distance / threshold) (less a step for rounding)
            // already allows the whole stretch, the logarithm itself is not needed.
            constexpr double ln2 = 0.69314718055994530942;
            const double atLeast = std::floor (log2AtMost (distance / threshold) * ln2 * -inverseLogDecay) - 1.0;
            safe = atLeast >= remaining
                       ? remaining
                       : (int) juce::jmin ((double) remaining,
                                           std::floor (std::log (threshold / distance) * inverseLogDecay));
        }

        const int length = safe > 0 ? safe : juce::jmin (checkedStretch, remaining);
        runSeries (f, count, safe > 0 ? Glide::unchecked : Glide::checked, linked, length, part,
                   snapStates && length == remaining);
        done += length;
    }
}

// Machine-specific builds of the whole filter loop.
K822_VECTOR_CLONES void runPlannedPairs (Bank<Pair> f, int count, bool linked, int numSamples, PairIO io,
                                         double inverseLogDecay, bool snapStates) noexcept
{
    runPlanned (f, count, linked, numSamples, io, inverseLogDecay, snapStates);
}

K822_VECTOR_CLONES void runPlannedMono (Bank<double> f, bool linked, int numSamples, MonoIO io,
                                        double inverseLogDecay) noexcept
{
    runPlanned (f, 1, linked, numSamples, io, inverseLogDecay, false);
}
} // namespace

SmoothedIIRFilter::SmoothedIIRFilter() noexcept
{
    const MSmoother glide;
    step = glide.step;
    minimum = glide.minimum;
    coefficients[0] = 1.0;
    applied[0] = 1.0;
}

void SmoothedIIRFilter::prepare (double sampleRate) noexcept
{
    // As a smoother would, a rate that is not positive keeps the step there is.
    if (sampleRate > 0.0)
    {
        MSmoother glide;
        glide.setSampleRate (sampleRate);
        step = glide.step;
        minimum = glide.minimum;
    }

    applied.fill (0.0);
    applied[0] = 1.0;
    reset();
}

void SmoothedIIRFilter::reset() noexcept
{
    stateSize = getOrder();
    state.fill (0.0);
}

void SmoothedIIRFilter::setCoefficients (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    const double inverse = a0 != 0.0 ? 1.0 / a0 : 0.0;

    coefficients.fill (0.0);
    coefficients[0] = b0 * inverse;
    coefficients[1] = b1 * inverse;
    coefficients[2] = b2 * inverse;
    coefficients[3] = a1 * inverse;
    coefficients[4] = a2 * inverse;
    numCoefficients = 5;
}

void SmoothedIIRFilter::process (double* samples, int numSamples) noexcept
{
    if (stateSize != getOrder())
        reset();

    if (getOrder() != 2)
    {
        processGeneric (samples, numSamples);
        return;
    }

    if (isPassThroughAndSilent())
    {
        advancePassThrough (numSamples);
        return;
    }

    SmoothedIIRFilter* const self[] = { this };
    runPlannedMono (Bank<double> { { self } }, isLinked (*this), numSamples, MonoIO { samples },
                    glideInverseLogDecay());
}

void SmoothedIIRFilter::updateInverseLogDecay() noexcept
{
    inverseLogStep = step;
    inverseLogDecay = 1.0 / std::log1p (-inverseLogStep);
}

void SmoothedIIRFilter::updateDecay (int numSamples) noexcept
{
    decayStep = step;
    decaySamples = numSamples;
    decay = std::pow (1.0 - decayStep, (double) numSamples);
}

bool SmoothedIIRFilter::canRunAsPair (const SmoothedIIRFilter& other) const noexcept
{
    return getOrder() == 2 && other.getOrder() == 2 && step == other.step && minimum == other.minimum;
}

void SmoothedIIRFilter::processPair (SmoothedIIRFilter& left, SmoothedIIRFilter& right, double* leftSamples,
                                     double* rightSamples, int numSamples) noexcept
{
    SmoothedIIRFilter* lefts[] = { &left };
    SmoothedIIRFilter* rights[] = { &right };
    processPairsInSeries (lefts, rights, 1, leftSamples, rightSamples, numSamples);
}

void SmoothedIIRFilter::processPairsInSeries (SmoothedIIRFilter* const* lefts, SmoothedIIRFilter* const* rights,
                                              int count, double* leftSamples, double* rightSamples,
                                              int numSamples, bool snapStates, bool noneFlat) noexcept
{
    if (count <= 0 || numSamples <= 0)
        return;

    bool paired = true;
    for (int k = 0; k < count; ++k)
    {
        for (auto* f : { lefts[k], rights[k] })
            if (f->stateSize != f->getOrder())
                f->reset();

        paired = paired && lefts[k]->canRunAsPair (*rights[k]) && lefts[k]->canRunAsPair (*lefts[0]);
    }

    if (! paired)
    {
        for (int k = 0; k < count; ++k)
        {
            lefts[k]->process (leftSamples, numSamples);
            rights[k]->process (rightSamples, numSamples);
            if (snapStates)
            {
                lefts[k]->snapState();
                rights[k]->snapState();
            }
        }
        return;
    }

    // The filters that run, a series of at most maximumSeries at a time; the flat,
    // silent ones between them are identities and drop out.
    SmoothedIIRFilter* runningLefts[maximumSeries];
    SmoothedIIRFilter* runningRights[maximumSeries];
    int running = 0;
    bool linked = true;

    // Every filter of a paired series glides with the same step.
    const double inverseLogDecay = lefts[0]->glideInverseLogDecay();

    auto flush = [&] {
        if (running > 0)
            runPlannedPairs (Bank<Pair> { { runningLefts, runningRights } }, running, linked, numSamples,
                             PairIO { leftSamples, rightSamples }, inverseLogDecay, snapStates);
        running = 0;
        linked = true;
    };

    for (int k = 0; k < count; ++k)
    {
        auto& left = *lefts[k];
        auto& right = *rights[k];

        // A flat, silent band leaves the samples exactly as they are: only its glide moves.
        if (! noneFlat && advanceIfPassThrough (left, right, numSamples))
            continue;

        if (running == maximumSeries)
            flush();

        runningLefts[running] = &left;
        runningRights[running] = &right;
        linked = linked && isLinked (left) && isLinked (right);
        ++running;
    }

    flush();
}

void SmoothedIIRFilter::processGeneric (double* samples, int numSamples) noexcept
{
    const int order = getOrder();

    for (int i = 0; i < numSamples; ++i)
    {
        double b[maxOrder + 1] {}, a[maxOrder + 1] {};

        for (int k = 0; k <= order; ++k)
        {
            applied[(size_t) k] = MSmoother::glide (applied[(size_t) k], coefficients[(size_t) k], step, minimum);
            b[k] = applied[(size_t) k];
        }

        for (int k = 1; k <= order; ++k)
        {
            const auto at = (size_t) (order + k);
            applied[at] = MSmoother::glide (applied[at], coefficients[at], step, minimum);
            a[k] = applied[at];
        }

        const double x = samples[i];
        const double y = b[0] * x + (order > 0 ? state[0] : 0.0);

        for (int k = 0; k < order; ++k)
        {
            const double next = k + 1 < order ? state[(size_t) (k + 1)] : 0.0;
            state[(size_t) k] = b[k + 1] * x - a[k + 1] * y + next;
        }

        samples[i] = y;
    }
}
