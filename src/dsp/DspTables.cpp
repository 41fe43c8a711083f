/*
 * Finds a band's drift interval by scanning its gain rows, and defines the two saturation trims.
 */
#include "dsp/DspTables.h"

#include <cmath>

namespace k822
{
float bandDriftIntervalMs (int band, float gainDb) noexcept
{
    constexpr float fallbackMs = 30.0f;

    if (band < 0 || band >= numBands)
        return fallbackMs;

    const auto& t = bandDriftIntervalTables[band];

    // At 4 dB, band 0 skips { 0, 4, 12 } and returns 13.
    for (int i = 0; i < t.numRows; ++i)
        if (gainDb >= t.rows[i].low && gainDb < t.rows[i].high)
            return t.rows[i].intervalMs;

    return fallbackMs;
}

const float shaperTrimDown = std::pow (10.0f, -0.2f);
const float shaperTrimUp = std::pow (10.0f, 0.2f);
} // namespace k822
