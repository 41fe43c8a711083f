/*
 * Binds the gain, Q and switch controls of the bands to parameters and keeps the rules between
 * them. A band's Q minimum may not exceed its maximum, and linked bands share the pair held by two
 * link knobs. Linking backs up a band's own pair in the processor's extra properties, and
 * unlinking by click brings it back. Because the sliders notify later than they are set, a short
 * timer window marks changes that come from the link logic, and a Q change outside that window
 * unlinks its band. During a state restore these rules are suspended.
 */
#include "panels/EQ_SldrGUI.h"

#include "panels/PageLayout.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "widgets/FilmStrip.h"

#include "BinaryData.h"

#include <cmath>
#include <optional>

namespace
{
// The bank is placed from the main artboard with this vertical origin.
constexpr float bankOriginY = 92.0f;
// Artboard distance from one band to the next, so band 3 lies 279 units to the right of band 0.
constexpr float bandStep = 93.0f;

const juce::String unlinkedText { "UnLinked" };

// A stored back-up, or nothing when it cannot stand for a Q value: a missing entry
// reads as text, and "nan" or "inf" from a file read as numbers a knob must not take.
std::optional<float> usableBackUp (const juce::var& stored)
{
    // Text is parsed as a number, so a stored "0.7" counts like 0.7, while text without a number
    // reads as 0 and is refused below.
    const auto value = stored.isString() ? stored.toString().getDoubleValue() : (double) stored;

    // Zero and negative numbers are refused along with the non-finite ones, so the caller leaves
    // its knob where it is.
    if (! std::isfinite (value) || value <= 0.0)
        return std::nullopt;

    return (float) value;
}
} // namespace

EQ_SldrGUI::EQ_SldrGUI (PluginProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    // The names have to be set before registerSlider() and setUpToggle() run, because those sort
    // the controls into lists by parts of their names.
    for (int b = 0; b < numBands; ++b)
    {
        gains[b].slider.setName (k822::bandGainIds[b]);
        links[b].toggle.setName (k822::bandLinkIds[b]);
        bandOns[b].toggle.setName (k822::ids::bandActiveIds[b]);
        qMins[b].slider.setName (k822::bandMinQIds[b]);
        qMaxs[b].slider.setName (k822::bandMaxQIds[b]);
    }

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    auto& state = processor.getParameterState();

    // The attachments come before this class listens to the controls. The values they load from
    // the parameters therefore don't run the ordering and link rules.
    for (int b = 0; b < numBands; ++b)
        sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, k822::bandGainIds[b], gains[b].slider));
    for (int b = 0; b < numBands; ++b)
        sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, k822::bandMinQIds[b], qMins[b].slider));
    for (int b = 0; b < numBands; ++b)
        sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, k822::bandMaxQIds[b], qMaxs[b].slider));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, k822::ids::linkMin, linkMinSlider));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, k822::ids::linkMax, linkMaxSlider));

    for (int b = 0; b < numBands; ++b)
        buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, k822::bandLinkIds[b], links[b].toggle));
    for (int b = 0; b < numBands; ++b)
        buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, k822::ids::bandActiveIds[b], bandOns[b].toggle));

    backgroundImage = FilmStrip::load (BinaryData::_K822_display_EQ_png, BinaryData::_K822_display_EQ_pngSize);

    // The loops run in band order, so a control's place in its list is its band index.
    // buttonClicked() relies on this when it looks up a link toggle.
    for (auto& q : qMins)
        registerSlider (q.slider, q.look);
    for (auto& q : qMaxs)
        registerSlider (q.slider, q.look);
    for (auto& g : gains)
        registerSlider (g.slider, g.look);
    for (auto& t : bandOns)
        setUpToggle (t.toggle, t.look);
    for (auto& t : links)
        setUpToggle (t.toggle, t.look);
    registerSlider (linkMinSlider, linkMinSliderLook);
    registerSlider (linkMaxSlider, linkMaxSliderLook);

    // Events of the child knobs are needed too, since mouseDown() tells by eventComponent which Q
    // knob was clicked.
    addMouseListener (this, true);

    qLinkHintButton.setClickingTogglesState (true);
    addAndMakeVisible (qLinkHintButton);
    qLinkHintButton.addListener (this);
    // Invisible at alpha 0, yet it still reacts to the mouse.
    qLinkHintButton.setAlpha (0.0f);

    processor.addStateReplacedListener (this);
}

