#pragma once

#include "dsp/K_517.h"

#include <array>
#include <cmath>
#include <memory>

// Six cubic-clip engines in series followed by an automatic gain that brings the block's
// summed channel RMS back to what it was before the engines.
class DriveEngines
{
public:
    static constexpr int numEngines = 6;

    // Everything the six amounts depend on, as the parameters deliver it.
    struct Settings
    {
        float drive = 0.0f;                                    // 0..100
        std::array<float, numEngines> amounts {};              // Drive N, 0..100
        std::array<float, numEngines> engineSwitches { 1, 1, 1, 1, 1, 1 };
        float driveMulti = 0.0f;                               // -50..50
        bool driveActive = true;
        std::array<bool, numEngines> amountActive { true, true, true, true, true, true };
        bool driveMultiActive = true;
    };

    explicit DriveEngines (stk::DSPHost& host);

    // The six engine amounts for these settings (inactive controls count as neutral).
    static std::array<float, numEngines> computeAmounts (const Settings& settings) noexcept;

    // Resets the engines and the automatic gain (the first block with sound starts at its
    // own correction), then sets the last given amounts again, at once.
    void prepare (const juce::dsp::ProcessSpec& spec);

    void update (const Settings& settings);
    void setAmounts (const std::array<float, numEngines>& newAmounts);

    // In place: engines on channels 0 and 1, gain on every channel.
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    // The same, for a caller that found the summed RMS of the buffer as it arrives on its
    // way (summedRmsOfPair of its channel pair's sums of squares).
    void process (juce::AudioBuffer<double>& buffer, double summedRmsBefore) noexcept;

    // The summed channel RMS of a channel pair from its sums of squares over numSamples.
    static double summedRmsOfPair (double leftSum, double rightSum, int numSamples) noexcept
    {
        double sum = 0.0;
        sum += std::sqrt (leftSum / numSamples);
        sum += std::sqrt (rightSum / numSamples);
        return sum;
    }

    K_517& getEngine (int index) noexcept { return *engines[(size_t) index]; }
    const K_517& getEngine (int index) const noexcept { return *engines[(size_t) index]; }

    static constexpr std::array<float, numEngines> topAmounts { 0.4f, 0.5f, 0.7f, 0.75f, 0.91f, 0.81f };

    // Highest correction the automatic gain applies (+40 dB).
    static constexpr float maximumCorrection = 100.0f;

    juce::SmoothedValue<float> autoGain { 0.0f };
    float lastAutoGain = 1.0f;

private:
    static double summedRms (const juce::AudioBuffer<double>& buffer) noexcept;

    std::array<std::unique_ptr<K_517>, numEngines> engines;
    std::array<K_517*, numEngines> series;
    std::array<float, numEngines> lastAmounts;
    // Set by a block with sound; a prepare or a silent block clears it.
    bool correctionInForce = false;

    JUCE_DECLARE_NON_COPYABLE (DriveEngines)
};
