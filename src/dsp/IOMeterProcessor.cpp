#include "dsp/IOMeterProcessor.h"

#include "dsp/SumOfSquares.h"
#include "dsp/TwoLanes.h"

#include <cmath>
#include <cstring>

static_assert (std::atomic<double>::is_always_lock_free, "the peak store must never wait");

IOMeterProcessor::IOMeterProcessor() noexcept
{
    for (int e = 0; e < numEntries; ++e)
    {
        rmsDb[(size_t) e].store (pack (floorDb, false));
        peakMagnitude[(size_t) e].store (noPeak);
        rmsHeldDb[(size_t) e].store (-90.0f);
        peakHeldDb[(size_t) e].store (-90.0f);
    }

    clearHistories();
}

// Silence, not 0 dB: full scale would make the meter over-read for seconds.
void IOMeterProcessor::clearHistories() noexcept
{
    for (int e = 0; e < numEntries; ++e)
    {
        rmsMeanSquares[(size_t) e].fill (0.0);
        rmsHistory[(size_t) e].fill (-100.0f);
        quietBounds[(size_t) e] = {}; // the history length may have changed
        levelPending[(size_t) e] = 0;
        historyStart[(size_t) e] = 0;
    }
}

int IOMeterProcessor::historyLengthFor (int maximumBlockSize) noexcept
{
    if (maximumBlockSize <= 0)
        return maximumHistoryLength;

    const double length = std::trunc (2.0 * std::pow (1024.0 / maximumBlockSize, 0.2));

    if (! std::isfinite (length) || length < 1.0 || length > maximumHistoryLength)
        return maximumHistoryLength;

    return (int) length;
}

void IOMeterProcessor::prepare (int maximumBlockSize) noexcept
{
    historyLength = historyLengthFor (maximumBlockSize);
    clearHistories();
}

double IOMeterProcessor::toDb (double magnitude) noexcept
{
    if (! (magnitude > 0.0))
        return -100.0;

    return juce::jmax (-100.0, 20.0 * std::log10 (magnitude));
}

void IOMeterProcessor::measureRms (const juce::AudioBuffer<double>& buffer, int channel, int entry) noexcept
{
    const int n = buffer.getNumSamples();
    if (n <= 0 || buffer.getNumChannels() <= 0 || entry < 0 || entry >= numEntries)
        return;

    const int measured = buffer.getNumChannels() < 2 ? 0 : juce::jlimit (0, buffer.getNumChannels() - 1, channel);
    const double sum = buffer.hasBeenCleared() ? 0.0 : SumOfSquares::of (buffer.getReadPointer (measured), n);
    storeRms (entry, sum, n);
}

void IOMeterProcessor::measure (const juce::AudioBuffer<double>& buffer, int leftEntry, int rightEntry) noexcept
{
    const int n = buffer.getNumSamples();

    if (n > 0 && buffer.getNumChannels() >= 2 && ! buffer.hasBeenCleared() && leftEntry >= 0
        && leftEntry < numEntries && rightEntry >= 0 && rightEntry < numEntries)
    {
        double left = 0.0, right = 0.0, leftPeak = 0.0, rightPeak = 0.0;
        SumOfSquares::ofPair (buffer.getReadPointer (0), buffer.getReadPointer (1), n, left, right, leftPeak, rightPeak);
        storePair (leftEntry, rightEntry, left, right, leftPeak, rightPeak, n);
        return;
    }

    measureRms (buffer, 0, leftEntry);
    measureRms (buffer, 1, rightEntry);
    measurePeak (buffer, 0, leftEntry);
    measurePeak (buffer, 1, rightEntry);
}

// Inline in the measuring calls: four a block, each costing little more than its call.
inline void IOMeterProcessor::recordMeanSquare (int entry, double sumOfSquares, int numSamples) noexcept
{
    const auto e = (size_t) entry;
    auto& start = historyStart[e];

    // The oldest value is replaced by the newest, which makes the next one the oldest.
    rmsMeanSquares[e][(size_t) start] = sumOfSquares > 0.0 ? sumOfSquares / numSamples : 0.0;
    levelPending[e] |= 1u << start;
    start = start + 1 == historyLength ? 0 : start + 1;
}

inline void IOMeterProcessor::storeRms (int entry, double sumOfSquares, int numSamples) noexcept
{
    recordMeanSquare (entry, sumOfSquares, numSamples);
    const auto expected = rmsDb[(size_t) entry].load();
    settleRms (entry, expected, isHistoryQuietUnder (entry, unpack (expected).level));
}