EQ_SldrGUI::~EQ_SldrGUI()
{
    // The processor is held by reference and keeps this listener until it is removed, so the
    // registration must end with the page.
    processor.removeStateReplacedListener (this);
    stopTimer (linkPropagationTimer);
}

//==============================================================================
void EQ_SldrGUI::registerSlider (MSlider& slider, LAFs::SliderLAF& look)
{
    slider.addListener (this);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);

    // A look of kind 0 is not installed, and the slider then keeps the look it inherits.
    if (look.getKind() != 0)
        slider.setLookAndFeel (&look);

    addAndMakeVisible (slider);

    // The match is by substring and case-sensitive. A slider whose name holds none of the three
    // parts works normally but enters no list.
    const auto name = slider.getName();
    if (name.contains ("minq"))
        minQList.add (&slider);
    else if (name.contains ("maxq"))
        maxQList.add (&slider);
    else if (name.contains ("eqgain"))
        gainList.add (&slider);

    // This replaces the two-axis drag set above: gain faders follow vertical movement and Q knobs
    // horizontal movement. Sliders with other looks keep both axes.
    if (look.getKind() == gainLookKind)
    {
        look.keepLabel = true;
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    }
    else if (look.getKind() == qLookKind)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
    }
}

void EQ_SldrGUI::setUpToggle (MToggleButton& toggle, LAFs::ButtonLAF& look)
{
    toggle.setClickingTogglesState (true);
    toggle.setLookAndFeel (&look);
    addAndMakeVisible (toggle);
    toggle.addListener (this);

    // Just the link toggles go into the list, and that is how buttonClicked() tells them from the
    // band-on switches.
    if (toggle.getName().contains ("linkeq"))
        linkList.add (&toggle);

    // The round band-on switches take clicks only on their picture.
    if (look.getKind() == bandOnLookKind)
        toggle.setCircularHitArea (1.0f, 1.0f, 0.75f);
}

void EQ_SldrGUI::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
    repaint();
}

//==============================================================================
void EQ_SldrGUI::setCurveViewMode (bool drawLadder)
{
    for (auto& g : gains)
    {
        g.look.drawBackgroundFrame = drawLadder;

        // A look may have no slider attached yet. The flag is already set in that case and applies
        // at the next drawing.
        if (auto* slider = g.look.getAttachedSlider())
            slider->repaint();
    }
}

int EQ_SldrGUI::countLinkedBands() const
{
    int n = 0;
    for (auto* toggle : linkList)
        n += toggle->getToggleState() ? 1 : 0;
    return n;
}

//==============================================================================
void EQ_SldrGUI::sliderValueChanged (juce::Slider* changed)
{
    // A restore sets every control; the state it brings stands as saved.
    if (processor.isReplacingState())
        return;

    // The knob that moved wins and its partner is pushed along, before any link rule looks at the
    // pair.
    keepQOrder (changed);

    // The window must be open before linked bands are moved. Their callbacks arrive later and
    // would otherwise look like separate edits and unlink them. A continued drag restarts the
    // window with each change.
    if (changed == &linkMinSlider || changed == &linkMaxSlider)
        startTimer (linkPropagationTimer, linkPropagationWindowMs);

    keepLinkOrder (changed);

    // Runs after keepLinkOrder(), so the bands receive an ordered pair. With the link minimum at 3
    // and the maximum moved to 2, the minimum becomes 2 first and linked bands get 2 and 2.
    if (changed == &linkMinSlider || changed == &linkMaxSlider)
        propagateLinkValues();

    unlinkOnHandEdit (changed);
}

