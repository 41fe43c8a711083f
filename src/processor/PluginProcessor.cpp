/*
 * Connects the host to two DSP chains: chain 0 processes the audio, chain 1 serves the response
 * measurement, and a ParameterRoute for each parameter feeds both. Audio blocks are cut to the
 * prepared size, run through the chain or the delayed dry path, and may leave samples in a ring
 * that a timer moves to the spectrum queue. Preparation holds preparationLock, which the timers
 * and measurements only try to take. State reads and writes hold stateLock, and a restored state
 * keeps a replacement window open until a queued message closes it.
 */
#include "processor/PluginProcessor.h"

#include "dsp/VoicingStage.h"
#include "presets/ExtraSettings.h"
#include "presets/PresetPaths.h"

#include "editor/PluginEditor.h"

#include "processor/Identifiers.h"
#include "processor/ParameterSlots.h"
#include "processor/ParameterText.h"

#include <algorithm>
#include <cmath>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// The working block size when a host reports none; longer blocks go in pieces.
constexpr int fallbackBlockSize = 512;
} // namespace

// createParameterLayout fills parameterIds while apvts is being built, which is why the body can
// walk the registered ids. The routes come before the default preset is loaded, so its values
// reach the chains through them.
PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      subProcessors { std::make_unique<SubProcessor> (dspHost, 0), std::make_unique<SubProcessor> (dspHost, 1) },
      apvts (*this, &undoManager, k822::stateTypeName, createParameterLayout()),
      bypassParameter (apvts.getParameter (k822::ids::bypass)),
      presetHelper (apvts, &undoManager, stateLock, PresetPaths().root())
{
    // The window is shared with queued messages, which reach the processor only through this
    // pointer; the destructor sets it back to null.
    replacementWindow->owner = this;
    refreshInfoStrings();

    // Each route is the listener for its own parameter. Holding them by unique_ptr keeps their
    // addresses fixed while the vector grows, as apvts stores the bare pointers.
    for (const auto& id : parameterIds)
    {
        routes.push_back (std::make_unique<ParameterRoute> (*this, id));
        apvts.addParameterListener (id, routes.back().get());
    }

    // Under AAX the default is not loaded here; editorShouldLoadDefaultPreset decides about it
    // later. The test needs the name that refreshInfoStrings has just set.
    if (! wrapperTypeName.equalsIgnoreCase ("AAX"))
        loadDefaultPreset();

    // Loading the Default is not a change made by anyone.
    stateTouched = false;

    // The chains work in double. A host that still sends float blocks is served by the float
    // overload, which converts piece by piece.
    setProcessingPrecision (juce::AudioProcessor::doublePrecision);

    // The oversampler's delay is fixed at construction, so the latency is reported before
    // the first preparation: a VST3 host reads it while setting up, before the plug-in is
    // activated and prepared (and hears of later changes only through its message loop).
    setLatencySamples ((int) SubProcessor::getExactLatency());
}

PluginProcessor::~PluginProcessor()
{
    {
        // Taking the lock waits for a replacement message that is just notifying through the
        // owner. A message that runs later finds null and leaves the processor alone.
        const juce::ScopedLock sl (replacementWindow->ownerLock);
        replacementWindow->owner = nullptr;
    }

    // Before any member goes: a tick must never see a half-destroyed processor.
    stopModifiedTracking();
    stopTimer (analysisTimerId);

    // The routes are still alive here; apvts must drop its pointers to them before the vector is
    // destroyed.
    for (const auto& r : routes)
        apvts.removeParameterListener (r->id, r.get());
}

