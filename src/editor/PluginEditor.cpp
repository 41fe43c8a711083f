/*
 * Runs the plug-in window around the main page: it picks the opening size from stored entries,
 * offers the settings menu and shows the About overlay. Menu results go to handleMenuResult, which
 * opens a guide, saves the window size or requests the overlay. showAbout and mouseDown only set
 * aboutOverlay.showing; the timer compares it with shownState and then switches the components.
 * paint picks its picture from the same flag and afterwards carries out what a preset load has
 * left pending. The page fills the editor, so their coordinates agree.
 */
#include "editor/PluginEditor.h"

#include "platform/PlatformFolders.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include "BinaryData.h"

#include <cmath>

namespace
{
constexpr float maximumScreenShare = 0.9f;
constexpr int blurKernelSize = 7;
constexpr float blurRadius = 3.0f;
constexpr float veilOpacity = 0.2f;

const juce::String userGuidesFolder { "User Guides" };
const juce::String printGuideEnding { "EN.pdf" };
const juce::String darkGuideEnding { "EN_D.pdf" };
} // namespace

PluginEditor::PluginEditor (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      settingsLAF (settingsLookKind, true),
      mainPage (p),
      aboutOverlay (p),
      processor (p)
{
    // AAX loads the Default here, and only into an instance nobody has restored or edited.
    if (processor.editorShouldLoadDefaultPreset())
    {
        // mainPage is a member and was therefore built before this load, so its preset browser has
        // to be told to show the name again.
        processor.loadDefaultPreset();
        mainPage.presetManager.showCurrentPresetName();
    }

    installEmbeddedTypeface();

    // Child order matters below: applyInitialSize adds the page, setUpSettingsButton puts the
    // button above it, and the About overlay comes last, on top of both and still hidden.
    buildUserGuidePaths();
    applyInitialSize();
    setUpSettingsButton();

    addChildComponent (aboutOverlay);
    startTimer (overlayTimerId, overlayTimerMs);

    processor.setExtraProperty (k822::versionString, k822::keys::version, k822::extraTypeName);

    // Listening to itself with nested children included lets mouseDown hear clicks on every child.
    // A click on the editor's own surface arrives twice, which does no harm because mouseDown only
    // clears a flag and closes an open browser.
    addMouseListener (this, true);
}

PluginEditor::~PluginEditor()
{
    // The timer stops first, so no tick can touch the overlay or the page during teardown. The
    // missing-file window is a separate desktop window and would otherwise stay open after the
    // editor has gone.
    stopTimer (overlayTimerId);
    removeMouseListener (this);
    missingFileWindow.deleteAndZero();
    mainMenu.clear();
    settingsButton.removeListener (this);
    settingsButton.setLookAndFeel (nullptr);
}

void PluginEditor::installEmbeddedTypeface()
{
    // The default look is shared by everything in the host process that uses it; it is
    // the one the framework asks when it resolves a font.
    auto face = juce::Typeface::createSystemTypefaceFor (BinaryData::UIFONT_REGULAR_ttf,
                                                        BinaryData::UIFONT_REGULAR_ttfSize);
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (face);
    getLookAndFeel().setDefaultSansSerifTypeface (face);
}

//==============================================================================
juce::Point<int> PluginEditor::maximumSizeFor (juce::Rectangle<int> allWorkAreas)
{
    if (allWorkAreas.getWidth() <= 0 || allWorkAreas.getHeight() <= 0)
        return { referenceWidth, referenceHeight };

    // Takes 90% of the work area, but never less than the reference size: 1920 by 1040 gives 1728
    // by 936, while 1000 by 500 would give 900 by 450 and is raised to 931 by 489.
    return { juce::jmax (referenceWidth, (int) (maximumScreenShare * (float) allWorkAreas.getWidth())),
             juce::jmax (referenceHeight, (int) (maximumScreenShare * (float) allWorkAreas.getHeight())) };
}

// A missing entry is a void var, which converts to 0 and selects the reference size. Width and
// height are limited separately, so the result need not keep the aspect ratio: 5000 by 300 with a
// maximum of 1728 by 936 gives 1728 by 489.
juce::Point<int> PluginEditor::initialSizeFor (const juce::var& storedWidth, const juce::var& storedHeight,
                                               juce::Point<int> maximumSize)
{
    const auto w = (double) storedWidth;
    const auto h = (double) storedHeight;

    // Limits first: a stored size may be anything, and only a clamped finite value
    // converts to int safely.
    if (! std::isfinite (w) || ! std::isfinite (h) || ! (w > 0.0 && h > 0.0))
        return { referenceWidth, referenceHeight };

    // jlimit needs its lower bound not to exceed its upper one, so a maximum below the reference
    // size is raised to it first.
    const auto maxW = (double) juce::jmax (referenceWidth, maximumSize.x);
    const auto maxH = (double) juce::jmax (referenceHeight, maximumSize.y);
    return { (int) juce::jlimit ((double) referenceWidth, maxW, w), (int) juce::jlimit ((double) referenceHeight, maxH, h) };
}

void PluginEditor::applyInitialSize()
{
    // One maximum serves both the opening size and the resize limits, so the window never opens at
    // a size that its own limits would reject.
    const auto maximum = maximumSizeFor (platform::boundsOfAllDisplayWorkAreas());
    const auto size = initialSizeFor (processor.getExtraProperty (k822::keys::width, k822::extraTypeName),
                                      processor.getExtraProperty (k822::keys::height, k822::extraTypeName), maximum);

    setSize (size.x, size.y);
    setResizable (true, true);
    setResizeLimits (referenceWidth, referenceHeight, maximum.x, maximum.y);

    if (auto* constrainer = getConstrainer())
        constrainer->setFixedAspectRatio (aspectRatio());

    addAndMakeVisible (mainPage);
}

void PluginEditor::setUpSettingsButton()
{
    settingsButton.setClickingTogglesState (true);
    settingsButton.setLookAndFeel (&settingsLAF);
    settingsButton.addListener (this);
    addAndMakeVisible (settingsButton);
}

void PluginEditor::buildUserGuidePaths()
{
    const auto documents = platform::sharedDocumentsFolder();

    // An unknown folder leaves the paths empty, which the guide items report as missing.
    if (documents == juce::File())
    {
        userGuidePaths = {};
        return;
    }

    // Gives paths of the form documents/company/product/User Guides/"product User Guide-EN.pdf",
    // with the ending "EN_D.pdf" for the dark version. Whether the file exists is checked only
    // when the item is chosen.
    const auto folder = documents.getChildFile (k822::companyName + "/" + k822::productName + "/" + userGuidesFolder);
    const auto stem = k822::productName + " User Guide-";
    userGuidePaths[printGuide] = folder.getChildFile (stem + printGuideEnding).getFullPathName();
    userGuidePaths[darkGuide] = folder.getChildFile (stem + darkGuideEnding).getFullPathName();
}

//==============================================================================
void PluginEditor::buildMainMenu()
{
    // The menu is a member that is filled again on each click; without this its items would pile
    // up. The item ids are the MenuItem values that handleMenuResult switches on.
    mainMenu.clear();

    juce::PopupMenu printMode, darkMode, userGuide;
    printMode.addItem (printGuideItem, "English");
    darkMode.addItem (darkGuideItem, "English");
    userGuide.addSubMenu ("Print Mode", printMode);
    userGuide.addSubMenu ("Dark Mode", darkMode);

    mainMenu.addItem (aboutItem, "About");
    mainMenu.addSubMenu ("User Guide", userGuide);
    mainMenu.addItem (setDefaultSizeItem, "Set Default Size");
}

void PluginEditor::buttonClicked (juce::Button* button)
{
    if (button != &settingsButton)
        return;

    buildMainMenu();
    // The call returns at once and the callback runs when the menu closes, by which time the host
    // may have deleted the editor. The SafePointer is then null and the result is dropped.
    mainMenu.showMenuAsync (juce::PopupMenu::Options(),
                            [editor = juce::Component::SafePointer<PluginEditor> (this)] (int result)
                            {
                                if (editor != nullptr)
                                    editor->handleMenuResult (result);
                            });
}

// A menu dismissed without a choice reports 0, which falls through to the default case and does
// nothing.
void PluginEditor::handleMenuResult (int itemId)
{
    switch (itemId)
    {
        case aboutItem:
            processor.refreshInfoStrings();
            showAbout();
            break;

        case printGuideItem:
            openUserGuide (juce::File (userGuidePaths[printGuide]));
            break;

        case darkGuideItem:
            openUserGuide (juce::File (userGuidePaths[darkGuide]));
            break;

        case setDefaultSizeItem:
            // The size goes to two places: the default preset store, and the processor's extra
            // properties through the page. The second is what applyInitialSize reads when a window
            // opens. The page fills the editor, so both get the same numbers.
            saveSizeToDefaultPreset ((float) getWidth(), (float) getHeight());
            mainPage.storeWindowSize();
            processor.editorRefreshPending = true;
            break;

        default:
            break;
    }
}

void PluginEditor::openUserGuide (const juce::File& guide)
{
    if (guide.getFullPathName().isNotEmpty() && guide.existsAsFile())
        platform::openWithSystemHandler (guide);
    else
        showMissingFileAlert();
}

std::unique_ptr<juce::Component> PluginEditor::createMissingFileContent()
{
    auto label = std::make_unique<juce::Label> (juce::String(), "File does not exist!");
    label->setSize (300, 200);
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, juce::Colour (0xFFF5F5F5));
    return label;
}

