#pragma once

#include "TestSignal.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace k822host
{
// The render tool's options, parsed from its arguments. Parsing checks everything that
// can be checked without the plug-in; the first problem comes back as a one-line reason.
class RenderCommandLine
{
public:
    struct Setting
    {
        juce::String name;
        juce::String value;
        bool asText = false; // through the parameter's own text parser, else normalised
    };

    static std::optional<RenderCommandLine> parse (const juce::StringArray& args, juce::String& error);
    static juce::String usage();

    bool help = false;
    bool list = false;
    juce::String pluginPath;
    juce::String inputPath;
    std::optional<TestSignal::Kind> generate;
    double seconds = 2.0;
    double frequencyHz = 1000.0;
    double levelDb = -12.0;
    std::optional<double> sampleRate;
    juce::String outputPath;
    int bitsPerSample = 32;
    int blockSize = 512;
    // Times the plug-in (and the reference workload) for about this many seconds each.
    std::optional<double> benchSeconds;
    bool doublePrecision = false;
    std::optional<int> channels;
    juce::String statePath;
    juce::String saveStatePath;
    std::vector<Setting> settings;

    // Strict number reading: the whole text must be the number.
    static std::optional<double> parseNumber (const juce::String& text);
    static std::optional<int> parseInteger (const juce::String& text);
};
} // namespace k822host
