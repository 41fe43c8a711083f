/*
 * Builds the main page, binds its controls to the processor's parameters and keeps them consistent
 * with one another. Clicks, slider moves and box changes arrive at this one listener, which
 * updates the dependent controls and writes settings that are not parameters into the processor's
 * extra properties. A repeating timer does what has no event of its own: it passes on pending
 * refreshes, watches Ctrl and Alt, and follows the shared help flag. The flags abSwitching and
 * loadingPreset tell a user's flip from one caused by a recalled state. Layout uses design
 * coordinates at twice the reference size.
 */
#include "editor/PluginGUI.h"

#include "editor/HelpRules.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include "BinaryData.h"

// One flag for all pages in the process: helpClicked writes it, and each page's timer copies it to
// its own help button, so a switch in one window reaches the others at their next tick.
std::atomic<float> helpEnabledFlag { 0.0f };

namespace
{
constexpr float referenceWidth = 931.0f;
constexpr float referenceHeight = 489.0f;
constexpr float deactivatedAlpha = 0.5f;
// Shown by the Q read-out when a control is switched off; rounded to two decimals it appears as
// "0.71".
constexpr float neutralQ = 0.707f;

// Two columns share each row, and one further row is added: 9 items need 5 rows, so 5 * 33 + 33 =
// 198 design units. It must agree with the column count given to setUpBox.
int scaleBoxDesignHeight (int numItems) { return (int) std::ceil ((float) numItems * 0.5f) * 33 + 33; }
// One column, so one row per item and one more: 5 items give 6 * 34 = 204 design units.
int matrixBoxDesignHeight (int numItems) { return (numItems + 1) * 34; }
} // namespace

