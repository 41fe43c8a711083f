#include "processor/PluginProcessor.h"

#include "processor/Identifiers.h"
#include "processor/ParameterText.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
} // namespace

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      subProcessors { std::make_unique<SubProcessor> (dspHost, 0), std::make_unique<SubProcessor> (dspHost, 1) },
      apvts (*this, &undoManager, k822::stateTypeName, createParameterLayout())
{
    refreshInfoStrings();

    for (const auto& id : parameterIds)
        if (apvts.getParameter (id) != nullptr)
            apvts.addParameterListener (id, this);

    setProcessingPrecision (juce::AudioProcessor::doublePrecision);
}

PluginProcessor::~PluginProcessor()
{
    stopTimer (0);
    stopTimer (8);

    for (const auto& id : parameterIds)
        apvts.removeParameterListener (id, this);
}

const juce::String PluginProcessor::getName() const
{
    return k822::productName;
}

void PluginProcessor::refreshInfoStrings()
{
    wrapperTypeName = juce::AudioProcessor::getWrapperTypeDescription (wrapperType);
    osName = juce::SystemStats::getOperatingSystemName();
}

void PluginProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto* inputBus = getBus (true, 0);
    processSpec = { sampleRate, (juce::uint32) juce::jmax (0, maximumBlockSize),
                    (juce::uint32) (inputBus != nullptr ? inputBus->getNumberOfChannels() : 0) };

    dspHost.setSampleRate (sampleRate);
    dspHost.setRateDivisor (1);

    chain (0).prepare (processSpec);
    if (chain (0).latencySamples != getLatencySamples())
        setLatencySamples (chain (0).latencySamples);

    juce::dsp::ProcessSpec responseSpec { sampleRate, processSpec.maximumBlockSize, 1 };
    chain (1).prepare (responseSpec);

    doubleBuffer.setSize (2, juce::jmax (1, maximumBlockSize), false, false, true);

    for (const auto& id : parameterIds)
        if (auto* p = apvts.getRawParameterValue (id))
            parameterChanged (id, p->load());
}

void PluginProcessor::releaseResources() {}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    chain (0).process (buffer);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int channels = buffer.getNumChannels();
    const int samples = buffer.getNumSamples();

    if (channels > doubleBuffer.getNumChannels() || samples > doubleBuffer.getNumSamples())
        return; // never allocate here; the host broke its prepared maximum

    juce::AudioBuffer<double> block (doubleBuffer.getArrayOfWritePointers(), channels, samples);
    for (int c = 0; c < channels; ++c)
    {
        auto* in = buffer.getReadPointer (c);
        auto* out = block.getWritePointer (c);
        for (int i = 0; i < samples; ++i)
            out[i] = in[i];
    }

    processBlock (block, midi);

    for (int c = 0; c < channels; ++c)
    {
        auto* in = block.getReadPointer (c);
        auto* out = buffer.getWritePointer (c);
        for (int i = 0; i < samples; ++i)
            out[i] = static_cast<float> (in[i]);
    }
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) {}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    return apvts.getParameter (k822::ids::bypass);
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->getTagName().equalsIgnoreCase (k822::stateTypeName))
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

void PluginProcessor::parameterChanged (const juce::String& parameterID, float)
{
    if (stateChanged.load() == false && isTimerRunning (0) && parameterID != k822::ids::bypass
        && parameterID != k822::ids::infoDump)
        stateChanged = true;

    auto* raw = apvts.getRawParameterValue (parameterID);
    if (raw == nullptr)
        return;

    chain (0).parameterChanged (parameterID, raw->load());
    chain (1).parameterChanged (parameterID, raw->load());
}

void PluginProcessor::timerCallback (int) {}

//==============================================================================
void PluginProcessor::addBoolParameter (Layout& layout, const juce::String& id, const juce::String& name,
                                        bool defaultValue, std::function<juce::String (bool, int)> valueToText,
                                        std::function<bool (const juce::String&)> textToValue)
{
    parameterIds.add (id);
    layout.add (std::make_unique<juce::AudioParameterBool> (
        juce::ParameterID { id, 1 }, name, defaultValue,
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction (std::move (valueToText))
            .withValueFromStringFunction (std::move (textToValue))));
}

void PluginProcessor::addFloatParameter (Layout& layout, const juce::String& id, const juce::String& name,
                                         float defaultValue, float start, float end, float interval, float skew,
                                         bool symmetricSkew, std::function<juce::String (float, int)> valueToText,
                                         std::function<float (const juce::String&)> textToValue)
{
    parameterIds.add (id);
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 }, name, juce::NormalisableRange<float> (start, end, interval, skew, symmetricSkew),
        defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction (std::move (valueToText))
            .withValueFromStringFunction (std::move (textToValue))));
}

juce::String PluginProcessor::getMatrixChoiceText (float value, int)
{
    return ParameterText::choiceName (k822::matrixModeNames, value);
}

juce::String PluginProcessor::getScaleChoiceText (float value, int)
{
    return ParameterText::choiceName (k822::scaleNames, value);
}

