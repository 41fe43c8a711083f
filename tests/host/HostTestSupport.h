#pragma once

#include "BlockRenderer.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace k822hosttest
{
// The bundle this build made; the tests load nothing else.
juce::File builtBundle();

// Loads the built bundle at 48 kHz, 512-sample blocks; fails the calling test when it
// cannot (check the result with ASSERT_NE (..., nullptr)).
std::unique_ptr<k822host::PluginHost> loadBuiltPlugin();

// The same white noise for every call with the same arguments.
juce::AudioBuffer<float> noise (int channels, int samples, float peak = 0.5f);

// The plug-in's state tree from its component state bytes (nullptr when unreadable).
std::unique_ptr<juce::XmlElement> stateTree (const juce::MemoryBlock& componentState);

// Component state bytes in the plug-in's own form, made from a tree.
juce::MemoryBlock stateBytes (const juce::XmlElement& tree);

// Every "PARAM" child's "id" mapped to its "value" text.
std::map<juce::String, juce::String> parameterValues (const juce::XmlElement& tree);

// Renders a short noise burst and tells whether the plug-in still produced finite output
// of the right shape, in the given precision.
::testing::AssertionResult rendersFinite (k822host::PluginHost& host, int channels, bool doublePrecision);
} // namespace k822hosttest