PluginGUI::PluginGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      presetManager (p),
      eqPage (p),
      drivePage (p),
      inputMeter (IOMeter::inputRmsSource (p), IOMeter::inputPeakSource (p)),
      outputMeter (IOMeter::outputRmsSource (p), IOMeter::outputPeakSource (p)),
      trimLinker (*this, trimInSlider, trimOutSlider),
      helpPanel (p, LabelDisplay::helpPanelMode)
{
    // Nested children are included, so the page hears presses, moves and exits over all its
    // controls. The step buttons and the help texts depend on this.
    addMouseListener (this, true);

    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::_K822_background_png,
                                                       BinaryData::_K822_background_pngSize);
    panelImage = juce::ImageCache::getFromMemory (BinaryData::_K822_display_OFF_png,
                                                  BinaryData::_K822_display_OFF_pngSize);

    // Bound first, so the bypass handling below sees the restored bypass.
    makeAttachments();

    setUpSlider (mainKnobs[0].knob, mainKnobs[0].look);
    setUpSlider (mainKnobs[1].knob, mainKnobs[1].look);
    setUpButton (scaleStepButton, scaleStepPair.look, false);

    // The box receives its entries before it is bound to the parameter, so that a selected index
    // has an entry to name.
    setUpBox (scaleBox, 2.0f, k822::scaleNames);
    scaleAttachment = MComboBoxParameterAttachment::create (processor.getParameterState(), k822::ids::scale, scaleBox);

    for (int i : { 6, 2, 3, 5, 4 }) // main out, drive, voicing, voicing sat, eq sat
        setUpSlider (mainKnobs[(size_t) i].knob, mainKnobs[(size_t) i].look);

    addAndMakeVisible (eqPage);
    addAndMakeVisible (drivePage);

    // A mono input has no matrix: its box, step button and solo are never shown.
    if (hasStereoInput())
    {
        setUpButton (matrixStepButton, matrixStepPair.look, false);
        setUpBox (matrixBox, 1.0f, k822::matrixModeNames);
        matrixAttachment = MComboBoxParameterAttachment::create (processor.getParameterState(), k822::ids::matrixMode, matrixBox);
        setUpButton (soloButton, soloPair.look, false);
        // setUpButton has just made the solo button visible. Running the change handler by hand
        // hides it again if the first matrix mode is selected or the page is bypassed.
        comboBoxChanged (&matrixBox);
    }

    setUpButton (powerButton, powerPair.look, false);
    // The only button whose handler runs at once: it brings the power button, the flip look and
    // the visible sections into line with the restored bypass.
    setUpButton (bypassButton, bypassPair.look, true);
    setUpButton (polarityButton, polarityPair.look, false);
    setUpButton (flipButton, flipPair.look, false);

    setUpSlider (sectionSelector, sectionSelectorLook);
    sectionSelector.setRange (0.0, 1.0, 1.0);
    sectionSelector.wheelEnabled = false;
    {
        // The property holds the section plus one, so 1 is the EQ page and 2 the drive page. A
        // missing entry reads as 0, becomes -1 and falls back to the EQ page.
        auto section = (int) processor.getExtraProperty (k822::keys::graphRadio, k822::extraTypeName) - 1;
        if (section == -1)
            section = 0;
        // The notification arrives after the constructor has finished, and only if the value
        // changes; updateSectionVisibility is therefore also called directly further down.
        sectionSelector.setValue (section, juce::sendNotificationAsync);
    }

    startTimer (tickTimerId, tickMs);

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    // The stored meter mode, before the page listens to its toggles.
    const int choice = meterModeChoiceFrom (processor.getExtraProperty (k822::keys::ioMeterMode, k822::extraTypeName));
    for (auto& toggle : meterModeButtons)
        toggle.button.setToggleState (choice != 0, juce::dontSendNotification);
    setMeterDisplayMode (choice == 0 ? rmsMode : peakMode);

    for (auto& toggle : meterModeButtons)
        setUpButton (toggle.button, toggle.look, false);

    setUpSlider (trimInSlider, trimInLook);
    setUpSlider (trimOutSlider, trimOutLook);

    eqPage.graphTypeSelector.addListener (this);
    updateSectionVisibility();

    setUpButton (abButton, abPair.look, false);
    setUpButton (copyButton, copyPair.look, false);
    // Set without a notification, because abClicked would otherwise save one slot and recall the
    // other merely because a window was opened.
    abButton.setToggleState (processor.getActiveStateSlot() != 0, juce::dontSendNotification);
    copyPair.look.setStateImage (processor.getActiveStateSlot() != 0);

    setUpButton (sizeButton, sizePair.look, false);

    // Help is on unless the setting says off.
    auto help = (float) ((int) processor.getExtraProperty (k822::keys::tooltip, k822::extraTypeName) - 1);
    // The stored values are 1 for off and 2 for on. A missing entry reads as 0 and arrives here as
    // -1, which counts as on.
    if (help == -1.0f)
        help = 1.0f;
    helpEnabledFlag.exchange (help);
    addAndMakeVisible (helpPanel);

    // The button's state is not set here; the first timer tick copies it from helpEnabledFlag.
    // Until then updateHelpFor shows nothing.
    setUpButton (helpButton, helpPair.look, false);
    helpPanel.showHelp (HelpRules::text::clear);

    // The page listens to these child controls as well, so that moving one updates the help panel
    // through sliderValueChanged.
    for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
        eqPage.sliderBank.gainSlider (b).addListener (this);
    for (int e = 0; e < DriveGUI::numEngines; ++e)
        drivePage.driveKnob (e).addListener (this);

    // Last, so that it lies above every other child.
    addAndMakeVisible (presetManager);

    // A load moves the controls; their help must not pop up meanwhile.
    presetManager.onPresetApplied = [this] (int) { helpPanel.suspendBriefly(); };
    // Opening the page also moves controls, and the section selector's notification is still
    // queued; one second of silence keeps their help from appearing.
    helpPanel.suspendBriefly();
}

PluginGUI::~PluginGUI()
{
    stopTimer (tickTimerId);
    // The callback captures this page, so it is dropped before the members it uses go away.
    presetManager.onPresetApplied = nullptr;

    // The chains keep a switched-off control neutral until told otherwise, and the flags
    // are no part of the state: what this page switched off, it switches on again.
    for (const auto& id : switchedOff)
        processor.setControlActive (id, 1);

    for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
        eqPage.sliderBank.gainSlider (b).removeListener (this);
    for (int e = 0; e < DriveGUI::numEngines; ++e)
        drivePage.driveKnob (e).removeListener (this);
    eqPage.graphTypeSelector.removeListener (this);

    // Attachments go before the controls they bind.
    scaleAttachment.reset();
    matrixAttachment.reset();
    sliderAttachments.clear();
    buttonAttachments.clear();

    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
    // The loop above reaches only children. infoDumpButton is not added to the page here, and the
    // matrix controls are added only for a stereo input, so these are detached by name.
    for (auto* b : { &infoDumpButton, &matrixStepButton, &soloButton })
        b->setLookAndFeel (nullptr);
    matrixBox.setLookAndFeel (nullptr);
}

