/*
 * Brings a VST3 bundle to a live instance and gives the rest of the tool named access to its
 * parameters, state and bus layout. Loading is the only way to get an object, and it hands one out
 * only once the instance exists, which is why the other methods use the instance unchecked.
 * Failures come back as false or null with a message in the caller's error string. Component state
 * passes through the same whole-state calls as host state, wrapped or unwrapped on the way.
 */
#include "PluginHost.h"

#include "HostStateBlob.h"

namespace k822host
{
namespace
{
juce::String quoted (const juce::String& s)
{
    return "\"" + s + "\"";
}
} // namespace

// Each step has its own message, from the missing path to the failed creation, so the user learns
// how far loading got.
std::unique_ptr<PluginHost> PluginHost::load (const juce::File& bundle, double sampleRate, int blockSize,
                                              juce::String& error)
{
    if (! bundle.exists())
    {
        error = "plug-in bundle not found: " + bundle.getFullPathName();
        return {};
    }

    juce::VST3PluginFormat format;

    if (! format.fileMightContainThisPluginType (bundle.getFullPathName()))
    {
        error = "not a VST3 bundle (the name must end in .vst3): " + bundle.getFullPathName();
        return {};
    }

    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        error = "the bundle holds no loadable VST3 plug-in: " + bundle.getFullPathName();
        return {};
    }

    std::unique_ptr<PluginHost> host (new PluginHost());
    host->bundleFile = bundle;
    // Copied because the array owns the descriptions and frees them when this function returns.
    host->desc = *found.getFirst();

    juce::String creationError;
    host->instance = format.createInstanceFromDescription (host->desc, sampleRate, blockSize, creationError);

    // An early return destroys the half-built host, and its destructor therefore has to accept a
    // null instance.
    if (host->instance == nullptr)
    {
        error = "the plug-in in " + bundle.getFullPathName() + " could not be created"
                + (creationError.isNotEmpty() ? ": " + creationError : juce::String());
        return {};
    }

    return host;
}

PluginHost::~PluginHost()
{
    if (instance != nullptr)
        instance->releaseResources();
}

// Exact matches are searched first over the whole list, so with both "Gain" and "gain" present,
// asking for "gain" gets the second rather than an ambiguity.
juce::AudioProcessorParameter* PluginHost::findParameter (const juce::String& name, juce::String& error) const
{
    const auto& params = instance->getParameters();

    for (auto* p : params)
        if (p->getName (1024) == name)
            return p;

    // The loose pass counts its matches instead of stopping at the first, since two names that
    // differ only in case or blanks must be reported, not picked by position.
    juce::AudioProcessorParameter* loose = nullptr;
    int looseMatches = 0;

    for (auto* p : params)
    {
        if (p->getName (1024).trim().equalsIgnoreCase (name.trim()))
        {
            loose = p;
            ++looseMatches;
        }
    }

    if (looseMatches == 1)
        return loose;

    error = looseMatches > 1 ? "ambiguous parameter name " + quoted (name) + " (give the exact name)"
                             : "unknown parameter " + quoted (name) + " (see --list)";
    return nullptr;
}

bool PluginHost::setNormalised (const juce::String& name, double value, juce::String& error)
{
    auto* p = findParameter (name, error);

    if (p == nullptr)
        return false;

    // The finite test matters because NaN passes both range comparisons.
    if (! std::isfinite (value) || value < 0.0 || value > 1.0)
    {
        error = "value for " + quoted (name) + " must be a normalised number from 0 to 1";
        return false;
    }

    p->setValueNotifyingHost ((float) value);
    return true;
}

bool PluginHost::setFromText (const juce::String& name, const juce::String& text, juce::String& error)
{
    auto* p = findParameter (name, error);

    if (p == nullptr)
        return false;

    const auto value = p->getValueForText (text);

    if (! std::isfinite (value))
    {
        error = "the plug-in could not read " + quoted (text) + " for " + quoted (name);
        return false;
    }

    // A parser may return a value outside the normalised range, so 1.2 is clamped to 1, whereas a
    // number given directly is refused.
    p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    return true;
}

juce::MemoryBlock PluginHost::saveState()
{
    juce::MemoryBlock block;
    instance->getStateInformation (block);
    return block;
}

void PluginHost::loadState (const juce::MemoryBlock& hostState)
{
    instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
}

juce::MemoryBlock PluginHost::saveComponentState()
{
    // Gives an empty block when the saved state holds no readable component chunk.
    return HostStateBlob::componentChunk (saveState());
}

void PluginHost::loadComponentState (const juce::MemoryBlock& componentState)
{
    loadState (HostStateBlob::fromComponentChunk (componentState));
}

// Works on a copy of the current layout and replaces only the first bus on each side, so further
// buses such as a side-chain are asked about as they stand.
bool PluginHost::supportsLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output) const
{
    auto layout = instance->getBusesLayout();

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    layout.inputBuses.getReference (0) = input;
    layout.outputBuses.getReference (0) = output;
    return instance->checkBusesLayoutSupported (layout);
}

bool PluginHost::setLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output,
                            juce::String& error)
{
    auto layout = instance->getBusesLayout();

    if (! layout.inputBuses.isEmpty() && ! layout.outputBuses.isEmpty())
    {
        layout.inputBuses.getReference (0) = input;
        layout.outputBuses.getReference (0) = output;

        if (instance->setBusesLayout (layout))
            return true;
    }

    // Reached both when the plug-in has no input or no output bus and when it turns the layout
    // down.
    error = "the plug-in refuses the layout " + input.getDescription() + " in, " + output.getDescription() + " out";
    return false;
}
} // namespace k822host
