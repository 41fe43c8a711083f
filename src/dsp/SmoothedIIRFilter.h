#pragma once

#include "dsp/MSmoother.h"
#include "dsp/TwoLanes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

// One applied value of a flat, silent filter moved on over a block without running it:
// the glide in closed form (`decay` is (1 - step) to the block length), snapped where the
// distance has fallen below the minimum.
inline double glideFlat (double applied, double target, double decay, double minimum) noexcept
{
    const double distance = (target - applied) * decay;
    return std::abs (distance) < minimum ? target : target - distance;
}

// An IIR filter (transposed direct form II, order 1 to 3) whose applied coefficients
// glide towards their targets one smoother step per sample, so re-tuning never clicks.
// Coefficients and state live in fixed arrays: nothing grows after construction.
class SmoothedIIRFilter
{
public:
    static constexpr int maxOrder = 3;
    static constexpr int maxCoefficients = 2 * maxOrder + 1;

    SmoothedIIRFilter() noexcept;

    // The glide takes the rate; the applied coefficients restart as a pass-through
    // (b0 = 1, all others 0) and the state is cleared.
    void prepare (double sampleRate) noexcept;

    // State sized to the order and zeroed.
    void reset() noexcept;

    // New second-order targets, divided by a0 (all 0 when a0 is 0). The applied values
    // keep gliding from where they are.
    void setCoefficients (double b0, double b1, double b2, double a0, double a1, double a2) noexcept;

    int getOrder() const noexcept { return (numCoefficients - 1) / 2; }

    // One channel in place (input and output may be the same memory).
    void process (double* samples, int numSamples) noexcept;

    // Two second-order filters of the same rate over a channel pair, both lanes at once;
    // gives the same samples as processing each channel on its own.
    static void processPair (SmoothedIIRFilter& left, SmoothedIIRFilter& right, double* leftSamples,
                             double* rightSamples, int numSamples) noexcept;

    // Second-order filter pairs in series over a channel pair (pair k = lefts[k] and
    // rights[k]), same samples as running the pairs one after the other; with snapStates,
    // every filter's state then snapped as snapState does. noneFlat: the caller has found
    // no pair flat and silent (advanceIfPassThrough false for each), so none is asked again.
    static void processPairsInSeries (SmoothedIIRFilter* const* lefts, SmoothedIIRFilter* const* rights, int count,
                                      double* leftSamples, double* rightSamples, int numSamples,
                                      bool snapStates = false, bool noneFlat = false) noexcept;

    // Clears state values within +/-1e-8 (and anything not finite), so decaying tails end
    // in exact zeros instead of denormals, and one bad sample cannot poison the filter.
    void snapState() noexcept
    {
        for (auto& s : state)
            s = snapped (s);
    }

    // One state value as snapState leaves it.
    static double snapped (double s) noexcept
    {
        // The single-precision 1e-8, as a double.
        const double bound = (double) 1.0e-8f;
        return std::abs (s) > bound && std::abs (s) < HUGE_VAL ? s : 0.0;
    }

    // A flat second-order filter (b0 = 1, b1 = a1, b2 = a2, applied and target alike) with
    // zero state: it passes its samples unchanged and its state stays zero.
    // Inline: the band loop asks it of every band and channel in every block.
    bool isPassThroughAndSilent() const noexcept
    {
        if (numCoefficients != 5 || stateSize != 2 || state[0] != 0.0 || state[1] != 0.0)
            return false;

        const auto& c = coefficients;
        const auto& a = applied;
        return a[0] == 1.0 && c[0] == 1.0 && a[1] == a[3] && c[1] == c[3] && a[2] == a[4] && c[2] == c[4];
    }
    // When both filters are flat and silent, moves both glides on over numSamples as
    // advancePassThrough does and returns true; otherwise touches neither.
    // Inline, with each filter's tests taken two values at a time and one branch for
    // the pair: the band loop asks it of every band in every block.
    static bool advanceIfPassThrough (SmoothedIIRFilter& left, SmoothedIIRFilter& right, int numSamples) noexcept
    {
#if defined(__GNUC__) && ! defined(__clang__) && ! defined(K822_PORTABLE_LANES)
        if ((left.numCoefficients != 5) | (right.numCoefficients != 5) | (left.stateSize != 2) | (right.stateSize != 2))
            return false;

        const auto different = left.notFlatOrSilent() | right.notFlatOrSilent();
        if ((different[0] | different[1]) != 0)
            return false;

        if (numSamples <= 0)
            return true;

        left.glideFlatPair (numSamples);
        right.glideFlatPair (numSamples);
        return true;
#else
        if (! (left.isPassThroughAndSilent() && right.isPassThroughAndSilent()))
            return false;

        left.advancePassThrough (numSamples);
        right.advancePassThrough (numSamples);
        return true;
#endif
    }

