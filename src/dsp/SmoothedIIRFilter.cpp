#include "dsp/SmoothedIIRFilter.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
// Two doubles in one register: the two channels of a band run through the same
// instructions, so each lane computes exactly what the one-channel path computes.
// Compilers without GCC's vector extension (or a build defining K822_PORTABLE_LANES)
// get a plain two-lane type that does the same operations lane by lane.
#if defined(__GNUC__) && ! defined(__clang__) && ! defined(K822_PORTABLE_LANES)
using Pair = double __attribute__ ((vector_size (16)));
using PairBits = long long __attribute__ ((vector_size (16)));

inline Pair magnitude (Pair x) noexcept
{
    return (Pair) ((PairBits) x & (PairBits) { 0x7fffffffffffffffLL, 0x7fffffffffffffffLL });
}

inline Pair choose (PairBits condition, Pair a, Pair b) noexcept { return condition ? a : b; }
#else
struct Pair
{
    double v[2];

    Pair() noexcept = default;
    constexpr Pair (double l, double r) noexcept : v { l, r } {}

    double operator[] (int i) const noexcept { return v[i]; }
    double& operator[] (int i) noexcept { return v[i]; }

    Pair& operator+= (Pair o) noexcept
    {
        v[0] += o.v[0];
        v[1] += o.v[1];
        return *this;
    }
};

struct PairBits
{
    bool lanes[2];
};

inline Pair operator+ (Pair a, Pair b) noexcept { return { a.v[0] + b.v[0], a.v[1] + b.v[1] }; }
inline Pair operator- (Pair a, Pair b) noexcept { return { a.v[0] - b.v[0], a.v[1] - b.v[1] }; }
inline Pair operator* (Pair a, Pair b) noexcept { return { a.v[0] * b.v[0], a.v[1] * b.v[1] }; }
inline PairBits operator< (Pair a, Pair b) noexcept { return { { a.v[0] < b.v[0], a.v[1] < b.v[1] } }; }

inline Pair magnitude (Pair x) noexcept { return { std::abs (x.v[0]), std::abs (x.v[1]) }; }

inline Pair choose (PairBits condition, Pair a, Pair b) noexcept
{
    return { condition.lanes[0] ? a.v[0] : b.v[0], condition.lanes[1] ? a.v[1] : b.v[1] };
}
#endif

inline double magnitude (double x) noexcept { return std::abs (x); }
inline double choose (bool condition, double a, double b) noexcept { return condition ? a : b; }

// One smoother step. Without `snap` the step skips the snap test, which the caller
// only allows when no value can come within the snap distance during the block.
template <bool snap, typename Lane>
inline Lane glide (Lane current, Lane target, Lane step, Lane minimum) noexcept
{
    current += (target - current) * step;
    if constexpr (snap)
        return choose (magnitude (target - current) < minimum, target, current);
    else
        return current;
}

// Applied coefficients b0 b1 b2 a1 a2, their targets and the two state values.
template <typename Lane>
struct Biquad
{
    Lane applied[5];
    Lane target[5];
    Lane s0, s1;
    Lane step, minimum;
};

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

