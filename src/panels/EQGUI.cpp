/*
 * Stacks a bank of band controls over two displays and lets a selector decide which of them is
 * visible. The selector's value drives updateVisibleView() and is also written to the processor's
 * extra properties, from which restoreView() reads it back. Mouse events and value changes from
 * the bank's knobs both end in showBandHelp(), which fills the Q read-outs for the band concerned.
 * The page registers itself with the processor and links the bank's mouse events to the curve, and
 * the destructor undoes both.
 */
#include "panels/EQGUI.h"

#include "panels/PageLayout.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "widgets/FilmStrip.h"

#include "BinaryData.h"

#include <cmath>

namespace
{
// The page is placed from the main artboard with this vertical origin.
constexpr float pageOriginY = 93.0f;
} // namespace

EQGUI::EQGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      sliderBank (p),
      responseView (p),
      spectrumView (p),
      graphTypeSelector (k822::keys::graphType),
      qMinDisplay (p, LabelDisplay::readOutMode),
      qMaxDisplay (p, LabelDisplay::readOutMode),
      currentQDisplay (p, LabelDisplay::readOutMode)
{
    // Later children lie in front, so the bank goes in after the two displays and its controls
    // stay visible and reachable above them.
    addAndMakeVisible (responseView);
    addAndMakeVisible (spectrumView);
    addAndMakeVisible (sliderBank);

    // Listening to nested children as well brings in the events of the bank's knobs and toggles,
    // with eventComponent naming the control under the mouse.
    addMouseListener (this, true);

    backgroundImage = FilmStrip::load (BinaryData::_K822_display_OFF_png, BinaryData::_K822_display_OFF_pngSize);
    overlayImage = FilmStrip::load (BinaryData::_K822_display_ON_png, BinaryData::_K822_display_ON_pngSize);

    restoreView();
    setUpGraphSelector();
    graphTypeSelector.wheelEnabled = false;
    // The restored value can be read here already: setValue changes it at once and defers just the
    // notification. That later callback reaches this page because setUpGraphSelector() has added
    // the listener by then.
    updateVisibleView();

    addAndMakeVisible (qMinDisplay);
    addAndMakeVisible (qMaxDisplay);
    addAndMakeVisible (currentQDisplay);

    for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
    {
        sliderBank.minQList[b]->addListener (this);
        sliderBank.maxQList[b]->addListener (this);
        sliderBank.gainList[b]->addListener (this);
    }
    sliderBank.linkMinSlider.addListener (this);
    sliderBank.linkMaxSlider.addListener (this);

    setUpOverlayButton (qMinHintButton, qMinHintLook);
    // At alpha 0 nothing of the button is drawn, but it still receives the mouse.
    qMinHintButton.setAlpha (0.0f);
    setUpOverlayButton (qMaxHintButton, qMaxHintLook);
    qMaxHintButton.setAlpha (0.0f);

    // The bank and its faders cover the whole plot, so the curve's press-and-hold readout
    // hears the bank's mouse events instead of its own.
    sliderBank.addMouseListener (&responseView.getGraph(), true);

    processor.addStateReplacedListener (this);
}

EQGUI::~EQGUI()
{
    // The curve view is declared after the bank and so is destroyed first. Without this call the
    // bank would keep a pointer to a graph that is gone.
    sliderBank.removeMouseListener (&responseView.getGraph());
    processor.removeStateReplacedListener (this);
}

void EQGUI::setUpGraphSelector()
{
    graphTypeSelector.addListener (this);
    graphTypeSelector.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
    graphTypeSelector.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    graphTypeSelector.setLookAndFeel (&graphTypeSelectorLook);
    addAndMakeVisible (graphTypeSelector);
}

void EQGUI::setUpOverlayButton (juce::TextButton& button, LAFs::ButtonLAF& look)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    addAndMakeVisible (button);
    button.addListener (this);
}

void EQGUI::setPictures (const juce::Image& background, const juce::Image& overlay)
{
    backgroundImage = background;
    overlayImage = overlay;
    repaint();
}

//==============================================================================
int EQGUI::viewFromStored (const juce::var& stored)
{
    // Stored as view + 1, so a missing entry (read as 0) gives the spectrum bars. A view
    // without a display of its own would leave a page with nothing to click.
    const auto view = (int) std::trunc ((float) (int) stored - 1.0f);
    // A stored 2 gives view 1, the response curve. A stored 0 gives -1 and a stored 9 gives 8, and
    // both fall back to the bars.
    return view >= spectrumBarsView && view <= slidersOnlyView ? view : spectrumBarsView;
}

void EQGUI::restoreView()
{
    const auto view = viewFromStored (processor.getExtraProperty (k822::keys::graphType, k822::extraTypeName));
    graphTypeSelector.setValue (view, juce::sendNotificationAsync);
}

