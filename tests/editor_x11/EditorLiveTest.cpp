// The editor window live: the settings menu, the missing-guide window and the About link.
#include "LiveEditor.h"

using namespace k822test;

TEST_F (LiveEditor, TheSettingsClickOpensTheMenu)
{
    // An open menu is a desktop component of its own, so a higher count than this shows that it
    // has appeared.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    click (editor->settingsButton);

    EXPECT_TRUE (pumpUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }, 2000));
    EXPECT_EQ (editor->getMainMenu().getNumItems(), 3);

    // Dismissed, it chooses nothing.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // The menu delivers its result through the message loop, so the loop must run before the check
    // means anything.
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
    // The earlier count included the editor. With one window at first, the menu makes two, and
    // none remain once both are gone.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore - 1);
}

TEST_F (LiveEditor, AMissingGuideOpensTheWarningWindowAndTheEditorClosesIt)
{
    // The handler is called directly with the menu item's id, so no menu has to be opened.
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

    // The plain pointer would dangle once the editor closes the window, whereas the safe pointer
    // turns null when the component is deleted.
    juce::Component::SafePointer<juce::Component> watch (window);
    editor.reset();
    pumpFor (50);
    EXPECT_EQ (watch.getComponent(), nullptr);
}

TEST_F (LiveEditor, ARealPressOnTheLinkOpensItAndKeepsTheOverlay)
{
    // Created before the click so that the link launches the logging stub instead of a real
    // browser; its destructor puts PATH back.
    StubOpener opener;
    editor->handleMenuResult (PluginEditor::aboutItem);
    ASSERT_TRUE (pumpUntil ([&] { return editor->aboutOverlay.isVisible(); }, 1000));

    click (editor->aboutOverlay.linkButton);
    // The opener is a separate process and writes its log some time after the click, so the text
    // is polled for.
    EXPECT_TRUE (pumpUntil ([&] { return opener.log.loadFileAsString().contains ("https://"); }, 5000));
    EXPECT_TRUE (opener.log.loadFileAsString().contains (VersionWindowGui::linkTargetFor (K822_COMPANY_WEBSITE).toString (false)));
    // Long enough for the overlay's timer to have closed it if the press on the link counted as a
    // press elsewhere.
    pumpFor (200);
    EXPECT_EQ (editor->aboutOverlay.showing, 1);
    EXPECT_TRUE (editor->aboutOverlay.isVisible());

    // Anywhere else closes it within the overlay timer's period.
    send ({ 20.0f, 460.0f }, {});
    send ({ 20.0f, 460.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    send ({ 20.0f, 460.0f }, {});
    // Closing is left to the timer, so the overlay may still be visible right after the release.
    EXPECT_TRUE (pumpUntil ([&] { return ! editor->aboutOverlay.isVisible(); }, 300));
    EXPECT_TRUE (editor->mainPage.isVisible());
}
