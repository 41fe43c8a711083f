#pragma once

#include "panels/LookedControls.h"
#include "widgets/ScaledImageCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class PluginProcessor;

// The bank of band controls over the EQ display: per band a gain fader, Q minimum and
// maximum knobs, a Q-link switch and a band-on switch, plus the two link knobs. On top
// of the attachments it keeps each band's Q minimum at or below its maximum, moves the
// linked bands with the link knobs, backs up a band's own Q pair while it is linked, and
// unlinks a band whose Q is turned by hand. While the processor replaces its state the
// rules stand still, so a restored state stays as it was saved.
class EQ_SldrGUI : public juce::AudioProcessorEditor,
                   public juce::Button::Listener,
                   public juce::Slider::Listener,
                   public juce::MultiTimer,
                   private juce::ChangeListener
{
public:
    static constexpr int numBands = 10;
    static constexpr int gainLookKind = 18;
    static constexpr int qLookKind = 20;
    static constexpr int linkLookKind = 33;
    static constexpr int bandOnLookKind = 32;

    // While it runs, changes of a linked band's Q come from the link section or a link
    // switch, not from a hand edit.
    static constexpr int linkPropagationTimer = 7;
    static constexpr int linkPropagationWindowMs = 50;

    explicit EQ_SldrGUI (PluginProcessor&);
    ~EQ_SldrGUI() override;

    // Gain faders with or without their segment ladder (off over the spectrum bars).
    void setCurveViewMode (bool drawLadder);

    int countLinkedBands() const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int timerID) override;

    // The band's frequency caption for the current scale, and where it is printed.
    juce::String bandLabelText (int band) const;
    juce::Rectangle<int> bandLabelArea (int band) const;
    int numBandLabels() const;

    MSlider& gainSlider (int band) noexcept { return gains[band].slider; }
    MSlider& qMinSlider (int band) noexcept { return qMins[band].slider; }
    MSlider& qMaxSlider (int band) noexcept { return qMaxs[band].slider; }
    MToggleButton& linkToggle (int band) noexcept { return links[band].toggle; }
    MToggleButton& bandOnToggle (int band) noexcept { return bandOns[band].toggle; }
    LAFs::SliderLAF& gainLook (int band) noexcept { return gains[band].look; }
    LAFs::SliderLAF& qMinLook (int band) noexcept { return qMins[band].look; }
    LAFs::SliderLAF& qMaxLook (int band) noexcept { return qMaxs[band].look; }
    LAFs::ButtonLAF& linkLook (int band) noexcept { return links[band].look; }
    LAFs::ButtonLAF& bandOnLook (int band) noexcept { return bandOns[band].look; }
    LAFs::SliderLAF& linkMinLook() noexcept { return linkMinSliderLook; }
    LAFs::SliderLAF& linkMaxLook() noexcept { return linkMaxSliderLook; }

    bool isLinkPropagationWindowOpen() { return isTimerRunning (linkPropagationTimer); }

    // Test seam: replaces the background picture.
    void setBackgroundImage (const juce::Image& image);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void registerSlider (MSlider&, LAFs::SliderLAF&);
    void setUpToggle (MToggleButton&, LAFs::ButtonLAF&);
    void placeSlider (MSlider&, LAFs::SliderLAF&, juce::Rectangle<float> artboardBounds);
    void placeToggle (MToggleButton&, LAFs::ButtonLAF&, juce::Rectangle<float> artboardBounds);

    void keepQOrder (juce::Slider* changed);
    void keepLinkOrder (juce::Slider* changed);
    void propagateLinkValues();
    void unlinkOnHandEdit (juce::Slider* changed);
    void backUpBand (int band);
    void restoreBand (int band);
    void unlinkBand (int band);

    juce::Image backgroundImage;
    // Kept at the bank's size, so a repaint over it copies instead of resampling.
    ScaledImageCache backgroundCache;
    PluginProcessor& processor;

    LookedSlider<gainLookKind, LAFs::SliderLAF::continuousStrip> gains[numBands];
    LookedToggle<linkLookKind> links[numBands];
    LookedToggle<bandOnLookKind> bandOns[numBands];

public:
    // In band order; they point at the member controls and own nothing.
    juce::Array<MSlider*> minQList, maxQList, gainList;
    juce::Array<MToggleButton*> linkList;

private:
    LookedSlider<qLookKind, LAFs::SliderLAF::qRange> qMins[numBands];
    LookedSlider<qLookKind, LAFs::SliderLAF::qRange> qMaxs[numBands];
    LAFs::SliderLAF linkMinSliderLook { qLookKind, LAFs::SliderLAF::qRange };

public:
    MSlider linkMinSlider;
    // A transparent hover area over the Q LINK caption, for the help panel.
    juce::TextButton qLinkHintButton;

private:
    LAFs::SliderLAF linkMaxSliderLook { qLookKind, LAFs::SliderLAF::qRange };

public:
    MSlider linkMaxSlider;

private:
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQ_SldrGUI)
};
