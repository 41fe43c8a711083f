#pragma once

#include "dsp/realtime/AtomicArray.h"
#include "dsp/BandFilter.h"
#include "dsp/ChainSlot.h"
#include "dsp/DSPHost.h"
#include "dsp/DriftRandom.h"
#include "dsp/DriveEngines.h"
#include "dsp/DspTables.h"
#include "dsp/EqSaturationStage.h"
#include "dsp/GainRamp.h"
#include "dsp/IOMeterProcessor.h"
#include "dsp/OversamplingSection.h"
#include "dsp/VoicingStage.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// One complete processing chain. Index 0 processes the audio, meters it and gives the
// band drift its random deviations; index 1 renders the response curve, deterministic.
//
// Threads: set (any thread) only stores values and marks what changed;
// process applies the marked changes itself at the top of its next block, so every
// stage object is only ever touched by the thread that processes the chain.
class SubProcessor
{
public:
    static constexpr int numBands = k822::numBands;
    static constexpr int numEngines = k822::numDriveEngines;

    // Entries of controlActive.
    enum Control
    {
        controlDrive = 0,
        controlDriveAmount1 = 1, // .. controlDriveAmount1 + 5
        controlEqMulti = 7,
        controlDriveMulti = 8,
        controlVoicing = 9,
        controlEqSat = 10,
        controlVoicingSat = 11,
        controlMainOut = 12,
        numControls = 13
    };

    SubProcessor (stk::DSPHost& host, int index);
    ~SubProcessor();

    // Chain 1 raises the maximum block size to (at least) 2048, and the caller's
    // ProcessSpec keeps that value.
    void prepare (juce::dsp::ProcessSpec& spec);

    // In place, mono or stereo (filters and saturators on channels 0 and 1 only). A block
    // longer than the prepared maximum is worked through in pieces. Before the first
    // prepare the buffer passes unchanged.
    //
    // A companion channel (the buffer's length), if given, takes only the oversampler's
    // delay and response, in the same passes: the matrix's unprocessed half, kept aligned
    // with the processed one.
    void process (juce::AudioBuffer<double>& buffer, double* companion = nullptr);
    // The companion's filters back to silence, for when it starts carrying another signal.
    void resetCompanion() noexcept { oversampling.getOversampler().resetCompanion(); }

    // Stores one setting (any thread); the stages take it at the top of the next block.
    void set (ChainSlot slot, float value) noexcept;
    // The stored setting (voicing as mapped for the stages); 0 for ChainSetting::none.
    float get (ChainSlot slot) const noexcept;

    int getIndex() const noexcept { return chainIndex; }

    // Control activity (1 = active), written by the processor from any thread; an inactive
    // control's neutral value takes its place when the governed value is next computed.
    void setControlActive (int control, bool active) noexcept { controlActive.set (control, active ? 1 : 0); }
    bool isControlActive (int control) const noexcept { return controlActive.get (control, 1) != 0; }
    void setBandQActive (int band, bool active) noexcept { bandQActive.set (band, active ? 1 : 0); }
    bool isBandQActive (int band) const noexcept { return bandQActive.get (band, 1) != 0; }
    void setBandGainActive (int band, bool active) noexcept { bandGainActive.set (band, active ? 1 : 0); }
    bool isBandGainActive (int band) const noexcept { return bandGainActive.get (band, 1) != 0; }

    // Whole samples of latency as prepared (any thread); the exact value is known before
    // any preparation.
    int getLatencySamples() const noexcept { return latencySamples.load(); }
    static double getExactLatency() noexcept { return OversamplingSection::getExactLatency(); }

    // The rate, block size and channels of the last prepare as the caller gave them, and
    // the longest piece processed at once (chain 1 raises it to its response length).
    const juce::dsp::ProcessSpec& getProcessSpec() const noexcept { return processSpec; }
    int getMaximumPieceSize() const noexcept { return maximumPieceSize; }

    // Tests: makes chain 0's drift deviations repeatable. Call while not processing.
    void seedDriftRandom (juce::int64 seed) noexcept { driftRandom.setSeed (seed); }

    // Milliseconds of audio this chain has processed; the drift's clock.
    double getDriftClockMs() const noexcept
    {
        const double rate = processSpec.sampleRate > 0.0 ? processSpec.sampleRate : 44100.0;
        return driftClockBaseMs + (double) driftClockSamples * 1000.0 / rate;
    }

