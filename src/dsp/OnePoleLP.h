#pragma once

#include "dsp/DSPHost.h"

// One-pole low-pass whose output the saturation stages use as the low-frequency part
// of their signal (DC removal). Reads the rate from its host when the owner sets it.
class OnePoleLP : public stk::DSPClient
{
public:
    explicit OnePoleLP (stk::DSPHost& h) : host (&h) {}

    // a = exp(-2 pi fc / (rate / divisor)), with the host's rate at this moment.
    void setCutoff (double cutoffHz) noexcept;

    double process (double x) noexcept
    {
        state = (1.0 - coefficient) * x + coefficient * state;
        return state;
    }

    stk::DSPHost* host;
    double coefficient = 1.0;
    double state = 0.0;
};
