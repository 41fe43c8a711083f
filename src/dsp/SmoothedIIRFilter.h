#pragma once

#include "dsp/MSmoother.h"

#include <array>
#include <cmath>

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
    static constexpr int numSmoothers = 7;

    SmoothedIIRFilter() noexcept;

    // Every smoother takes the rate; the applied coefficients restart as a pass-through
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
    // rights[k]), same samples as running the pairs one after the other.
    static void processPairsInSeries (SmoothedIIRFilter* const* lefts, SmoothedIIRFilter* const* rights, int count,
                                      double* leftSamples, double* rightSamples, int numSamples) noexcept;

    // Clears state values within +/-1e-8 (and anything not finite), so decaying tails end
    // in exact zeros instead of denormals, and one bad sample cannot poison the filter.
    void snapState() noexcept
    {
        // The single-precision 1e-8, as a double.
        const double bound = (double) 1.0e-8f;

        for (auto& s : state)
            s = std::abs (s) > bound && std::abs (s) < HUGE_VAL ? s : 0.0;
    }

    // A flat second-order filter (b0 = 1, b1 = a1, b2 = a2, applied and target alike) with
    // zero state: it passes its samples unchanged and its state stays zero.
    // Inline: the band loop asks it of every band and channel in every block.
    bool isPassThroughAndSilent() const noexcept
    {
        if (numCoefficients != 5 || stateSize != 2 || state[0] != 0.0 || state[1] != 0.0)
            return false;

        // Applied b0 b1 b2 sit in smoothers 0-2, a1 a2 in 4 and 5.
        const auto& c = coefficients;
        const auto& s = smoothers;
        return s[0].current == 1.0 && c[0] == 1.0 && s[1].current == s[4].current && c[1] == c[3]
               && s[2].current == s[5].current && c[2] == c[4];
    }
    // Moves such a filter's glide on over numSamples, exactly as processing them would.
    // Inline too, for the same reason.
    void advancePassThrough (int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        if (numSamples != decaySamples || smoothers[0].step != decayStep)
            updateDecay (numSamples);

        // b1 and b2 move; a1 and a2 follow them, which keeps the filter flat.
        const double minimum = smoothers[0].minimum;
        for (int k = 1; k <= 2; ++k)
        {
            const double applied = glideFlat (smoothers[(size_t) k].current, coefficients[(size_t) k], decay, minimum);
            smoothers[(size_t) k].current = applied;
            smoothers[(size_t) k + 3].current = applied;
        }
    }

    // Targets b0..bN then a1..aN.
    std::array<double, maxCoefficients> coefficients {};
    int numCoefficients = 3;

    std::array<double, maxOrder> state {};
    int stateSize = 1;

    // 0..3 apply b0..b3, 4..6 apply a1..a3.
    std::array<MSmoother, numSmoothers> smoothers;

private:
    bool canRunAsPair (const SmoothedIIRFilter& other) const noexcept;
    void processGeneric (double* samples, int numSamples) noexcept;
    void updateDecay (int numSamples) noexcept;
    void updateInverseLogDecay() noexcept;

    // 1 / log(1 - step), which plans the glide's stretches; worked out again only when the
    // step changes.
    double glideInverseLogDecay() noexcept
    {
        if (smoothers[0].step != inverseLogStep)
            updateInverseLogDecay();
        return inverseLogDecay;
    }

    // The glide's decay over the last block length asked for, kept with its step.
    int decaySamples = 0;
    double decayStep = 0.0, decay = 1.0;
    double inverseLogStep = -1.0, inverseLogDecay = 0.0;
};
