#pragma once

#include "dsp/BandFilter.h"
#include "dsp/DSPHost.h"
#include "dsp/DriveEngines.h"
#include "dsp/DspTables.h"
#include "dsp/EqSaturationStage.h"
#include "dsp/GainRamp.h"
#include "dsp/OversamplingSection.h"
#include "dsp/VoicingStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <memory>

namespace chaintest
{
// The response chain's stages put together by hand from the units, in the chain's order
// and with its fixed gains: -7 dB ahead of the drive engines, +7 dB after the 2x section.
// A chain compared sample for sample with a path whose units were set to known values
// shows which values its settings reached its stages as. The response chain has no
// drift deviations, so its bands are exactly what is set here.
struct StagePath
{
    static constexpr int numBands = k822::numBands;
    static constexpr int firstOversampledBand = 7;

    StagePath (double rate, int blockSize, int channels = 2)
        : drive (host), voicing (host), eq (host), spec { rate, (juce::uint32) blockSize, (juce::uint32) channels }
    {
        for (int b = 0; b < numBands; ++b)
            bands[(size_t) b] = std::make_unique<BandFilter> (b);
        setScale (0);
        for (auto* ramp : { &trimIn, &mainOut, &trimOut })
            ramp->setTargetGain (1.0);
    }

    // As the chain prepares; the drive engines start at the amounts given before.
    void prepare()
    {
        host.setSampleRate (spec.sampleRate);
        drive.prepare (spec);
        voicing.prepare (spec);
        eq.prepare (spec);
        auto oversampledSpec = spec;
        oversampledSpec.sampleRate *= 2.0;
        for (int b = 0; b < numBands; ++b)
            bands[(size_t) b]->prepare (b < firstOversampledBand ? spec : oversampledSpec);
        auto sectionSpec = spec;
        sectionSpec.maximumBlockSize = juce::jmax (sectionSpec.maximumBlockSize, (juce::uint32) 2048);
        oversampling.prepare (sectionSpec);
        for (auto* ramp : { &trimIn, &mainOut, &trimOut })
            ramp->startAtTarget();
    }

    // The neutral values the chain's stages take on its first block.
    void setNeutral()
    {
        voicing.setVoicing (-1.0f);
        eq.setVoicing (-1.0f);
        voicing.setSaturation (0.0f);
        eq.setSaturation (0.0f);
    }

    void setScale (int scale)
    {
        for (int b = 0; b < numBands; ++b)
        {
            const float f = k822::scaleBandFrequencyTables[(size_t) scale][(size_t) b];
            band (b).frequency = { f > 0.0f ? f : 5.0f, f > 0.0f ? f : 5.0f };
        }
    }

    void setBand (int b, float q, float gain)
    {
        band (b).q = { q, q };
        band (b).gain = { gain, gain };
    }

    BandFilter& band (int b) { return *bands[(size_t) b]; }

    void process (juce::AudioBuffer<double>& x)
    {
        // The response chain designs every band again on every block.
        for (auto& b : bands)
            b->recompute();

        const int n = x.getNumSamples();
        trimIn.process (x);
        x.applyGain ((double) std::pow (10.0f, -0.35f));
        drive.process (x);
        voicing.process (x);

        juce::dsp::AudioBlock<double> block (x);
        runBands (block, 0, firstOversampledBand);
        oversampling.process (block, [this] (juce::dsp::AudioBlock<double>& up) { runBands (up, firstOversampledBand, numBands); });
        eq.process (x);

        const auto m = mainOut.take (n);
        const auto t = trimOut.take (n);
        const double makeUp = (double) std::pow (10.0f, 0.35f);
        for (int c = 0; c < x.getNumChannels(); ++c)
        {
            double* s = x.getWritePointer (c);
            for (int i = 0; i < n; ++i)
                s[i] = ((s[i] * m.at (i)) * makeUp) * t.at (i) * (inverted ? -1.0 : 1.0);
        }
    }

    void runBands (juce::dsp::AudioBlock<double>& block, int first, int end)
    {
        BandFilter* running[numBands];
        int count = 0;
        for (int b = first; b < end; ++b)
            if (active[(size_t) b])
                running[count++] = bands[(size_t) b].get();
        BandFilter::processSeries (running, count, block);
    }

    stk::DSPHost host;
    DriveEngines drive;
    VoicingStage voicing;
    EqSaturationStage eq;
    OversamplingSection oversampling;
    std::array<std::unique_ptr<BandFilter>, numBands> bands;
    std::array<bool, numBands> active { true, true, true, true, true, true, true, true, true, true };
    GainRamp trimIn, mainOut, trimOut;
    bool inverted = false;
    juce::dsp::ProcessSpec spec;
};

// Largest difference between two buffers of the same shape.
inline double largestDifference (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    double worst = 0.0;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return worst;
}
} // namespace chaintest