void EQ_SldrGUI::keepQOrder (juce::Slider* changed)
{
    for (int b = 0; b < numBands; ++b)
    {
        auto& qMin = qMins[b].slider;
        auto& qMax = qMaxs[b].slider;

        // With a minimum of 2 and the maximum dragged to 1.5, the minimum follows to 1.5. Its own
        // callback then finds equal values and changes nothing, so the two knobs don't chase each
        // other.
        if (qMin.getValue() > qMax.getValue() && changed == &qMax)
            qMin.setValue (qMax.getValue(), juce::sendNotificationAsync);

        if (qMin.getValue() > qMax.getValue() && changed == &qMin)
            qMax.setValue (qMin.getValue(), juce::sendNotificationAsync);
    }
}

void EQ_SldrGUI::keepLinkOrder (juce::Slider* changed)
{
    if (linkMinSlider.getValue() > linkMaxSlider.getValue() && changed == &linkMaxSlider)
        linkMinSlider.setValue (linkMaxSlider.getValue(), juce::sendNotification);

    if (linkMinSlider.getValue() > linkMaxSlider.getValue() && changed == &linkMinSlider)
        linkMaxSlider.setValue (linkMinSlider.getValue(), juce::sendNotification);
}

void EQ_SldrGUI::propagateLinkValues()
{
    for (int b = 0; b < numBands; ++b)
    {
        if (! links[b].toggle.getToggleState())
            continue;

        // The value changes at once but the listener call is deferred, so this loop is not
        // re-entered from here.
        qMins[b].slider.setValue (linkMinSlider.getValue(), juce::sendNotification);
        qMaxs[b].slider.setValue (linkMaxSlider.getValue(), juce::sendNotification);
    }
}

void EQ_SldrGUI::unlinkOnHandEdit (juce::Slider* changed)
{
    // Any change of a linked band's Q counts as an edit of its own unless the window is open,
    // whether it came from the mouse or from the parameter.
    for (int b = 0; b < numBands; ++b)
        if ((changed == &qMins[b].slider || changed == &qMaxs[b].slider) && links[b].toggle.getToggleState()
            && ! isTimerRunning (linkPropagationTimer))
            unlinkBand (b);
}

void EQ_SldrGUI::unlinkBand (int band)
{
    auto& toggle = links[band].toggle;
    // Silent on purpose: a notification would reach buttonClicked(), which would restore the
    // backed-up pair over the value just set. It also keeps the attachment from writing the
    // parameter, so that is done below. The toggle is already off by then, and the parameter's
    // echo changes nothing.
    toggle.setToggleState (false, juce::dontSendNotification);
    toggle.repaint();
    toggle.setButtonText (unlinkedText);

    processor.chain (0).bandLink.exchange (band, 0.0f);

    // One gesture, so a host records a single edit.
    if (auto* parameter = processor.getParameterState().getParameter (k822::bandLinkIds[band]))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (0.0f);
        parameter->endChangeGesture();
    }
}

//==============================================================================
void EQ_SldrGUI::buttonClicked (juce::Button* button)
{
    // Gives -1 for the band-on switches and for buttons of another type, which have no link logic.
    const int band = linkList.indexOf (dynamic_cast<MToggleButton*> (button));

    if (band < 0 || processor.isReplacingState())
        return;

    // Opened before any knob is set, because the deferred callbacks of the changes below must not
    // be taken for edits that unlink a band.
    startTimer (linkPropagationTimer, linkPropagationWindowMs);

    const bool linked = button->getToggleState();

    // The backup has to be taken before the code below can overwrite the band's pair with the link
    // values.
    if (linked)
        backUpBand (band);
    else
        restoreBand (band);

    // The toggle has already changed, so the count includes a band just linked and leaves out one
    // just released.
    const int n = countLinkedBands();

    if (n == 0)
    {
        // With no band left in the group, the reset of the link knobs reaches no band, since
        // propagation skips unlinked ones.
        linkMinSlider.setValue (0.0, juce::sendNotification);
        linkMaxSlider.setValue (0.0, juce::sendNotification);
    }
    else if (n == 1 && linked)
    {
        // The first band of the group hands its pair to the link knobs.
        linkMinSlider.setValue (qMins[band].slider.getValue(), juce::sendNotification);
        linkMaxSlider.setValue (qMaxs[band].slider.getValue(), juce::sendNotification);

        // A new group refreshes the backups of all the bands, so pairs kept from an earlier group
        // don't come back.
        for (int b = 0; b < numBands; ++b)
            backUpBand (b);
    }
    else if (n > 1 && links[band].toggle.getToggleState())
    {
        // A band that joins an existing group takes over the group's pair. When a band leaves
        // while others stay linked, none of these branches applies and it just keeps its restored
        // pair.
        qMins[band].slider.setValue (linkMinSlider.getValue(), juce::sendNotification);
        qMaxs[band].slider.setValue (linkMaxSlider.getValue(), juce::sendNotification);
    }
}