// Looks up the slot, the parameter and its raw value once, so that a change later costs no string
// search. The raw value is in the parameter's own units, the one from getValue() is normalised to
// 0..1.
PluginProcessor::ParameterRoute::ParameterRoute (PluginProcessor& processor, const juce::String& parameterId)
    : owner (processor),
      id (parameterId),
      slot (k822::chainSlotFor (parameterId)),
      marksStateChanged (parameterId != k822::ids::bypass && parameterId != k822::ids::infoDump),
      parameter (processor.apvts.getParameter (parameterId)),
      value (processor.apvts.getRawParameterValue (parameterId))
{
    jassert (parameter != nullptr && value != nullptr);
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

//==============================================================================
namespace
{
// A quarter second of samples, rounded up: 11025 at 44.1 kHz, 12000 at 48 kHz. The negated test
// sends zero, negative and NaN rates to 1, and limiting the value while it is still a double keeps
// the cast to int in range.
int analysisRingSamples (double sampleRate)
{
    const double quarterSecond = std::ceil (0.25 * sampleRate);
    if (! (quarterSecond > 0.0))
        return 1;

    return (int) std::min (quarterSecond, (double) AnalysisSampleRing::maximumCapacity);
}
} // namespace

// Prepares both chains, the measurement, the analysis ring and the scratch buffers, then sends the
// current parameter values to the chains. The lock keeps the analysis timer and the response
// measurements out while these objects are resized.
void PluginProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const juce::ScopedLock preparing (preparationLock);

    const auto* inputBus = getBus (true, 0);
    const int blockSize = maximumBlockSize < 1 ? fallbackBlockSize : maximumBlockSize;
    juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize,
                                  (juce::uint32) (inputBus != nullptr ? inputBus->getNumberOfChannels() : 0) };
    processSpec.store (spec);

    // Both chains were built on this one dspHost, so its rate is set before either of them is
    // prepared.
    dspHost.setSampleRate (sampleRate);
    dspHost.setRateDivisor (1);

    chain (0).prepare (spec);
    // Forgets the last matrix mode, so the next block that carries an unprocessed half starts with
    // a fresh companion.
    unprocessedHalfMode = 0;
    if (chain (0).getLatencySamples() != getLatencySamples())
        setLatencySamples (chain (0).getLatencySamples());

    startTimer (analysisTimerId, 50);

    // The measurement chain is prepared with one channel at the same rate, and the callback runs
    // the test signal through it. Measuring therefore leaves the filter state of the audible chain
    // alone.
    juce::dsp::ProcessSpec responseSpec { sampleRate, (juce::uint32) blockSize, 1 };
    irProcessor.prepare (responseSpec, nullptr);
    chain (1).prepare (responseSpec);
    irProcessor.processingCallback = [this] (juce::AudioBuffer<double>& b) { chain (1).process (b); };
    responseNeedsSettling = true;

    spectrumOutputFifo.prepare();
    // Room for a quarter of a second and two blocks, so the analysis timer may run late.
    outputAnalysisBuffer.prepare (juce::jmax (analysisRingSamples (sampleRate), 2 * blockSize));

    // Every temporary of the block road, sized once here.
    const int channels = juce::jmax (2, getTotalNumInputChannels(), getTotalNumOutputChannels());
    const int samples = juce::jmax (1, blockSize);
    // The float road converts into this buffer, so it holds at least two channels and as many as
    // the wider of input and output.
    doubleBuffer.setSize (channels, samples, false, true, false);
    for (auto* b : { &midBuffer, &sideBuffer, &dryBuffer })
        b->setSize (2, samples, false, true, false);

    // The dry signal is delayed by the chain's own latency, so switching to bypass does not shift
    // the audio in time. It has to follow the chain's preparation, which settles that latency.
    dryDelay.prepare (juce::dsp::ProcessSpec { sampleRate, (juce::uint32) samples, 2 });
    dryDelay.setDelay ((double) chain (0).getLatencySamples(), -1);

    // Set after the buffers have their size. While it is 0, forEachChunk returns at once, so no
    // block can reach unsized scratch memory.
    preparedBlockSize = blockSize;

    // Passes false because reapplying values is not a user change and must not set stateTouched.
    for (const auto& r : routes)
        route (*r, false);
}

void PluginProcessor::releaseResources() {}

//==============================================================================
PluginProcessor::BlockSwitches PluginProcessor::readSwitches() const noexcept
{
    // Read once for each host block and handed to its pieces, so a switch moved in the middle of a
    // long block takes effect at the next one instead of between two pieces.
    const auto& c = chain (0);
    return { c.bypassValue.load() != 0.0f, (int) c.matrixModeValue.load(), c.matrixSoloValue.load() != 0.0f };
}

// Called from the process callbacks, the time when a play head may be asked for its position.
// Without a play head or a position the flag is false, and the analysis then shows silence.
void PluginProcessor::updatePlayingFlag() noexcept
{
    bool playing = false;

    if (auto* head = getPlayHead())
        if (auto position = head->getPosition())
            playing = position->getIsPlaying();

    isPlaying.store (playing);
}

// Blocks longer than the prepared maximum are processed in prepared-size pieces, so
// nothing on the road ever needs more room than prepareToPlay gave it. Before the
// first preparation the block passes unchanged.
template <typename Function>
void PluginProcessor::forEachChunk (juce::AudioBuffer<double>& buffer, Function&& function) noexcept
{
    const int total = buffer.getNumSamples();
    if (preparedBlockSize <= 0 || total <= 0)
        return;

    // With 1200 samples and a prepared size of 512 the pieces start at 0, 512 and 1024 and hold
    // 512, 512 and 176 samples.
    for (int start = 0; start < total; start += preparedBlockSize)
    {
        // Refers to the host's memory at an offset, so the work happens in place and nothing is
        // copied back.
        juce::AudioBuffer<double> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                         juce::jmin (preparedBlockSize, total - start));
        function (piece);
    }
}

// The float road uses the same cutting, but each piece is converted into the start of
// doubleBuffer, processed there and converted back before the next one overwrites it. Channels
// beyond those of doubleBuffer stay as the host sent them.
template <typename Function>
void PluginProcessor::forEachChunk (juce::AudioBuffer<float>& buffer, Function&& function) noexcept
{
    const int total = buffer.getNumSamples();
    const int channels = juce::jmin (buffer.getNumChannels(), doubleBuffer.getNumChannels());
    if (preparedBlockSize <= 0 || total <= 0)
        return;

    for (int start = 0; start < total; start += preparedBlockSize)
    {
        const int length = juce::jmin (preparedBlockSize, total - start);
        juce::AudioBuffer<double> piece (doubleBuffer.getArrayOfWritePointers(), channels, 0, length);

        for (int c = 0; c < channels; ++c)
        {
            const auto* in = buffer.getReadPointer (c, start);
            auto* out = piece.getWritePointer (c);
            for (int i = 0; i < length; ++i)
                out[i] = in[i];
        }

        function (piece);

        for (int c = 0; c < channels; ++c)
        {
            const auto* in = piece.getReadPointer (c);
            auto* out = buffer.getWritePointer (c, start);
            for (int i = 0; i < length; ++i)
                out[i] = static_cast<float> (in[i]);
        }
    }
}