void PluginGUI::makeAttachments()
{
    auto& state = processor.getParameterState();
    // An id without a parameter leaves its control unbound; an attachment cannot be made for a
    // parameter that does not exist.
    const auto bind = [&] (const juce::String& id, juce::Button& b) {
        if (state.getParameter (id) != nullptr)
            buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, id, b));
    };
    const auto bindSlider = [&] (const juce::String& id, juce::Slider& s) {
        if (state.getParameter (id) != nullptr)
            sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, id, s));
    };

    bind (k822::ids::infoDump, infoDumpButton);
    // The knob indices run from left to right as in resized(): 0 EQ multiplier, 1 drive
    // multiplier, 2 drive, 3 voicing, 4 EQ saturation, 5 voicing saturation, 6 main out. Every
    // other use of mainKnobs relies on this order.
    bindSlider (k822::ids::mainOut, mainKnobs[6].knob);
    bindSlider (k822::ids::drive, mainKnobs[2].knob);
    bind (k822::ids::bypass, bypassButton);
    bind (k822::ids::polarity, polarityButton);
    bindSlider (k822::ids::voicing, mainKnobs[3].knob);
    bindSlider (k822::ids::voicingSat, mainKnobs[5].knob);
    bindSlider (k822::ids::eqSat, mainKnobs[4].knob);
    bindSlider (k822::ids::eqMulti, mainKnobs[0].knob);
    bindSlider (k822::ids::driveMulti, mainKnobs[1].knob);
    bind (k822::ids::matrixSolo, soloButton);
    bindSlider (k822::ids::trimIn, trimInSlider);
    bindSlider (k822::ids::trimOut, trimOutSlider);
    bind (k822::ids::flipEq, flipButton);
}

bool PluginGUI::hasStereoInput()
{
    const auto* bus = processor.getBus (true, 0);
    return bus != nullptr && bus->getNumberOfChannels() >= 2;
}

// Finds a knob by its component name, which equals its parameter id, and returns null for any
// other name.
MSlider* PluginGUI::mainKnobFor (const juce::String& parameterId) noexcept
{
    for (auto& k : mainKnobs)
        if (k.knob.getName() == parameterId)
            return &k.knob;
    return nullptr;
}

int PluginGUI::meterModeChoiceFrom (const juce::var& stored)
{
    // Settings are stored as choice plus one, so that a missing entry, which reads as 0, can be
    // told from a real choice: 0 and 1 both give 0 (RMS), and 2 gives 1 (peak).
    const int choice = (int) stored - 1;
    return choice == -1 ? 0 : choice;
}

//==============================================================================
void PluginGUI::setUpSlider (juce::Slider& slider, LAFs::SliderLAF& look)
{
    slider.removeListener (this);
    slider.addListener (this);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);

    // A look of kind 0 is not attached: the slider keeps the look it has and becomes a plain
    // vertical fader.
    if (look.getKind() != 0)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setLookAndFeel (&look);
    }
    else
    {
        slider.setSliderStyle (juce::Slider::LinearVertical);
    }

    addAndMakeVisible (slider);
}

void PluginGUI::setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool clickNow)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    addAndMakeVisible (button);
    button.removeListener (this);
    button.addListener (this);

    // Runs only this page's handler: the toggle state stays as it is, and other listeners such as
    // the parameter attachment hear nothing.
    if (clickNow)
        buttonClicked (&button);
}

void PluginGUI::setUpBox (MComboBox& box, float columns, const juce::StringArray& names)
{
    box.setColumns (columns);
    for (const auto& name : names)
        box.addItem (name);
    box.addListener (this);
    addAndMakeVisible (box);
}

void PluginGUI::setMeterDisplayMode (int mode)
{
    inputMeter.setDisplayMode (mode);
    outputMeter.setDisplayMode (mode);
}

//==============================================================================
void PluginGUI::buttonClicked (juce::Button* button)
{
    // The power button has no parameter of its own. It shows the inverse of bypass and passes its
    // click on to the bypass button, whose attachment then tells the processor.
    if (button == &powerButton)
        bypassButton.setToggleState (! powerButton.getToggleState(), juce::sendNotification);
    else if (button == &bypassButton)
        bypassClicked();
    else if (button == &flipButton)
        flipClicked();

    for (int i = 0; i < (int) meterModeButtons.size(); ++i)
    {
        if (button == &meterModeButtons[(size_t) i].button)
        {
            meterModeClicked (i);
            return;
        }
    }

    if (button == &abButton)
    {
        abClicked();
    }
    else if (button == &copyButton)
    {
        // Copies the current settings into the slot that is not active: with B selected (toggle
        // on) they go to A, otherwise to B. The active slot stays the same.
        processor.getStateInformation (abButton.getToggleState() ? processor.stateSlotA : processor.stateSlotB);
    }
    else if (button == &sizeButton)
    {
        storeWindowSize();
        processor.stateChanged = true;
    }
    else if (button == &helpButton)
    {
        helpClicked();
    }
}

