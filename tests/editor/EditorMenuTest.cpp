/*
 * Checks the main menu, the About overlay, the presses that close overlay or preset browser, and
 * the About text. The tests pass item ids straight to handleMenuResult, so no menu has to be
 * opened. Showing and hiding the overlay takes two steps: a menu result or press changes its
 * showing value, and the next overlay timer callback applies that to the components. The tests
 * call timerCallback themselves, which lets them look at the state between the two steps.
 */
#include "EditorTestSupport.h"

#include <cstdlib>

using namespace k822test;

namespace
{
struct ItemRow
{
    juce::String path; // menu names down to the item, joined by " > "
    int id;
};

// Walks the menu depth first and adds only items without a submenu to out, in menu order. The
// names of the submenus survive in the path, as in "User Guide > Dark Mode > English". Along the
// way each item, submenu headings included, must be enabled and unticked.
void collect (const juce::PopupMenu& menu, const juce::String& prefix, std::vector<ItemRow>& out)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        const auto path = prefix.isEmpty() ? item.text : prefix + " > " + item.text;
        EXPECT_TRUE (item.isEnabled) << path;
        EXPECT_FALSE (item.isTicked) << path;

        if (item.subMenu != nullptr)
            collect (*item.subMenu, path, out);
        else
            out.push_back ({ path, item.itemID });
    }
}
} // namespace

TEST_F (EditorTest, MenuTreeAndIds)
{
    makeEditor();
    editor->buildMainMenu();
    editor->buildMainMenu(); // emptied before it is filled again

    std::vector<ItemRow> items;
    // If the second build had added to the first, at least eight rows would come back instead of
    // four.
    collect (editor->getMainMenu(), {}, items);

    const std::vector<ItemRow> expected { { "About", 1 },
                                          { "User Guide > Print Mode > English", 4 },
                                          { "User Guide > Dark Mode > English", 11 },
                                          { "Set Default Size", 20 } };
    ASSERT_EQ (items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (items[i].path, expected[i].path);
        EXPECT_EQ (items[i].id, expected[i].id);
    }
}

TEST_F (EditorTest, UnknownResultsDoNothing)
{
    makeEditor();
    int alerts = 0;
    editor->missingFileAlertHook = [&] { ++alerts; };
    // Cleared first, so that a set flag at the end could only come from one of the ids below.
    processor->editorRefreshPending = false;
    const auto before = contentOf (defaultPresetFile());

    // 0 is what a JUCE popup menu returns when it is dismissed without a choice; the others belong
    // to no item in the menu.
    for (int id : { 0, 99, -1, 2 })
    {
        editor->handleMenuResult (id);
        EXPECT_EQ (editor->aboutOverlay.showing, 0) << id;
    }

    EXPECT_EQ (alerts, 0);
    EXPECT_FALSE (processor->editorRefreshPending.load());
    EXPECT_TRUE (contentOf (defaultPresetFile()) == before);
}

TEST_F (EditorTest, AboutNamesTheFormatAndSystemAndShowsAtTheNextTick)
{
    makeEditor();
    // A tick with nothing requested must leave the overlay hidden.
    editor->timerCallback (PluginEditor::overlayTimerId);
    EXPECT_FALSE (editor->aboutOverlay.isVisible());

    editor->handleMenuResult (PluginEditor::aboutItem);
    EXPECT_EQ (processor->getWrapperTypeName(), "VST3");
    EXPECT_EQ (processor->getOsName(), juce::SystemStats::getOperatingSystemName());
    EXPECT_EQ (editor->aboutOverlay.showing, 1);
    EXPECT_FALSE (editor->aboutOverlay.isVisible());
    // The snapshot already exists at window size before the tick, while the main page is still
    // visible.
    EXPECT_EQ (editor->getAboutSnapshot().getBounds(), editor->getLocalBounds());

    editor->timerCallback (PluginEditor::overlayTimerId);
    EXPECT_TRUE (editor->aboutOverlay.isVisible());
    EXPECT_FALSE (editor->mainPage.isVisible());
    EXPECT_FALSE (editor->settingsButton.isVisible());
    EXPECT_EQ (editor->aboutOverlay.shownState, 1);
}

TEST_F (EditorTest, PressesCloseTheOverlayExceptOnTheLink)
{
    makeEditor();
    editor->handleMenuResult (PluginEditor::aboutItem);
    editor->timerCallback (PluginEditor::overlayTimerId);

    auto& link = editor->aboutOverlay.linkButton;
    // The last argument is the component the press started on. The link counts as part of the
    // overlay on screen, but a press on it must not dismiss the overlay before the link can act.
    editor->mouseDown (mouseEvent (*editor, 300.0f, 370.0f, leftButton, &link));
    editor->timerCallback (PluginEditor::overlayTimerId);
    EXPECT_TRUE (editor->aboutOverlay.isVisible());

    // On the overlay but not on its link.
    editor->mouseDown (mouseEvent (*editor, 300.0f, 150.0f, leftButton, &editor->aboutOverlay));
    // The press only withdraws the request; the picture stays up until the next tick brings the
    // main page back.
    EXPECT_EQ (editor->aboutOverlay.showing, 0);
    EXPECT_TRUE (editor->aboutOverlay.isVisible());
    editor->timerCallback (PluginEditor::overlayTimerId);
    EXPECT_FALSE (editor->aboutOverlay.isVisible());
    EXPECT_TRUE (editor->mainPage.isVisible());
    EXPECT_TRUE (editor->settingsButton.isVisible());
}