void EQ_SldrGUI::backUpBand (int band)
{
    // Stored as extra properties rather than parameters, under separate keys for each band and
    // each end of the range.
    processor.setExtraProperty (qMins[band].slider.getValue(), k822::backupMinQKeys[band], k822::extraTypeName);
    processor.setExtraProperty (qMaxs[band].slider.getValue(), k822::backupMaxQKeys[band], k822::extraTypeName);
}

void EQ_SldrGUI::restoreBand (int band)
{
    // The two ends are judged separately, so an unusable entry leaves its own knob unchanged while
    // the other is still restored.
    if (const auto qMax = usableBackUp (processor.getExtraProperty (k822::backupMaxQKeys[band], k822::extraTypeName)))
        qMaxs[band].slider.setValue (*qMax, juce::sendNotification);

    if (const auto qMin = usableBackUp (processor.getExtraProperty (k822::backupMinQKeys[band], k822::extraTypeName)))
        qMins[band].slider.setValue (*qMin, juce::sendNotification);
}

void EQ_SldrGUI::timerCallback (int timerID)
{
    // The timer would repeat, so it is stopped at its first tick, which closes the window.
    if (timerID == linkPropagationTimer)
        stopTimer (linkPropagationTimer);
}

void EQ_SldrGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A window still open from before a state replacement would hide the first edit after it, so
    // it is closed here.
    stopTimer (linkPropagationTimer);
    repaint();
}

//==============================================================================
void EQ_SldrGUI::mouseDown (const juce::MouseEvent& e)
{
    const auto mods = juce::ModifierKeys::currentModifiers;

    // Holding Alt with the left button resets a band's Q knob to its default. Other clicks pass
    // through untouched.
    if (! (mods.isLeftButtonDown() && mods.isAltDown()))
        return;

    for (int b = 0; b < numBands; ++b)
    {
        // The reset reaches sliderValueChanged() like any other change, so outside the window it
        // also unlinks a linked band.
        if (e.eventComponent == &qMins[b].slider)
            qMins[b].slider.setValue (k822::defaultBandMinQ[b], juce::sendNotificationAsync);
        else if (e.eventComponent == &qMaxs[b].slider)
            qMaxs[b].slider.setValue (k822::defaultBandMaxQ[b], juce::sendNotificationAsync);
    }
}

//==============================================================================
int EQ_SldrGUI::numBandLabels() const
{
    const auto scale = (int) processor.chain (0).scaleValue.load();
    // A scale outside the tables gives no labels, which makes the loop in paint() run zero times.
    return scale >= 0 && scale < k822::numScales ? k822::numBands : 0;
}

juce::String EQ_SldrGUI::bandLabelText (int band) const
{
    const auto scale = (int) processor.chain (0).scaleValue.load();

    // Both indices are checked before the table is read, since the scale comes from the chain and
    // the band from the caller.
    if (scale < 0 || scale >= k822::numScales || band < 0 || band >= k822::numBands)
        return {};

    // The cast drops any fraction, so a table value of 62.5 would be shown as 62.
    return juce::String ((int) k822::scaleBandFrequencyTables[scale][band]);
}

