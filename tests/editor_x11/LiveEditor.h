/*
 * Gives each test its own processor and a visible editor on the desktop, then turns component
 * positions into mouse events. The window must be on the desktop before any event is sent, since
 * the events go through its peer. Positions are converted to the editor's coordinates, and all
 * events share one running clock.
 */
#pragma once

// The editor in a real window of an X server, mouse events fed through its peer as the
// system delivers them.
#include "editor/PluginEditor.h"
#include "editor/StubOpener.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "widgets/WidgetTestUtils.h"
#include "widgets_x11/LiveWindow.h"

namespace k822test
{
class LiveEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The processor takes its wrapper type while it is constructed; the setting is put back so
        // later ones don't inherit it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        processor = std::make_unique<PluginProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        editor = std::make_unique<PluginEditor> (*processor);
        editor->setTopLeftPosition (100, 100);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpFor (100);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // The editor refers to the processor, so it goes first.
        editor.reset();
        processor.reset();
        pumpFor (50);
    }

    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        // Each event is 20 ms later than the last, keeping timestamps in order however fast the
        // test runs.
        time += 20;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                             juce::MouseInputSource::defaultPressure, 0.0f, time);
    }

    void moveTo (juce::Component& c, float x, float y)
    {
        send (editor->getLocalPoint (&c, juce::Point<float> (x, y)), juce::ModifierKeys::currentModifiers.withoutMouseButtons());
    }

    void click (juce::Component& c)
    {
        const auto at = editor->getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
        // The pointer arrives with no button down, so the next event counts as a fresh press.
        send (at, {});
        send (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (at, {});
    }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace k822test
