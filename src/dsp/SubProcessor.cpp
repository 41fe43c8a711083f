#include "dsp/SubProcessor.h"

#include "dsp/ScopedDenormalsOff.h"
#include "dsp/SumOfSquares.h"

#include <cmath>
#include <limits>
#include <optional>

const float SubProcessor::chainPad = std::pow (10.0f, -0.35f);
const float SubProcessor::chainMakeUp = std::pow (10.0f, 0.35f);

namespace
{
// The chain's response measurement is 2048 samples long.
constexpr juce::uint32 responseBlockSize = 2048;

// Views into a host buffer take their channel pointers from the buffer's own fixed
// space; beyond that the view would allocate.
constexpr int maximumViewChannels = 31;

constexpr int firstOversampledBand = 7;
} // namespace

SubProcessor::SubProcessor (stk::DSPHost& host, int index)
    : trimInRamp (std::make_unique<GainRamp>()),
      mainOutRamp (std::make_unique<GainRamp>()),
      trimOutRamp (std::make_unique<GainRamp>()),
      driveEngines (std::make_unique<DriveEngines> (host)),
      voicingStage (host),
      eqSaturationStage (host),
      dspHost (host),
      chainIndex (index)
{
    bandRefreshTimes.fill (-std::numeric_limits<double>::infinity());
    earliestDriftRefreshMs = -std::numeric_limits<double>::infinity();
    driftIntervalGains.fill (std::numeric_limits<float>::quiet_NaN());

    for (int b = 0; b < numBands; ++b)
        bandFilterPairs[(size_t) b] = std::make_unique<BandFilter> (b);
}

SubProcessor::~SubProcessor() = default;

//==============================================================================
void SubProcessor::prepare (juce::dsp::ProcessSpec& spec)
{
    driftClockBaseMs = getDriftClockMs();
    driftClockSamples = 0;
    processSpec = spec;
    // The bands restart from pass-through, so the first block refreshes every one of
    // them, as after the first prepare.
    bandRefreshTimes.fill (-std::numeric_limits<double>::infinity());
    earliestDriftRefreshMs = -std::numeric_limits<double>::infinity();

    prepareDriveEngines();
    voicingStage.prepare (spec);
    eqSaturationStage.prepare (spec);

    auto oversampledSpec = spec;
    oversampledSpec.sampleRate = spec.sampleRate * 2.0;

    for (int b = 0; b < numBands; ++b)
    {
        auto& band = *bandFilterPairs[(size_t) b];
        band.prepare (b < firstOversampledBand ? spec : oversampledSpec);
        effectiveBandQ.set (b, band.q[0]);
    }

    if (chainIndex == 1)
        spec.maximumBlockSize = juce::jmax (spec.maximumBlockSize, responseBlockSize);

    oversampling.prepare (spec);
    latencySamples.store (oversampling.latencySamples);
    maximumPieceSize = (int) oversampling.spec.maximumBlockSize;

    if (chainIndex == 0)
        meters.prepare ((int) spec.maximumBlockSize);

    // The stages restart from silence; they take the current settings again.
    markPending (pendingSaturation);
    for (auto* ramp : { trimInRamp.get(), mainOutRamp.get(), trimOutRamp.get() })
        ramp->startAtTarget();
    prepared = true;
}

