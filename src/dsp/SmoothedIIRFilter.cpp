#include "dsp/SmoothedIIRFilter.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
// Two doubles in one register: the two channels of a band run through the same
// instructions, so each lane computes exactly what the one-channel path computes.
using Pair = double __attribute__ ((vector_size (16)));
using PairBits = long long __attribute__ ((vector_size (16)));

inline double magnitude (double x) noexcept { return std::abs (x); }

inline Pair magnitude (Pair x) noexcept
{
    return (Pair) ((PairBits) x & (PairBits) { 0x7fffffffffffffffLL, 0x7fffffffffffffffLL });
}

inline double choose (bool condition, double a, double b) noexcept { return condition ? a : b; }
inline Pair choose (PairBits condition, Pair a, Pair b) noexcept { return condition ? a : b; }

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

// `linked` when b1 and a1 share target and applied value, as in every peaking design,
// so one glide serves both.
template <Glide mode, bool linked, typename Lane, typename IO>
void runBiquad (Biquad<Lane>& f, int numSamples, const IO& io) noexcept
{
    constexpr bool snap = mode == Glide::checked;
    Lane b0 = f.applied[0], b1 = f.applied[1], b2 = f.applied[2], a1 = f.applied[3], a2 = f.applied[4];
    const Lane tb0 = f.target[0], tb1 = f.target[1], tb2 = f.target[2], ta1 = f.target[3], ta2 = f.target[4];
    const Lane step = f.step, minimum = f.minimum;
    Lane s0 = f.s0, s1 = f.s1;

    for (int i = 0; i < numSamples; ++i)
    {
        if constexpr (mode != Glide::none)
        {
            b0 = glide<snap> (b0, tb0, step, minimum);
            b1 = glide<snap> (b1, tb1, step, minimum);
            b2 = glide<snap> (b2, tb2, step, minimum);
            if constexpr (linked)
                a1 = b1;
            else
                a1 = glide<snap> (a1, ta1, step, minimum);
            a2 = glide<snap> (a2, ta2, step, minimum);
        }

        const Lane x = io.load (i);
        const Lane y = b0 * x + s0;
        s0 = b1 * x - a1 * y + s1;
        s1 = b2 * x - a2 * y;
        io.store (i, y);
    }

    f.applied[0] = b0;
    f.applied[1] = b1;
    f.applied[2] = b2;
    f.applied[3] = a1;
    f.applied[4] = a2;
    f.s0 = s0;
    f.s1 = s1;
}

template <Glide mode, typename Lane, typename IO>
void runBiquad (Biquad<Lane>& f, bool linked, int numSamples, const IO& io) noexcept
{
    if (linked)
        runBiquad<mode, true> (f, numSamples, io);
    else
        runBiquad<mode, false> (f, numSamples, io);
}

// How a block of one or two channels will be run.
struct Plan
{
    bool identity = false; // flat and silent: the output is the input
    bool linked = false;
};

// A flat filter (b0 = 1, b1 = a1, b2 = a2, applied and target alike) with zero state
// gives y = x exactly and keeps its state at exact zeros, whatever the gliding values.
bool isFlatAndSilent (const Biquad<double>& b) noexcept
{
    return b.s0 == 0.0 && b.s1 == 0.0 && b.applied[0] == 1.0 && b.target[0] == 1.0 && b.applied[1] == b.applied[3]
           && b.target[1] == b.target[3] && b.applied[2] == b.applied[4] && b.target[2] == b.target[4];
}

Plan planBlock (const Biquad<double>* lanes, int numLanes) noexcept
{
    Plan plan { true, true };

    for (int l = 0; l < numLanes; ++l)
    {
        const auto& b = lanes[l];
        plan.identity = plan.identity && isFlatAndSilent (b);
        plan.linked = plan.linked && b.applied[1] == b.applied[3] && b.target[1] == b.target[3];
    }

    return plan;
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
template <typename Lane, typename IO>
void runPlanned (Biquad<Lane>& f, const Plan& plan, int numSamples, const IO& io) noexcept
{
    const double inverseLogDecay = 1.0 / std::log1p (-lane (f.step, 0));
    constexpr int checkedStretch = 4;

    for (int done = 0; done < numSamples;)
    {
        const int remaining = numSamples - done;
        const int safe = stepsBeforeSnap (f, inverseLogDecay, remaining);
        const auto part = io.from (done);

        if (safe < 0)
        {
            runBiquad<Glide::none> (f, plan.linked, remaining, part);
            return;
        }

        const int length = safe > 0 ? safe : juce::jmin (checkedStretch, remaining);

        if (safe > 0)
            runBiquad<Glide::unchecked> (f, plan.linked, length, part);
        else
            runBiquad<Glide::checked> (f, plan.linked, length, part);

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
    const double decay = decayOver (b, numSamples);
    const auto plan = planBlock (&b, 1);

    if (plan.identity)
        advanceFlat (b, decay);
    else
        runPlanned (b, plan, numSamples, MonoIO { samples });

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
    for (auto* f : { &left, &right })
        if (f->stateSize != f->getOrder())
            f->reset();

    if (! left.canRunAsPair (right))
    {
        left.process (leftSamples, numSamples);
        right.process (rightSamples, numSamples);
        return;
    }

    Biquad<double> lanes[2];
    loadBiquad (left, lanes[0]);
    loadBiquad (right, lanes[1]);
    const double decay = decayOver (lanes[0], numSamples);
    const auto plan = planBlock (lanes, 2);

    if (plan.identity)
    {
        for (auto& b : lanes)
            advanceFlat (b, decay);
    }
    else
    {
        Biquad<Pair> p;
        for (int k = 0; k < 5; ++k)
        {
            p.applied[k] = Pair { lanes[0].applied[k], lanes[1].applied[k] };
            p.target[k] = Pair { lanes[0].target[k], lanes[1].target[k] };
        }
        p.s0 = Pair { lanes[0].s0, lanes[1].s0 };
        p.s1 = Pair { lanes[0].s1, lanes[1].s1 };
        p.step = Pair { lanes[0].step, lanes[0].step };
        p.minimum = Pair { lanes[0].minimum, lanes[0].minimum };

        runPlanned (p, plan, numSamples, PairIO { leftSamples, rightSamples });

        for (int l = 0; l < 2; ++l)
        {
            for (int k = 0; k < 5; ++k)
                lanes[l].applied[k] = p.applied[k][l];
            lanes[l].s0 = p.s0[l];
            lanes[l].s1 = p.s1[l];
        }
    }

    storeBiquad (left, lanes[0]);
    storeBiquad (right, lanes[1]);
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
