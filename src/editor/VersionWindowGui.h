#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The About overlay: a dark rounded panel with the logo, the version text and a link to
// the maker's home page. The editor shows and hides it through `showing` (the request)
// and `shownState` (what its timer last applied).
class VersionWindowGui : public juce::AudioProcessorEditor
{
public:
    static constexpr int referenceWidth = 450;
    static constexpr int referenceHeight = 250;

    explicit VersionWindowGui (PluginProcessor& processor);
    ~VersionWindowGui() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The seven lines of the text block.
    static juce::String composeText (const juce::String& version, const juce::String& buildDate,
                                     const juce::String& buildYear, const juce::String& formatName,
                                     const juce::String& osName);

    // "Oct 23 2025" from the compiler's date text, without the padding of one-digit days.
    static juce::String formatBuildDate (const char* compilerDate);

    // The link's text (host name only) and target (the secure home page) for a web address.
    static juce::String linkTextFor (const juce::String& website);
    static juce::URL linkTargetFor (const juce::String& website);

    juce::String getText() const;

    juce::HyperlinkButton linkButton;
    juce::String versionText;
    juce::String buildDate;
    juce::String buildYear;
    int showing = 0;
    int shownState = -1;

private:
    PluginProcessor& processor;
    juce::Image logoImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
