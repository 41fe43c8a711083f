#pragma once

#include "dsp/DSPHost.h"
#include "dsp/OnePoleLP.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>

// The single saturation element: a per-sample blend between the input and a transfer
// curve applied to the input scaled by the amount. The amount glides over 50 ms.
class K_517
{
public:
    enum Curve
    {
        cubicClip = 0,
        sineFold = 1
    };

    explicit K_517 (stk::DSPHost& host);
    virtual ~K_517() = default;

    // Resets both amount ramps to 0 (so the next amount fades in), recomputes the DC
    // filters from this element's own cut-off and starts their states at rest, so
    // nothing of the audio before reaches the audio after.
    void prepare (const juce::dsp::ProcessSpec& spec);

    // At or below 0.0001 the element passes its input untouched; above, the amount is
    // used up to 1 and the ramps glide to it.
    void setAmount (float newAmount);
    void setCurve (int newCurve) noexcept;
    void setDcCutoff (float cutoffHz);

    bool isPassThrough() const noexcept { return passThrough; }

    // In place, channels 0 and 1; any other channel is left as it is.
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void processChannel (double* samples, int numSamples, int channel) noexcept;
    // Channels 0 and 1 at once; the same samples as processChannel on each.
    void processPair (double* left, double* right, int numSamples) noexcept;

    // For a settled cubic clip: the pair multiplied by `before`, processPair, then
    // multiplied by `after`, in one pass and with the same samples. False, and nothing
    // done, for any other element.
    bool processPairScaled (double* left, double* right, int numSamples, double before, double after) noexcept;
    // Likewise: processPair, then the pair multiplied by `first`, then by `second`.
    bool processPairThenScaled (double* left, double* right, int numSamples, double first, double second) noexcept;

    // The elements in turn over the pair, the same samples as processPair on each. False,
    // and nothing done, unless every element is a settled cubic clip or passes through
    // and there are at most maxSeriesLength of them.
    static constexpr int maxSeriesLength = 8;
    static bool processSettledSeries (K_517* const* elements, int count, double* left, double* right,
                                      int numSamples) noexcept;

    // Moves the amount ramps on as processing that many samples would, without audio.
    void skipSamples (int numSamples, int numChannels) noexcept
    {
        if (passThrough)
            return;

        // A settled ramp already sits on its target, where a skip would leave it.
        for (int channel = 0; channel < std::min (2, numChannels); ++channel)
            if (amountRamp[channel].isSmoothing())
                amountRamp[channel].skip (numSamples);
    }

    // The bare transfer curves (the sine fold before its DC removal).
    static float cubicClipCurve (float wet) noexcept;
    static void cubicClipCurve (const float* wet, float* out, int numSamples) noexcept;
    static float sineFoldCurve (float wet) noexcept;
    static void sineFoldCurve (const float* wet, float* out, int numSamples) noexcept;

    // What the sine fold gives for silence; its DC filters start (and restart) here.
    static double sineFoldRestValue() noexcept;

    float amount = 0.5f;
    int curve = cubicClip;
    OnePoleLP dcFilter[2];
    int sampleRate = 44100;
    juce::SmoothedValue<double> amountRamp[2];

    // Per element: instances never share it.
    float dcCutoff = 3.0f;

private:
    static constexpr int chunkSize = 64;

    void updateDcCoefficients();

    bool passThrough = true;

    JUCE_DECLARE_NON_COPYABLE (K_517)
};
