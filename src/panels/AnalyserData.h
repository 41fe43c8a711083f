#pragma once

#include "dsp/realtime/SingleChannelSampleFifo.h"
#include "panels/SpectrumFrameGenerator.h"

#include <juce_audio_basics/juce_audio_basics.h>

// One analysed signal: drains its queue into a sliding window of the newest 4096
// samples and keeps the spectrum of that window. Message thread.
class AnalyserData
{
public:
    using Queue = SingleChannelSampleFifo<juce::AudioBuffer<float>>;

    explicit AnalyserData (Queue& queueToDrain);

    // Takes every waiting block and transforms the window once, which gives the frame a
    // transform after every block would have left. Nothing waiting keeps the spectrum.
    // A full queue means newer audio was dropped: it is emptied and the spectrum kept.
    void pullAndAnalyse (double sampleRate);

    const SpectrumFrameGenerator& getGenerator() const noexcept { return generator; }
    const juce::AudioBuffer<float>& getWindow() const noexcept { return monoBuffer; }

private:
    static constexpr int windowBlocks = SpectrumFrameGenerator::fftSize / Queue::preparedBlockSize;

    juce::AudioBuffer<float> monoBuffer;
    SpectrumFrameGenerator generator;
    Queue& queue;
    // The newest blocks of a tick, as a ring of windowBlocks places.
    juce::AudioBuffer<float> recent;
    juce::AudioBuffer<float> block;

    JUCE_DECLARE_NON_COPYABLE (AnalyserData)
};