void PluginEditor::showMissingFileAlert()
{
    if (missingFileAlertHook)
    {
        // The hook replaces the window completely, so missingFileWindow stays null in this case.
        missingFileAlertHook();
        return;
    }

    // One window at a time, so the destructor can close the one that is open.
    if (auto* open = missingFileWindow.getComponent())
    {
        open->toFront (true);
        return;
    }

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "WARNING";
    options.dialogBackgroundColour = juce::Colour (0xFF555555);
    options.useNativeTitleBar = true;
    options.escapeKeyTriggersCloseButton = true;
    options.resizable = true;
    // The launch options take over the label through a raw pointer, hence the release; the window
    // then deletes its content.
    options.content.setOwned (createMissingFileContent().release());
    // The launched window deletes itself when the user closes it. The SafePointer then becomes
    // null, and the next missing guide opens a new window.
    missingFileWindow = options.launchAsync();
}

void PluginEditor::showAbout()
{
    if (getWidth() > 0 && getHeight() > 0)
    {
        // The picture must be taken before showing is set: the snapshot runs this editor's own
        // paint, which would otherwise draw the previous blurred picture and the veil instead of
        // the normal window.
        const auto snapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
        juce::ImageConvolutionKernel kernel (blurKernelSize);
        kernel.createGaussianBlur (blurRadius);

        // The kernel works only between images of one size and format.
        aboutSnapshot = juce::Image (snapshot.getFormat(), snapshot.getWidth(), snapshot.getHeight(), true);
        kernel.applyToImage (aboutSnapshot, snapshot, snapshot.getBounds());
    }

    // Only a request: the next timer tick, about 100 ms away at most, shows the overlay and hides
    // the page and the settings button.
    aboutOverlay.showing = 1;
}