// Up to `count` filters in series over the same samples, each sample through all of
// them before the next: their recursions are independent, so they overlap in the
// processor instead of each waiting on its own. `linked` when every filter's b1 and a1
// share target and applied value, as in every peaking design, so one glide serves both.
template <int count, Glide mode, bool linked, typename Lane, typename IO>
void runSeries (Biquad<Lane>* f, int numSamples, const IO& io) noexcept
{
    constexpr bool snap = mode == Glide::checked;
    Lane b0[count], b1[count], b2[count], a1[count], a2[count];
    Lane tb0[count], tb1[count], tb2[count], ta1[count], ta2[count];
    Lane s0[count], s1[count];

    for (int k = 0; k < count; ++k)
    {
        b0[k] = f[k].applied[0], b1[k] = f[k].applied[1], b2[k] = f[k].applied[2];
        a1[k] = f[k].applied[3], a2[k] = f[k].applied[4];
        tb0[k] = f[k].target[0], tb1[k] = f[k].target[1], tb2[k] = f[k].target[2];
        ta1[k] = f[k].target[3], ta2[k] = f[k].target[4];
        s0[k] = f[k].s0, s1[k] = f[k].s1;
    }

    const Lane step = f[0].step, minimum = f[0].minimum;

    for (int i = 0; i < numSamples; ++i)
    {
        Lane x = io.load (i);

        for (int k = 0; k < count; ++k)
        {
            if constexpr (mode != Glide::none)
            {
                b0[k] = glide<snap> (b0[k], tb0[k], step, minimum);
                b1[k] = glide<snap> (b1[k], tb1[k], step, minimum);
                b2[k] = glide<snap> (b2[k], tb2[k], step, minimum);
                if constexpr (linked)
                    a1[k] = b1[k];
                else
                    a1[k] = glide<snap> (a1[k], ta1[k], step, minimum);
                a2[k] = glide<snap> (a2[k], ta2[k], step, minimum);
            }

            const Lane y = b0[k] * x + s0[k];
            s0[k] = b1[k] * x - a1[k] * y + s1[k];
            s1[k] = b2[k] * x - a2[k] * y;
            x = y;
        }

        io.store (i, x);
    }

    for (int k = 0; k < count; ++k)
    {
        f[k].applied[0] = b0[k], f[k].applied[1] = b1[k], f[k].applied[2] = b2[k];
        f[k].applied[3] = a1[k], f[k].applied[4] = a2[k];
        f[k].s0 = s0[k], f[k].s1 = s1[k];
    }
}

constexpr int maximumSeries = 3;

template <int count, typename Lane, typename IO>
void runSeries (Biquad<Lane>* f, Glide mode, bool linked, int numSamples, const IO& io) noexcept
{
    switch (mode)
    {
        case Glide::none: runSeries<count, Glide::none, false> (f, numSamples, io); break;
        case Glide::unchecked:
            linked ? runSeries<count, Glide::unchecked, true> (f, numSamples, io)
                   : runSeries<count, Glide::unchecked, false> (f, numSamples, io);
            break;
        case Glide::checked:
            linked ? runSeries<count, Glide::checked, true> (f, numSamples, io)
                   : runSeries<count, Glide::checked, false> (f, numSamples, io);
            break;
    }
}

template <typename Lane, typename IO>
void runSeries (Biquad<Lane>* f, int count, Glide mode, bool linked, int numSamples, const IO& io) noexcept
{
    if (count == 1)
        runSeries<1> (f, mode, linked, numSamples, io);
    else if (count == 2)
        runSeries<2> (f, mode, linked, numSamples, io);
    else
        runSeries<3> (f, mode, linked, numSamples, io);
}

// A flat filter (b0 = 1, b1 = a1, b2 = a2, applied and target alike) with zero state
// gives y = x exactly and keeps its state at exact zeros, whatever the gliding values.
bool isFlatAndSilent (const Biquad<double>& b) noexcept
{
    return b.s0 == 0.0 && b.s1 == 0.0 && b.applied[0] == 1.0 && b.target[0] == 1.0 && b.applied[1] == b.applied[3]
           && b.target[1] == b.target[3] && b.applied[2] == b.applied[4] && b.target[2] == b.target[4];
}

bool isLinked (const Biquad<double>& b) noexcept
{
    return b.applied[1] == b.applied[3] && b.target[1] == b.target[3];
}

inline int numLanes (double) noexcept { return 1; }
inline int numLanes (Pair) noexcept { return 2; }
inline double lane (double v, int) noexcept { return v; }
inline double lane (Pair v, int l) noexcept { return v[l]; }

