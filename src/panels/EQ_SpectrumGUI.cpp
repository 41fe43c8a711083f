/*
 * Draws ten level bars fed from the output spectrum. Each EQBarMeter gets a reader that calls
 * bandLevel with its 1-based band number. bandLevel looks up the band's frequency in the current
 * scale, spectrumBin turns that into an FFT bin, and barLevel maps the bin's decibels to 0 .. 1.
 */
#include "panels/EQ_SpectrumGUI.h"

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

namespace
{
std::array<std::unique_ptr<EQBarMeter>, EQ_SpectrumGUI::numMeters> makeMeters (EQ_SpectrumGUI& view)
{
    std::array<std::unique_ptr<EQBarMeter>, EQ_SpectrumGUI::numMeters> made;

    // The reader refers to a view still under construction, whose analyser is built after its
    // meters, so it must not run before that constructor has finished.
    for (int i = 0; i < EQ_SpectrumGUI::numMeters; ++i)
        made[(size_t) i] = std::make_unique<EQBarMeter> ([&view, band = i + 1] { return view.bandLevel (band); }, i + 1);

    return made;
}
} // namespace

EQ_SpectrumGUI::EQ_SpectrumGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      meters (makeMeters (*this)),
      analyser (p, p.spectrumOutputFifo)
{
    for (auto& meter : meters)
        addAndMakeVisible (*meter);
}

EQ_SpectrumGUI::~EQ_SpectrumGUI() = default;

void EQ_SpectrumGUI::resized()
{
    for (int i = 0; i < numMeters; ++i)
        placeMeter (468.0f + 93.0f * (float) i, *meters[(size_t) i]);
}

void EQ_SpectrumGUI::placeMeter (float designX, EQBarMeter& meter)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Artboard x is shifted by 293 and halved: on a 642-wide view the first meter, at 468, lands
    // on 87.5, cut to 87, and the next ones follow 46.5 apart.
    meter.setBounds ((int) ((designX - 293.0f) * 0.5f * w / 642.0f), (int) (h * 81.0f / 306.0f),
                     (int) (w * 46.0f / 642.0f), (int) (h * 174.5f / 306.0f));
}

int EQ_SpectrumGUI::spectrumBin (float frequency, float sampleRate) noexcept
{
    constexpr int lastBin = SpectrumFrameGenerator::numBins - 1;
    const float bin = frequency / sampleRate * (float) SpectrumFrameGenerator::fftSize;

    // Clamped before the conversion: a rate of 0 gives infinity or NaN here.
    if (! (bin > 0.0f))
        return 0;

    return bin >= (float) lastBin ? lastBin : (int) bin;
}

float EQ_SpectrumGUI::barLevel (float decibels) noexcept
{
    // The negated comparison makes NaN read 0 as well; -43 dB goes on to give 37 / 74 = 0.5.
    if (! (decibels >= emptyDb))
        return 0.0f;

    return (juce::jmin (decibels, fullDb) - emptyDb) / (fullDb - emptyDb);
}

float EQ_SpectrumGUI::bandLevel (int band) const
{
    const auto rate = (float) processor.processSpec.load().sampleRate;
    const int scale = juce::jlimit (0, k822::numScales - 1, (int) processor.chain (0).scaleValue.load());
    const int index = juce::jlimit (0, k822::numBands - 1, band - 1);
    const float frequency = k822::scaleBandFrequencyTables[scale][index];

    const auto& spectrum = analyser.getOutputAnalyser().getGenerator().getFftData();
    return barLevel (spectrum[(size_t) spectrumBin (frequency, rate)]);
}