// The normal road. Denormals are switched off for the whole call, and the switches are read before
// the block is cut.
void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    updatePlayingFlag();
    const auto switches = readSwitches();
    forEachChunk (buffer, [&] (juce::AudioBuffer<double>& piece) { processRoad (piece, switches); });
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    updatePlayingFlag();
    const auto switches = readSwitches();
    forEachChunk (buffer, [&] (juce::AudioBuffer<double>& piece) { processRoad (piece, switches); });
}

// Used when the host itself bypasses the plug-in. The chain is not run, but the dry delay is, so
// the output keeps the latency the host was told about.
void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    updatePlayingFlag();
    forEachChunk (buffer, [&] (juce::AudioBuffer<double>& piece) { processHostBypassed (piece); });
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    updatePlayingFlag();
    forEachChunk (buffer, [&] (juce::AudioBuffer<double>& piece) { processHostBypassed (piece); });
}

void PluginProcessor::processRoad (juce::AudioBuffer<double>& block, const BlockSwitches& switches) noexcept
{
    // Must come before processMain, which overwrites the block in place; afterwards the dry input
    // would be gone.
    feedDryDelay (block, switches.bypassed);

    if (switches.bypassed)
    {
        // The companion gets no signal while bypassed. Clearing the mode makes it restart when a
        // matrix mode comes back.
        unprocessedHalfMode = 0;
        // The bypassed branch writes nothing to the analysis ring, unlike a bypass by the host.
        takeDelayedDry (block);
    }
    else
    {
        processMain (block, switches);
    }
}

void PluginProcessor::processHostBypassed (juce::AudioBuffer<double>& block) noexcept
{
    unprocessedHalfMode = 0;
    feedDryDelay (block, true);
    takeDelayedDry (block);
    publishAnalysisChannel (block);
}

// The dry signal runs through its own latency delay on every block, whatever the road,
// so a switch into bypass continues from the input that really preceded it instead of
// from whatever a delay fed only while bypassed last held. The delayed samples are only
// read out when the block is going to use them.
void PluginProcessor::feedDryDelay (const juce::AudioBuffer<double>& block, bool delayedWanted) noexcept
{
    if (! delayedWanted)
    {
        dryDelay.push (block);
        return;
    }

    const int n = block.getNumSamples();
    // The delay and its buffer have two channels, so further channels are neither delayed nor
    // replaced.
    const int channels = juce::jmin (2, block.getNumChannels());
    // A view of the preallocated buffer with just this piece's length; the pieces never exceed the
    // prepared size it was given.
    juce::AudioBuffer<double> dry (dryBuffer.getArrayOfWritePointers(), channels, 0, n);

    for (int c = 0; c < channels; ++c)
        dry.copyFrom (c, 0, block, c, 0, n);

    dryDelay.process (dry);
}

// Valid only after feedDryDelay was called with true for the same piece; otherwise dryBuffer still
// holds samples from an earlier one.
void PluginProcessor::takeDelayedDry (juce::AudioBuffer<double>& block) noexcept
{
    for (int c = 0; c < juce::jmin (2, block.getNumChannels()); ++c)
        block.copyFrom (c, 0, dryBuffer, c, 0, block.getNumSamples());
}

// Runs the chain in one of three ways: on the plain block, on the mid or side half, or on one
// channel of the pair. In the last two the untouched half travels along as the chain's companion,
// so that it stays aligned with the processed one. The result then goes to the analysis.
void PluginProcessor::processMain (juce::AudioBuffer<double>& block, const BlockSwitches& switches) noexcept
{
    auto& chain0 = chain (0);
    const int n = block.getNumSamples();

    // A matrix needs two channels, so a mono bus or block is processed plainly whatever the mode
    // says.
    if (getMainBusNumInputChannels() < 2 || block.getNumChannels() < 2 || switches.matrixMode == k822::matrixStereo)
    {
        unprocessedHalfMode = 0;
        chain0.process (block);
        pushAnalysisDownmix (block);
        return;
    }

    juce::AudioBuffer<double> mid (midBuffer.getArrayOfWritePointers(), 2, 0, n);
    juce::AudioBuffer<double> side (sideBuffer.getArrayOfWritePointers(), 2, 0, n);

    switch (switches.matrixMode)
    {
        case k822::matrixMid: // the side half stays unprocessed, aligned with the processed mid
        case k822::matrixSide: // the reverse
        {
            // References, so the code below is the same for both modes: in Mid the chain works on
            // mid with side as the companion, in Side the roles are swapped.
            auto& processed = switches.matrixMode == k822::matrixMid ? mid : side;
            auto& unprocessed = switches.matrixMode == k822::matrixMid ? side : mid;

            encodeMidSide (block, mid, side);

            startUnprocessedHalf (switches.matrixMode);
            // One companion channel is enough, as both channels of a half are equal and the
            // decoder reads channel 0 of each.
            chain0.process (processed, unprocessed.getWritePointer (0));
            decodeMidSide (mid, side, block, switches.matrixMode, switches.solo);
            break;
        }

        case k822::matrixLeft:
        case k822::matrixRight:
        {
            // Left keeps channel 0 and passes on 1; Right keeps 1 and passes on 0.
            const int kept = switches.matrixMode == k822::matrixLeft ? 0 : 1;
            const int other = 1 - kept;

            // The chain takes the kept channel in place and a copy of the other, whose
            // result is not used; the other channel itself goes on unprocessed in place.
            mid.copyFrom (0, 0, block, other, 0, n);
            // Both signals stay at their own index, so in Right mode the chain sees the copied
            // left at 0 and the real right at 1. Only the real one is written into the block.
            double* channels[2];
            channels[kept] = block.getWritePointer (kept);
            channels[other] = mid.getWritePointer (0);
            juce::AudioBuffer<double> pair (channels, 2, n);
            startUnprocessedHalf (switches.matrixMode);
            chain0.process (pair, block.getWritePointer (other));

            // Solo silences the unprocessed channel and leaves the processed one on its own side.
            if (switches.solo)
                block.clear (other, 0, n);
            break;
        }

        // A mode outside the enum leaves the block as it came; it is still analysed.
        default:
            break;
    }

    pushAnalysisDownmix (block);
}

