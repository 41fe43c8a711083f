#pragma once

#include "dsp/TwoLanes.h"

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

    static double of (const double* x, int numSamples) noexcept
    {
        double sum = 0.0;
        for (int i = 0; i < numSamples; ++i)
            sum += x[i] * x[i];
        return sum;
    }
};