    //==========================================================================
    // Read from outside without locks: the processor reads chain 0's bypass and matrix
    // copies; the pages read its band Q, bypass and scale, exchange one entry of its band
    // links, and read and reset its level store.
    std::atomic<float> bypassValue { 0.0f };
    std::atomic<float> scaleValue { 0.0f };
    std::atomic<float> matrixModeValue { 0.0f };
    std::atomic<float> matrixSoloValue { 0.0f };
    AtomicArray<float, numBands> bandLink { 0.0f };
    // The Q last computed for each band, before an inactive Q control is replaced by the
    // neutral Q.
    AtomicArray<float, numBands> effectiveBandQ { 0.0f };
    IOMeterProcessor meters;

private:
    enum Pending : unsigned
    {
        pendingScale = 1u << 0,
        pendingMainOut = 1u << 1,
        pendingTrimIn = 1u << 2,
        pendingTrimOut = 1u << 3,
        pendingDrive = 1u << 4,
        pendingVoicing = 1u << 5,
        pendingVoicingSat = 1u << 6,
        pendingEqSat = 1u << 7,
        pendingSaturation = pendingDrive | pendingVoicing | pendingVoicingSat | pendingEqSat
    };

    void markPending (unsigned bits) noexcept
    {
        if (bits != 0)
            pendingChanges.fetch_or (bits);
    }
    void applyPendingChanges() noexcept;
    void processPiece (juce::AudioBuffer<double>& piece, double* companion) noexcept;
    void processBands (juce::dsp::AudioBlock<double>& block, int firstBand, int endBand) noexcept;
    // The output gains and polarity, then (audio chain) the output meters.
    void applyOutputGains (juce::AudioBuffer<double>& piece) noexcept;

    static double decibelsToGain (float db) noexcept;

    // Drift (processing thread).
    void updateBandDrift() noexcept;
    void updateBandFilters (int band, double leftDeviation, double rightDeviation, bool withGain) noexcept;
    void changeScale (int scale) noexcept;
    double randomPercent (double x) noexcept;

    // Drive engines (processing thread).
    void prepareDriveEngines();
    void updateDriveEngines (float value);
    void processDriveEngines (juce::AudioBuffer<double>& buffer) noexcept;

    void oversampledBandsTask (juce::dsp::AudioBlock<double>& block) noexcept;

    static const float chainPad;
    static const float chainMakeUp;

    // Parameter copies (any thread writes through set, the processing thread reads).
    std::atomic<float> polarityValue { 0.0f };
    std::atomic<float> mainOutValue { 0.0f };
    std::atomic<float> driveValue { 0.0f };
    AtomicArray<float, numBands> bandActiveValues { 1.0f };
    AtomicArray<float, numEngines> driveAmountValues { 0.0f };
    AtomicArray<float, numEngines> driveEngineActiveValues { 1.0f };
    AtomicArray<float, numBands> bandMinQ { k822::parameterDefaultMinQ };
    AtomicArray<float, numBands> bandMaxQ { k822::parameterDefaultMaxQ };
    AtomicArray<float, numBands> bandGain { 0.0f };
    std::atomic<float> voicingValue { 0.0f };
    std::atomic<float> voicingSatValue { 0.0f };
    std::atomic<float> eqSatValue { 0.0f };
    std::atomic<float> eqMultiValue { 0.0f };
    std::atomic<float> driveMultiValue { 0.0f };
    std::atomic<float> trimInValue { 0.0f };
    std::atomic<float> trimOutValue { 0.0f };

    AtomicArray<int, numControls> controlActive { 1 };
    AtomicArray<int, numBands> bandQActive { 1 };
    AtomicArray<int, numBands> bandGainActive { 1 };

    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    std::atomic<int> latencySamples { 0 };

    // Stages, in processing order.
    juce::AudioBuffer<double> workBuffer;
    std::unique_ptr<GainRamp> trimInRamp, mainOutRamp, trimOutRamp;
    // Drift refresh times on the chain's own sample clock (ms); far in the past after
    // every prepare, so the first block refreshes every band.
    std::array<double, numBands> bandRefreshTimes;
    // Before this time (ms) no band can refresh; -inf while one may refresh at once.
    double earliestDriftRefreshMs;
    std::unique_ptr<DriveEngines> driveEngines;
    VoicingStage voicingStage;
    std::array<std::unique_ptr<BandFilter>, numBands> bandFilterPairs;
    OversamplingSection oversampling;
    EqSaturationStage eqSaturationStage;

    stk::DSPHost& dspHost;
    const int chainIndex;

    std::atomic<unsigned> pendingChanges { pendingScale };
    // Set by every band gain sent (any thread), taken down by the processing thread
    // when it next looks the drift intervals up.
    std::atomic<bool> bandGainSent { true };
    DriftRandom driftRandom;
    // Each band's drift interval (ms), looked up again only when its gain changes.
    std::array<float, numBands> driftIntervalGains;
    std::array<float, numBands> driftIntervals {};
    // Counted in samples since the last prepare (no rounding builds up), on top of the
    // time reached before it.
    double driftClockBaseMs = 0.0;
    juce::uint64 driftClockSamples = 0;
    int maximumPieceSize = 512;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubProcessor)
};