void PluginGUI::bypassClicked()
{
    const bool bypassed = bypassButton.getToggleState();

    // The two never show the same state; the second round finds nothing to change.
    powerButton.setToggleState (! bypassed, juce::sendNotification);
    flipPair.look.setStateOverride (bypassed ? 1 : 0);

    sectionSelectorLook.dimmed = bypassed ? 1 : 0;
    if (sectionSelectorLook.getKind() != 0 && &sectionSelector.getLookAndFeel() == &sectionSelectorLook)
        sectionSelector.repaint();

    // Called only for its effect on the solo button, which must vanish under bypass and return
    // afterwards if a matrix mode other than the first is selected.
    comboBoxChanged (&matrixBox);
    updateSectionVisibility();
    repaint();
}

void PluginGUI::flipClicked()
{
    // Only the user's own click negates the bands: a host, an attachment, an A/B recall
    // or a preset load that moves the switch brings band gains that already hold.
    if (! abSwitching && ! presetManager.loadingPreset && flipButton.isHandlingUserClick())
    {
        for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
        {
            // Mirrors the curve: a gain of 3.0 becomes -3.0. The slider's listeners, the parameter
            // attachment among them, are told asynchronously.
            auto& gain = eqPage.sliderBank.gainSlider (b);
            gain.setValue (-gain.getValue(), juce::sendNotificationAsync);
        }
    }

    // Each change of the switch uses up both flags. A recall that does not move the switch never
    // gets here, so mouseDown clears abSwitching before a user's click and the timer clears
    // loadingPreset.
    presetManager.loadingPreset = false;
    abSwitching = false;
}

void PluginGUI::meterModeClicked (int clicked)
{
    auto& c = meterModeButtons[(size_t) clicked].button;
    auto& o = meterModeButtons[(size_t) (1 - clicked)].button;
    const bool on = c.getToggleState();

    // The two toggles act as one. The partner follows without a notification, so this handler does
    // not run a second time for it.
    if (o.getToggleState() != on)
        o.setToggleState (on, juce::dontSendNotification);

    setMeterDisplayMode (on ? peakMode : rmsMode);

    // Stores 1 for RMS and 2 for peak, the form that meterModeChoiceFrom reads back. It goes to
    // the current state and to the default preset, so the choice is kept in both.
    const juce::var stored ((double) on + 1.0);
    processor.setExtraProperty (stored, k822::keys::ioMeterMode, k822::extraTypeName);
    processor.setDefaultPresetExtra (stored, k822::keys::ioMeterMode, k822::extraTypeName);
    processor.editorRefreshPending = true;
}

void PluginGUI::abClicked()
{
    // A recalled state may move the flip switch; that is no user's flip.
    abSwitching = true;
    const bool toB = abButton.getToggleState();
    copyPair.look.setStateImage (toB);

    auto& keep = toB ? processor.stateSlotA : processor.stateSlotB;
    auto& recall = toB ? processor.stateSlotB : processor.stateSlotA;
    processor.setActiveStateSlot (toB ? 1 : 0);
    // The current settings must be saved before the recall replaces them. Switching to B writes
    // them to A and then loads B; switching back does the reverse.
    processor.getStateInformation (keep);

    // An empty slot is refused, so the first switch keeps the settings, which become B's.
    if (recall.getSize() > 0)
        processor.setStateInformation (recall.getData(), (int) recall.getSize());

    repaint (copyButton.getBounds());
    // Comes after the recall, so that the browser reads the state now in force.
    presetManager.refreshFromState();
}

void PluginGUI::helpClicked()
{
    const bool on = helpButton.getToggleState();
    // Stores 1 for off and 2 for on, matching what the constructor subtracts when it reads the
    // entry.
    const juce::var stored ((int) on + 1);
    processor.setDefaultPresetExtra (stored, k822::keys::tooltip, k822::extraTypeName);
    processor.setExtraProperty (stored, k822::keys::tooltip, k822::extraTypeName);
    // Other open pages pick this up at their next tick; this page's panel is switched at once on
    // the next line.
    helpEnabledFlag.exchange (on ? 1.0f : 0.0f);
    helpPanel.setVisible (on);
    processor.editorRefreshPending = true;
    helpPanel.showHelp (HelpRules::text::clear);
    repaint();
}

