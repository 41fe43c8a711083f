/*
 * Turns a float buffer into the plug-in's output in one pass. The entry point checks the settings
 * and readies the plug-in, then picks a float or double copy loop that feeds the blocks in order
 * through one reused buffer. The plug-in stays prepared after the set-up step, and rendering
 * releases it at the end.
 */
#include "BlockRenderer.h"

namespace k822host
{
// The checks on channels, block size and rate come before the plug-in is touched, so those
// failures leave its state alone.
bool BlockRenderer::prepare (PluginHost& host, int channels, const Settings& settings, juce::String& error)
{
    auto& plugin = host.plugin();

    if (channels != 1 && channels != 2)
    {
        error = "only mono and stereo can be rendered, not " + juce::String (channels) + " channels";
        return false;
    }

    if (settings.blockSize < 1)
    {
        error = "the block size must be at least 1";
        return false;
    }

    // Written as a negated comparison so that NaN is refused too.
    if (! (settings.sampleRate > 0.0))
    {
        error = "the sample rate must be above 0";
        return false;
    }

    // The bus layout may only change while the plug-in is not prepared.
    plugin.releaseResources();

    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

    if (! host.setLayout (set, set, error))
        return false;

    if (settings.doublePrecision && ! plugin.supportsDoublePrecisionProcessing())
    {
        error = "the plug-in does not process double precision";
        return false;
    }

    // Precision has to be settled before prepareToPlay, where the plug-in sizes its buffers for
    // it.
    plugin.setProcessingPrecision (settings.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                            : juce::AudioProcessor::singlePrecision);
    plugin.setNonRealtime (true);
    plugin.prepareToPlay (settings.sampleRate, settings.blockSize);
    return true;
}

bool BlockRenderer::render (PluginHost& host, const juce::AudioBuffer<float>& input, const Settings& settings,
                            juce::AudioBuffer<float>& output, juce::String& error)
{
    if (! prepare (host, input.getNumChannels(), settings, error))
        return false;

    output.setSize (input.getNumChannels(), input.getNumSamples());

    if (settings.doublePrecision)
        processAll<double> (host.plugin(), input, settings.blockSize, output);
    else
        processAll<float> (host.plugin(), input, settings.blockSize, output);

    host.plugin().releaseResources();
    return true;
}

template <typename Sample>
void BlockRenderer::processAll (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                int blockSize, juce::AudioBuffer<float>& output)
{
    const int channels = input.getNumChannels();
    const int total = input.getNumSamples();
    juce::AudioBuffer<Sample> block (channels, blockSize);
    juce::MidiBuffer midi;

    // With 1200 samples and blocks of 512, n runs 512, 512, 176.
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        // Refers to the prepared block's memory, so a short last block allocates nothing.
        juce::AudioBuffer<Sample> view (block.getArrayOfWritePointers(), channels, n);

        for (int c = 0; c < channels; ++c)
        {
            const auto* in = input.getReadPointer (c, start);
            auto* out = view.getWritePointer (c);

            for (int i = 0; i < n; ++i)
                out[i] = (Sample) in[i];
        }

        // A plug-in may leave its own events in the buffer, and they must not enter the next
        // block.
        midi.clear();
        plugin.processBlock (view, midi);

        // processBlock worked in place, so the view now holds the result.
        for (int c = 0; c < channels; ++c)
        {
            const auto* in = view.getReadPointer (c);
            auto* out = output.getWritePointer (c, start);

            for (int i = 0; i < n; ++i)
                out[i] = (float) in[i];
        }
    }
}
} // namespace k822host
