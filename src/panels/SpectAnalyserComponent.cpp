#include "panels/SpectAnalyserComponent.h"

#include "processor/PluginProcessor.h"

SpectAnalyserComponent::SpectAnalyserComponent (PluginProcessor& p, AnalyserData::Queue& outputQueue)
    : processor (p), outputAnalyser (outputQueue)
{
    startTimer (timerIntervalMs);
}

SpectAnalyserComponent::~SpectAnalyserComponent()
{
    stopTimer();
}

void SpectAnalyserComponent::timerCallback()
{
    // The last preparation's rate, read whole: a host may prepare on its own thread, and
    // the framework's own rate is 0 until then.
    outputAnalyser.pullAndAnalyse (processor.processSpec.load().sampleRate);
}
