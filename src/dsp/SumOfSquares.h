#pragma once

#include "dsp/TwoLanes.h"

#include <cmath>

// Sums of squares of two channels in one pass, each added up in sample order exactly as
// a loop over that channel alone would: the two running sums share one register, so the
// pass costs about what one channel's serial sum costs.
struct SumOfSquares
{
    static void ofPair (const double* left, const double* right, int numSamples, double& leftSum,
                        double& rightSum) noexcept
    {
        using k822lanes::Pair;
        Pair sum { 0.0, 0.0 };
        for (int i = 0; i < numSamples; ++i)
        {
            const Pair x { left[i], right[i] };
            sum += x * x;
        }
        leftSum = sum[0];
        rightSum = sum[1];
    }

    // The same sums, and each channel's largest magnitude on the way: the peaks ride in
    // the slack of the sums' serial additions. A NaN sample counts for no magnitude.
    static void ofPair (const double* left, const double* right, int numSamples, double& leftSum,
                        double& rightSum, double& leftPeak, double& rightPeak) noexcept
    {
        double unused[2];
        pairPass<false> (left, right, numSamples, 1.0, leftSum, rightSum, leftPeak, rightPeak, unused[0], unused[1]);
    }

    // The sums and peaks above of the pair as it arrives, then the pair multiplied by
    // `scale` in place and the sums of squares of the scaled samples: the same values as
    // the passes one after the other, in one pass whose serial additions run side by side.
    static void ofPairThenScale (double* left, double* right, int numSamples, double scale, double& leftSum,
                                 double& rightSum, double& leftPeak, double& rightPeak, double& scaledLeftSum,
                                 double& scaledRightSum) noexcept
    {
        pairPass<true> (left, right, numSamples, scale, leftSum, rightSum, leftPeak, rightPeak, scaledLeftSum,
                        scaledRightSum);
    }

    // Each sample pair replaced by transform (Pair { left, right }, index), then the sums and
    // peaks of the new samples exactly as ofPair finds them afterwards, in the same pass.
    template <typename Transform>
    static void ofPairAfter (double* left, double* right, int numSamples, Transform&& transform, double& leftSum,
                             double& rightSum, double& leftPeak, double& rightPeak) noexcept
    {
        using k822lanes::Pair;
        Pair sum { 0.0, 0.0 };
        double l = 0.0, r = 0.0;
        for (int i = 0; i < numSamples; ++i)
        {
            const Pair y = transform (Pair { left[i], right[i] }, i);
            left[i] = y[0];
            right[i] = y[1];
            sum += y * y;
            l = largerMagnitude (l, y[0]);
            r = largerMagnitude (r, y[1]);
        }
        leftSum = sum[0];
        rightSum = sum[1];
        leftPeak = l;
        rightPeak = r;
    }

    // The largest magnitude of the samples, at least 0; NaN samples count for none.
    static double largestMagnitude (const double* x, int numSamples) noexcept
    {
        double peak = 0.0;
        for (int i = 0; i < numSamples; ++i)
            peak = largerMagnitude (peak, x[i]);
        return peak;
    }

    static double of (const double* x, int numSamples) noexcept
    {
        double sum = 0.0;
        for (int i = 0; i < numSamples; ++i)
            sum += x[i] * x[i];
        return sum;
    }

private:
    template <bool scaled, typename Sample>
    static void pairPass (Sample* left, Sample* right, int numSamples, double scale, double& leftSum,
                          double& rightSum, double& leftPeak, double& rightPeak, double& scaledLeftSum,
                          double& scaledRightSum) noexcept
    {
        using k822lanes::Pair;
        Pair sum { 0.0, 0.0 }, scaledSum { 0.0, 0.0 };
        const Pair factor { scale, scale };
        double l = 0.0, r = 0.0;
        for (int i = 0; i < numSamples; ++i)
        {
            const Pair x { left[i], right[i] };
            sum += x * x;
            l = largerMagnitude (l, left[i]);
            r = largerMagnitude (r, right[i]);
            if constexpr (scaled)
            {
                const Pair y = x * factor;
                scaledSum += y * y;
                left[i] = y[0];
                right[i] = y[1];
            }
        }
        leftSum = sum[0];
        rightSum = sum[1];
        leftPeak = l;
        rightPeak = r;
        scaledLeftSum = scaledSum[0];
        scaledRightSum = scaledSum[1];
    }

    static double largerMagnitude (double peak, double sample) noexcept
    {
        const double m = std::abs (sample);
        return m > peak ? m : peak;
    }
};
