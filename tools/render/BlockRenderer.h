#pragma once

#include "PluginHost.h"

namespace k822host
{
// Runs a whole buffer through a hosted plug-in in blocks, as an offline host does: the
// layout follows the buffer's channel count (1 or 2, the same in and out), the plug-in is
// prepared once for the block size and the chosen precision, and every block after the
// last full one is shorter. The output has the input's length; the plug-in's latency is
// left in it (the caller reads it from the plug-in).
class BlockRenderer
{
public:
    struct Settings
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        bool doublePrecision = false;
    };

    static bool render (PluginHost& host, const juce::AudioBuffer<float>& input, const Settings& settings,
                        juce::AudioBuffer<float>& output, juce::String& error);

    // Prepares the plug-in for blocks of this layout and precision (what render does first).
    static bool prepare (PluginHost& host, int channels, const Settings& settings, juce::String& error);

private:
    template <typename Sample>
    static void processAll (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, int blockSize,
                            juce::AudioBuffer<float>& output);
};
} // namespace k822host
