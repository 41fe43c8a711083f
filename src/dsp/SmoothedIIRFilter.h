#pragma once

#include "dsp/MSmoother.h"

#include <array>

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
    void snapState() noexcept;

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
    void advancePassThrough (int numSamples) noexcept;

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

    // The glide's decay over the last block length asked for, kept with its step.
    int decaySamples = 0;
    double decayStep = 0.0, decay = 1.0;
};