// `expected` is the stored word the quiet test was made against.
inline void IOMeterProcessor::settleRms (int entry, std::uint64_t expected, bool quiet) noexcept
{
    auto& slot = rmsDb[(size_t) entry];

    // While the stored level stays one the mean clearly cannot exceed, the block only
    // marks it fresh, as a raise by the lower mean would.
    if (quiet)
    {
        const float quietLevel = unpack (expected).level;

        for (;;)
        {
            const auto desired = pack (quietLevel, true);
            if (desired == expected || slot.compare_exchange_weak (expected, desired))
                return;
            if (unpack (expected).level != quietLevel)
                break; // a read put the floor back meanwhile: the mean decides after all
        }
    }

    const float mean = historyMean (entry);
    raise (slot, mean, mean + 3.0f);
}

void IOMeterProcessor::storePair (int leftEntry, int rightEntry, double leftSum, double rightSum, double leftPeak,
                                  double rightPeak, int numSamples) noexcept
{
    if (numSamples <= 0 || leftEntry < 0 || leftEntry >= numEntries || rightEntry < 0 || rightEntry >= numEntries)
        return;

    if (leftEntry == rightEntry)
    {
        storeRms (leftEntry, leftSum, numSamples);
        storeRms (rightEntry, rightSum, numSamples);
        raisePeak (peakMagnitude[(size_t) leftEntry], leftPeak);
        raisePeak (peakMagnitude[(size_t) rightEntry], rightPeak);
        return;
    }

    recordMeanSquare (leftEntry, leftSum, numSamples);
    recordMeanSquare (rightEntry, rightSum, numSamples);

    const auto leftExpected = rmsDb[(size_t) leftEntry].load();
    const auto rightExpected = rmsDb[(size_t) rightEntry].load();
    bool leftQuiet = false, rightQuiet = false;
    areHistoriesQuietUnder (leftEntry, rightEntry, unpack (leftExpected).level, unpack (rightExpected).level, leftQuiet,
                            rightQuiet);

    settleRms (leftEntry, leftExpected, leftQuiet);
    settleRms (rightEntry, rightExpected, rightQuiet);
    raisePeak (peakMagnitude[(size_t) leftEntry], leftPeak);
    raisePeak (peakMagnitude[(size_t) rightEntry], rightPeak);
}

// Whether the mean of the history's levels lies 0.01 dB or more under the stored level L,
// decided without a logarithm. The levels are max (-100, 10 log10 m) for the blocks' mean
// squares m, the logarithms of the mean squares clamped at 1e-10, so the mean is at most
// L - 0.01 exactly when the product of the clamped mean squares is at most
// 10^((L - 0.01) N / 10). The product's and the bound's rounding come to under 1e-13 dB;
// the levels' rounding to float and their float mean, for at most 16 levels, none under
// -100 dB, and a mean under 100 dB, to under 1e-3 dB: all far inside the margin, so where
// this holds the mean the reader gets cannot exceed L. Above 100 dB the mean decides (the
// bound would leave the range of double).
namespace
{
constexpr double smallestMeanSquare = 1.0e-10; // -100 dB
} // namespace

double IOMeterProcessor::quietBound (int entry, float storedLevel) noexcept
{
    const int length = historyLength;
    return quietBounds[(size_t) entry].get (storedLevel, [length] (float level) {
        return std::pow (10.0, ((double) level - 0.01) * length / 10.0);
    });
}

bool IOMeterProcessor::isHistoryQuietUnder (int entry, float storedLevel) noexcept
{
    if (! (storedLevel <= highestQuietLevel))
        return false;

    const double bound = quietBound (entry, storedLevel);

    const auto& meanSquares = rmsMeanSquares[(size_t) entry];
    double product = 1.0;
    for (int k = 0; k < historyLength; ++k)
        product *= juce::jmax (smallestMeanSquare, meanSquares[(size_t) k]);

    return product <= bound;
}

// Two entries' quiet tests, their products side by side in one register: each lane
// multiplies as the test of one entry does. Inline in storePair, its one caller.
inline void IOMeterProcessor::areHistoriesQuietUnder (int leftEntry, int rightEntry, float leftLevel, float rightLevel,
                                               bool& leftQuiet, bool& rightQuiet) noexcept
{
    if (! (leftLevel <= highestQuietLevel && rightLevel <= highestQuietLevel))
    {
        leftQuiet = isHistoryQuietUnder (leftEntry, leftLevel);
        rightQuiet = isHistoryQuietUnder (rightEntry, rightLevel);
        return;
    }

    const double leftBound = quietBound (leftEntry, leftLevel);
    const double rightBound = quietBound (rightEntry, rightLevel);

    const auto& left = rmsMeanSquares[(size_t) leftEntry];
    const auto& right = rmsMeanSquares[(size_t) rightEntry];
    k822lanes::Pair product { 1.0, 1.0 };
    for (int k = 0; k < historyLength; ++k)
        product = product
                  * k822lanes::Pair { juce::jmax (smallestMeanSquare, left[(size_t) k]),
                                      juce::jmax (smallestMeanSquare, right[(size_t) k]) };

    leftQuiet = product[0] <= leftBound;
    rightQuiet = product[1] <= rightBound;
}

