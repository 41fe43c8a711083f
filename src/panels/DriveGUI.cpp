/*
 * Builds and lays out one column per engine: a knob and a switch bound to plugin parameters, and a
 * lamp that reads the knob. The constructor names the switches, attaches the controls to their
 * parameters, then gives them their looks and makes them visible. After that the attachments carry
 * values both ways, and resized() recomputes bounds, look draw areas and drag distances from the
 * page size. Painting draws just the two pictures, through caches, beneath the child controls.
 */
#include "panels/DriveGUI.h"

#include "panels/PageLayout.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "widgets/FilmStrip.h"

#include "BinaryData.h"

namespace
{
// Main-artboard x of each column's lamp and knob, and of the switches, whose steps
// are not even.
constexpr float indicatorX (int e) { return 515.0f + 143.0f * (float) e; }
constexpr float driveKnobX (int e) { return 513.0f + 143.0f * (float) e; }
// A fixed step of 143 from 539 would put the second switch at 682 instead of 681, so the positions
// are listed.
constexpr float engineToggleX[DriveGUI::numEngines] = { 539.0f, 681.0f, 825.0f, 967.0f, 1110.0f, 1254.0f };
} // namespace

// The lamp's callback fetches the knob through the page when it is called, so the knob may be
// built after the lamp. A knob value of 50 gives the lamp 0.5.
DriveGUI::EngineColumn::EngineColumn (DriveGUI& page, int engine)
    : indicator ([&page, engine] { return (float) page.driveKnob (engine).getValue() / 100.0f; }),
      knob (k822::ids::driveAmountIds[engine])
{
}

DriveGUI::DriveGUI (PluginProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    for (int e = 0; e < numEngines; ++e)
        switches[e].toggle.setName (k822::ids::driveEngineActiveIds[e]);

    // A missing parameter leaves its knob unattached. The attachments are members declared after
    // the columns, so they are destroyed before the knobs they refer to.
    for (int e = 0; e < numEngines; ++e)
        if (auto* parameter = processor.getParameterState().getParameter (k822::ids::driveAmountIds[e]))
            sliderAttachments[(size_t) e] = std::make_unique<juce::SliderParameterAttachment> (
                *parameter, columns[e].knob, &processor.getUndoManager());

    for (int e = 0; e < numEngines; ++e)
        buttonAttachments[(size_t) e] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            processor.getParameterState(), k822::ids::driveEngineActiveIds[e], switches[e].toggle);

    for (auto& column : columns)
        setUpDriveKnob (column.knob, column.knobLook);

    for (auto& column : columns)
        addAndMakeVisible (column.indicator);

    for (auto& engineSwitch : switches)
        setUpEngineToggle (engineSwitch.toggle, engineSwitch.look);

    addMouseListener (this, true);

    panelImage = FilmStrip::load (BinaryData::_K822_display_DRV_png, BinaryData::_K822_display_DRV_pngSize);
    baseImage = FilmStrip::load (BinaryData::_K822_display_ON_png, BinaryData::_K822_display_ON_pngSize);
}

DriveGUI::~DriveGUI()
{
    removeMouseListener (this);
}

void DriveGUI::setUpDriveKnob (MSlider& knob, LAFs::SliderLAF& look)
{
    knob.addListener (this);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
    knob.setLookAndFeel (&look);
    addAndMakeVisible (knob);
    look.keepLabel = true;
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

void DriveGUI::setUpEngineToggle (MToggleButton& toggle, LAFs::ButtonLAF& look)
{
    // The whole bounds take clicks, unlike the band-on switches of the same look.
    toggle.setClickingTogglesState (true);
    toggle.setLookAndFeel (&look);
    addAndMakeVisible (toggle);
    toggle.addListener (this);
}

void DriveGUI::setPictures (const juce::Image& base, const juce::Image& panel)
{
    baseImage = base;
    panelImage = panel;
    repaint();
}

void DriveGUI::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    baseCache.draw (g, baseImage, bounds);
    panelCache.draw (g, panelImage, bounds);
}

void DriveGUI::placeIndicator (ExtraComponent& lamp, int engine)
{
    const PageLayout layout (getWidth(), getHeight());
    lamp.setBounds (layout.artboardX (indicatorX (engine)), layout.y (26.0f), layout.x (55.5f), layout.y (38.5f));
}

void DriveGUI::placeDriveKnob (MSlider& knob, LAFs::SliderLAF& look, int engine)
{
    const PageLayout layout (getWidth(), getHeight());
    knob.setBounds (layout.artboardX (driveKnobX (engine)), layout.y (71.5f), layout.x (57.5f), layout.y (183.5f));
    // Must follow setBounds, because the look's draw area is taken from the knob's new size.
    look.setDrawArea ((float) knob.getWidth(), (float) knob.getHeight());
    // The drag distance for the full range follows the knob's height: 200 pixels give 180. The
    // lower limit of 1 covers a page without height, since the slider needs a positive distance.
    knob.setMouseDragSensitivity (juce::jmax (1, (int) (0.9f * (float) knob.getHeight())));
}

void DriveGUI::placeEngineToggle (MToggleButton& toggle, LAFs::ButtonLAF& look, int engine)
{
    const PageLayout layout (getWidth(), getHeight());
    toggle.setBounds (layout.artboardX (engineToggleX[engine]), layout.y (265.0f), layout.x (32.5f), layout.y (32.5f));
    look.setDrawArea ((float) toggle.getWidth(), (float) toggle.getHeight());
}

void DriveGUI::resized()
{
    for (int e = 0; e < numEngines; ++e)
    {
        placeIndicator (columns[e].indicator, e);
        placeDriveKnob (columns[e].knob, columns[e].knobLook, e);
        placeEngineToggle (switches[e].toggle, switches[e].look, e);
    }
}
