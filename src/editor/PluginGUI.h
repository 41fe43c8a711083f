#pragma once

#include "editor/LabelDisplay.h"
#include "panels/DriveGUI.h"
#include "panels/EQGUI.h"
#include "panels/IOMeter.h"
#include "presets/MPresetManager.h"
#include "widgets/ButtonLAF.h"
#include "widgets/MComboBox.h"
#include "widgets/MToggleButton.h"
#include "widgets/ScaledImageCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class PluginProcessor;

// Help on or off for every main page in the process (0 off, anything else on).
extern std::atomic<float> helpEnabledFlag;

// The main page: fills the editor window and carries the preset browser, the level
// meters with their mode pair and the help panel. Children are placed on a design
// grid twice the editor's reference size.
class PluginGUI : public juce::AudioProcessorEditor,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::MultiTimer,
                  public MComboBox::Listener
{
public:
    static constexpr int designWidth = 1862;
    static constexpr int designHeight = 978;
    static constexpr int meterModeLookKind = 30;

    // The meters' display modes.
    static constexpr int peakMode = IOMeter::peakMode;
    static constexpr int rmsMode = IOMeter::rmsMode;

    explicit PluginGUI (PluginProcessor& processor);
    ~PluginGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int) override {}
    void comboBoxChanged (MComboBox*) override {}

    // Writes the page's size into the state and asks for the host to be told.
    void storeWindowSize();

    // The design rectangle (x, y, w, h on the 1862 x 978 grid) at the page's size.
    juce::Rectangle<int> scaled (int x, int y, int w, int h) const;
    void placeScaled (int x, int y, int w, int h, juce::Component& component);
    void placeButtonScaled (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& look);

    // The stored meter mode as the meter-mode toggles show it: 0 (RMS) when nothing
    // usable is stored, else the stored choice.
    static int meterModeChoiceFrom (const juce::var& stored);

    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }
    MToggleButton& meterModeButton (int index) noexcept { return meterModeButtons[(size_t) index].button; }
    LAFs::ButtonLAF& meterModeLook (int index) noexcept { return meterModeButtons[(size_t) index].look; }

    // What both meters show: peakMode or rmsMode.
    void setMeterDisplayMode (int mode);
    int getMeterDisplayMode() const noexcept { return inputMeter.getDisplayMode(); }

    juce::Image backgroundImage;
    juce::Image panelImage;

private:
    struct MeterModeToggle
    {
        LAFs::ButtonLAF look { meterModeLookKind };
        MToggleButton button;
    };

    void setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool clickNow);
    void meterModeClicked (int clicked);

public:
    PluginProcessor& processor;
    MPresetManager presetManager;
    EQGUI eqPage;
    DriveGUI drivePage;

private:
    std::array<MeterModeToggle, 2> meterModeButtons;

public:
    IOMeter inputMeter;
    IOMeter outputMeter;
    LabelDisplay helpPanel;

private:
    ScaledImageCache panelCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGUI)
};
