#pragma once

#include "editor/PluginGUI.h"
#include "editor/VersionWindowGui.h"
#include "widgets/ButtonLAF.h"
#include "widgets/ScaledImageCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class PluginProcessor;

// The plug-in's editor window: the main page at full size, the settings button with its
// menu (About, user guides, Set Default Size) and the About overlay over a blurred
// picture of the window. Message thread only.
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::Slider::Listener,
                     public juce::MultiTimer
{
public:
    static constexpr int referenceWidth = 931;
    static constexpr int referenceHeight = 489;
    static constexpr int overlayTimerId = 0;
    static constexpr int overlayTimerMs = 100;
    static constexpr int settingsLookKind = 21;

    enum MenuItem
    {
        aboutItem = 1,
        printGuideItem = 4,
        darkGuideItem = 11,
        setDefaultSizeItem = 20
    };

    enum Guide
    {
        printGuide = 0,
        darkGuide = 1
    };

    explicit PluginEditor (PluginProcessor& processor);
    ~PluginEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerID) override;

    // Sizing. The largest size for the bounds of all work areas (none: the reference
    // size, so the host cannot resize), and the opening size from the stored entries.
    static juce::Point<int> maximumSizeFor (juce::Rectangle<int> allWorkAreas);
    static juce::Point<int> initialSizeFor (const juce::var& storedWidth, const juce::var& storedHeight,
                                            juce::Point<int> maximumSize);
    static float aspectRatio() noexcept { return (float) referenceWidth / (float) referenceHeight; }

    void applyInitialSize();
    void setUpSettingsButton();
    void buildUserGuidePaths();

    // Empties the settings menu and fills it again.
    void buildMainMenu();
    void handleMenuResult (int itemId);
    void openUserGuide (const juce::File& guide);
    void showMissingFileAlert();
    void showAbout();
    void saveSizeToDefaultPreset (float width, float height);

    // The content of the missing-file window.
    static std::unique_ptr<juce::Component> createMissingFileContent();

    // Replaces the missing-file window (tests without a display).
    std::function<void()> missingFileAlertHook;

    const juce::PopupMenu& getMainMenu() const noexcept { return mainMenu; }
    const juce::String& getUserGuidePath (Guide guide) const noexcept { return userGuidePaths[(size_t) guide]; }
    juce::DialogWindow* getMissingFileWindow() const noexcept { return missingFileWindow.getComponent(); }
    const juce::Image& getAboutSnapshot() const noexcept { return aboutSnapshot; }

    LAFs::ButtonLAF settingsLAF;
    juce::ToggleButton settingsButton;

private:
    juce::PopupMenu mainMenu;

public:
    PluginGUI mainPage;

private:
    juce::Image aboutSnapshot;
    juce::Colour veilColour { 0xFF232323 };

public:
    VersionWindowGui aboutOverlay;

private:
    std::array<juce::String, 2> userGuidePaths;
    PluginProcessor& processor;
    juce::Component::SafePointer<juce::DialogWindow> missingFileWindow;
    ScaledImageCache backgroundCache;

    void installEmbeddedTypeface();
    void reapplySettingsAfterLoad();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