//==============================================================================
void PluginGUI::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &sectionSelector)
    {
        updateSectionVisibility();
        repaint();
        // A page choice is no change of the sound: the host is not told.
        processor.setExtraProperty (sectionSelector.getValue() + 1.0, k822::keys::graphRadio, k822::extraTypeName);
    }
    else if (slider == &eqPage.graphTypeSelector)
    {
        updateSectionVisibility();
    }

    // Runs for every slider the page listens to, whether the user or an attachment moved it, which
    // is why loads suspend the help panel.
    updateHelpFor (slider);
}

void PluginGUI::comboBoxChanged (MComboBox* box)
{
    if (box == &scaleBox)
    {
        eqPage.sliderBank.repaint();
        updateHelpFor (box);
        repaint (box->getBounds());
    }
    else if (box == &matrixBox)
    {
        // Solo is offered only while a matrix mode other than the first is selected and the page
        // is not bypassed. bypassClicked calls this handler for the same rule.
        soloButton.setVisible (matrixBox.getSelectedItemIndex() != 0 && ! bypassButton.getToggleState());
        updateHelpFor (box);
        repaint (box->getBounds());
    }
}

// A left press steps forward and a right press steps back, both wrapping round. With 5 items,
// index 4 steps forward to 5, which is past the end and becomes 0; index 0 steps back to -1 and
// becomes 4. Other buttons change nothing.
void PluginGUI::stepBox (MComboBox& box)
{
    const auto mods = juce::ModifierKeys::currentModifiers;
    const int items = box.getNumItems();
    auto index = (float) box.getSelectedItemIndex();

    if (mods.isLeftButtonDown())
    {
        index += 1.0f;
        if ((int) index + 1 > items)
            index = 0.0f;
    }
    else if (mods.isRightButtonDown())
    {
        index -= 1.0f;
        if (index < 0.0f)
            index = (float) (items - 1);
    }
    else
    {
        return;
    }

    box.setSelectedItemIndex ((int) index);
}

void PluginGUI::mouseDown (const juce::MouseEvent& e)
{
    // The step buttons act on the press, since buttonClicked has no branch for them. For the flip
    // button, the press comes before its click, so a flag left over from an A/B switch cannot
    // suppress the user's own flip.
    if (e.eventComponent == &scaleStepButton)
        stepBox (scaleBox);
    else if (e.eventComponent == &matrixStepButton)
        stepBox (matrixBox);
    else if (e.eventComponent == &flipButton)
        abSwitching = false;
}

void PluginGUI::mouseMove (const juce::MouseEvent& e)
{
    updateHelpFor (e.eventComponent);
}

void PluginGUI::mouseExit (const juce::MouseEvent&)
{
    helpPanel.showHelp (HelpRules::text::clear);
}

//==============================================================================
juce::Array<juce::Component*> PluginGUI::ctrlAltControls()
{
    // Each of these is switched on its own. The band controls are missing here because
    // switchControlsUnderCtrlAlt handles them separately, the two Q sliders of a band as a pair.
    juce::Array<juce::Component*> list { &mainKnobs[2].knob };
    for (int e = 0; e < DriveGUI::numEngines; ++e)
        list.add (&drivePage.driveKnob (e));
    for (int i : { 0, 1, 3, 4, 5, 6 }) // eqmul, drivemulti, voi, eqsat, voisat, mainout
        list.add (&mainKnobs[(size_t) i].knob);
    return list;
}

void PluginGUI::timerCallback (int timerID)
{
    if (timerID != tickTimerId)
        return;

    // The host hears of changed settings through a parameter change it stores.
    if (processor.editorRefreshPending.exchange (false))
        infoDumpButton.triggerClick();

    // With neither key held and nothing switched off by this page there is nothing to
    // switch either way (another page switches its own controls on again).
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (mods.isCtrlDown() || mods.isAltDown() || ! switchedOff.isEmpty())
        switchControlsUnderCtrlAlt();

    // The help button follows the shared flag without a notification, so helpClicked does not run
    // and store the setting again. Bypass hides the panel but leaves the setting alone.
    const bool helpOn = helpEnabledFlag.load() != 0.0f;
    helpButton.setToggleState (helpOn, juce::dontSendNotification);
    helpPanel.setVisible (! bypassButton.getToggleState() && helpOn);

    // Checked on each tick because the bus layout can change while the page is open.
    matrixBox.setVisible (hasStereoInput());

    // Ends the mark of a load that did not move the flip switch, so that the user's next flip
    // negates the bands again.
    if (presetManager.loadingPreset)
        presetManager.loadingPreset = false;
}