// A change of mode (or a block that did not use the pair) changes what the pair carries,
// so it starts again from silence rather than from another signal's filter state.
// The half is one channel: Mid and Side carry the same signal in both, L and R keep one.
void PluginProcessor::startUnprocessedHalf (int matrixMode) noexcept
{
    // Consecutive blocks in Mid keep the companion's state; a step from Mid to Side, or back to
    // Mid after a Stereo or bypassed block, resets it.
    if (matrixMode != unprocessedHalfMode)
    {
        chain (0).resetCompanion();
        unprocessedHalfMode = matrixMode;
    }
}

// Both halves from the block in one pass, as copying the block into each and encoding it
// in place would give them.
void PluginProcessor::encodeMidSide (const juce::AudioBuffer<double>& block, juce::AudioBuffer<double>& mid,
                                     juce::AudioBuffer<double>& side) noexcept
{
    // With left 1.0 and right 0.5, mid is 0.75 and side 0.25, and decoding adds and subtracts them
    // back to 1.0 and 0.5. Mid passes through float precision on the way while side stays double,
    // so the round trip need not be exact to the last bit.
    const auto* l = block.getReadPointer (0);
    const auto* r = block.getReadPointer (1);
    auto* m0 = mid.getWritePointer (0);
    auto* m1 = mid.getWritePointer (1);
    auto* s0 = side.getWritePointer (0);
    auto* s1 = side.getWritePointer (1);

    for (int i = 0; i < mid.getNumSamples(); ++i)
    {
        m0[i] = m1[i] = static_cast<double> (static_cast<float> ((l[i] + r[i]) * 0.5));
        s0[i] = s1[i] = (l[i] - r[i]) * 0.5;
    }
}

// The two solo cases are the normal sum and difference with the other half taken as 0: side alone
// gives s and -s, mid alone gives m on both sides. A solo mode other than Mid or Side falls
// through to the full decode.
void PluginProcessor::decodeMidSide (const juce::AudioBuffer<double>& mid, const juce::AudioBuffer<double>& side,
                                     juce::AudioBuffer<double>& output, int matrixMode, bool solo) noexcept
{
    const auto* m = mid.getReadPointer (0);
    const auto* s = side.getReadPointer (0);
    auto* l = output.getWritePointer (0);
    auto* r = output.getWritePointer (1);
    const int n = juce::jmin (output.getNumSamples(), mid.getNumSamples(), side.getNumSamples());

    // Every sample of the pair is written below; only channels past it are cleared.
    for (int c = 2; c < output.getNumChannels(); ++c)
        output.clear (c, 0, output.getNumSamples());

    if (solo && matrixMode == k822::matrixSide)
        for (int i = 0; i < n; ++i)
        {
            l[i] = s[i];
            r[i] = -s[i];
        }
    else if (solo && matrixMode == k822::matrixMid)
        for (int i = 0; i < n; ++i)
            l[i] = r[i] = m[i];
    else
        for (int i = 0; i < n; ++i)
        {
            l[i] = m[i] + s[i];
            r[i] = m[i] - s[i];
        }
}

// Queues the average of the first two channels, or channel 0 as it is in mono. The ring calls the
// function for each sample, so no downmix buffer is needed on the audio thread.
void PluginProcessor::pushAnalysisDownmix (const juce::AudioBuffer<double>& block) noexcept
{
    const auto* a = block.getReadPointer (0);

    if (block.getNumChannels() > 1)
    {
        const auto* b = block.getReadPointer (1);
        outputAnalysisBuffer.write (block.getNumSamples(), [a, b] (int i) { return static_cast<float> ((a[i] + b[i]) * 0.5); });
    }
    else
    {
        outputAnalysisBuffer.write (block.getNumSamples(), [a] (int i) { return static_cast<float> (a[i]); });
    }
}

// While the host bypasses, the analysis takes the delayed dry block itself; only its
// channel 0 is ever queued.
void PluginProcessor::publishAnalysisChannel (const juce::AudioBuffer<double>& block) noexcept
{
    const auto* a = block.getReadPointer (0);
    outputAnalysisBuffer.write (block.getNumSamples(), [a] (int i) { return static_cast<float> (a[i]); });
}

