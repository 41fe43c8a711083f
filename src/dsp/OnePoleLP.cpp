/*
 * Turns a cut-off into the feedback coefficient; 0 Hz gives 1, which freezes the state.
 */
#include "dsp/OnePoleLP.h"

#include <cmath>

void OnePoleLP::setCutoff (double cutoffHz) noexcept
{
    const double twoPi = 6.283185307179586476925286766559;
    coefficient = std::exp (-twoPi * cutoffHz / host->effectiveRate());
}
