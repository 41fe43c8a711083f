#pragma once

#include "panels/EQBarMeter.h"
#include "panels/SpectAnalyserComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class PluginProcessor;

// The spectrum-bar view of the EQ page: a bar over each band control, reading the
// output spectrum at the band's centre frequency for the current scale.
class EQ_SpectrumGUI : public juce::AudioProcessorEditor
{
public:
    static constexpr int numMeters = 10;
    static constexpr float emptyDb = -80.0f;
    static constexpr float fullDb = -6.0f;

    explicit EQ_SpectrumGUI (PluginProcessor& processor);
    ~EQ_SpectrumGUI() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // Places a meter by its x on the main page's double-size artboard; the other values
    // are single-size on the 642 x 306 page.
    void placeMeter (float designX, EQBarMeter& meter);

    // The spectrum bin of a frequency at a rate, within 0 .. 2047 for any input.
    static int spectrumBin (float frequency, float sampleRate) noexcept;
    // -80 dB and below read 0, -6 dB and above read 1.
    static float barLevel (float decibels) noexcept;

    // The level of band n (1 .. 10) from the analyser's newest frame.
    float bandLevel (int band) const;

    EQBarMeter& getMeter (int index) noexcept { return *meters[(size_t) index]; }
    SpectAnalyserComponent& getAnalyser() noexcept { return analyser; }

private:
    PluginProcessor& processor;
    std::array<std::unique_ptr<EQBarMeter>, numMeters> meters;
    SpectAnalyserComponent analyser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQ_SpectrumGUI)
};