Layout PluginProcessor::createParameterLayout()
{
    using namespace ParameterText;
    namespace ids = k822::ids;
    Layout layout;

    const auto parseF = [] (const juce::String& t) { return parseNumber (t); };
    const auto parseB = [] (const juce::String& t) { return parseSwitch (t); };

    addBoolParameter (layout, ids::infoDump, "InfoDump", false, empty, parseB);
    addBoolParameter (layout, ids::bypass, "Bypass", false, onOff, parseB);
    addBoolParameter (layout, ids::polarity, "Polarity Flip", false, onOff, parseB);
    addBoolParameter (layout, ids::flipEq, "Flip Eq", false, onOff, parseB);

    for (int b = 0; b < k822::numBands; ++b)
        addFloatParameter (layout, k822::bandGainIds[b], "EQ " + juce::String (b + 1), 0.0f, -14.0f, 14.0f, 0.1f,
                           0.5f, true, plain1, parseF);

    parameterIds.add (ids::scale);
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { ids::scale, 1 }, "Scale", k822::scaleNames, 0,
        juce::AudioParameterChoiceAttributes().withStringFromValueFunction (
            [] (int index, int maxLength) { return getScaleChoiceText ((float) index, maxLength); })));

    addFloatParameter (layout, ids::mainOut, "MainOut", 0.0f, -24.0f, 14.0f, 0.01f, 1.53f, false, decibels2, parseF);
    addFloatParameter (layout, ids::drive, "Drive", 0.0f, 0.0f, 100.0f, 1.0f, 0.5f, false, percent0, parseF);

    for (int b = 0; b < k822::numBands; ++b)
        addFloatParameter (layout, k822::bandMinQIds[b], "Q" + juce::String (b + 1) + " Min",
                           k822::parameterDefaultMinQ[b], 0.1f, 2.0f, 0.01f, 1.0f, false, plain0, parseF);

    for (int b = 0; b < k822::numBands; ++b)
        addFloatParameter (layout, k822::bandMaxQIds[b], "Q" + juce::String (b + 1) + " Max",
                           k822::parameterDefaultMaxQ[b], 0.1f, 2.0f, 0.01f, 1.0f, false, plain0, parseF);

    addFloatParameter (layout, ids::voicing, "Voicing", 0.0f, voicingMin, voicingMax, 0.1f, 1.0f, false, decibels1, parseF);
    addFloatParameter (layout, ids::voicingSat, "Voicing Sat", 0.0f, 0.0f, 100.0f, 0.1f, 1.0f, false, percent1, parseF);
    addFloatParameter (layout, ids::eqSat, "Eq Sat", 0.0f, 0.0f, 100.0f, 0.1f, 1.0f, false, percent1, parseF);
    addFloatParameter (layout, ids::linkMin, "Link Min", 0.0f, 0.1f, 2.0f, 0.0001f, 1.0f, false, plain0, parseF);
    addFloatParameter (layout, ids::linkMax, "Link Max", 0.0f, 0.1f, 2.0f, 0.0001f, 1.0f, false, plain0, parseF);
    addFloatParameter (layout, ids::linkGain, "Link Gain", 0.0f, -14.0f, 14.0f, 0.1f, 1.0f, false, plain1, parseF);

    for (int e = 0; e < k822::numDriveEngines; ++e)
        addFloatParameter (layout, ids::driveAmountIds[e], "Drive " + juce::String (e + 1), 0.0f, 0.0f, 100.0f, 0.1f,
                           1.0f, false, plain1, parseF);

    for (int e = 0; e < k822::numDriveEngines; ++e)
        addBoolParameter (layout, ids::driveEngineActiveIds[e], "Drive " + juce::String (e + 1) + " Actv", true, empty,
                          parseB);

    for (int b = 0; b < k822::numBands; ++b)
        addFloatParameter (layout, k822::bandLinkIds[b], "LinkEQ" + juce::String (b + 1), 0.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                           false, plain0, parseF);

    for (int b = 0; b < k822::numBands; ++b)
        addBoolParameter (layout, ids::bandActiveIds[b], "EQ" + juce::String (b + 1) + " Actv", true, onOff, parseB);

    addFloatParameter (layout, ids::eqMulti, "Eq Multi", 0.0f, -50.0f, 50.0f, 0.1f, 1.0f, false, percent1, parseF);
    addFloatParameter (layout, ids::driveMulti, "Drive Multi", 0.0f, -50.0f, 50.0f, 0.1f, 1.0f, false, percent1, parseF);

    parameterIds.add (ids::matrixMode);
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { ids::matrixMode, 1 }, "Matrix", k822::matrixModeNames, 0,
        juce::AudioParameterChoiceAttributes().withStringFromValueFunction (
            [] (int index, int maxLength) { return getMatrixChoiceText ((float) index, maxLength); })));

    addBoolParameter (layout, ids::matrixSolo, "Matrix Solo", false, empty, parseB);
    addFloatParameter (layout, ids::trimIn, "Trim IN", 0.0f, -12.0f, 12.0f, 0.01f, 1.0f, false, decibels2, parseF);
    addFloatParameter (layout, ids::trimOut, "Trim OUT ", 0.0f, -12.0f, 12.0f, 0.01f, 1.0f, false, decibels2, parseF);

    return layout;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