// Switching off needs both keys held, and switching on needs both released, so the two calls for a
// control cannot both act in one pass. With only one key held nothing changes.
void PluginGUI::switchControlsUnderCtrlAlt()
{
    const auto controls = ctrlAltControls();
    for (auto* c : controls)
        deactivateOnCtrlAltHover (c, c);

    auto& bank = eqPage.sliderBank;
    for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
    {
        deactivateOnCtrlAltHover (&bank.qMinSlider (b), &bank.qMaxSlider (b));
        reactivateControls (&bank.qMinSlider (b), &bank.qMaxSlider (b));
    }
    for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
    {
        deactivateOnCtrlAltHover (&bank.gainSlider (b), &bank.gainSlider (b));
        reactivateControls (&bank.gainSlider (b), &bank.gainSlider (b));
    }
    for (auto* c : controls)
        reactivateControls (c, c);
}

bool PluginGUI::isPointerOver (juce::Component* c)
{
    // Children are not counted, so a pointer resting on a slider's value label does not count as
    // being over the slider.
    return c != nullptr && c->isMouseOverOrDragging();
}

void PluginGUI::deactivateOnCtrlAltHover (juce::Component* a, juce::Component* b)
{
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (! (mods.isCtrlDown() && mods.isAltDown()))
        return;

    if (! isPointerOver (a) && ! isPointerOver (b))
        return;

    // Stops only if both are already off. If just one is off, the pair is switched together and
    // ends up in the same state.
    if (! processor.isControlActive (a->getName()) && ! processor.isControlActive (b->getName()))
        return;

    for (auto* c : { a, b })
    {
        processor.setControlActive (c->getName(), 0);
        // The names are remembered for two reasons: the timer keeps checking for the release of
        // the keys while the list is not empty, and the destructor switches on whatever is still
        // listed.
        switchedOff.addIfNotAlreadyThere (c->getName());
    }

    for (auto* c : { a, b })
    {
        c->setAlpha (deactivatedAlpha);
        c->setEnabled (false);
        c->repaint();
    }

    eqPage.showBandHelp (a);
    eqPage.currentQDisplay.showValue (neutralQ);
    // Called by hand because the framework calls it only when the size changes, and here the
    // bounds stay the same.
    eqPage.resized();
    eqPage.repaint();
}

void PluginGUI::reactivateControls (juce::Component* a, juce::Component* b)
{
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (mods.isCtrlDown() || mods.isAltDown())
        return;

    // The usual case, with nothing to undo; without this return every control would be repainted
    // on each pass after the keys are released.
    if (processor.isControlActive (a->getName()) && processor.isControlActive (b->getName()))
        return;

    for (auto* c : { a, b })
    {
        processor.setControlActive (c->getName(), 1);
        // Once the last name is gone, the timer no longer calls the switching code until a key is
        // held again.
        switchedOff.removeString (c->getName());
    }

    for (auto* c : { a, b })
    {
        c->setAlpha (1.0f);
        c->setEnabled (true);
        c->repaint();
    }

    eqPage.showBandHelp (a);
}

// Decides which page is seen: section 0 shows the EQ page, 1 the drive page, and bypass hides both
// along with meters, trims and meter toggles. Exact comparison works because the selector's range
// has only the steps 0 and 1.
void PluginGUI::updateSectionVisibility()
{
    const bool bypassed = bypassButton.getToggleState();
    const auto section = sectionSelector.getValue();

    eqPage.setVisible (section == 0.0 && ! bypassed);
    drivePage.setVisible (section == 1.0 && ! bypassed);

    for (juce::Component* c : { (juce::Component*) &inputMeter, (juce::Component*) &outputMeter,
                                (juce::Component*) &meterModeButtons[0].button, (juce::Component*) &meterModeButtons[1].button,
                                (juce::Component*) &trimInSlider, (juce::Component*) &trimOutSlider })
        c->setVisible (! bypassed);
}

//==============================================================================
void PluginGUI::updateHelpFor (juce::Component* c)
{
    if (! helpButton.getToggleState())
        return;

    // The pointer may rest on a part of a control (a drop-down's button, a knob's value
    // label): the nearest control the rules know is the one meant.
    for (auto* part = c; part != nullptr && part != this; part = part->getParentComponent())
        if (showHelpFor (part))
            return;
}