//==============================================================================
void SubProcessor::set (ChainSlot slot, float value) noexcept
{
    const int i = slot.index;

    switch (slot.setting)
    {
        case ChainSetting::scale: scaleValue.exchange (value); markPending (pendingScale); break;
        case ChainSetting::mainOut: mainOutValue.exchange (value); markPending (pendingMainOut); break;
        case ChainSetting::drive: driveValue.exchange (value); markPending (pendingDrive); break;
        case ChainSetting::bypass: bypassValue.exchange (value); break;
        case ChainSetting::polarity: polarityValue.exchange (value); break;
        case ChainSetting::voicing:
            voicingValue.exchange (VoicingStage::mapVoicingControl (value));
            markPending (pendingVoicing);
            break;
        case ChainSetting::voicingSat: voicingSatValue.exchange (value); markPending (pendingVoicingSat); break;
        case ChainSetting::eqSat: eqSatValue.exchange (value); markPending (pendingEqSat); break;
        // Eq Multi reaches the bands at their next refresh.
        case ChainSetting::eqMulti: eqMultiValue.exchange (value); break;
        case ChainSetting::driveMulti: driveMultiValue.exchange (value); markPending (pendingDrive); break;
        case ChainSetting::matrixMode: matrixModeValue.exchange (value); break;
        case ChainSetting::matrixSolo: matrixSoloValue.exchange (value); break;
        case ChainSetting::trimIn: trimInValue.exchange (value); markPending (pendingTrimIn); break;
        case ChainSetting::trimOut: trimOutValue.exchange (value); markPending (pendingTrimOut); break;
        case ChainSetting::driveAmount: driveAmountValues.exchange (i, value); markPending (pendingDrive); break;
        case ChainSetting::driveEngineActive:
            driveEngineActiveValues.exchange (i, value);
            markPending (pendingDrive);
            break;
        // Band values wait for each band's next drift refresh.
        case ChainSetting::bandActive: bandActiveValues.exchange (i, value); break;
        case ChainSetting::bandMinQ: bandMinQ.exchange (i, value); break;
        case ChainSetting::bandMaxQ: bandMaxQ.exchange (i, value); break;
        case ChainSetting::bandGain:
            bandGain.exchange (i, value);
            bandGainSent.store (true);
            break;
        case ChainSetting::bandLink: bandLink.exchange (i, value); break;
        case ChainSetting::none: break;
    }
}

float SubProcessor::get (ChainSlot slot) const noexcept
{
    const int i = slot.index;

    switch (slot.setting)
    {
        case ChainSetting::scale: return scaleValue.load();
        case ChainSetting::mainOut: return mainOutValue.load();
        case ChainSetting::drive: return driveValue.load();
        case ChainSetting::bypass: return bypassValue.load();
        case ChainSetting::polarity: return polarityValue.load();
        case ChainSetting::voicing: return voicingValue.load();
        case ChainSetting::voicingSat: return voicingSatValue.load();
        case ChainSetting::eqSat: return eqSatValue.load();
        case ChainSetting::eqMulti: return eqMultiValue.load();
        case ChainSetting::driveMulti: return driveMultiValue.load();
        case ChainSetting::matrixMode: return matrixModeValue.load();
        case ChainSetting::matrixSolo: return matrixSoloValue.load();
        case ChainSetting::trimIn: return trimInValue.load();
        case ChainSetting::trimOut: return trimOutValue.load();
        case ChainSetting::driveAmount: return driveAmountValues.get (i);
        case ChainSetting::driveEngineActive: return driveEngineActiveValues.get (i);
        case ChainSetting::bandActive: return bandActiveValues.get (i);
        case ChainSetting::bandMinQ: return bandMinQ.get (i);
        case ChainSetting::bandMaxQ: return bandMaxQ.get (i);
        case ChainSetting::bandGain: return bandGain.get (i);
        case ChainSetting::bandLink: return bandLink.get (i);
        case ChainSetting::none: break;
    }

    return 0.0f;
}

double SubProcessor::decibelsToGain (float db) noexcept
{
    return db > -100.0f ? (double) std::pow (10.0f, 0.05f * db) : 0.0;
}

void SubProcessor::applyPendingChanges() noexcept
{
    // Most blocks find nothing marked: a plain load spares them a locked exchange.
    if (pendingChanges.load() == 0)
        return;

    const unsigned pending = pendingChanges.exchange (0);

    if ((pending & pendingScale) != 0)
        changeScale ((int) scaleValue.load());

    if ((pending & pendingMainOut) != 0)
        mainOutRamp->setTargetGain (decibelsToGain (isControlActive (controlMainOut) ? mainOutValue.load() : 0.0f));

    if ((pending & pendingTrimIn) != 0)
        trimInRamp->setTargetGain (decibelsToGain (trimInValue.load()));

    if ((pending & pendingTrimOut) != 0)
        trimOutRamp->setTargetGain (decibelsToGain (trimOutValue.load()));

    if ((pending & pendingDrive) != 0)
        updateDriveEngines (driveValue.load());

    if ((pending & pendingVoicing) != 0)
    {
        const float v = isControlActive (controlVoicing) ? voicingValue.load() : 0.0f;
        voicingStage.setVoicing (v);
        eqSaturationStage.setVoicing (v);
    }

    if ((pending & pendingVoicingSat) != 0)
        voicingStage.setSaturation (isControlActive (controlVoicingSat) ? voicingSatValue.load() : 0.0f);

    if ((pending & pendingEqSat) != 0)
        eqSaturationStage.setSaturation (isControlActive (controlEqSat) ? eqSatValue.load() : 0.0f);
}

