#pragma once

#include "panels/ExtraComponent.h"
#include "panels/LookedControls.h"
#include "widgets/ScaledImageCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class PluginProcessor;

// The drive page: per engine a drive knob, its on/off switch and a lamp that follows
// the knob. Everything is bound through attachments; the page has no rules of its own.
class DriveGUI : public juce::AudioProcessorEditor,
                 public juce::Button::Listener,
                 public juce::Slider::Listener,
                 public juce::MultiTimer
{
public:
    static constexpr int numEngines = 6;
    static constexpr int knobLookKind = 19;
    static constexpr int switchLookKind = 32;

    explicit DriveGUI (PluginProcessor&);
    ~DriveGUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int) override {}

    MSlider& driveKnob (int engine) noexcept { return columns[(size_t) engine].knob; }
    LAFs::SliderLAF& driveKnobLook (int engine) noexcept { return columns[(size_t) engine].knobLook; }
    ExtraComponent& indicator (int engine) noexcept { return columns[(size_t) engine].indicator; }
    MToggleButton& engineToggle (int engine) noexcept { return switches[(size_t) engine].toggle; }
    LAFs::ButtonLAF& engineToggleLook (int engine) noexcept { return switches[(size_t) engine].look; }

    // Test seams: replace the page's pictures.
    void setPictures (const juce::Image& base, const juce::Image& panel);

private:
    // One column: the lamp, then the knob's look and the knob.
    struct EngineColumn
    {
        EngineColumn (DriveGUI& page, int engine);

        ExtraComponent indicator;
        LAFs::SliderLAF knobLook { knobLookKind, LAFs::SliderLAF::continuousStrip };
        MSlider knob;
    };

    void setUpDriveKnob (MSlider&, LAFs::SliderLAF&);
    void setUpEngineToggle (MToggleButton&, LAFs::ButtonLAF&);
    void placeIndicator (ExtraComponent&, int engine);
    void placeDriveKnob (MSlider&, LAFs::SliderLAF&, int engine);
    void placeEngineToggle (MToggleButton&, LAFs::ButtonLAF&, int engine);

    juce::Image panelImage;
    PluginProcessor& processor;
    juce::Image baseImage;
    // Kept at the page's size, so a repaint over them copies instead of resampling.
    ScaledImageCache baseCache, panelCache;

    EngineColumn columns[numEngines] { { *this, 0 }, { *this, 1 }, { *this, 2 },
                                       { *this, 3 }, { *this, 4 }, { *this, 5 } };
    LookedToggle<switchLookKind> switches[numEngines];

    std::array<std::unique_ptr<juce::SliderParameterAttachment>, numEngines> sliderAttachments;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, numEngines> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveGUI)
};
