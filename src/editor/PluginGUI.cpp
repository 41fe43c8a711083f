#include "editor/PluginGUI.h"

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include "BinaryData.h"

std::atomic<float> helpEnabledFlag { 0.0f };

namespace
{
constexpr float referenceWidth = 931.0f;
constexpr float referenceHeight = 489.0f;
} // namespace

PluginGUI::PluginGUI (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      presetManager (p),
      eqPage (p),
      drivePage (p),
      inputMeter (IOMeter::inputRmsSource (p), IOMeter::inputPeakSource (p)),
      outputMeter (IOMeter::outputRmsSource (p), IOMeter::outputPeakSource (p)),
      helpPanel (p, LabelDisplay::helpPanelMode)
{
    addMouseListener (this, true);

    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::_K822_background_png,
                                                       BinaryData::_K822_background_pngSize);
    panelImage = juce::ImageCache::getFromMemory (BinaryData::_K822_display_OFF_png,
                                                  BinaryData::_K822_display_OFF_pngSize);

    addAndMakeVisible (eqPage);
    addAndMakeVisible (drivePage);
    // Until the section selector chooses, the EQ page shows.
    drivePage.setVisible (false);

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    // The stored meter mode, before the page listens to its toggles.
    const int choice = meterModeChoiceFrom (processor.getExtraProperty (k822::keys::ioMeterMode, k822::extraTypeName));
    for (auto& toggle : meterModeButtons)
        toggle.button.setToggleState (choice != 0, juce::dontSendNotification);
    setMeterDisplayMode (choice == 0 ? rmsMode : peakMode);

    for (auto& toggle : meterModeButtons)
        setUpButton (toggle.button, toggle.look, false);

    // Help is on unless the setting says off.
    auto help = (float) ((int) processor.getExtraProperty (k822::keys::tooltip, k822::extraTypeName) - 1);
    if (help == -1.0f)
        help = 1.0f;
    helpEnabledFlag.exchange (help);
    addAndMakeVisible (helpPanel);

    // Last, so that it lies above every other child.
    addAndMakeVisible (presetManager);

    // A load moves the controls; their help must not pop up meanwhile.
    presetManager.onPresetApplied = [this] (int) { helpPanel.suspendBriefly(); };
    helpPanel.suspendBriefly();
}

PluginGUI::~PluginGUI()
{
    presetManager.onPresetApplied = nullptr;

    for (auto& toggle : meterModeButtons)
    {
        toggle.button.removeListener (this);
        toggle.button.setLookAndFeel (nullptr);
    }
}

int PluginGUI::meterModeChoiceFrom (const juce::var& stored)
{
    const int choice = (int) stored - 1;
    return choice == -1 ? 0 : choice;
}

void PluginGUI::setUpButton (juce::Button& button, LAFs::ButtonLAF& look, bool clickNow)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&look);
    addAndMakeVisible (button);
    button.removeListener (this);
    button.addListener (this);

    if (clickNow)
        buttonClicked (&button);
}

void PluginGUI::setMeterDisplayMode (int mode)
{
    inputMeter.setDisplayMode (mode);
    outputMeter.setDisplayMode (mode);
}

void PluginGUI::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < (int) meterModeButtons.size(); ++i)
    {
        if (button == &meterModeButtons[(size_t) i].button)
        {
            meterModeClicked (i);
            return;
        }
    }
}

void PluginGUI::meterModeClicked (int clicked)
{
    auto& c = meterModeButtons[(size_t) clicked].button;
    auto& o = meterModeButtons[(size_t) (1 - clicked)].button;
    const bool on = c.getToggleState();

    if (o.getToggleState() != on)
        o.setToggleState (on, juce::dontSendNotification);

    setMeterDisplayMode (on ? peakMode : rmsMode);

    const juce::var stored ((double) on + 1.0);
    processor.setExtraProperty (stored, k822::keys::ioMeterMode, k822::extraTypeName);
    processor.setDefaultPresetExtra (stored, k822::keys::ioMeterMode, k822::extraTypeName);
    processor.editorRefreshPending = true;
}

void PluginGUI::storeWindowSize()
{
    processor.setExtraProperty (getWidth(), k822::keys::width, k822::extraTypeName);
    processor.setExtraProperty (getHeight(), k822::keys::height, k822::extraTypeName);
    processor.editorRefreshPending = true;
}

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
    panelCache.draw (g, panelImage,
                     { w * 146.5f / referenceWidth, h * 46.0f / referenceHeight, w * 642.0f / referenceWidth,
                       h * 306.0f / referenceHeight });
}

void PluginGUI::resized()
{
    placeScaled (465, 8, 931, 489, presetManager);
    placeScaled (293, 92, 1284, 612, eqPage);
    placeScaled (293, 92, 1284, 612, drivePage);
    placeScaled (338, 230, 50, 400, inputMeter);
    placeScaled (1476, 230, 50, 400, outputMeter);
    placeButtonScaled (338, 605, 50, 17, meterModeButtons[0].button, meterModeButtons[0].look);
    placeButtonScaled (1476, 605, 50, 17, meterModeButtons[1].button, meterModeButtons[1].look);
    placeScaled (292, 53, 1278, 45, helpPanel);
}