//==============================================================================
void SubProcessor::process (juce::AudioBuffer<double>& buffer, double* companion)
{
    const ScopedDenormalsOff denormalsOff;

    const int total = buffer.getNumSamples();
    const int channels = juce::jmin (buffer.getNumChannels(), maximumViewChannels);

    if (! prepared || total <= 0 || channels <= 0)
        return;

    applyPendingChanges();

    for (int start = 0; start < total; start += maximumPieceSize)
    {
        workBuffer.setDataToReferTo (buffer.getArrayOfWritePointers(), channels, start,
                                     juce::jmin (maximumPieceSize, total - start));
        processPiece (workBuffer, companion != nullptr ? companion + start : nullptr);
    }
}

void SubProcessor::processPiece (juce::AudioBuffer<double>& piece, double* companion) noexcept
{
    const int n = piece.getNumSamples();

    trimInRamp->process (piece);

    // A sounding channel pair takes the input meters' sums and peaks, the pad and the
    // drive engines' level before them in one pass; anything else takes the passes one
    // by one, with the same values.
    std::optional<double> levelBeforeDrive;

    if (piece.getNumChannels() == 2 && ! piece.hasBeenCleared())
    {
        double sums[2], peaks[2], paddedSums[2];
        SumOfSquares::ofPairThenScale (piece.getWritePointer (0), piece.getWritePointer (1), n, (double) chainPad,
                                       sums[0], sums[1], peaks[0], peaks[1], paddedSums[0], paddedSums[1]);
        if (chainIndex == 0)
            meters.storePair (IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight, sums[0], sums[1], peaks[0],
                              peaks[1], n);
        levelBeforeDrive = DriveEngines::summedRmsOfPair (paddedSums[0], paddedSums[1], n);
    }
    else
    {
        if (chainIndex == 0)
            meters.measure (piece, IOMeterProcessor::inputLeft, IOMeterProcessor::inputRight);

        // The pad is neither 0 nor 1, so this is applyGain's own multiplication, without
        // its calls per channel.
        if (! piece.hasBeenCleared())
        {
            const double pad = (double) chainPad;
            for (int c = 0; c < piece.getNumChannels(); ++c)
            {
                double* x = piece.getWritePointer (c);
                for (int i = 0; i < n; ++i)
                    x[i] *= pad;
            }
        }
    }

    updateBandDrift();
    if (levelBeforeDrive)
        driveEngines->process (piece, *levelBeforeDrive);
    else
        processDriveEngines (piece);

    voicingStage.process (piece);

    juce::dsp::AudioBlock<double> block (piece);
    processBands (block, 0, firstOversampledBand);
    oversampling.process (
        block, [this] (juce::dsp::AudioBlock<double>& up) { oversampledBandsTask (up); }, companion);

    eqSaturationStage.process (piece);
    applyOutputGains (piece);

    driftClockSamples += (juce::uint64) n;
}