//==============================================================================
juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    // Lets a host's bypass control move the same parameter that processRoad obeys, so such a
    // bypass goes through the normal processBlock.
    return bypassParameter;
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    // The caller takes ownership of the editor.
    return new PluginEditor (*this);
}

//==============================================================================
void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (stateLock);
    // Emptied first, so the host gets an empty block and not its old content if no XML can be
    // made.
    destData.reset();

    // copyState brings the tree up to date with the parameter values before copying it, a write
    // that the state lock has to cover.
    auto state = apvts.copyState();
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

namespace
{
// The one test of a state's bytes: binary XML whose root is ours in any letter case.
std::unique_ptr<juce::XmlElement> parseAcceptedState (const void* data, int sizeInBytes)
{
    // Null data and blocks of 8 bytes or fewer are turned away before parsing. A null result also
    // stands for bytes that are no binary XML or that have a foreign root.
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (k822::stateTypeName))
        return {};

    return xml;
}
} // namespace

// Parses the bytes and throws the result away, so a caller can test a state without changing the
// current one.
bool PluginProcessor::isAcceptedState (const void* data, int sizeInBytes) const
{
    return parseAcceptedState (data, sizeInBytes) != nullptr;
}

// Replaces the whole state in one go: the bytes are parsed and cleaned in a separate tree, and the
// live state changes only once that has worked. Data that is not accepted leaves everything as it
// was.
void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return;

    const juce::ScopedLock sl (stateLock);

    if (auto xml = parseAcceptedState (data, sizeInBytes))
    {
        // A root accepted in another letter case is stored under the state's own
        // type, so what is saved next is always "K822".
        juce::ValueTree restored (k822::stateTypeName);
        restored.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*xml), nullptr);
        // Has to happen before replaceState, which passes the values on to the parameters.
        removeNonFiniteParameterValues (restored);

        // Counted up before the replacement, so listeners called from within replaceState already
        // find isReplacingState() true.
        ++replacementWindow->openCount;
        apvts.replaceState (restored);
        stateTouched = true;
        closeReplacementWindowLater();
    }
}

void PluginProcessor::removeNonFiniteParameterValues (juce::ValueTree& state)
{
    // "nan" and "inf" read back as numbers and would pass straight into a parameter;
    // without a value the parameter takes its default instead.
    static const juce::Identifier paramType ("PARAM"), valueProperty ("value");

    // A ValueTree is a handle to shared data, so removing the property through the loop's copy
    // changes the tree that was passed in. The list of children stays the same while it is walked.
    for (auto child : state)
        if (child.hasType (paramType) && child.hasProperty (valueProperty)
            && ! std::isfinite ((double) child.getProperty (valueProperty)))
            child.removeProperty (valueProperty, nullptr);
}

bool PluginProcessor::isReplacingState() const noexcept
{
    // A count and not a flag, because restores can overlap: two in quick succession make 2, and
    // the window stays open until both messages have run.
    return replacementWindow->openCount.load() > 0;
}

// Leaves the window open until the message loop has come round, so that notifications queued by
// the replacement before this message are still seen as part of it.
void PluginProcessor::closeReplacementWindowLater()
{
    // The message holds its own share of the window, so the window survives even when the
    // processor is destroyed before the message runs.
    auto window = replacementWindow;

    const bool posted = juce::MessageManager::callAsync ([window]
    {
        // Held during the notification too, so the destructor cannot pass its first step while
        // listeners are being called.
        const juce::ScopedLock sl (window->ownerLock);
        // Lowered before the notification, so listeners no longer count this replacement as
        // running.
        --window->openCount;

        if (window->owner != nullptr)
            window->owner->stateReplaced.sendSynchronousChangeMessage();
    });

    // No message loop to wait for: nothing is queued behind the replacement either.
    if (! posted)
        --window->openCount;
}

// Writes into the live state through the undo manager, so the setting can be undone and is saved
// with the next state.
void PluginProcessor::setExtraProperty (const juce::var& value, const juce::String& key,
                                        const juce::String& childType)
{
    const juce::ScopedLock sl (stateLock);
    ExtraSettings::write (apvts.state, value, key, childType, &undoManager);
}

// A missing setting comes back as the invalidTreeText string, not as an empty value, so callers
// have to compare with that text.
juce::var PluginProcessor::getExtraProperty (const juce::String& key, const juce::String& childType)
{
    const juce::ScopedLock sl (stateLock);

    return ExtraSettings::read (apvts.state, key, childType, k822::invalidTreeText);
}

//==============================================================================
namespace
{
// The controls that Ctrl+Alt can switch off, in the order of the chains' flags.
const juce::StringArray& deactivatableControlIds()
{
    // The position is the control number the chains use: 0 is the drive, 1 to 6 the drive amounts,
    // 7 to 12 the rest. setControlActive relies on 1 to 6, so an entry inserted before them would
    // break its test.
    static const juce::StringArray list { k822::ids::drive,
                                          k822::ids::driveAmountIds[0],
                                          k822::ids::driveAmountIds[1],
                                          k822::ids::driveAmountIds[2],
                                          k822::ids::driveAmountIds[3],
                                          k822::ids::driveAmountIds[4],
                                          k822::ids::driveAmountIds[5],
                                          k822::ids::eqMulti,
                                          k822::ids::driveMulti,
                                          k822::ids::voicing,
                                          k822::ids::eqSat,
                                          k822::ids::voicingSat,
                                          k822::ids::mainOut };
    return list;
}
} // namespace

