// The editor in a real window of an X server, mouse events fed through its peer as the
// system delivers them: the settings menu, the missing-guide window and the About link.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "widgets/WidgetTestUtils.h"
#include "widgets_x11/XServerPreparation.h"

#include <cstdlib>

using namespace k822test;

namespace
{
struct XServerEnvironment : GuiEnvironment
{
    void SetUp() override
    {
        createWindowManagerAtoms();
        GuiEnvironment::SetUp();
    }
};

[[maybe_unused]] auto* const guiEnvironment = ::testing::AddGlobalTestEnvironment (new XServerEnvironment());

// A logging "xdg-open" first on PATH (the framework's own browser launch goes through it too).
class StubOpener
{
public:
    StubOpener()
    {
        const auto folder = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile ("stub-bin");
        folder.createDirectory();
        log = folder.getChildFile ("opened.log");
        const auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + log.getFullPathName() + "'\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        ::setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~StubOpener() { ::setenv ("PATH", previousPath.toRawUTF8(), 1); }

    juce::File log;

private:
    juce::String previousPath;
};

class LiveEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        editor.reset();
        processor.reset();
        pumpFor (50);
    }

    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        time += 20;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                             juce::MouseInputSource::defaultPressure, 0.0f, time);
    }

    void click (juce::Component& c)
    {
        const auto at = editor->getLocalPoint (&c, c.getLocalBounds().getCentre().toFloat());
        send (at, {});
        send (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        send (at, {});
    }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace

TEST_F (LiveEditor, TheSettingsClickOpensTheMenu)
{
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    click (editor->settingsButton);

    EXPECT_TRUE (pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }, 2000));
    EXPECT_EQ (editor->getMainMenu().getNumItems(), 3);

    // Dismissed, it chooses nothing.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpFor (100);
    EXPECT_EQ (editor->aboutOverlay.showing, 0);
}

TEST_F (LiveEditor, AMenuOutlivingItsEditorCallsNothing)
{
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    click (editor->settingsButton);
    ASSERT_TRUE (pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }, 2000));

    // The editor goes while its menu is open; the menu's result then finds no editor.
    editor.reset();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpFor (100);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore - 1);
}

TEST_F (LiveEditor, AMissingGuideOpensTheWarningWindowAndTheEditorClosesIt)
{
    editor->handleMenuResult (PluginEditor::printGuideItem);
    ASSERT_TRUE (pumpUntil ([&] { return editor->getMissingFileWindow() != nullptr; }, 2000));

    auto* window = editor->getMissingFileWindow();
    EXPECT_EQ (window->getName(), "WARNING");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xFF555555));
    auto* label = dynamic_cast<juce::Label*> (window->getContentComponent());
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "File does not exist!");

    // Asked again while it is open: the same window comes to the front.
    editor->handleMenuResult (PluginEditor::darkGuideItem);
    EXPECT_EQ (editor->getMissingFileWindow(), window);

    juce::Component::SafePointer<juce::Component> watch (window);
    editor.reset();
    pumpFor (50);
    EXPECT_EQ (watch.getComponent(), nullptr);
}

TEST_F (LiveEditor, ARealPressOnTheLinkOpensItAndKeepsTheOverlay)
{
    StubOpener opener;
    editor->handleMenuResult (PluginEditor::aboutItem);
    ASSERT_TRUE (pumpUntil ([&] { return editor->aboutOverlay.isVisible(); }, 1000));

    click (editor->aboutOverlay.linkButton);
    EXPECT_TRUE (pumpUntil ([&] { return opener.log.loadFileAsString().contains ("https://"); }, 5000));
    EXPECT_TRUE (opener.log.loadFileAsString().contains (VersionWindowGui::linkTargetFor (K822_COMPANY_WEBSITE).toString (false)));
    pumpFor (200);
    EXPECT_EQ (editor->aboutOverlay.showing, 1);
    EXPECT_TRUE (editor->aboutOverlay.isVisible());

    // Anywhere else closes it within the overlay timer's period.
    send ({ 20.0f, 460.0f }, {});
    send ({ 20.0f, 460.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    send ({ 20.0f, 460.0f }, {});
    EXPECT_TRUE (pumpUntil ([&] { return ! editor->aboutOverlay.isVisible(); }, 300));
    EXPECT_TRUE (editor->mainPage.isVisible());
}