void SubProcessor::applyOutputGains (juce::AudioBuffer<double>& piece) noexcept
{
    const int n = piece.getNumSamples();
    const auto mainOut = mainOutRamp->take (n);
    const auto trimOut = trimOutRamp->take (n);
    const bool metered = chainIndex == 0;

    if (piece.hasBeenCleared())
    {
        if (metered)
            meters.measure (piece, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight);
        return;
    }

    // Main out, the make-up, trim out and polarity in one pass; every sample takes the
    // same multiplications in the same order as in a pass each (a factor of 1 changes
    // nothing).
    const double makeUp = (double) chainMakeUp;
    const bool invert = polarityValue.load() != 0.0f;

    // Both gains settled at exactly 1 (the defaults): only the make-up multiplies.
    const bool settledAtOne = mainOut.step == 0.0 && trimOut.step == 0.0 && mainOut.start == 1.0 && trimOut.start == 1.0;

    // The audio chain's channel pair takes its output meters' sums and peaks in the same
    // pass, from the samples as they leave.
    if (metered && piece.getNumChannels() == 2)
    {
        using k822lanes::Pair;
        using k822lanes::both;
        const Pair m = both (makeUp), minusOne = both (-1.0);
        double sums[2], peaks[2];
        const auto pass = [&] (auto&& transform) {
            SumOfSquares::ofPairAfter (piece.getWritePointer (0), piece.getWritePointer (1), n, transform, sums[0],
                                       sums[1], peaks[0], peaks[1]);
        };

        if (settledAtOne && invert)
            pass ([=] (Pair x, int) { return x * m * minusOne; });
        else if (settledAtOne)
            pass ([=] (Pair x, int) { return x * m; });
        else if (invert)
            pass ([=] (Pair x, int i) { return ((x * both (mainOut.at (i))) * m) * both (trimOut.at (i)) * minusOne; });
        else
            pass ([=] (Pair x, int i) { return ((x * both (mainOut.at (i))) * m) * both (trimOut.at (i)); });

        meters.storePair (IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight, sums[0], sums[1], peaks[0],
                          peaks[1], n);
        return;
    }

    for (int c = 0; c < piece.getNumChannels(); ++c)
    {
        double* x = piece.getWritePointer (c);

        if (settledAtOne && invert)
            for (int i = 0; i < n; ++i)
                x[i] = x[i] * makeUp * -1.0;
        else if (settledAtOne)
            for (int i = 0; i < n; ++i)
                x[i] = x[i] * makeUp;
        else if (invert)
            for (int i = 0; i < n; ++i)
                x[i] = ((x[i] * mainOut.at (i)) * makeUp) * trimOut.at (i) * -1.0;
        else
            for (int i = 0; i < n; ++i)
                x[i] = ((x[i] * mainOut.at (i)) * makeUp) * trimOut.at (i);
    }

    if (metered)
        meters.measure (piece, IOMeterProcessor::outputLeft, IOMeterProcessor::outputRight);
}

void SubProcessor::processBands (juce::dsp::AudioBlock<double>& block, int firstBand, int endBand) noexcept
{
    BandFilter* active[numBands];
    int count = 0;

    for (int b = firstBand; b < endBand; ++b)
        if (bandActiveValues.get (b) != 0.0f)
            active[count++] = bandFilterPairs[(size_t) b].get();

    BandFilter::processSeries (active, count, block);
}

void SubProcessor::oversampledBandsTask (juce::dsp::AudioBlock<double>& block) noexcept
{
    processBands (block, firstOversampledBand, numBands);
}

//==============================================================================
namespace
{
constexpr int randomPercentSteps = 10000;

// x percent of a draw from [0, randomPercentSteps), as a fraction.
double percentOf (double x, int draw) noexcept
{
    return x * draw / 10000.0 / 100.0;
}
} // namespace

double SubProcessor::randomPercent (double x) noexcept
{
    return percentOf (x, driftRandom.nextInt (randomPercentSteps));
}

void SubProcessor::updateBandDrift() noexcept
{
    constexpr int drawsPerBlock = 2 + numBands;
    static constexpr auto blockOfDraws = DriftRandom::jumpOf (drawsPerBlock);

    // Elapsed time counts processed samples, so an offline render refreshes the bands
    // as often per second of audio as real-time playback does.
    const double now = getDriftClockMs();

    // Most blocks of the audio chain come before any band's next refresh, with no gain
    // sent since the intervals were looked up: their draws would go unused, so the
    // generator only moves on past them.
    if (chainIndex == 0 && now < earliestDriftRefreshMs && ! bandGainSent.load())
    {
        driftRandom.skip (blockOfDraws);
        return;
    }

    // Taken down before the gains are read: a gain sent from here on is seen next block.
    if (bandGainSent.load())
        bandGainSent.store (false);

    // Every block draws the same numbers in the same order; they are only turned into
    // deviations for a band that may refresh.
    int leftDraw = 0, rightDraw = 0;
    std::array<int, numBands> jitterDraws {};

    if (chainIndex == 0)
    {
        leftDraw = driftRandom.nextInt (randomPercentSteps);
        rightDraw = driftRandom.nextInt (randomPercentSteps);
        for (auto& j : jitterDraws)
            j = driftRandom.nextInt (randomPercentSteps);
    }

    double earliest = std::numeric_limits<double>::infinity();

    for (int b = 0; b < numBands; ++b)
    {
        const float gain = bandGain.get (b);
        if (! (gain == driftIntervalGains[(size_t) b]))
        {
            driftIntervalGains[(size_t) b] = gain;
            driftIntervals[(size_t) b] = k822::bandDriftIntervalMs (b, gain);
        }

        const double interval = driftIntervals[(size_t) b];
        const double elapsed = now - bandRefreshTimes[(size_t) b];

        // The response chain runs once per measurement and must show the current
        // settings, so it refreshes every band on every run. The jitter only lengthens
        // the interval, so a band short of the interval itself stays as it is.
        if (chainIndex == 1
            || (elapsed >= interval && elapsed >= (1.0 + percentOf (0.0927, jitterDraws[(size_t) b])) * interval))
        {
            updateBandFilters (b, percentOf (0.15, leftDraw), percentOf (0.20, rightDraw), b >= firstOversampledBand);
            bandRefreshTimes[(size_t) b] = now;
        }

        // The jitter only lengthens the interval, so no band refreshes before its time
        // plus its interval. The bound sits a billionth under that sum, far more than the
        // roundings of the sum and of the elapsed time: a block before it cannot pass
        // the test above.
        const double due = (bandRefreshTimes[(size_t) b] + interval) * (1.0 - 1.0e-9);
        if (due < earliest)
            earliest = due;
    }

    earliestDriftRefreshMs = earliest;
}