// Switches a control, a band's Q or a band's gain on or off in both chains, which keeps the
// measured curve in step with the sound. Ids match in any letter case, and an id from none of the
// three lists changes nothing.
void PluginProcessor::setControlActive (const juce::String& id, int active)
{
    const int control = deactivatableControlIds().indexOf (id, true);

    if (control >= 0)
    {
        for (auto& c : subProcessors)
            c->setControlActive (control, active != 0);

        // The drive amounts are all recomputed from the drive value.
        const bool isDriveAmount = control >= 1 && control <= 6;
        // "tf_k822_sat3_sldr" is control 3, so the drive is sent again in its place. The other
        // controls resend their own value; the id is taken from the list because findRoute needs
        // the exact spelling the caller may not have used.
        if (const auto* r = findRoute (isDriveAmount ? k822::ids::drive : deactivatableControlIds()[control]))
            route (*r, false);
        return;
    }

    if (const int band = k822::bandMinQIds.indexOf (id, true); band >= 0)
    {
        for (auto& c : subProcessors)
            c->setBandQActive (band, active != 0);
        return;
    }

    if (const int band = k822::bandGainIds.indexOf (id, true); band >= 0)
        for (auto& c : subProcessors)
            c->setBandGainActive (band, active != 0);
}

bool PluginProcessor::isControlActive (const juce::String& id) const
{
    // Chain 0 can answer for both, since setControlActive gives them the same flags.
    const auto& c = chain (0);

    if (const int control = deactivatableControlIds().indexOf (id, true); control >= 0)
        return c.isControlActive (control);

    if (const int band = k822::bandMinQIds.indexOf (id, true); band >= 0)
        return c.isBandQActive (band);

    if (const int band = k822::bandGainIds.indexOf (id, true); band >= 0)
        return c.isBandGainActive (band);

    // An id that cannot be switched off counts as active.
    return true;
}

//==============================================================================
bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Accepts mono to mono and stereo to stereo. Mono in with stereo out is refused by the last
    // test, and a disabled output is neither of the two sets.
    const auto& out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

// Carries a parameter's current value to both chains and keeps two separate records: stateChanged
// for the modified mark, noted while tracking runs, and stateTouched for whether anything has
// moved away from the defaults.
void PluginProcessor::route (const ParameterRoute& parameter, bool userChange)
{
    if (modifiedTrackingRunning.load() && parameter.marksStateChanged)
        stateChanged = true;

    // The framework calls every listener once on a parameter's first notification even
    // when nothing changed, so only a value away from its default counts as a change.
    if (userChange && parameter.parameter->getValue() != parameter.parameter->getDefaultValue())
        stateTouched = true;

    const float value = parameter.value->load();
    // Both chains get the same value, so the response measured on chain 1 describes what chain 0
    // does to the audio.
    chain (0).set (parameter.slot, value);
    chain (1).set (parameter.slot, value);
}

// A linear search by exact text, meant for occasional calls; null when no parameter has this id.
const PluginProcessor::ParameterRoute* PluginProcessor::findRoute (const juce::String& id) const noexcept
{
    for (const auto& r : routes)
        if (r->id == id)
            return r.get();
    return nullptr;
}

//==============================================================================
void PluginProcessor::startModifiedTracking()
{
    // Raised before the timer starts, so changes made during the first second are already noted
    // for its first tick.
    modifiedTrackingRunning = true;
    startTimer (modifiedTrackingTimerId, 1000);
}

void PluginProcessor::stopModifiedTracking()
{
    stopTimer (modifiedTrackingTimerId);
    modifiedTrackingRunning = false;
}

// Runs on the tracking timer, so a latency that changes between preparations reaches the host
// within about a second while tracking is on.
void PluginProcessor::reportLatencyIfChanged()
{
    // A preparation on another thread reports its own latency; meanwhile the chain's
    // value may already be the new one.
    const juce::ScopedTryLock notPreparing (preparationLock);
    if (notPreparing.isLocked() && chain (0).getLatencySamples() != getLatencySamples())
        setLatencySamples (chain (0).getLatencySamples());
}

// Serves two timers: the one-second tracking timer records modifications and latency changes, the
// 50 ms analysis timer feeds the spectrum and closes undo transactions.
void PluginProcessor::timerCallback (int timerID)
{
    if (timerID == modifiedTrackingTimerId)
    {
        // Reads and clears the mark in one step. A change that arrives while the setting is being
        // written marks it again and is picked up by the next tick.
        if (stateChanged.exchange (false))
        {
            setExtraProperty (1, k822::keys::redDotState, k822::extraTypeName);
            presetModified = true;
        }

        reportLatencyIfChanged();
    }
    else if (timerID == analysisTimerId)
    {
        // The analysis timer runs whenever the processor is prepared, editor or not, so it is the
        // one that keeps the undo history in transactions the manager can drop.
        // A host saving the state on its own thread writes into the same history
        // under the state lock; when it is busy the next tick tries again.
        if (++analysisTicks >= 20)
        {
            // Twenty ticks of 50 ms make about one second. The counter goes back to 0 only when
            // the lock was free, and trying instead of waiting keeps the timer from stalling
            // behind a save.
            const juce::ScopedTryLock notSaving (stateLock);
            if (notSaving.isLocked())
            {
                analysisTicks = 0;
                undoManager.beginNewTransaction();
            }
        }

        // Outside the undo branch, so the samples move on each tick whether or not the lock was
        // free.
        moveAnalysisToQueue();
    }
}