    // Moves such a filter's glide on over numSamples, exactly as processing them would.
    // Inline too, for the same reason.
    void advancePassThrough (int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        if (numSamples != decaySamples || step != decayStep)
            updateDecay (numSamples);

        // b1 and b2 move; a1 and a2 follow them, which keeps the filter flat.
        for (int k = 1; k <= 2; ++k)
        {
            const double value = glideFlat (applied[(size_t) k], coefficients[(size_t) k], decay, minimum);
            applied[(size_t) k] = value;
            applied[(size_t) k + 2] = value;
        }
    }

    // Targets b0..bN then a1..aN.
    std::array<double, maxCoefficients> coefficients {};
    // The values applied now, in the same order. Each glides towards its target by one
    // step per sample and snaps to it once closer than `minimum`.
    std::array<double, maxCoefficients> applied {};
    int numCoefficients = 3;

    std::array<double, maxOrder> state {};
    int stateSize = 1;

    // The glide of every applied value: an MSmoother's step at the filter's rate, and its
    // snap distance.
    double step = 0.0;
    double minimum = 0.0;

private:
#if defined(__GNUC__) && ! defined(__clang__) && ! defined(K822_PORTABLE_LANES)
    using Lanes = k822lanes::Pair;
    using LaneMask = std::int64_t __attribute__ ((vector_size (16)));

    static Lanes lanesAt (const double* p) noexcept
    {
        Lanes v;
        std::memcpy (&v, p, sizeof (v));
        return v;
    }

    // Non-zero lanes where a test of isPassThroughAndSilent fails (the order and state
    // size aside); NaN fails every test, as there.
    LaneMask notFlatOrSilent() const noexcept
    {
        const Lanes firsts { applied[0], coefficients[0] };
        return (lanesAt (&applied[1]) != lanesAt (&applied[3])) | (lanesAt (&coefficients[1]) != lanesAt (&coefficients[3]))
               | (lanesAt (&state[0]) != Lanes {}) | (firsts != k822lanes::both (1.0));
    }

    // advancePassThrough with b1 and b2 side by side; each lane as glideFlat works it.
    void glideFlatPair (int numSamples) noexcept
    {
        if (numSamples != decaySamples || step != decayStep)
            updateDecay (numSamples);

        const Lanes value = lanesAt (&applied[1]), target = lanesAt (&coefficients[1]);
        const Lanes distance = (target - value) * k822lanes::both (decay);
        const LaneMask magnitude = (LaneMask) distance & LaneMask { INT64_MAX, INT64_MAX };
        const Lanes next = (Lanes) magnitude < k822lanes::both (minimum) ? target : target - distance;
        std::memcpy (&applied[1], &next, sizeof (next));
        std::memcpy (&applied[3], &next, sizeof (next));
    }
#endif

    bool canRunAsPair (const SmoothedIIRFilter& other) const noexcept;
    void processGeneric (double* samples, int numSamples) noexcept;
    void updateDecay (int numSamples) noexcept;
    void updateInverseLogDecay() noexcept;

    // 1 / log(1 - step), which plans the glide's stretches; worked out again only when the
    // step changes.
    double glideInverseLogDecay() noexcept
    {
        if (step != inverseLogStep)
            updateInverseLogDecay();
        return inverseLogDecay;
    }

    // The glide's decay over the last block length asked for, kept with its step.
    int decaySamples = 0;
    double decayStep = 0.0, decay = 1.0;
    double inverseLogStep = -1.0, inverseLogDecay = 0.0;
};