// How many glide steps can run before any value could come within the snap distance
// (0 when one might at the next step), or -1 when nothing glides. Distances shrink by
// (1 - step) per step; the margin covers the rounding of the steps many times over.
template <typename Lane>
int stepsBeforeSnap (const Biquad<Lane>& f, double inverseLogDecay, int limit) noexcept
{
    const double threshold = lane (f.minimum, 0) * (1.0 + 1.0e-3) + 1.0e-12;
    bool gliding = false;
    int steps = limit;

    for (int k = 0; k < 5; ++k)
    {
        for (int l = 0; l < numLanes (f.step); ++l)
        {
            const double distance = std::abs (lane (f.target[k], l) - lane (f.applied[k], l));
            if (distance == 0.0)
                continue;

            gliding = true;
            if (! (distance > threshold))
                return 0;

            const double safe = std::floor (std::log (threshold / distance) * inverseLogDecay);
            if (safe < steps)
                steps = (int) safe;
        }
    }

    return gliding ? steps : -1;
}

// Runs the block in stretches: without the snap test while nothing can snap, with it
// for the few samples around each snap, and without any glide once all have landed.
// A glide step on a value already at its target leaves it exactly there, so filters of
// the series that do not glide can share any stretch.
template <typename Lane, typename IO>
void runPlanned (Biquad<Lane>* f, int count, bool linked, int numSamples, const IO& io) noexcept
{
    const double inverseLogDecay = 1.0 / std::log1p (-lane (f[0].step, 0));
    constexpr int checkedStretch = 4;

    for (int done = 0; done < numSamples;)
    {
        const int remaining = numSamples - done;
        const auto part = io.from (done);
        int safe = -1;

        for (int k = 0; k < count; ++k)
        {
            const int steps = stepsBeforeSnap (f[k], inverseLogDecay, remaining);
            if (steps >= 0)
                safe = safe < 0 ? steps : juce::jmin (safe, steps);
        }

        if (safe < 0)
        {
            runSeries (f, count, Glide::none, linked, remaining, part);
            return;
        }

        const int length = safe > 0 ? safe : juce::jmin (checkedStretch, remaining);
        runSeries (f, count, safe > 0 ? Glide::unchecked : Glide::checked, linked, length, part);
        done += length;
    }
}

// Advances the applied values of a flat, silent filter over n samples without running
// it: the glide in closed form, the snap where the distance has fallen below it.
void advanceFlat (Biquad<double>& b, double decay) noexcept
{
    for (int k = 0; k < 5; ++k)
    {
        const double distance = (b.target[k] - b.applied[k]) * decay;
        b.applied[k] = std::abs (distance) < b.minimum ? b.target[k] : b.target[k] - distance;
    }

    // Keep the pairs that make the filter flat identical.
    b.applied[3] = b.applied[1];
    b.applied[4] = b.applied[2];
}

double decayOver (const Biquad<double>& b, int numSamples) noexcept
{
    return std::pow (1.0 - b.step, (double) numSamples);
}

// Smoothers used by a second-order filter, in the Biquad's order b0 b1 b2 a1 a2.
constexpr int biquadSmoothers[5] = { 0, 1, 2, 4, 5 };

void loadBiquad (const SmoothedIIRFilter& f, Biquad<double>& b) noexcept
{
    for (int k = 0; k < 5; ++k)
    {
        b.applied[k] = f.smoothers[(size_t) biquadSmoothers[k]].current;
        b.target[k] = f.coefficients[(size_t) k];
    }
    b.s0 = f.state[0];
    b.s1 = f.state[1];
    b.step = f.smoothers[0].step;
    b.minimum = f.smoothers[0].minimum;
}

void storeBiquad (SmoothedIIRFilter& f, const Biquad<double>& b) noexcept
{
    for (int k = 0; k < 5; ++k)
        f.smoothers[(size_t) biquadSmoothers[k]].current = b.applied[k];
    f.state[0] = b.s0;
    f.state[1] = b.s1;
}
} // namespace