void PluginProcessor::moveAnalysisToQueue()
{
    // prepareToPlay resizes the ring and the queue under this lock, so a tick that meets it skips
    // its turn and does not touch them halfway.
    const juce::ScopedTryLock notPreparing (preparationLock);
    if (! notPreparing.isLocked())
        return;

    // Every sample since the last tick, so the analyser's window is continuous audio;
    // nothing new queues nothing, and the bars hold.
    const bool playing = isPlaying.load();
    // The samples come straight from the ring and may be changed in place. While the transport is
    // stopped they are overwritten with silence, so the spectrum falls instead of freezing.
    outputAnalysisBuffer.read ([this, playing] (float* samples, int n) {
        if (! playing)
            juce::FloatVectorOperations::clear (samples, n);

        // Wraps the ring's samples as one channel without copying, so the buffer must not be kept
        // beyond this call.
        const juce::AudioBuffer<float> run (&samples, 1, n);
        spectrumOutputFifo.update (run);
    });
}

namespace
{
// Right after a preparation the chain's gains glide in from silence and its band
// coefficients glide to their gains: measured, 4 passes at 44.1 and 48 kHz, 7 at
// 192 kHz and 11 with every stage hot.
constexpr int maxSettlingPasses = 16;
constexpr double settledToleranceDb = 0.01;
} // namespace

// Both callers hold preparationLock. The first measurement after a preparation settles even when
// not asked to; later ones take a single pass unless settle is set, and the number of passes is
// kept in lastMeasurementPasses.
void PluginProcessor::runResponseMeasurement (bool settle)
{
    if (settle || responseNeedsSettling)
    {
        lastMeasurementPasses = irProcessor.runSettledMeasurement (maxSettlingPasses, settledToleranceDb);
    }
    else
    {
        irProcessor.runMeasurement();
        lastMeasurementPasses = 1;
    }

    responseNeedsSettling = false;
}

// Leaves the curve in irProcessor for later reading. False means a preparation is running or none
// has made irProcessor ready yet, and the previous curve still stands.
bool PluginProcessor::measureResponse()
{
    const juce::ScopedTryLock notPreparing (preparationLock);
    if (! notPreparing.isLocked() || ! irProcessor.isReady())
        return false;

    runResponseMeasurement (false);
    return true;
}

bool PluginProcessor::measureResponse (std::vector<double>& magnitudes, bool settle)
{
    const juce::ScopedTryLock notPreparing (preparationLock);
    if (! notPreparing.isLocked() || ! irProcessor.isReady())
        return false;

    runResponseMeasurement (settle);
    // Copied under the same lock as the measurement, so a preparation cannot slip in between.
    // After a false return the caller's vector is untouched.
    irProcessor.copyMagnitudes (magnitudes);
    return true;
}

//==============================================================================
void PluginProcessor::loadDefaultPreset()
{
    // setStateInformation takes this lock again, which a CriticalSection allows on the same
    // thread. Holding it across the loop keeps other state access out between two entries; they
    // are applied in order, so the last accepted one wins.
    const juce::ScopedLock sl (stateLock);
    for (const auto& bytes : presetHelper.readDefaultPresets())
        setStateInformation (bytes.getData(), (int) bytes.getSize());
}

bool PluginProcessor::editorShouldLoadDefaultPreset()
{
    // The counterpart of the constructor's AAX test. A restored state or a parameter moved off its
    // default sets stateTouched and rules the default out.
    if (! wrapperTypeName.equalsIgnoreCase ("AAX") || stateTouched.load())
        return false;

    const juce::ScopedLock sl (stateLock);
    // EXTRA settings already in the tree also show that the state is not a blank one.
    return ! ExtraSettings::hasAny (apvts.state, k822::extraTypeName);
}

void PluginProcessor::setDefaultPresetExtra (juce::var value, juce::String key, juce::String childType)
{
    presetHelper.setDefaultEntry (value, key, childType);
}

//==============================================================================
void PluginProcessor::addBoolParameter (Layout& layout, const juce::String& id, const juce::String& name,
                                        bool defaultValue, std::function<juce::String (bool, int)> valueToText,
                                        std::function<bool (const juce::String&)> textToValue)
{
    // The constructor builds its routes from this list, so a parameter put into the layout without
    // being added here would never reach the chains.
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
    // As with the switches, the id goes into the list and the layout together; the range brings
    // the step and the skew of the control's travel.
    parameterIds.add (id);
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 }, name, juce::NormalisableRange<float> (start, end, interval, skew, symmetricSkew),
        defaultValue,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction (std::move (valueToText))
            .withValueFromStringFunction (std::move (textToValue))));
}

// The host's index arrives as a float, and choiceName answers "Unknown" for one outside the names.
juce::String PluginProcessor::getMatrixChoiceText (float value, int)
{
    return ParameterText::choiceName (k822::matrixModeNames, value);
}

