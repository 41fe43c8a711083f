#pragma once

#include "dsp/DSPHost.h"
#include "dsp/SubProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// The plug-in's audio processor: owner of the parameter state, both processing chains
// and everything else on the audio side.
class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;

    // Sets wrapperTypeName and osName from the framework.
    void refreshInfoStrings();

    SubProcessor& chain (int index) noexcept { return *subProcessors[(size_t) index]; }
    const SubProcessor& chain (int index) const noexcept { return *subProcessors[(size_t) index]; }

    //==========================================================================
    stk::DSPHost dspHost;
    std::array<std::unique_ptr<SubProcessor>, 2> subProcessors;

    juce::String wrapperTypeName;
    juce::String osName;

    std::atomic<bool> stateChanged { false };
    std::atomic<bool> editorRefreshPending { false };
    juce::dsp::ProcessSpec processSpec { 44100.0, 512, 2 };
    juce::MemoryBlock stateSlotB, stateSlotA;
    int activeStateSlot = 0;
    juce::StringArray parameterIds;
    float voicingMin = -6.0f;
    float voicingMax = 6.0f;

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;

    std::atomic<bool> isPlaying { false };
    std::atomic<bool> presetModified { false };

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    void addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
                           const juce::String& name, bool defaultValue,
                           std::function<juce::String (bool, int)> valueToText,
                           std::function<bool (const juce::String&)> textToValue);

    void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
                            const juce::String& name, float defaultValue, float start, float end, float interval,
                            float skew, bool symmetricSkew, std::function<juce::String (float, int)> valueToText,
                            std::function<float (const juce::String&)> textToValue);

public:
    static juce::String getMatrixChoiceText (float value, int maximumLength);
    static juce::String getScaleChoiceText (float value, int maximumLength);

private:
    juce::AudioBuffer<double> doubleBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
