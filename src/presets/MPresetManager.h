#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class PluginProcessor;

// The preset browser's place on the main page, for now without its panel: it draws
// nothing and lets every click through, but keeps the browser's bookkeeping (current
// preset, load guards, the modified-mark tracking) that the editor and the main page
// rely on.
class MPresetManager : public juce::Component,
                       public juce::MultiTimer
{
public:
    static constexpr int rearmTimerId = 2;
    static constexpr int rearmDelayMs = 1000;

    explicit MPresetManager (PluginProcessor& processor);
    ~MPresetManager() override;

    void setBrowserOpen (bool open);
    bool isBrowserOpen() const noexcept { return browserOpen; }

    // Clears the modified mark and starts the processor's tracking one second later, so
    // that the controls moving during a load do not count as a change.
    void rearmModifiedTracking();

    // The current preset named by the state's "EXTRA" entry.
    void showCurrentPresetName();

    // Loads a preset file's bytes into the processor and names it current.
    void loadPresetFile (const juce::File& file);

    // Records the file as the current preset (state, pending flag, tracking, name).
    void onPresetLoaded (const juce::File& file);

    // After the state was replaced from outside (A/B).
    void refreshFromState();

    // The preset file the state names ("" names none).
    juce::File presetFileFromState();

    const juce::String& getPresetNameText() const noexcept { return presetNameText; }

    void timerCallback (int timerID) override;

    int presetLoadedPending = 0;
    bool loadingPreset = false;
    std::function<void (int)> onPresetApplied;
    juce::File currentPresetFile;

private:
    PluginProcessor& processor;
    bool browserOpen = false;
    juce::String presetNameText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPresetManager)
};