void SubProcessor::updateBandFilters (int b, double leftDeviation, double rightDeviation, bool withGain) noexcept
{
    const float g = bandGain.get (b);
    const float minQ = bandMinQ.get (b);
    const float maxQ = bandMaxQ.get (b);

    float q = g > 0.0f ? (maxQ - minQ) * g / 14.0f + minQ : (minQ - maxQ) * (g + 14.0f) / 14.0f + maxQ;
    effectiveBandQ.set (b, q);

    if (bandQActive.get (b, 0) == 0)
        q = 0.707f;

    float lin = g > -100.0f ? std::pow (10.0f, 0.05f * g) : 0.0f;
    if (bandGainActive.get (b, 0) == 0)
        lin = 1.0f;

    const float m = eqMultiValue.load();
    if (isControlActive (controlEqMulti) && m != 0.0f)
    {
        if (lin > 1.0f)
            lin *= m > 0.0f ? (m * 0.5f / 100.0f) + 1.0f : ((m + 100.0f) * 0.5f / 100.0f) + 0.5f;
        else if (lin < 1.0f)
            lin = m > 0.0f ? (float) ((double) lin * (1.5 - (double) ((m * 0.5f / 100.0f) + 0.5f)))
                           : lin * (1.5f - (m + 100.0f) * 0.5f / 100.0f);
    }

    auto& band = *bandFilterPairs[(size_t) b];

    const auto deviate = [] (double deviation, float value) { return (float) ((1.0 + deviation) * value); };

    if (withGain)
    {
        band.gain[0] = deviate (leftDeviation, lin);
        const float right = deviate (rightDeviation, lin);
        band.gain[1] = right > 0.0f ? right : band.gain[0];
    }
    else
    {
        band.gain[0] = band.gain[1] = lin;
    }

    band.q[0] = deviate (leftDeviation, q);
    const float rightQ = deviate (rightDeviation, q);
    band.q[1] = rightQ > 0.0f ? rightQ : band.q[0];

    band.recompute();
}

void SubProcessor::changeScale (int scale) noexcept
{
    const int s = juce::jlimit (0, k822::numScales - 1, scale);

    for (int b = 0; b < numBands; ++b)
    {
        float f = k822::scaleBandFrequencyTables[s][b];
        if (f <= 0.0f)
            f = 5.0f;

        auto& band = *bandFilterPairs[(size_t) b];
        band.frequency[0] = band.frequency[1] = f;
        band.recompute();
    }
}

//==============================================================================
void SubProcessor::prepareDriveEngines()
{
    // The engines restart at the amounts the current settings give.
    updateDriveEngines (driveValue.load());
    driveEngines->prepare (processSpec);
    markPending (pendingDrive);
}

void SubProcessor::updateDriveEngines (float value)
{
    DriveEngines::Settings settings;
    settings.drive = value;
    settings.driveMulti = driveMultiValue.load();
    settings.driveActive = isControlActive (controlDrive);
    settings.driveMultiActive = isControlActive (controlDriveMulti);

    for (int e = 0; e < numEngines; ++e)
    {
        settings.amounts[(size_t) e] = driveAmountValues.get (e);
        settings.engineSwitches[(size_t) e] = driveEngineActiveValues.get (e);
        settings.amountActive[(size_t) e] = isControlActive (controlDriveAmount1 + e);
    }

    driveEngines->update (settings);
}

void SubProcessor::processDriveEngines (juce::AudioBuffer<double>& buffer) noexcept
{
    driveEngines->process (buffer);
}
