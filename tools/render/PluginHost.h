#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace k822host
{
// One plug-in instance loaded from a VST3 bundle through the framework's VST3 hosting,
// seen exactly as a host sees it. Every call belongs on the message thread (the thread
// that owns the framework's initialiser), as VST3 asks for state and set-up calls.
class PluginHost
{
public:
    // Loads the first plug-in of the bundle. Gives nullptr and a one-line reason when the
    // bundle is missing, is not a VST3 bundle, or its plug-in cannot be created.
    static std::unique_ptr<PluginHost> load (const juce::File& bundle, double sampleRate, int blockSize,
                                             juce::String& error);

    ~PluginHost();

    juce::AudioPluginInstance& plugin() noexcept { return *instance; }
    const juce::PluginDescription& description() const noexcept { return desc; }
    const juce::File& bundle() const noexcept { return bundleFile; }

    // A parameter by its name: the exact name first; failing that, the one name that
    // differs only in letter case and surrounding blanks (so "Trim OUT" finds "Trim OUT ").
    juce::AudioProcessorParameter* findParameter (const juce::String& name, juce::String& error) const;

    bool setNormalised (const juce::String& name, double value, juce::String& error);
    // Hands the text to the parameter's own parser, as a host's text entry does.
    bool setFromText (const juce::String& name, const juce::String& text, juce::String& error);

    // The host's whole saved state (component and controller chunks).
    juce::MemoryBlock saveState();
    void loadState (const juce::MemoryBlock& hostState);

    // The plug-in component's own state bytes, which is also what its preset files hold.
    juce::MemoryBlock saveComponentState();
    void loadComponentState (const juce::MemoryBlock& componentState);

    // Asks the plug-in without changing its current layout; call while not prepared.
    bool supportsLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output) const;
    bool setLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output, juce::String& error);

    PluginHost (const PluginHost&) = delete;
    PluginHost& operator= (const PluginHost&) = delete;

private:
    PluginHost() = default;

    juce::File bundleFile;
    juce::PluginDescription desc;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace k822host
