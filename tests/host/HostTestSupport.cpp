/*
 * Supplies what the hosted tests share: a loaded plug-in, repeatable noise, conversion between
 * state bytes and XML, and a render check. stateTree and stateBytes work in opposite directions,
 * so a test can read a state, edit the tree and hand it back. rendersFinite feeds the noise
 * through the host's block renderer and reports the first thing that went wrong.
 */
#include "HostTestSupport.h"

#include "SignalStats.h"
#include "support/Noise.h"

namespace k822hosttest
{
juce::File builtBundle()
{
    return juce::File (K822_BUILT_BUNDLE);
}

std::unique_ptr<k822host::PluginHost> loadBuiltPlugin()
{
    juce::String error;
    auto host = k822host::PluginHost::load (builtBundle(), 48000.0, 512, error);
    // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function with
    // a result. The null pointer goes on to the caller.
    EXPECT_NE (host, nullptr) << error;
    return host;
}

juce::AudioBuffer<float> noise (int channels, int samples, float peak)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    // A new generator with a fixed seed per call, so earlier calls cannot shift the samples.
    return k822test::Noise (822, peak).fill (buffer);
}

std::unique_ptr<juce::XmlElement> stateTree (const juce::MemoryBlock& componentState)
{
    return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
}

juce::MemoryBlock stateBytes (const juce::XmlElement& tree)
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (tree, bytes);
    return bytes;
}

std::map<juce::String, juce::String> parameterValues (const juce::XmlElement& tree)
{
    std::map<juce::String, juce::String> values;

    // A repeated id keeps its last value, and the map sorts by id, so comparing two maps ignores
    // the order of the children.
    for (auto* child : tree.getChildWithTagNameIterator ("PARAM"))
        values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");

    return values;
}

::testing::AssertionResult rendersFinite (k822host::PluginHost& host, int channels, bool doublePrecision)
{
    k822host::BlockRenderer::Settings settings;
    settings.sampleRate = 48000.0;
    settings.blockSize = 256;
    settings.doublePrecision = doublePrecision;

    // 4000 is no multiple of 256: 15 full blocks leave 160 samples over.
    const auto input = noise (channels, 4000);
    juce::AudioBuffer<float> output;
    juce::String error;

    if (! k822host::BlockRenderer::render (host, input, settings, output, error))
        return ::testing::AssertionFailure() << "render failed: " << error;

    // The shape is checked before the samples, since an empty buffer has no non-finite sample to
    // find.
    if (output.getNumChannels() != channels || output.getNumSamples() != input.getNumSamples())
        return ::testing::AssertionFailure() << "output is " << output.getNumChannels() << " x "
                                             << output.getNumSamples();

    if (! k822host::SignalStats::measure (output).allFinite)
        return ::testing::AssertionFailure() << "output holds non-finite samples";

    return ::testing::AssertionSuccess();
}
} // namespace k822hosttest
