#pragma once

#include "editor/LabelDisplay.h"
#include "panels/EQ_IRGUI.h"
#include "panels/EQ_SldrGUI.h"
#include "panels/EQ_SpectrumGUI.h"
#include "widgets/ButtonLAF.h"
#include "widgets/MSlider.h"
#include "widgets/ScaledImageCache.h"
#include "widgets/SliderLAF.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The EQ page: the band control bank over one of two displays (spectrum bars or the
// measured response curve, or neither), a three-way view selector, and read-outs of the
// hovered band's Q minimum, Q maximum and the Q the chain applies at its gain.
class EQGUI : public juce::AudioProcessorEditor,
              public juce::Button::Listener,
              public juce::Slider::Listener,
              public juce::MultiTimer,
              private juce::ChangeListener
{
public:
    enum View
    {
        spectrumBarsView = 0,
        responseCurveView = 1,
        slidersOnlyView = 2
    };

    static constexpr int selectorLookKind = 16;

    explicit EQGUI (PluginProcessor&);
    ~EQGUI() override;

    // Sets the selector to the stored view (asynchronously); a missing or unusable
    // entry gives the spectrum bars.
    void restoreView();
    // The view a stored entry stands for.
    static int viewFromStored (const juce::var& stored);

    void updateVisibleView();
    void showBandHelp (juce::Component*);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override {}
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback (int) override {}

    // Test seam: replaces the page's pictures.
    void setPictures (const juce::Image& background, const juce::Image& overlay);

    LAFs::SliderLAF& getGraphTypeSelectorLook() noexcept { return graphTypeSelectorLook; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void setUpGraphSelector();
    void setUpOverlayButton (juce::TextButton&, LAFs::ButtonLAF&);
    void placeButton (juce::TextButton&, LAFs::ButtonLAF&, float artboardY);
    void placeLabelDisplay (LabelDisplay&, float artboardX, float artboardY);

    juce::Image backgroundImage;
    juce::Image overlayImage;
    // Kept at the page's size: the views and bars repaint over them many times a second.
    ScaledImageCache backgroundCache, overlayCache;
    PluginProcessor& processor;

public:
    EQ_SldrGUI sliderBank;
    EQ_IRGUI responseView;
    EQ_SpectrumGUI spectrumView;

private:
    LAFs::SliderLAF graphTypeSelectorLook { selectorLookKind, LAFs::SliderLAF::steppedSelector };

public:
    MSlider graphTypeSelector;

private:
    LAFs::ButtonLAF qMinHintLook { 0, false };

public:
    // Transparent hover areas over the two Q symbols, for the help panel.
    juce::TextButton qMinHintButton;

private:
    LAFs::ButtonLAF qMaxHintLook { 0, false };

public:
    juce::TextButton qMaxHintButton;
    LabelDisplay qMinDisplay;
    LabelDisplay qMaxDisplay;
    LabelDisplay currentQDisplay;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQGUI)
};
