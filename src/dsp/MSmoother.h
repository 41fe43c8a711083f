#pragma once

#include <cmath>

// One-pole glide of a single value towards a target, with a step that follows the rate
// it is advanced at, and a snap once it is closer than `minimum`.
class MSmoother
{
public:
    MSmoother() noexcept { updateStep(); }

    // Takes the rate at which next() is called and recomputes the step.
    void setSampleRate (double newRate) noexcept;

    // Smoothing setting referenced to 44.1 kHz, clamped to [minimum, maximum].
    void setTime (double newTime) noexcept;

    double next (double target) noexcept
    {
        current = glide (current, target, step, minimum);
        return current;
    }

    // One step of the glide for a value held elsewhere.
    static double glide (double current, double target, double step, double minimum) noexcept
    {
        current += (target - current) * step;
        return std::abs (target - current) < minimum ? target : current;
    }

    double sampleRate = 44100.0;
    double time = 0.001;
    double minimum = (double) 1.0e-6f;
    double maximum = (double) 0.1f;
    double step = 0.0;
    double current = 0.0;

private:
    void updateStep() noexcept;
};

