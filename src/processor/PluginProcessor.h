#pragma once

#include "dsp/realtime/AnalysisSampleRing.h"
#include "dsp/DSPHost.h"
#include "dsp/IRProcessor.h"
#include "dsp/realtime/SingleChannelSampleFifo.h"
#include "dsp/SmoothedDelayLine.h"
#include "dsp/SubProcessor.h"
#include "presets/DefaultPresetStore.h"
#include "dsp/realtime/SharedProcessSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// The plug-in's audio processor: owner of the parameter state, both processing chains
// and everything else on the audio side.
class PluginProcessor : public juce::AudioProcessor,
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
    // The one program is the preset every instance starts from; hosts and validators
    // expect every listed program to carry a name.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // True for bytes that setStateInformation would apply (a state whose root is ours).
    bool isAcceptedState (const void* data, int sizeInBytes) const;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The processor's timers: the first turns a changed state into the preset-modified
    // mark while the browser tracks it; the second runs while prepared and moves the
    // analysis, the latency report and the undo history along.
    static constexpr int modifiedTrackingTimerId = 0;
    static constexpr int analysisTimerId = 8;
    void timerCallback (int timerID) override;

    //==========================================================================
    // Non-parameter settings: children of type "EXTRA" in the state tree. Keys and
    // types compare without regard to case. Message thread only.
    void setExtraProperty (const juce::var& value, const juce::String& key, const juce::String& childType);
    juce::var getExtraProperty (const juce::String& key, const juce::String& childType);

    // Serialises the state calls of the host, the editor and the browser with the
    // settings accessors. Never taken on the audio thread.
    juce::CriticalSection& getStateLock() noexcept { return stateLock; }

    // A state replacement (host restore, preset load, A/B recall) sets every control
    // through its attachment, on the message thread at once or, from another thread,
    // through queued updates. The window opens when a state is accepted and closes with
    // a message posted after the replacement, so every update it queued arrives while
    // it is open; pages run no rules of their own meanwhile. Any thread.
    bool isReplacingState() const noexcept;

    // Told on the message thread each time a replacement window closes.
    void addStateReplacedListener (juce::ChangeListener* listener) { stateReplaced.addChangeListener (listener); }
    void removeStateReplacedListener (juce::ChangeListener* listener) { stateReplaced.removeChangeListener (listener); }

    // Ctrl+Alt deactivation of single controls (flags held by both chains).
    void setControlActive (const juce::String& id, int active);
    bool isControlActive (const juce::String& id) const;

    // The tracking timer turns a changed state into the preset-modified mark. Started and stopped
    // by the preset browser; parameterChanged reads the mirror flag instead of asking
    // the timer, whose query takes a lock.
    void startModifiedTracking();
    void stopModifiedTracking();
    bool isModifiedTrackingRunning() const noexcept { return modifiedTrackingRunning.load(); }

    // The Default preset. The processor loads it itself in every format but AAX; in
    // AAX the editor asks editorShouldLoadDefaultPreset first, which is false once a
    // state was restored or a parameter changed, so a session saved before any editor
    // opened keeps its parameters.
    void loadDefaultPreset();
    bool editorShouldLoadDefaultPreset();
    void setDefaultPresetExtra (juce::var value, juce::String key, juce::String childType);

    // Runs one response measurement through chain 1. Skipped (false) while a
    // preparation is running or before the first one. The first measurement after each
    // preparation, and any asked to settle, repeats until the curve holds still.
    bool measureResponse();
    // The same, then the 1024 magnitudes into the caller's vector (no allocation once
    // it has that size); on false the vector is untouched.
    bool measureResponse (std::vector<double>& magnitudes, bool settle);

    // The passes the last measurement ran (1 unless it had to settle). Message thread.
    int getLastMeasurementPasses() const noexcept { return lastMeasurementPasses; }

    // The host transport's playing state as the last block saw it. Any thread.
    bool isHostPlaying() const noexcept { return isPlaying.load(); }

    // The analysis tap's ring, for its size and fill. Written by the audio thread.
    const AnalysisSampleRing& getAnalysisTap() const noexcept { return outputAnalysisBuffer; }

    // Sets wrapperTypeName and osName from the framework.
    void refreshInfoStrings();

    // The parameters and the "EXTRA" settings, and the history every change made
    // through them goes to.
    juce::AudioProcessorValueTreeState& getParameterState() noexcept { return apvts; }
    const juce::AudioProcessorValueTreeState& getParameterState() const noexcept { return apvts; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    // The Default preset file of this instance's preset folder.
    DefaultPresetStore& getDefaultPresetStore() noexcept { return presetHelper; }
    const DefaultPresetStore& getDefaultPresetStore() const noexcept { return presetHelper; }

    SubProcessor& chain (int index) noexcept { return *subProcessors[(size_t) index]; }
    const SubProcessor& chain (int index) const noexcept { return *subProcessors[(size_t) index]; }

    // The matrix functions on two-channel buffers.
    static void encodeMidSide (const juce::AudioBuffer<double>& block, juce::AudioBuffer<double>& mid,
                               juce::AudioBuffer<double>& side) noexcept;
    static void decodeMidSide (const juce::AudioBuffer<double>& mid, const juce::AudioBuffer<double>& side,
                               juce::AudioBuffer<double>& output, int matrixMode, bool solo) noexcept;

    // The format this instance runs in ("VST3", "AAX", ...) and the system's name, as
    // refreshInfoStrings last read them.
    const juce::String& getWrapperTypeName() const noexcept { return wrapperTypeName; }
    const juce::String& getOsName() const noexcept { return osName; }

    // Every parameter id in creation order.
    const juce::StringArray& getParameterIds() const noexcept { return parameterIds; }

    // The A/B compare: 0 while slot A is active, 1 for slot B. Message thread.
    int getActiveStateSlot() const noexcept { return activeStateSlot; }
    void setActiveStateSlot (int slot) noexcept { activeStateSlot = slot != 0 ? 1 : 0; }

    //==========================================================================
    // Read and written by the editor and the browser.

    // A change to the state while the tracking timer runs; set by the page too for a
    // stored window size, cleared by the timer and the browser.
    std::atomic<bool> stateChanged { false };
    // Kept for the editor, which sets and clears it; the processor never reads it.
    std::atomic<bool> editorRefreshPending { false };
    // The last preparation, for the editor side: read it whole (load or conversion to
    // juce::dsp::ProcessSpec), since a host may prepare on another thread meanwhile.
    SharedProcessSpec processSpec { { 44100.0, 512, 2 } };
    // The A/B compare slots, filled and recalled by the main page.
    juce::MemoryBlock stateSlotB, stateSlotA;
    // The output downmix in blocks of one size, drained by the spectrum analyser.
    SingleChannelSampleFifo<juce::AudioBuffer<float>> spectrumOutputFifo;
    // The preset-modified mark: set by the tracking timer, read, restored and cleared by
    // the browser.
    std::atomic<bool> presetModified { false };

    // Bounded history: a new transaction starts every second, and old transactions are
    // dropped beyond the unit cap.
    static constexpr int undoUnitsToKeep = 20000;
    static constexpr int undoTransactionsToKeep = 20;

private:
    juce::ChangeBroadcaster stateReplaced;

    stk::DSPHost dspHost;
    std::array<std::unique_ptr<SubProcessor>, 2> subProcessors;

    juce::String wrapperTypeName;
    juce::String osName;
    int activeStateSlot = 0;
    // Filled while the layout is built, so before the parameter state.
    juce::StringArray parameterIds;

    juce::UndoManager undoManager { undoUnitsToKeep, undoTransactionsToKeep };
    juce::AudioProcessorValueTreeState apvts;
    // The host asks for it on every block; looked up once.
    juce::AudioProcessorParameter* const bypassParameter;
    DefaultPresetStore presetHelper;

    IRProcessor irProcessor;
    // The continuous analysis tap: every analysed sample, waiting for the analysis timer.
    AnalysisSampleRing outputAnalysisBuffer;
    std::atomic<bool> isPlaying { false };
    juce::AudioBuffer<double> midBuffer, sideBuffer;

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
    // Bypass, matrix and solo, read once per block.
    struct BlockSwitches
    {
        bool bypassed;
        int matrixMode;
        bool solo;
    };

    BlockSwitches readSwitches() const noexcept;
    void updatePlayingFlag() noexcept;

    // One parameter, resolved once at construction: the chains' slot it sets, the
    // parameter and its value in the state. Listens to that parameter alone, so a change
    // arrives already knowing where it goes.
    struct ParameterRoute final : public juce::AudioProcessorValueTreeState::Listener
    {
        ParameterRoute (PluginProcessor& processor, const juce::String& parameterId);
        void parameterChanged (const juce::String&, float) override { owner.route (*this, true); }

        PluginProcessor& owner;
        const juce::String id;
        const ChainSlot slot;
        // Bypass and the info button are no preset edits.
        const bool marksStateChanged;
        juce::RangedAudioParameter* parameter;
        std::atomic<float>* value;
    };

    void route (const ParameterRoute& parameter, bool userChange);
    const ParameterRoute* findRoute (const juce::String& id) const noexcept;

    std::vector<std::unique_ptr<ParameterRoute>> routes;

    template <typename Function>
    void forEachChunk (juce::AudioBuffer<double>& buffer, Function&& function) noexcept;
    template <typename Function>
    void forEachChunk (juce::AudioBuffer<float>& buffer, Function&& function) noexcept;

    void processRoad (juce::AudioBuffer<double>& block, const BlockSwitches& switches) noexcept;
    void processMain (juce::AudioBuffer<double>& block, const BlockSwitches& switches) noexcept;
    void processHostBypassed (juce::AudioBuffer<double>& block) noexcept;
    void feedDryDelay (const juce::AudioBuffer<double>& block, bool delayedWanted) noexcept;
    void takeDelayedDry (juce::AudioBuffer<double>& block) noexcept;
    void startUnprocessedHalf (int matrixMode) noexcept;
    void pushAnalysisDownmix (const juce::AudioBuffer<double>& block) noexcept;
    void publishAnalysisChannel (const juce::AudioBuffer<double>& block) noexcept;
    void moveAnalysisToQueue();
    void reportLatencyIfChanged();
    // Under the preparation lock.
    void runResponseMeasurement (bool settle);

    juce::CriticalSection stateLock;

    // Shared with the closing messages, so one that arrives after the processor is gone
    // finds no owner and does nothing.
    struct ReplacementWindow
    {
        std::atomic<int> openCount { 0 };
        juce::CriticalSection ownerLock;
        PluginProcessor* owner = nullptr;
    };

    std::shared_ptr<ReplacementWindow> replacementWindow { std::make_shared<ReplacementWindow>() };
    void closeReplacementWindowLater();
    static void removeNonFiniteParameterValues (juce::ValueTree& state);

    // Held by prepareToPlay; measurements and the analysis timer only try it.
    juce::CriticalSection preparationLock;
    std::atomic<bool> modifiedTrackingRunning { false };
    std::atomic<bool> stateTouched { false };
    int preparedBlockSize = 0;
    bool responseNeedsSettling = false; // under the preparation lock
    int lastMeasurementPasses = 0;
    int analysisTicks = 0;

    juce::AudioBuffer<double> doubleBuffer;  // float hosts: the double copy
    juce::AudioBuffer<double> dryBuffer;     // the input delayed by the latency
    SmoothedDelayLine dryDelay;              // the bypass output
    // The matrix modes' unprocessed half rides through chain 0's up/down pair with nothing
    // done between, so both halves leave with the same phase at every frequency.
    int unprocessedHalfMode = 0; // the mode the companion's state belongs to; 0: none

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
