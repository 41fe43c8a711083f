#pragma once

#include "BlockRenderer.h"

namespace k822host
{
// Times a hosted plug-in as a host drives it: the input is converted to the processing
// precision before the clock starts, each block is copied in and processed, and nothing
// is read or written to disk in the timed loop. The input is run through again and again
// for about the given wall-clock time; each pass is one round and the median round counts.
// The reference workload runs the same rounds over the same blocks, so the figures also
// come as a ratio that holds across machines.
class BlockBench
{
public:
    struct Figures
    {
        int rounds = 0;
        double xRealTime = 0.0;
        double nanosecondsPerSample = 0.0; // per sample and channel
    };

    struct Result
    {
        Figures plugin;
        Figures reference;
        // The plug-in's cost as a multiple of the reference's.
        double xReference = 0.0;
    };

    static bool run (PluginHost& host, const juce::AudioBuffer<float>& input, const BlockRenderer::Settings& settings,
                     double seconds, Result& result, juce::String& error);
};
} // namespace k822host
