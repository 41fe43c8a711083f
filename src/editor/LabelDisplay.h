#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PluginProcessor;

// One line of text that clears itself 5 s after the last show. Mode 1 is the main
// page's help panel (drawn on its panel image, can be suspended while a preset load
// moves the controls); mode 0 is a plain value read-out. Message thread only.
class LabelDisplay : public juce::AudioProcessorEditor,
                     public juce::MultiTimer
{
public:
    static constexpr int readOutMode = 0;
    static constexpr int helpPanelMode = 1;

    static constexpr int clearTimer = 0;
    static constexpr int suspendTimer = 1;

    static constexpr int numHelpTexts = 43;

    LabelDisplay (PluginProcessor& processor, int mode);
    ~LabelDisplay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerID) override;

    // Help text `index`; 0 clears at once, an index past the texts shows an empty line.
    void showHelp (int index);
    // The value rounded to two decimals (0.70712 shows "0.71").
    void showValue (float value);
    void showSliderValue (juce::Slider* slider);
    // The band hint for a band's gain under the given scale and matrix keys.
    void showBandHint (int band, float gain, int scaleKey, int matrixKey);

    // Help panel only: blank and deaf to every show for one second.
    void suspendBriefly();

    // The hint text stored for the gain's sign, the band (0..9) and the keys (all
    // clamped into the table), or an empty string where none is stored.
    juce::String composeBandHint (int band, float gain, int scaleKey, int matrixKey) const;
    // Stores one hint. The table is shared by every display and never owns its texts,
    // so `text` must outlive the process's displays (a literal).
    void setBandHint (int band, float gain, int scaleKey, int matrixKey, const char* text);

    juce::String helpText (int index) const { return helpTexts[index]; }
    const juce::Label& label() const noexcept { return valueLabel; }
    bool isSuspended() const noexcept { return ! enabled; }
    int getMode() const noexcept { return mode; }

private:
    void show (const juce::String& text);
    void clear();

    const int mode;
    juce::StringArray helpTexts;
    juce::Label valueLabel { "valueLabel", {} };
    float clearDelayMs = 5000.0f;
    juce::Image panelImage;
    bool enabled = true;
    float suspendMs = 1000.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelDisplay)
};