void PluginEditor::saveSizeToDefaultPreset (float width, float height)
{
    // Plain numbers ("1100"), as the rest of the file holds sizes.
    processor.getDefaultPresetStore().setDefaultEntries ({ { k822::keys::width, juce::String ((double) width) },
                                               { k822::keys::height, juce::String ((double) height) } },
                                             k822::extraTypeName);
}

//==============================================================================
void PluginEditor::timerCallback (int timerID)
{
    // Ticks do nothing until the requested state differs from the one last applied, so visibility
    // changes and repaints happen once per request.
    if (timerID != overlayTimerId || aboutOverlay.showing == aboutOverlay.shownState)
        return;

    const bool show = aboutOverlay.showing != 0;
    aboutOverlay.setVisible (show);
    settingsButton.setVisible (! show);
    mainPage.setVisible (! show);
    aboutOverlay.shownState = aboutOverlay.showing;
    repaint();
}

void PluginEditor::mouseDown (const juce::MouseEvent& e)
{
    // Any click closes the overlay, inside it or beside it, except one on its link button. The
    // timer does the actual hiding.
    if (aboutOverlay.showing != 0 && e.originalComponent != &aboutOverlay.linkButton)
        aboutOverlay.showing = 0;

    auto& browser = mainPage.presetManager;

    if (browser.isBrowserOpen())
    {
        // The page lies at the editor's origin, so the browser's bounds are editor coordinates.
        const auto at = e.getEventRelativeTo (this).getPosition();
        const auto area = browser.getBounds();

        // The edge pixels count as outside. At the reference size the browser starts at x = 232
        // and is 465 wide, so a click at 232 closes it and one at 233 does not.
        if (at.x <= area.getX() || at.x >= area.getRight() || at.y <= area.getY() || at.y >= area.getBottom())
            browser.setBrowserOpen (false);
    }
}

