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

// A few entries as stored, and the shaper trims.
TEST (DspTables, ScaleTablesAndTrims)
{
    EXPECT_EQ (k822::scaleBandFrequencyTables[0][0], 31.25f);
    EXPECT_EQ (k822::scaleBandFrequencyTables[0][9], 16000.0f);
    EXPECT_EQ (k822::scaleBandFrequencyTables[1][2], 82.4075f); // stored value, not 2 x 41.2038
    EXPECT_EQ (k822::scaleBandFrequencyTables[1][9], 10548.2f);
    EXPECT_EQ (k822::scaleBandFrequencyTables[14][9], 16000.0f);
    EXPECT_EQ (k822::scaleBandFrequencyTables[13][0], 40.0f);

    EXPECT_NEAR (k822::shaperTrimDown, 0.6309574f, 1e-7f);
    EXPECT_NEAR (k822::shaperTrimUp, 1.5848932f, 1e-6f);
    EXPECT_EQ (k822::defaultBandMinQ[1], 0.39f);
    EXPECT_EQ (k822::defaultBandMaxQ[3], 1.24f);
}

TEST (DspTables, DriftIntervalLookupAtRowEdges)
{
    struct Case { int band; float gain; float ms; };
    const Case cases[] = {
        { 1, 0.0f, 12 },     { 1, -0.01f, 15 },  { 1, 2.5f, 12.5f }, { 1, 14.0f, 12 },  { 1, 13.99f, 12.5f },
        { 1, 100.0f, 30 },   { 1, 150.0f, 30 },  { 1, -100.0f, 15 }, { 1, -101.0f, 30 },
        { 0, 3.99f, 12 },    { 0, 4.0f, 13 },    { 0, 7.0f, 14.7f },
        { 2, 0.0f, 30 },     { 2, 2.0f, 25 },    { 2, 4.0f, 27.1f },
        { 3, 5.0f, 25.9f },  { 3, 11.0f, 30 },   { 4, -1, 16 },      { 4, 1, 24 },
        { 5, 0, 24.1f },     { 6, -14, 17 },     { 7, 9, 26 },       { 7, 12, 29 },
        { 8, -0.5f, 27 },    { 9, 14, 29 },      { 10, 0, 30 },      { -1, 0, 30 },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (k822::bandDriftIntervalMs (c.band, c.gain), c.ms) << "band " << c.band << " gain " << c.gain;

    EXPECT_FLOAT_EQ (k822::bandDriftIntervalMs (1, std::nanf ("")), 30.0f);
}
} // namespace
