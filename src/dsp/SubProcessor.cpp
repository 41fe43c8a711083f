#include "dsp/SubProcessor.h"

SubProcessor::SubProcessor (stk::DSPHost& host, int index) : dspHost (host), chainIndex (index) {}

SubProcessor::~SubProcessor() = default;

void SubProcessor::prepare (juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
}

void SubProcessor::process (juce::AudioBuffer<double>&) {}

void SubProcessor::parameterChanged (const juce::String&, float) {}
