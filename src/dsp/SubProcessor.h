#pragma once

#include "dsp/DSPHost.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// One complete processing chain. Index 0 processes the audio and meters it; index 1
// renders the response curve. (Interface only for now: the stages arrive with the chain.)
class SubProcessor
{
public:
    SubProcessor (stk::DSPHost& host, int index);
    ~SubProcessor();

    void prepare (juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<double>& buffer);
    void parameterChanged (const juce::String& id, float value);

    int getIndex() const noexcept { return chainIndex; }

    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    int latencySamples = 0;

private:
    stk::DSPHost& dspHost;
    const int chainIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubProcessor)
};