juce::String PluginProcessor::getScaleChoiceText (float value, int)
{
    return ParameterText::choiceName (k822::scaleNames, value);
}

// Builds the parameters in the order the host lists them, so new ones are best added at the end.
// Their texts and parsers come from ParameterText, and each id also enters parameterIds.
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

    // The symmetric skew of 0.5 squares the distance from the middle, which gives small gains more
    // travel: at three quarters the distance is 0.5, squared 0.25, so the value is +3.5 of 14.
    for (int b = 0; b < k822::numBands; ++b)
        addFloatParameter (layout, k822::bandGainIds[b], "EQ " + juce::String (b + 1), 0.0f, -14.0f, 14.0f, 0.1f,
                           0.5f, true, plain1, parseF);

    // Choices do not go through the helpers, so the id has to be added by hand or the parameter
    // would get no route.
    parameterIds.add (ids::scale);
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { ids::scale, 1 }, "Scale", k822::scaleNames, 0,
        juce::AudioParameterChoiceAttributes().withStringFromValueFunction (
            [] (int index, int maxLength) { return getScaleChoiceText ((float) index, maxLength); })));

    // The skew of 1.53 places the middle of the travel near 0 dB: 0.5 to the power 1/1.53 is about
    // 0.636, and -24 + 0.636 x 38 is about 0.16.
    addFloatParameter (layout, ids::mainOut, "MainOut", 0.0f, -24.0f, 14.0f, 0.01f, 1.53f, false, decibels2, parseF);
    // A skew of 0.5 from one end: half the travel gives a quarter of the range, 25 %.
    addFloatParameter (layout, ids::drive, "Drive", 0.0f, 0.0f, 100.0f, 1.0f, 0.5f, false, percent0, parseF);

    // The number in the name is the index plus one, so "Q1 Min" is index 0. The defaults differ
    // from band to band and come from the DSP's own table.
    for (int b = 0; b < k822::numBands; ++b)
        addFloatParameter (layout, k822::bandMinQIds[b], "Q" + juce::String (b + 1) + " Min",
                           k822::parameterDefaultMinQ[b], 0.1f, 2.0f, 0.01f, 1.0f, false, plain0, parseF);

    for (int b = 0; b < k822::numBands; ++b)
        addFloatParameter (layout, k822::bandMaxQIds[b], "Q" + juce::String (b + 1) + " Max",
                           k822::parameterDefaultMaxQ[b], 0.1f, 2.0f, 0.01f, 1.0f, false, plain0, parseF);

    // The limits come from the stage that applies the value, so the control's range follows that
    // stage.
    addFloatParameter (layout, ids::voicing, "Voicing", 0.0f, VoicingStage::voicingMin, VoicingStage::voicingMax,
                       0.1f, 1.0f, false, decibels1, parseF);
    addFloatParameter (layout, ids::voicingSat, "Voicing Sat", 0.0f, 0.0f, 100.0f, 0.1f, 1.0f, false, percent1, parseF);
    addFloatParameter (layout, ids::eqSat, "Eq Sat", 0.0f, 0.0f, 100.0f, 0.1f, 1.0f, false, percent1, parseF);
    addFloatParameter (layout, ids::linkMin, "Link Min", 0.0f, 0.1f, 2.0f, 0.0001f, 1.0f, false, plain0, parseF);
    addFloatParameter (layout, ids::linkMax, "Link Max", 0.0f, 0.1f, 2.0f, 0.0001f, 1.0f, false, plain0, parseF);
    addFloatParameter (layout, ids::linkGain, "Link Gain", 0.0f, -14.0f, 14.0f, 0.1f, 1.0f, false, plain1, parseF);

    for (int e = 0; e < k822::numDriveEngines; ++e)
        addFloatParameter (layout, ids::driveAmountIds[e], "Drive " + juce::String (e + 1), 0.0f, 0.0f, 100.0f, 0.1f,
                           1.0f, false, plain1, parseF);

    // These start switched on, and their value text is empty, so a host shows the name alone.
    for (int e = 0; e < k822::numDriveEngines; ++e)
        addBoolParameter (layout, ids::driveEngineActiveIds[e], "Drive " + juce::String (e + 1) + " Actv", true, empty,
                          parseB);

    // A step of 1 between 0 and 1 leaves two values, which the host sees as the texts "0" and "1".
    for (int b = 0; b < k822::numBands; ++b)
        addFloatParameter (layout, k822::bandLinkIds[b], "LinkEQ" + juce::String (b + 1), 0.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                           false, plain0, parseF);

    for (int b = 0; b < k822::numBands; ++b)
        addBoolParameter (layout, ids::bandActiveIds[b], "EQ" + juce::String (b + 1) + " Actv", true, onOff, parseB);

    addFloatParameter (layout, ids::eqMulti, "Eq Multi", 0.0f, -50.0f, 50.0f, 0.1f, 1.0f, false, percent1, parseF);
    addFloatParameter (layout, ids::driveMulti, "Drive Multi", 0.0f, -50.0f, 50.0f, 0.1f, 1.0f, false, percent1, parseF);

    // Added by hand like the scale. The default index 0 is "Stereo", which processMain handles
    // without any matrix.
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

// The function JUCE's plug-in wrappers call to make an instance; the wrapper owns the processor it
// returns.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