// Returns true when the control is known, which ends the climb through the parents in
// updateHelpFor; false sends it on to the next parent.
bool PluginGUI::showHelpFor (juce::Component* c)
{
    auto& bank = eqPage.sliderBank;

    for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
    {
        if (c == &bank.qMinSlider (b) || c == &bank.qMaxSlider (b))
        {
            helpPanel.showHelp (c == &bank.qMinSlider (b) ? HelpRules::text::minQ : HelpRules::text::maxQ);
            return true;
        }

        if (c == &bank.gainSlider (b))
        {
            // The hint depends on more than the band: the gain's sign and the keys derived from
            // the selected scale and matrix mode pick the text.
            helpPanel.showBandHint (b, (float) bank.gainSlider (b).getValue(),
                                    HelpRules::bandHintScaleKey (scaleBox.getSelectedItemIndex()),
                                    HelpRules::bandHintMatrixKey (matrixBox.getSelectedItemIndex()));
            return true;
        }
    }

    const auto help = [&]() -> std::optional<int> {
        if (c == &eqPage.qMinDisplay)
            return HelpRules::text::qMinDisplay;
        if (c == &eqPage.qMaxDisplay)
            return HelpRules::text::qMaxDisplay;
        if (c == &eqPage.currentQDisplay)
            return HelpRules::text::currentQDisplay;
        if (c == &bank.qLinkHintButton)
            return HelpRules::text::qLinkArea;
        if (c == &eqPage.qMaxHintButton)
            return HelpRules::text::qMaxHint;
        if (c == &eqPage.qMinHintButton)
            return HelpRules::text::qMinHint;

        // The drive knobs' texts lie one after another, so the engine number is simply added to
        // the first index.
        for (int e = 0; e < DriveGUI::numEngines; ++e)
            if (c == &drivePage.driveKnob (e))
                return HelpRules::text::firstDriveKnob + e;

        // Comparing the found knob with c itself makes sure that a different component with the
        // same name is not taken for a main knob.
        if (c == &trimInSlider || c == &trimOutSlider || mainKnobFor (c->getName()) == c)
            return HelpRules::mainKnobHelp (c->getName());

        if (c == &powerButton)
            return HelpRules::text::power;
        if (c == &flipButton)
            return HelpRules::text::flip;

        if (c == &sectionSelector)
        {
            // The selector has several texts, chosen by where the pointer is within it, so the
            // position is passed together with the current size.
            const auto at = sectionSelector.getMouseXYRelative();
            return HelpRules::sectionSelectorHelp (at.x, at.y, sectionSelector.getWidth(), sectionSelector.getHeight());
        }

        if (c == &matrixBox || c == &matrixStepButton)
            return HelpRules::matrixHelp (matrixBox.getSelectedItemIndex());

        for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
            if (c == &bank.linkToggle (b))
                return HelpRules::text::bandLink;

        if (c == &bank.linkMinSlider || c == &bank.linkMaxSlider)
            return HelpRules::text::linkRange;

        for (int b = 0; b < EQ_SldrGUI::numBands; ++b)
            if (c == &bank.bandOnToggle (b))
                return HelpRules::text::bandOn;

        if (c == &scaleBox || c == &scaleStepButton)
            return HelpRules::scaleHelp (scaleBox.getSelectedItemIndex());

        if (c == &eqPage.graphTypeSelector)
            return HelpRules::viewHelp (eqPage.graphTypeSelector.getValue());

        return std::nullopt;
    }();

    // A known control whose rule shows nothing (a box without a selection) still ends the search.
    const bool known = help.has_value() || c == &matrixBox || c == &matrixStepButton || c == &scaleBox
                       || c == &scaleStepButton || c == &eqPage.graphTypeSelector;
    if (help.has_value())
        helpPanel.showHelp (*help);

    return known;
}

//==============================================================================
void PluginGUI::storeWindowSize()
{
    // The page fills the editor, so its own size is the window's. applyInitialSize reads these
    // entries when a window is next opened.
    processor.setExtraProperty (getWidth(), k822::keys::width, k822::extraTypeName);
    processor.setExtraProperty (getHeight(), k822::keys::height, k822::extraTypeName);
    processor.editorRefreshPending = true;
}