juce::Rectangle<int> EQ_SldrGUI::bandLabelArea (int band) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The factor 0.5 turns artboard units into reference units, so neighbouring labels are 46.5
    // reference units apart before scaling to the page width.
    const auto x = (bandStep * (float) band + 482.0f - PageLayout::originX) * 0.5f * w / PageLayout::referenceWidth;

    return { (int) std::round (x), (int) std::round (255.0f * h / PageLayout::referenceHeight),
             (int) std::round (32.5f * w / PageLayout::referenceWidth),
             (int) std::round (13.5f * h / PageLayout::referenceHeight) };
}

void EQ_SldrGUI::paint (juce::Graphics& g)
{
    backgroundCache.draw (g, backgroundImage, getLocalBounds().toFloat());

    g.setColour (juce::Colours::white);
    g.setOpacity (0.9f);
    // The font height uses the same 13.5 reference units as the label area, so text and area grow
    // together.
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(),
                           (float) getHeight() * 13.5f / PageLayout::referenceHeight, juce::Font::plain)
                   .withHorizontalScale (0.75f));

    for (int b = 0; b < numBandLabels(); ++b)
        g.drawFittedText (bandLabelText (b), bandLabelArea (b), juce::Justification::centred, 1, 0.0f);
}

//==============================================================================
void EQ_SldrGUI::placeSlider (MSlider& slider, LAFs::SliderLAF& look, juce::Rectangle<float> r)
{
    const PageLayout layout (getWidth(), getHeight(), bankOriginY);
    slider.setBounds (layout.artboard (r.getX(), r.getY(), r.getWidth(), r.getHeight()));
    look.setDrawArea ((float) slider.getWidth(), (float) slider.getHeight());

    // Faders are dragged vertically and the other knobs mainly sideways, so each takes its
    // distance from that side. A fader 200 pixels high needs 180 pixels for its full range, a knob
    // 60 wide needs 60.
    const int sensitivity = look.getKind() == gainLookKind ? (int) (0.9f * (float) slider.getHeight()) : slider.getWidth();
    // A page without size would give 0, and the slider needs a positive distance.
    slider.setMouseDragSensitivity (juce::jmax (1, sensitivity));
}

void EQ_SldrGUI::placeToggle (MToggleButton& toggle, LAFs::ButtonLAF& look, juce::Rectangle<float> r)
{
    const PageLayout layout (getWidth(), getHeight(), bankOriginY);
    toggle.setBounds (layout.artboard (r.getX(), r.getY(), r.getWidth(), r.getHeight()));
    look.setDrawArea ((float) toggle.getWidth(), (float) toggle.getHeight());
}

void EQ_SldrGUI::resized()
{
    const PageLayout layout (getWidth(), getHeight(), bankOriginY);

    for (int b = 0; b < numBands; ++b)
    {
        // Shifts the positions of band 0 by whole steps: the fader of band 3 starts at 468 plus
        // 279, which is 747.
        const auto x = bandStep * (float) b;
        placeToggle (links[b].toggle, links[b].look, { 486.0f + x, 112.0f, 56.0f, 42.0f });
        placeSlider (gains[b].slider, gains[b].look, { 468.0f + x, 234.0f, 92.0f, 369.0f });
        placeToggle (bandOns[b].toggle, bandOns[b].look, { 482.0f + x, 622.0f, 65.0f, 65.0f });
        placeSlider (qMaxs[b].slider, qMaxs[b].look, { 469.0f + x, 154.0f, 91.0f, 32.0f });
        placeSlider (qMins[b].slider, qMins[b].look, { 469.0f + x, 185.0f, 91.0f, 32.0f });
    }

    qLinkHintButton.setBounds (layout.artboard (1438.0f, 120.0f, 91.0f, 36.0f));
    // The link knobs use the same two rows as the bands' Q knobs, with the maximum above the
    // minimum.
    placeSlider (linkMaxSlider, linkMaxSliderLook, { 1438.0f, 154.0f, 91.0f, 32.0f });
    placeSlider (linkMinSlider, linkMinSliderLook, { 1438.0f, 185.0f, 91.0f, 32.0f });
}