void EQGUI::updateVisibleView()
{
    // The value is a double compared with whole view numbers. Anything in between, such as 0.5,
    // matches no view and hides the bank, both displays and the two limit read-outs.
    const auto v = graphTypeSelector.getValue();
    const bool known = v == spectrumBarsView || v == responseCurveView || v == slidersOnlyView;

    sliderBank.setCurveViewMode (v == responseCurveView || v == slidersOnlyView);
    sliderBank.setVisible (known);
    spectrumView.setVisible (v == spectrumBarsView);
    responseView.setVisible (v == responseCurveView);
    qMinDisplay.setVisible (known);
    qMaxDisplay.setVisible (known);
}

void EQGUI::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &graphTypeSelector)
    {
        updateVisibleView();
        // Not raised for the host: a view is no change of the sound.
        processor.setExtraProperty ((int) graphTypeSelector.getValue() + 1, k822::keys::graphType, k822::extraTypeName);
    }

    // Value changes come here as well as mouse events, so the read-outs follow a knob while it is
    // dragged or moved by its parameter.
    showBandHelp (slider);
}

void EQGUI::showBandHelp (juce::Component* component)
{
    auto& bank = sliderBank;

    // Position b in the three lists has to mean the same band, since the Q of band b is read from
    // the chain with it. A component that matches nothing leaves the read-outs as they were.
    for (int b = 0; b < juce::jmin (EQ_SldrGUI::numBands, bank.minQList.size()); ++b)
    {
        if (component == bank.minQList[b] || component == bank.maxQList[b] || component == bank.gainList[b])
        {
            currentQDisplay.showValue (processor.chain (0).effectiveBandQ.get (b, 0.0f));
            repaint();
            qMinDisplay.showSliderValue (bank.minQList[b]);
            qMaxDisplay.showSliderValue (bank.maxQList[b]);
        }
    }

    if (component == &bank.linkMinSlider || component == &bank.linkMaxSlider)
    {
        // Either link knob shows the pair, since moving one can push the other. The current Q
        // read-out is left alone, as it belongs to a single band.
        qMinDisplay.showSliderValue (&bank.linkMinSlider);
        qMaxDisplay.showSliderValue (&bank.linkMaxSlider);
    }
}

void EQGUI::mouseEnter (const juce::MouseEvent& e)
{
    showBandHelp (e.eventComponent);
}

void EQGUI::mouseDown (const juce::MouseEvent& e)
{
    showBandHelp (e.eventComponent);
}

void EQGUI::mouseExit (const juce::MouseEvent& e)
{
    // The cast gives null for other kinds of component, and the list holds no null entries, so
    // leaving one of those changes nothing.
    if (sliderBank.linkList.contains (dynamic_cast<MToggleButton*> (e.eventComponent)))
    {
        currentQDisplay.showHelp (0);
        repaint();
    }
}

void EQGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}

//==============================================================================
void EQGUI::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    backgroundCache.draw (g, backgroundImage, bounds);

    // The second picture goes over the first only while the bypass value of chain 0 is exactly
    // zero.
    if (processor.chain (0).bypassValue.load() == 0.0f)
        overlayCache.draw (g, overlayImage, bounds);
}

void EQGUI::placeButton (juce::TextButton& button, LAFs::ButtonLAF& look, float artboardY)
{
    const PageLayout layout (getWidth(), getHeight(), pageOriginY);
    button.setBounds (layout.x (53.5f), layout.artboardY (artboardY), layout.x (35.0f), layout.y (15.0f));
    // Uses the size that setBounds has just given the button, so the two calls must stay in this
    // order.
    look.setDrawArea ((float) button.getWidth(), (float) button.getHeight());
}

void EQGUI::placeLabelDisplay (LabelDisplay& display, float artboardX, float artboardY)
{
    const PageLayout layout (getWidth(), getHeight(), pageOriginY);
    display.setBounds (layout.artboardX (artboardX), layout.artboardY (artboardY), layout.x (25.0f), layout.y (15.0f));
}

void EQGUI::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const PageLayout layout (getWidth(), getHeight(), pageOriginY);

    // The bank and the bars fill the page and place their own contents, while the curve view gets
    // a fixed share of width and height, cut down to whole pixels.
    sliderBank.setBounds (getLocalBounds());
    responseView.setBounds ((int) (0.009f * w), (int) (0.18f * h), (int) (0.966f * w), (int) (0.72f * h));
    spectrumView.setBounds (getLocalBounds());

    graphTypeSelector.setBounds (layout.x (22.0f), layout.y (10.0f), layout.x (63.0f), layout.y (21.0f));
    graphTypeSelectorLook.setDrawArea ((float) graphTypeSelector.getWidth(), (float) graphTypeSelector.getHeight());

    placeButton (qMaxHintButton, qMaxHintLook, 157.0f);
    placeButton (qMinHintButton, qMinHintLook, 187.0f);
    placeLabelDisplay (qMaxDisplay, 360.0f, 160.0f);
    placeLabelDisplay (qMinDisplay, 360.0f, 190.0f);
    placeLabelDisplay (currentQDisplay, 315.0f, 171.0f);
}
