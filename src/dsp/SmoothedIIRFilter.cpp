#include "dsp/SmoothedIIRFilter.h"

#include <cmath>

namespace
{
// Two doubles in one register: the two channels of a band run through the same
// instructions, so each lane computes exactly what the one-channel path computes.
using Pair = double __attribute__ ((vector_size (16)));

inline double glide (double current, double target, double step, double minimum) noexcept
{
    current += (target - current) * step;
    return std::abs (target - current) < minimum ? target : current;
}

inline Pair glide (Pair current, Pair target, Pair step, Pair minimum) noexcept
{
    current += (target - current) * step;
    const Pair distance = target - current;
    const Pair magnitude = distance < 0.0 ? -distance : distance;
    return magnitude < minimum ? target : current;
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
    void store (int i, double y) const noexcept { samples[i] = y; }
};

struct PairIO
{
    double* left;
    double* right;
    Pair load (int i) const noexcept { return Pair { left[i], right[i] }; }
    void store (int i, Pair y) const noexcept
    {
        left[i] = y[0];
        right[i] = y[1];
    }
};

// `gliding` off when every applied value already equals its target (a glide step then
// changes nothing); `linked` when b1 and a1 share target and applied value, as in every
// peaking design, so one glide serves both.
template <bool gliding, bool linked, typename Lane, typename IO>
void runBiquad (Biquad<Lane>& f, int numSamples, const IO& io) noexcept
{
    Lane b0 = f.applied[0], b1 = f.applied[1], b2 = f.applied[2], a1 = f.applied[3], a2 = f.applied[4];
    const Lane tb0 = f.target[0], tb1 = f.target[1], tb2 = f.target[2], ta1 = f.target[3], ta2 = f.target[4];
    const Lane step = f.step, minimum = f.minimum;
    Lane s0 = f.s0, s1 = f.s1;

    for (int i = 0; i < numSamples; ++i)
    {
        if constexpr (gliding)
        {
            b0 = glide (b0, tb0, step, minimum);
            b1 = glide (b1, tb1, step, minimum);
            b2 = glide (b2, tb2, step, minimum);
            if constexpr (linked)
                a1 = b1;
            else
                a1 = glide (a1, ta1, step, minimum);
            a2 = glide (a2, ta2, step, minimum);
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

template <typename Lane, typename IO>
void dispatchBiquad (Biquad<Lane>& f, bool gliding, bool linked, int numSamples, const IO& io) noexcept
{
    if (! gliding)
        runBiquad<false, false> (f, numSamples, io);
    else if (linked)
        runBiquad<true, true> (f, numSamples, io);
    else
        runBiquad<true, false> (f, numSamples, io);
}

// Smoothers used by a second-order filter, in the Biquad's order b0 b1 b2 a1 a2.
constexpr int biquadSmoothers[5] = { 0, 1, 2, 4, 5 };

bool isGliding (const SmoothedIIRFilter& f) noexcept
{
    for (int k = 0; k < 5; ++k)
        if (f.smoothers[(size_t) biquadSmoothers[k]].current != f.coefficients[(size_t) k])
            return true;

    return false;
}

bool isLinked (const SmoothedIIRFilter& f) noexcept
{
    return f.coefficients[1] == f.coefficients[3] && f.smoothers[1].current == f.smoothers[4].current;
}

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

void storeBiquad (SmoothedIIRFilter& f, double const (&applied)[5], double s0, double s1) noexcept
{
    for (int k = 0; k < 5; ++k)
        f.smoothers[(size_t) biquadSmoothers[k]].current = applied[k];
    f.state[0] = s0;
    f.state[1] = s1;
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
    dispatchBiquad (b, isGliding (*this), isLinked (*this), numSamples, MonoIO { samples });
    storeBiquad (*this, b.applied, b.s0, b.s1);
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

    Biquad<double> l, r;
    loadBiquad (left, l);
    loadBiquad (right, r);

    Biquad<Pair> p;
    for (int k = 0; k < 5; ++k)
    {
        p.applied[k] = Pair { l.applied[k], r.applied[k] };
        p.target[k] = Pair { l.target[k], r.target[k] };
    }
    p.s0 = Pair { l.s0, r.s0 };
    p.s1 = Pair { l.s1, r.s1 };
    p.step = Pair { l.step, l.step };
    p.minimum = Pair { l.minimum, l.minimum };

    const bool gliding = isGliding (left) || isGliding (right);
    const bool linked = isLinked (left) && isLinked (right);
    dispatchBiquad (p, gliding, linked, numSamples, PairIO { leftSamples, rightSamples });

    double appliedLeft[5], appliedRight[5];
    for (int k = 0; k < 5; ++k)
    {
        appliedLeft[k] = p.applied[k][0];
        appliedRight[k] = p.applied[k][1];
    }
    storeBiquad (left, appliedLeft, p.s0[0], p.s1[0]);
    storeBiquad (right, appliedRight, p.s0[1], p.s1[1]);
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