// Design coordinates are twice the reference size, hence the factor 0.5. At a page width of 931, x
// = 293 gives 146.5 and is cut to 146, while w = 1284 gives 642; at width 1862 the design values
// apply unchanged.
juce::Rectangle<int> PluginGUI::scaled (int x, int y, int w, int h) const
{
    const auto pageW = (float) getWidth();
    const auto pageH = (float) getHeight();
    return { (int) ((float) x * 0.5f * pageW / referenceWidth), (int) ((float) y * 0.5f * pageH / referenceHeight),
             (int) ((float) w * 0.5f * pageW / referenceWidth), (int) ((float) h * 0.5f * pageH / referenceHeight) };
}

void PluginGUI::placeScaled (int x, int y, int w, int h, juce::Component& component)
{
    component.setBounds (scaled (x, y, w, h));
}

void PluginGUI::placeSliderScaled (int x, int y, int w, int h, juce::Slider& slider, LAFs::SliderLAF& look)
{
    placeScaled (x, y, w, h, slider);
    // The look needs the size in pixels after scaling, so it is read back once the bounds are set.
    look.setDrawArea ((float) slider.getWidth(), (float) slider.getHeight());
}

void PluginGUI::placeButtonScaled (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& look)
{
    placeScaled (x, y, w, h, button);
    look.setDrawArea ((float) button.getWidth(), (float) button.getHeight());
}

void PluginGUI::paint (juce::Graphics& g)
{
    if (! panelImage.isValid())
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The same area that resized() gives to the EQ and drive pages, here without rounding: 293,
    // 92, 1284 and 612 halved are 146.5, 46, 642 and 306. A change to one must be made to the
    // other.
    panelCache.draw (g, panelImage,
                     { w * 146.5f / referenceWidth, h * 46.0f / referenceHeight, w * 642.0f / referenceWidth,
                       h * 306.0f / referenceHeight });
}

void PluginGUI::resized()
{
    placeScaled (465, 8, 931, 489, presetManager);
    // Both pages take the same place, because updateSectionVisibility shows at most one of them.
    placeScaled (293, 92, 1284, 612, eqPage);
    placeScaled (293, 92, 1284, 612, drivePage);
    placeButtonScaled (8, 8, 60, 38, bypassButton, bypassPair.look);
    placeButtonScaled (57, 99, 184, 198, powerButton, powerPair.look);
    placeButtonScaled (70, 8, 58, 38, polarityButton, polarityPair.look);
    placeButtonScaled (57, 296, 184, 198, flipButton, flipPair.look);
    placeButtonScaled (57, 493, 184, 198, scaleStepButton, scaleStepPair.look);
    // The height depends on the number of entries, which the constructor has already filled in by
    // the time the editor first sets a size.
    placeScaled (34, 598, 236, scaleBoxDesignHeight (scaleBox.getNumItems()), scaleBox);

    // Left edges in design units, one for each knob in the order of mainKnobs.
    static constexpr int knobX[numMainKnobs] { 237, 440, 645, 849, 1053, 1256, 1461 };
    for (size_t i = 0; i < mainKnobs.size(); ++i)
        placeSliderScaled (knobX[i], 784, 167, 200, mainKnobs[i].knob, mainKnobs[i].look);

    placeSliderScaled (1623, 99, 184, 396, sectionSelector, sectionSelectorLook);
    placeButtonScaled (1623, 493, 184, 198, matrixStepButton, matrixStepPair.look);
    placeScaled (1658, 598, 122, matrixBoxDesignHeight (matrixBox.getNumItems()), matrixBox);
    // Lies over the right part of the matrix box's top row. It was added to the page after the box
    // and so is drawn in front of it.
    placeButtonScaled (1732, 596, 40, 40, soloButton, soloPair.look);
    placeScaled (338, 230, 50, 400, inputMeter);
    placeScaled (1476, 230, 50, 400, outputMeter);
    placeButtonScaled (338, 605, 50, 17, meterModeButtons[0].button, meterModeButtons[0].look);
    placeButtonScaled (1476, 605, 50, 17, meterModeButtons[1].button, meterModeButtons[1].look);
    placeSliderScaled (289, 633, 150, 80, trimInSlider, trimInLook);
    placeSliderScaled (1428, 633, 150, 80, trimOutSlider, trimOutLook);
    placeButtonScaled (1280, 8, 96, 38, abButton, abPair.look);
    placeButtonScaled (1380, 8, 64, 38, copyButton, copyPair.look);
    placeButtonScaled (1792, 943, 65, 32, sizeButton, sizePair.look);
    placeScaled (292, 53, 1278, 45, helpPanel);
    placeButtonScaled (1745, 8, 50, 38, helpButton, helpPair.look);
}