TEST_F (EditorTest, APressOnTheBrowsersEdgeClosesItOnePixelInDoesNot)
{
    makeEditor();
    auto& browser = editor->mainPage.presetManager;
    ASSERT_EQ (browser.getBounds(), juce::Rectangle<int> (232, 4, 465, 244));

    struct Row
    {
        float x, y;
        bool staysOpen;
    };

    // The browser covers x from 232 to 696 and y from 4 to 247. Its first column and row, 232 and
    // 4, already count as outside, while its last ones, 696 and 247, still count as inside.
    for (const auto& row : { Row { 232, 100, false }, Row { 233, 100, true }, Row { 696, 100, true },
                             Row { 697, 100, false }, Row { 400, 4, false }, Row { 400, 5, true },
                             Row { 400, 247, true }, Row { 400, 248, false }, Row { 10, 400, false } })
    {
        // Reopened for each row, because the press before may have closed it.
        browser.setBrowserOpen (true);
        editor->mouseDown (mouseEvent (*editor, row.x, row.y, leftButton));
        EXPECT_EQ (browser.isBrowserOpen(), row.staysOpen) << row.x << ", " << row.y;
    }
}

TEST_F (EditorTest, PressesOnChildrenArriveInEditorCoordinates)
{
    makeEditor();
    auto& browser = editor->mainPage.presetManager;
    browser.setBrowserOpen (true);

    // A press at (1, 1) of the settings button is (901, 5) of the editor: outside.
    auto onButton = mouseEvent (editor->settingsButton, 1.0f, 1.0f, leftButton);
    editor->mouseDown (onButton);
    EXPECT_FALSE (browser.isBrowserOpen());
}

//==============================================================================
TEST (AboutText, Table)
{
    struct Row
    {
        const char* format;
        const char* os;
        const char* lastLine;
    };

    // Only the first seven characters of the system name are used: "Windows 11" becomes "Windows"
    // and "Mac OSX 14" becomes "Mac OSX". "Linux" is shorter and stays whole, and an empty name
    // leaves the trailing space.
    for (const auto& row : { Row { "VST3", "Windows 11", "VST3 plug-in for Windows" },
                             Row { "VST3", "Linux", "VST3 plug-in for Linux" },
                             Row { "AAX", "Mac OSX 14", "AAX plug-in for Mac OSX" },
                             Row { "VST3", "", "VST3 plug-in for " } })
    {
        const auto text = VersionWindowGui::composeText ("1.0.3", "Oct 23 2025", "2025", row.format, row.os);
        const auto expected = juce::String ("K822 Halyard v1.0.3\n\nBuild date: Oct 23 2025\n\n")
                              + juce::String::fromUTF8 ("\xc2\xa9 2025 Tarnwick Fenlow") + "\n\n" + row.lastLine;
        EXPECT_EQ (text, expected) << row.os;
    }
}

TEST (AboutText, BuildDateAndLink)
{
    EXPECT_EQ (VersionWindowGui::formatBuildDate ("Oct 23 2025"), "Oct 23 2025");
    // The compiler's date pads a one-digit day with a second space, which has to shrink to one.
    EXPECT_EQ (VersionWindowGui::formatBuildDate ("Jan  5 2026"), "Jan 5 2026");
    EXPECT_EQ (VersionWindowGui::linkTextFor ("https://www.tarnwick-fenlow.example"), "www.tarnwick-fenlow.example");
    // The target keeps only the domain: the scheme becomes https and the path is dropped.
    EXPECT_EQ (VersionWindowGui::linkTargetFor ("http://maker.example/path/x").toString (false), "https://maker.example/");
}

TEST_F (EditorTest, OverlayShowsTheBuildAndTheProcessorsFormat)
{
    makeEditor();
    editor->handleMenuResult (PluginEditor::aboutItem);
    auto& overlay = editor->aboutOverlay;
    // The year is the tail of the build date, so the two cannot disagree.
    EXPECT_EQ (overlay.buildYear, overlay.buildDate.getLastCharacters (4));
    EXPECT_TRUE (overlay.getText().endsWith ("VST3 plug-in for " + processor->getOsName().substring (0, 7)));
    EXPECT_EQ (overlay.linkButton.getButtonText(), juce::URL (K822_COMPANY_WEBSITE).getDomain());
    EXPECT_EQ (overlay.linkButton.getURL().toString (false), "https://" + juce::URL (K822_COMPANY_WEBSITE).getDomain() + "/");
}