SmoothedIIRFilter::SmoothedIIRFilter() noexcept
{
    coefficients[0] = 1.0;
    smoothers[0].current = 1.0;
}

void SmoothedIIRFilter::prepare (double sampleRate) noexcept
{
    for (auto& s : smoothers)
    {
        s.setSampleRate (sampleRate);
        s.current = 0.0;
    }

    smoothers[0].current = 1.0;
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

    Biquad<double> b;
    loadBiquad (*this, b);

    if (isFlatAndSilent (b))
        advanceFlat (b, decayOver (b, numSamples));
    else
        runPlanned (&b, 1, isLinked (b), numSamples, MonoIO { samples });

    storeBiquad (*this, b);
}

bool SmoothedIIRFilter::canRunAsPair (const SmoothedIIRFilter& other) const noexcept
{
    return getOrder() == 2 && other.getOrder() == 2 && smoothers[0].step == other.smoothers[0].step
           && smoothers[0].minimum == other.smoothers[0].minimum;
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
                                              int numSamples) noexcept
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
        }
        return;
    }

    constexpr int capacity = 16;
    Biquad<Pair> series[capacity];
    int members[capacity];
    int running = 0;
    bool linked = true;
    const double decay = std::pow (1.0 - lefts[0]->smoothers[0].step, (double) numSamples);

    auto flush = [&] {
        for (int first = 0; first < running; first += maximumSeries)
            runPlanned (series + first, juce::jmin (maximumSeries, running - first), linked, numSamples,
                        PairIO { leftSamples, rightSamples });

        for (int m = 0; m < running; ++m)
        {
            for (int l = 0; l < 2; ++l)
            {
                Biquad<double> b;
                for (int k = 0; k < 5; ++k)
                {
                    b.applied[k] = series[m].applied[k][l];
                    b.target[k] = series[m].target[k][l];
                }
                b.s0 = series[m].s0[l];
                b.s1 = series[m].s1[l];
                storeBiquad (l == 0 ? *lefts[members[m]] : *rights[members[m]], b);
            }
        }

        running = 0;
        linked = true;
    };

    for (int k = 0; k < count; ++k)
    {
        Biquad<double> lanes[2];
        loadBiquad (*lefts[k], lanes[0]);
        loadBiquad (*rights[k], lanes[1]);

        // A flat, silent band leaves the samples exactly as they are: only its glide moves.
        if (isFlatAndSilent (lanes[0]) && isFlatAndSilent (lanes[1]))
        {
            for (auto& b : lanes)
                advanceFlat (b, decay);
            storeBiquad (*lefts[k], lanes[0]);
            storeBiquad (*rights[k], lanes[1]);
            continue;
        }

        if (running == capacity)
            flush();

        auto& p = series[running];
        for (int c = 0; c < 5; ++c)
        {
            p.applied[c] = Pair { lanes[0].applied[c], lanes[1].applied[c] };
            p.target[c] = Pair { lanes[0].target[c], lanes[1].target[c] };
        }
        p.s0 = Pair { lanes[0].s0, lanes[1].s0 };
        p.s1 = Pair { lanes[0].s1, lanes[1].s1 };
        p.step = Pair { lanes[0].step, lanes[0].step };
        p.minimum = Pair { lanes[0].minimum, lanes[0].minimum };

        linked = linked && isLinked (lanes[0]) && isLinked (lanes[1]);
        members[running++] = k;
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
            b[k] = smoothers[(size_t) k].next (coefficients[(size_t) k]);

        for (int k = 1; k <= order; ++k)
            a[k] = smoothers[(size_t) (3 + k)].next (coefficients[(size_t) (order + k)]);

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

void SmoothedIIRFilter::snapState() noexcept
{
    // The single-precision 1e-8, as a double.
    const double bound = (double) 1.0e-8f;

    for (auto& s : state)
        if (! (std::abs (s) > bound && std::abs (s) < HUGE_VAL))
            s = 0.0;
}
