#pragma once

#include "dsp/CachedGain.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

// Level store of the input and output meters. The audio thread raises the levels once
// per block; the editor reads them, which hands over the highest level since its last
// read and lets the store fall back to its floor. Entries: 0 input left, 1 input right,
// 2 output left, 3 output right.
//
// Each level travels together with its fresh flag in one atomic word, so a read can
// never pair a level with the wrong flag and neither side waits for the other. Peaks are
// kept as the largest magnitude and turned into decibels where they are read: the
// conversion rises with the magnitude, so the reader sees the level it would have seen
// had every block been converted, for one logarithm per read instead of one per block.
class IOMeterProcessor
{
public:
    static constexpr int numEntries = 4;
    static constexpr int maximumHistoryLength = 16;

    enum Entry
    {
        inputLeft = 0,
        inputRight = 1,
        outputLeft = 2,
        outputRight = 3
    };

    IOMeterProcessor() noexcept;

    // History length trunc(2 * (1024 / B)^0.2), or 16 when that is below 1 or B is not a
    // usable size; the histories restart at silence (-100 dB).
    void prepare (int maximumBlockSize) noexcept;
    static int historyLengthFor (int maximumBlockSize) noexcept;

    // Audio thread. A buffer with fewer than two channels measures channel 0 for RMS; a
    // missing channel gives the floor for the peak.
    void measureRms (const juce::AudioBuffer<double>& buffer, int channel, int entry) noexcept;
    void measurePeak (const juce::AudioBuffer<double>& buffer, int channel, int entry) noexcept;
    // RMS of channels 0 and 1 into the two entries (in one pass), then their peaks: the
    // same levels as the four calls above.
    void measure (const juce::AudioBuffer<double>& buffer, int leftEntry, int rightEntry) noexcept;
    // What measure stores for a pair whose sums of squares and peaks (SumOfSquares) the
    // caller found in a pass of its own.
    void storePair (int leftEntry, int rightEntry, double leftSum, double rightSum, double leftPeak,
                    double rightPeak, int numSamples) noexcept;

    // Message thread: the level measured since the last read (then the store falls back
    // to the floor), or, when nothing new arrived, the level last handed out.
    float readRms (int entry) noexcept;
    float readPeak (int entry) noexcept;

    // Without consuming anything (tests and diagnostics).
    float peekRms (int entry) const noexcept { return unpack (rmsDb[(size_t) entry].load()).level; }
    float peekPeak (int entry) const noexcept { return peakLevel (peakMagnitude[(size_t) entry].load()); }
    bool isRmsFresh (int entry) const noexcept { return unpack (rmsDb[(size_t) entry].load()).fresh; }
    bool isPeakFresh (int entry) const noexcept { return peakMagnitude[(size_t) entry].load() != noPeak; }

    const float floorDb = -60.0f;

    // Level (dB, as float) and fresh flag of each entry.
    std::array<std::atomic<std::uint64_t>, numEntries> rmsDb;
    // The largest peak magnitude since the last read, or noPeak when none arrived.
    std::array<std::atomic<double>, numEntries> peakMagnitude;
    std::array<std::atomic<float>, numEntries> rmsHeldDb;
    std::array<std::atomic<float>, numEntries> peakHeldDb;

private:
    int historyLength = 8;
    // RMS ring per entry, oldest value at historyStart: each block's mean square and its
    // level once worked out (bit k of levelPending set while slot k waits for it).
    std::array<std::array<double, maximumHistoryLength>, numEntries> rmsMeanSquares {};
    std::array<std::array<float, maximumHistoryLength>, numEntries> rmsHistory {};
    // Per entry, the bound on the product of the history's mean squares under which its
    // mean level stays clear of the stored level; worked out again when that changes.
    std::array<CachedGain<float>, numEntries> quietBounds {};
    std::array<unsigned, numEntries> levelPending {};
    std::array<int, numEntries> historyStart {};

    struct Level
    {
        float level;
        bool fresh;
    };

    static std::uint64_t pack (float level, bool fresh) noexcept;
    static Level unpack (std::uint64_t word) noexcept;

    static constexpr double noPeak = -1.0;

    // Raises the stored level to `raised` when `candidate` exceeds it, and marks it fresh.
    static void raise (std::atomic<std::uint64_t>& slot, float candidate, float raised) noexcept;
    static void raisePeak (std::atomic<double>& slot, double magnitude) noexcept;
    static float handOut (bool fresh, float level, std::atomic<float>& held) noexcept;
    float peakLevel (double magnitude) const noexcept;

    static double toDb (double magnitude) noexcept;
    void storeRms (int entry, double sumOfSquares, int numSamples) noexcept;
    void recordMeanSquare (int entry, double sumOfSquares, int numSamples) noexcept;
    void settleRms (int entry, std::uint64_t expected, bool quiet) noexcept;
    // Above this stored level (dB) the mean decides without the quiet test.
    static constexpr float highestQuietLevel = 100.0f;
    double quietBound (int entry, float storedLevel) noexcept;
    bool isHistoryQuietUnder (int entry, float storedLevel) noexcept;
    void areHistoriesQuietUnder (int leftEntry, int rightEntry, float leftLevel, float rightLevel, bool& leftQuiet,
                                 bool& rightQuiet) noexcept;
    float historyMean (int entry) noexcept;
    void clearHistories() noexcept;
};
