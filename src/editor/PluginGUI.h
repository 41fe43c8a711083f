#pragma once

#include "editor/LabelDisplay.h"
#include "panels/DriveGUI.h"
#include "panels/EQGUI.h"
#include "panels/IOMeter.h"
#include "presets/MPresetManager.h"
#include "widgets/ButtonLAF.h"
#include "widgets/MComboBox.h"
#include "widgets/MComboBoxParameterAttachment.h"
#include "widgets/MSlider.h"
#include "widgets/MToggleButton.h"
#include "widgets/ScaledImageCache.h"
#include "widgets/SliderLAF.h"
#include "widgets/SliderLinker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class PluginProcessor;

// Help on or off for every main page in the process (0 off, anything else on).
extern std::atomic<float> helpEnabledFlag;

// The main page: fills the editor window and carries every control outside the preset
// browser: the EQ and drive pages, the meters, the main knobs, the scale and matrix
// drop-downs, the switches, the trims and the help panel. Children are placed on a
// design grid twice the editor's reference size.
class PluginGUI : public juce::AudioProcessorEditor,
                  public juce::Button::Listener,
                  public juce::Slider::Listener,
                  public juce::MultiTimer,
                  public MComboBox::Listener
{
public:
    static constexpr int designWidth = 1862;
    static constexpr int designHeight = 978;
    static constexpr int tickTimerId = 0;
    static constexpr int tickMs = 30;

    // The meters' display modes.
    static constexpr int peakMode = IOMeter::peakMode;
    static constexpr int rmsMode = IOMeter::rmsMode;

    // Look kinds of the page's controls.
    enum LookKind
    {
        powerLook = 2,
        flipLook = 5,
        bypassLook = 8,
        polarityLook = 9,
        abLook = 19,
        copyLook = 20,
        sizeLook = 29,
        meterModeLookKind = 30,
        soloLook = 31,
        stepLook = 34,
        helpLook = 36,
        knobLook = 1,
        sectionLook = 15,
        trimLook = 22
    };

    static constexpr int numMainKnobs = 7;

    explicit PluginGUI (PluginProcessor& processor);
    ~PluginGUI() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;
    void comboBoxChanged (MComboBox*) override;

    void updateSectionVisibility();
    void deactivateOnCtrlAltHover (juce::Component* a, juce::Component* b);
    void reactivateControls (juce::Component* a, juce::Component* b);
    void updateHelpFor (juce::Component* component);

    // Writes the page's size into the state and asks for the host to be told.
    void storeWindowSize();

    // The design rectangle (x, y, w, h on the 1862 x 978 grid) at the page's size.
    juce::Rectangle<int> scaled (int x, int y, int w, int h) const;
    void placeScaled (int x, int y, int w, int h, juce::Component& component);
    void placeSliderScaled (int x, int y, int w, int h, juce::Slider& slider, LAFs::SliderLAF& look);
    void placeButtonScaled (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& look);

    // The stored meter mode as the meter-mode toggles show it: 0 (RMS) when nothing
    // usable is stored, else the stored choice.
    static int meterModeChoiceFrom (const juce::var& stored);

    const juce::Image& getBackgroundImage() const noexcept { return backgroundImage; }
    MToggleButton& meterModeButton (int index) noexcept { return meterModeButtons[(size_t) index].button; }
    LAFs::ButtonLAF& meterModeLook (int index) noexcept { return meterModeButtons[(size_t) index].look; }
    MSlider& mainKnob (int index) noexcept { return mainKnobs[(size_t) index].knob; }
    LAFs::SliderLAF& mainKnobLook (int index) noexcept { return mainKnobs[(size_t) index].look; }
    // The knob of a main parameter id, or nullptr.
    MSlider* mainKnobFor (const juce::String& parameterId) noexcept;

    // What both meters show: peakMode or rmsMode.
    void setMeterDisplayMode (int mode);
    int getMeterDisplayMode() const noexcept { return inputMeter.getDisplayMode(); }

    bool isMatrixShown() const noexcept { return matrixBox.getParentComponent() == this; }
    // Controls switched off by Ctrl+Alt and not yet on again, by parameter id.
    const juce::StringArray& getSwitchedOffControls() const noexcept { return switchedOff; }

    juce::Image backgroundImage;
    juce::Image panelImage;
    PluginProcessor& processor;
    MPresetManager presetManager;

private:
    struct LookedButton
    {
        LookedButton (int kind, bool momentary, const juce::String& name = {}) : look (kind, momentary), button (name) {}
        LAFs::ButtonLAF look;
        MToggleButton button;
    };

    struct MainKnob
    {
        explicit MainKnob (const juce::String& id) : look (knobLook, LAFs::SliderLAF::continuousStrip), knob (id) {}
        LAFs::SliderLAF look;
        MSlider knob;
    };

    LookedButton abPair { abLook, false }, copyPair { copyLook, true }, sizePair { sizeLook, true };

public:
    MToggleButton& abButton = abPair.button;
    MToggleButton& copyButton = copyPair.button;
    MToggleButton& sizeButton = sizePair.button;
    EQGUI eqPage;
    DriveGUI drivePage;

private:
    std::array<LookedButton, 2> meterModeButtons { { { meterModeLookKind, false }, { meterModeLookKind, false } } };

public:
    IOMeter inputMeter;
    IOMeter outputMeter;
    MToggleButton infoDumpButton;

private:
    LookedButton powerPair { powerLook, false }, bypassPair { bypassLook, false, "tf_k822_bypass_btn" },
        polarityPair { polarityLook, false, "tf_k822_pol_btn" }, flipPair { flipLook, false, "tf_k822_flipeq_btn" },
        scaleStepPair { stepLook, false };

public:
    MToggleButton& powerButton = powerPair.button;
    MToggleButton& bypassButton = bypassPair.button;
    MToggleButton& polarityButton = polarityPair.button;
    MToggleButton& flipButton = flipPair.button;
    MToggleButton& scaleStepButton = scaleStepPair.button;
    MComboBox scaleBox;

private:
    // In the table's order: eqmul, drivemulti, drive, voi, eqsat, voisat, mainout.
    std::array<MainKnob, numMainKnobs> mainKnobs { { MainKnob { "tf_k822_eqmul_sldr" }, MainKnob { "tf_k822_drivemulti_sldr" },
                                                     MainKnob { "tf_k822_drive_sldr" }, MainKnob { "tf_k822_voi_sldr" },
                                                     MainKnob { "tf_k822_eqsat_sldr" }, MainKnob { "tf_k822_voisat_sldr" },
                                                     MainKnob { "tf_k822_mainout_sldr" } } };
    LAFs::SliderLAF sectionSelectorLook { sectionLook, LAFs::SliderLAF::stackedButtons };

public:
    MSlider sectionSelector;

private:
    LookedButton matrixStepPair { stepLook, false };

public:
    MToggleButton& matrixStepButton = matrixStepPair.button;
    MComboBox matrixBox;

private:
    LookedButton soloPair { soloLook, false, "tf_k822_msdisolo_btn" };
    LAFs::SliderLAF trimInLook { trimLook, LAFs::SliderLAF::continuousStrip };

public:
    MToggleButton& soloButton = soloPair.button;
    MSlider trimInSlider { "tf_k822_ingain_sldr" };

private:
    LAFs::SliderLAF trimOutLook { trimLook, LAFs::SliderLAF::continuousStrip };

public:
    MSlider trimOutSlider { "tf_k822_outgain_sldr" };
    SliderLinker trimLinker;
    LabelDisplay helpPanel;

private:
    LookedButton helpPair { helpLook, false, "tf_k822_tooltip_btn" };

public:
    MToggleButton& helpButton = helpPair.button;
    bool abSwitching = false;

private:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::unique_ptr<MComboBoxParameterAttachment> scaleAttachment, matrixAttachment;

    ScaledImageCache panelCache;
    juce::StringArray switchedOff;

    void makeAttachments();
    void setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look);
    void setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool clickNow);
    void setUpBox (MComboBox& box, float columns, const juce::StringArray& names);
    void meterModeClicked (int clicked);
    void bypassClicked();
    void flipClicked();
    void abClicked();
    void helpClicked();
    void stepBox (MComboBox& box);
    bool hasStereoInput();
    // Shows the help of c when the rules know it; true when they do.
    bool showHelpFor (juce::Component* c);
    juce::Array<juce::Component*> ctrlAltControls();
    void switchControlsUnderCtrlAlt();
    static bool isPointerOver (juce::Component* c);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginGUI)
};
