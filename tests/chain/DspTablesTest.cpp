#include "dsp/DspTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// ISO and the twelve note scales are octave series: a typo in any entry breaks the
// doubling on one side of it. MIX and MASTER are free choices and only rise.
TEST (DspTables, NoteScalesAreOctaveSeries)
{
    constexpr int firstFreeScale = 13;

    for (int s = 0; s < k822::numScales; ++s)
    {
        const auto* row = k822::scaleBandFrequencyTables[s];
        for (int b = 1; b < k822::numBands; ++b)
        {
            EXPECT_GT (row[b], row[b - 1]) << "scale " << s << " band " << b;
            if (s < firstFreeScale)
            {
                EXPECT_NEAR (row[b] / (2.0 * row[b - 1]), 1.0, 1.0e-3) << "scale " << s << " band " << b;
            }
        }
    }

    // Each note scale starts a semitone above the one before (E, F, ... D#), from the
    // 20.6 Hz E; ISO starts at 31.25 Hz.
    EXPECT_FLOAT_EQ (k822::scaleBandFrequencyTables[0][0], 31.25f);
    for (int s = 2; s < firstFreeScale; ++s)
        EXPECT_NEAR (k822::scaleBandFrequencyTables[s][0] / k822::scaleBandFrequencyTables[s - 1][0],
                     std::pow (2.0, 1.0 / 12.0), 2.0e-3)
            << "scale " << s;
}
} // namespace
