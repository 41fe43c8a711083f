#pragma once

#include <cstddef>

// The DSP's constant tables: band and engine counts, the scales' centre frequencies,
// Q limits, the band drift's refresh intervals and the saturation curves' trims. Every
// chain reads the same data and nothing ever rewrites it.
namespace k822
{
constexpr int numBands = 10;
constexpr int numScales = 15;
constexpr int numDriveEngines = 6;

// Centre frequencies in Hz by scale, then band; the stored values win over exact octaves.
inline constexpr float scaleBandFrequencyTables[numScales][numBands] = {
    { 31.25f, 62.5f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f },
    { 20.6019f, 41.2038f, 82.4075f, 164.815f, 329.63f, 659.26f, 1318.52f, 2637.04f, 5274.08f, 10548.2f },
    { 21.83f, 43.66f, 87.32f, 174.64f, 349.28f, 698.56f, 1397.12f, 2794.24f, 5588.48f, 11177.0f },
    { 23.12f, 46.24f, 92.48f, 184.96f, 369.92f, 739.84f, 1479.68f, 2959.36f, 5918.72f, 11837.4f },
    { 24.5f, 49.0f, 98.0f, 196.0f, 392.0f, 784.0f, 1568.0f, 3136.0f, 6272.0f, 12544.0f },
    { 25.96f, 51.92f, 103.84f, 207.68f, 415.36f, 830.72f, 1661.44f, 3322.88f, 6645.76f, 13291.5f },
    { 27.5f, 55.0f, 110.0f, 220.0f, 440.0f, 880.0f, 1760.0f, 3520.0f, 7040.0f, 14080.0f },
    { 29.14f, 58.28f, 116.56f, 233.12f, 466.24f, 932.48f, 1864.96f, 3729.92f, 7459.84f, 14919.7f },
    { 30.87f, 61.74f, 123.48f, 246.96f, 493.92f, 987.84f, 1975.68f, 3951.36f, 7902.72f, 15805.4f },
    { 32.7f, 65.4f, 130.8f, 261.6f, 523.2f, 1046.4f, 2092.8f, 4185.6f, 8371.2f, 16742.4f },
    { 34.65f, 69.3f, 138.6f, 277.2f, 554.4f, 1108.8f, 2217.6f, 4435.2f, 8870.4f, 17740.8f },
    { 36.71f, 73.42f, 146.84f, 293.68f, 587.36f, 1174.72f, 2349.44f, 4698.88f, 9397.76f, 18795.5f },
    { 38.89f, 77.78f, 155.56f, 311.12f, 622.24f, 1244.48f, 2488.96f, 4977.92f, 9955.84f, 19911.7f },
    { 40.0f, 72.0f, 130.0f, 240.0f, 440.0f, 800.0f, 1500.0f, 2600.0f, 4800.0f, 8800.0f },
    { 60.0f, 170.0f, 310.0f, 600.0f, 1000.0f, 3000.0f, 6000.0f, 12000.0f, 14000.0f, 16000.0f },
};

// Q limits that Alt + click restores in the editor.
inline constexpr float defaultBandMinQ[numBands] = { 0.24f, 0.39f, 0.24f, 0.39f, 0.24f, 0.21f, 0.19f, 0.19f, 0.19f, 0.19f };
inline constexpr float defaultBandMaxQ[numBands] = { 0.71f, 1.24f, 0.71f, 1.24f, 0.71f, 0.71f, 0.57f, 0.52f, 0.27f, 0.21f };

// The host parameters' own Q-limit defaults (bands 2 and 4 differ from the editor's),
// which are also the limits a chain starts from.
inline constexpr float parameterDefaultMinQ[numBands] = { 0.24f, 0.388f, 0.24f, 0.388f, 0.24f, 0.21f, 0.19f, 0.19f, 0.19f, 0.19f };
inline constexpr float parameterDefaultMaxQ[numBands] = { 0.71f, 1.2373f, 0.71f, 1.2373f, 0.71f, 0.71f, 0.57f, 0.52f, 0.27f, 0.21f };

// One row of a band's drift table: gains in [low, high) dB refresh after intervalMs.
struct DriftIntervalRow
{
    float low, high, intervalMs;
};

struct DriftIntervalTable
{
    const DriftIntervalRow* rows;
    int numRows;
};

namespace detail
{
inline constexpr DriftIntervalRow driftBand1[] = { { -100, 0, 15 }, { 0, 4, 12 }, { 4, 5, 13 }, { 5, 6, 13.5f }, { 6, 7, 14 }, { 7, 100, 14.7f } };
inline constexpr DriftIntervalRow driftBand2[] = { { -100, 0, 15 },   { 0, 2.5f, 12 },  { 2.5f, 5, 12.5f }, { 5, 6, 12.6f },  { 6, 7, 12.7f },
                                                   { 7, 8, 13 },      { 8, 9, 13.5f },  { 9, 10, 14 },      { 10, 11, 14.2f }, { 11, 12, 14.5f },
                                                   { 12, 13, 13.5f }, { 13, 14, 12.5f }, { 14, 100, 12 } };
inline constexpr DriftIntervalRow driftBand3[] = { { -100, 0, 15 }, { 0, 2, 30 }, { 2, 3, 25 }, { 3, 4, 27.5f }, { 4, 100, 27.1f } };
inline constexpr DriftIntervalRow driftBand4[] = { { -100, 0, 15 }, { 0, 2, 30 }, { 2, 3, 27.5f }, { 3, 5, 26.1f }, { 5, 9, 25.9f }, { 9, 11, 27.3f }, { 11, 100, 30 } };
inline constexpr DriftIntervalRow driftBand5[] = { { -100, 0, 16 }, { 0, 100, 24 } };
inline constexpr DriftIntervalRow driftBand6[] = { { -100, 0, 16 }, { 0, 100, 24.1f } };
inline constexpr DriftIntervalRow driftBand7[] = { { -100, 0, 17 }, { 0, 100, 24.1f } };
inline constexpr DriftIntervalRow driftBand8[] = { { -100, 0, 17 }, { 0, 9, 24 }, { 9, 10, 26 }, { 10, 11, 27 }, { 11, 12, 28 }, { 12, 100, 29 } };
inline constexpr DriftIntervalRow driftBand9[] = { { -100, 0, 27 }, { 0, 100, 29 } };
inline constexpr DriftIntervalRow driftBand10[] = { { -100, 0, 27 }, { 0, 100, 29 } };

template <std::size_t N>
constexpr DriftIntervalTable table (const DriftIntervalRow (&rows)[N])
{
    return { rows, static_cast<int> (N) };
}
} // namespace detail

inline constexpr DriftIntervalTable bandDriftIntervalTables[numBands] = {
    detail::table (detail::driftBand1), detail::table (detail::driftBand2), detail::table (detail::driftBand3),
    detail::table (detail::driftBand4), detail::table (detail::driftBand5), detail::table (detail::driftBand6),
    detail::table (detail::driftBand7), detail::table (detail::driftBand8), detail::table (detail::driftBand9),
    detail::table (detail::driftBand10),
};

// The interval in ms after which band `band` (0..9) refreshes at `gainDb`: the first row
// whose [low, high) holds the gain, or 30 ms when none does.
float bandDriftIntervalMs (int band, float gainDb) noexcept;

// Output trims of the two saturation transfer curves (single precision, as stored).
extern const float shaperTrimDown;
extern const float shaperTrimUp;
} // namespace k822