void PluginEditor::paint (juce::Graphics& g)
{
    const auto& background = mainPage.getBackgroundImage();

    if (background.isValid() && background.getWidth() > 0)
    {
        const int w = getWidth();
        // The height follows the picture's proportions, not the window's. Multiplying before the
        // integer division keeps the ratio: a picture of 1862 by 978 in a window 931 wide is drawn
        // 489 high, whereas dividing first would give 0.
        const int h = w * background.getHeight() / background.getWidth();

        if (aboutOverlay.showing != 0)
        {
            if (aboutSnapshot.isValid())
                g.drawImage (aboutSnapshot, 0, 0, w, h, 0, 0, aboutSnapshot.getWidth(), aboutSnapshot.getHeight());

            g.setColour (veilColour);
            // setOpacity changes the alpha of the current colour, so it has to follow setColour,
            // which would set the veil back to opaque.
            g.setOpacity (veilOpacity);
            g.fillAll();
        }
        else
        {
            backgroundCache.draw (g, background, { 0.0f, 0.0f, (float) w, (float) h });
        }
    }

    reapplySettingsAfterLoad();
}

void PluginEditor::reapplySettingsAfterLoad()
{
    auto& browser = mainPage.presetManager;

    if (browser.presetLoadedPending == 0)
        return;

    // Cleared before the work starts, so that one load is handled once even though the steps below
    // ask for another paint.
    browser.presetLoadedPending = 0;

    // The EQ view the loaded state names (a missing entry gives the spectrum bars).
    mainPage.eqPage.restoreView();

    const int choice = PluginGUI::meterModeChoiceFrom (
        processor.getExtraProperty (k822::keys::ioMeterMode, k822::extraTypeName));

    // A changed toggle runs the page's meter-mode handling, as a user's click would.
    for (int i = 0; i < 2; ++i)
        mainPage.meterModeButton (i).setToggleState (choice != 0, juce::sendNotification);

    // Set directly as well, because toggles that already had the right state send no notification
    // and so leave the meters untouched.
    mainPage.setMeterDisplayMode (choice == 0 ? PluginGUI::rmsMode : PluginGUI::peakMode);

    browser.rearmModifiedTracking();
    repaint();
}

void PluginEditor::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto refW = (float) referenceWidth;
    const auto refH = (float) referenceHeight;

    mainPage.setBounds (0, 0, getWidth(), getHeight());
    // Positions are given for the 931 by 489 reference and scaled on each axis: at width 1862 the
    // settings button moves from x = 900 to 1800 and grows from 31 to 62 wide.
    aboutOverlay.setBounds ((int) (w * 186.0f / refW), (int) (h * 97.5f / refH), (int) (w * 558.5f / refW),
                            (int) (h * 293.0f / refH));
    settingsButton.setBounds ((int) (w * 900.0f / refW), (int) (h * 4.0f / refH), (int) (w * 31.0f / refW),
                              (int) (h * 19.0f / refH));
    // The look draws to the size it is given here, so this must follow the button's setBounds.
    settingsLAF.setDrawArea ((float) settingsButton.getWidth(), (float) settingsButton.getHeight());
}
