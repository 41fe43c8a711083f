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
        using k822lanes::Pair;
        Pair sum { 0.0, 0.0 };
        double l = 0.0, r = 0.0;
        for (int i = 0; i < numSamples; ++i)
        {
            const Pair x { left[i], right[i] };
            sum += x * x;
            l = largerMagnitude (l, left[i]);
            r = largerMagnitude (r, right[i]);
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
    static double largerMagnitude (double peak, double sample) noexcept
    {
        const double m = std::abs (sample);
        return m > peak ? m : peak;
    }
};