// The mean level of the history, oldest first; levels not yet worked out are worked out
// now, each once.
float IOMeterProcessor::historyMean (int entry) noexcept
{
    const auto e = (size_t) entry;
    auto& history = rmsHistory[e];

    if (levelPending[e] != 0)
    {
        for (int k = 0; k < historyLength; ++k)
            if ((levelPending[e] & (1u << k)) != 0)
                history[(size_t) k] = (float) toDb (std::sqrt (rmsMeanSquares[e][(size_t) k]));
        levelPending[e] = 0;
    }

    // Oldest first, wrapping without a division per value.
    float sum = 0.0f;
    for (int k = 0, at = historyStart[e]; k < historyLength; ++k)
    {
        sum += history[(size_t) at];
        at = at + 1 == historyLength ? 0 : at + 1;
    }

    return sum / (float) historyLength;
}

void IOMeterProcessor::measurePeak (const juce::AudioBuffer<double>& buffer, int channel, int entry) noexcept
{
    if (entry < 0 || entry >= numEntries || buffer.getNumSamples() <= 0)
        return;

    // A missing channel or a cleared buffer reads as silence, below the floor.
    double magnitude = 0.0;

    if (channel >= 0 && channel < buffer.getNumChannels() && ! buffer.hasBeenCleared())
        magnitude = SumOfSquares::largestMagnitude (buffer.getReadPointer (channel), buffer.getNumSamples());

    raisePeak (peakMagnitude[(size_t) entry], magnitude);
}

// A store that would not change the word is left out: most blocks neither raise a level
// nor find it stale, and a plain load costs far less than a locked exchange.
void IOMeterProcessor::raise (std::atomic<std::uint64_t>& slot, float candidate, float raised) noexcept
{
    auto expected = slot.load();

    for (;;)
    {
        const auto stored = unpack (expected);
        const auto desired = pack (candidate > stored.level ? raised : stored.level, true);

        if (desired == expected || slot.compare_exchange_weak (expected, desired))
            return;
    }
}

void IOMeterProcessor::raisePeak (std::atomic<double>& slot, double magnitude) noexcept
{
    // Anything that is not a positive magnitude (NaN included) converts to the bottom.
    const double m = magnitude > 0.0 ? magnitude : 0.0;
    auto expected = slot.load();

    for (;;)
    {
        const double desired = expected == noPeak ? m : juce::jmax (expected, m);

        if (desired == expected || slot.compare_exchange_weak (expected, desired))
            return;
    }
}

float IOMeterProcessor::peakLevel (double magnitude) const noexcept
{
    if (magnitude == noPeak)
        return floorDb;

    return juce::jmax (floorDb, (float) toDb (magnitude));
}

float IOMeterProcessor::handOut (bool fresh, float level, std::atomic<float>& held) noexcept
{
    if (fresh)
    {
        held.store (level);
        return level;
    }

    // Nothing measured since the last read: the store already sat at its floor, so
    // putting the floor back loses nothing.
    return held.load();
}

float IOMeterProcessor::readRms (int entry) noexcept
{
    const auto taken = unpack (rmsDb[(size_t) entry].exchange (pack (floorDb, false)));
    return handOut (taken.fresh, taken.level, rmsHeldDb[(size_t) entry]);
}

float IOMeterProcessor::readPeak (int entry) noexcept
{
    const double taken = peakMagnitude[(size_t) entry].exchange (noPeak);
    return handOut (taken != noPeak, peakLevel (taken), peakHeldDb[(size_t) entry]);
}

std::uint64_t IOMeterProcessor::pack (float level, bool fresh) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &level, sizeof (bits));
    return (std::uint64_t) bits | ((std::uint64_t) (fresh ? 1 : 0) << 32);
}

IOMeterProcessor::Level IOMeterProcessor::unpack (std::uint64_t word) noexcept
{
    const auto bits = (std::uint32_t) (word & 0xffffffffu);
    float level = 0.0f;
    std::memcpy (&level, &bits, sizeof (level));
    return { level, (word >> 32) != 0 };
}
