/*
 * Takes whole processors through the steps of a host: bus layouts, creation under a wrapper type,
 * saving and restoring state, preparing once and again, and timer callbacks. Instances share the
 * Default preset file on disk, so in the preset tests the order in which processors are made and
 * destroyed is part of the test. Timer work is run by calling timerCallback with a timer id, not
 * by waiting. The later tests watch the modified flags, the latency, the size of the undo history
 * and the activity flags that pass from the processor into its chains.
 */
#include "ProcessorTestSupport.h"

namespace
{
using k822test::defaultPresetFile;
using k822test::makeProcessorAs;
using k822test::ProcessorTest;

TEST_F (ProcessorTest, BusLayoutTable)
{
    using Set = juce::AudioChannelSet;
    struct Row
    {
        Set in, out;
        bool supported;
    };
    // Input and output must be the same, and that set must be mono or stereo. Matching alone is
    // not enough: LCR, quadraphonic and disabled pairs match and are still refused.
    const Row rows[] = {
        { Set::mono(), Set::mono(), true },          { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },       { Set::mono(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },   { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false }, { Set::disabled(), Set::disabled(), false },
    };

    // One processor serves all rows, because asking whether a layout is supported does not apply
    // it.
    PluginProcessor p;
    for (const auto& row : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (row.in);
        layout.outputBuses.add (row.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), row.supported)
            << row.in.getDescription() << " -> " << row.out.getDescription();
    }
}

TEST_F (ProcessorTest, Vst3InstanceCreatesAndLoadsTheDefaultPreset)
{
    // The file has to be absent at the start, or finding it further down would not show that this
    // instance wrote it.
    ASSERT_FALSE (defaultPresetFile().exists());
    auto p = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);

    EXPECT_EQ (p->getWrapperTypeName(), "VST3");
    EXPECT_TRUE (defaultPresetFile().existsAsFile());
    EXPECT_EQ (p->getExtraProperty (k822::keys::presetName, "EXTRA").toString(), "Default");
    EXPECT_EQ ((double) p->getExtraProperty (k822::keys::width, "EXTRA"), 931.0);
    EXPECT_EQ ((double) p->getExtraProperty (k822::keys::height, "EXTRA"), 489.0);
    // The instance has loaded the preset itself, so an editor opened later must not load it again
    // over changed settings.
    EXPECT_FALSE (p->editorShouldLoadDefaultPreset());
}

// A VST3 host lists the one program through the wrapper's program list and rejects a
// program without a name.
TEST_F (ProcessorTest, TheOneProgramIsNamedAfterThePresetAnInstanceStartsFrom)
{
    auto p = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);

    // The test stops on any other count, since the checks below speak of program 0.
    ASSERT_EQ (p->getNumPrograms(), 1);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->getProgramName (0), "Default");
    EXPECT_EQ (p->getProgramName (0), p->getExtraProperty (k822::keys::presetName, "EXTRA").toString());
}

TEST_F (ProcessorTest, LaterInstancesStartFromTheStoredDefault)
{
    // This instance is dropped at once. It leaves the Default file behind, so the next two start
    // from a file that already exists.
    makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);

    // Another instance stores a preference in the Default file.
    {
        // The inner scope destroys the writer before the last instance is made, so the 2 read
        // below has outlived the processor that stored it.
        auto writer = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
        writer->setDefaultPresetExtra (2, k822::keys::ioMeterMode, "EXTRA");
    }

    auto p = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_EQ ((int) p->getExtraProperty (k822::keys::ioMeterMode, "EXTRA"), 2);
}

TEST_F (ProcessorTest, AaxInstanceLeavesTheDefaultToTheEditor)
{
    auto p = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);

    EXPECT_EQ (p->getWrapperTypeName(), "AAX");
    EXPECT_FALSE (defaultPresetFile().exists());
    // Until a preset is loaded the name reads as k822::invalidTreeText, and the editor is asked to
    // do the loading.
    EXPECT_EQ (p->getExtraProperty (k822::keys::presetName, "EXTRA").toString(), k822::invalidTreeText);
    EXPECT_TRUE (p->editorShouldLoadDefaultPreset());

    // Takes the editor's part: the same call that loads the preset also creates the missing file.
    p->loadDefaultPreset();
    EXPECT_TRUE (defaultPresetFile().existsAsFile());
    EXPECT_EQ (p->getExtraProperty (k822::keys::presetName, "EXTRA").toString(), "Default");
}

// An AAX session saved before any editor opened holds no settings; its parameters must
// survive the first editor.
TEST_F (ProcessorTest, AaxStateWithoutSettingsIsNotOverwrittenByTheDefault)
{
    juce::MemoryBlock session;
    {
        auto saved = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
        // Drive starts at 0, so 60 is a value that loading the default could destroy.
        k822test::setPlain (*saved, k822::ids::drive, 60.0f);
        saved->getStateInformation (session);
    }

    auto restored = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    restored->setStateInformation (session.getData(), (int) session.getSize());
    // Restoring a state is enough to withdraw the request for the default, although this state was
    // saved before any preset had been loaded.
    EXPECT_FALSE (restored->editorShouldLoadDefaultPreset());

    // The second way to the same answer: nothing is restored here, but one parameter has been
    // moved, and that alone must keep the default from being loaded.
    auto changed = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    k822test::setPlain (*changed, k822::ids::eqSat, 12.0f);
    EXPECT_FALSE (changed->editorShouldLoadDefaultPreset());
}

TEST_F (ProcessorTest, InfoStringsNameTheFormatAndSystem)
{
    auto p = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
    EXPECT_EQ (p->getWrapperTypeName(), "VST3");
    // The system's own name, not an empty or placeholder text (this suite runs on Linux).
    EXPECT_TRUE (p->getOsName().startsWith ("Linux")) << p->getOsName();
    EXPECT_EQ (p->getName(), "K822 Halyard");
}

//==============================================================================
struct TrackingCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* name;
    bool trackingRunning;
    juce::String id;
    float value;
    // Expected twice: in the presetModified flag and, as 1 or 0, in the stored redDotState.
    bool marksModified;
};

using ModifiedTracking = k822test::ProcessorTableTest<TrackingCase>;

TEST_P (ModifiedTracking, ParameterChangeMarksThePresetOnlyWhileTracking)
{
    PluginProcessor p;
    if (GetParam().trackingRunning)
        p.startModifiedTracking();

    k822test::setPlain (p, GetParam().id, GetParam().value);
    // Running the callback by hand makes the result independent of real time. Afterwards
    // stateChanged must read false in all rows, including those that marked the preset.
    p.timerCallback (PluginProcessor::modifiedTrackingTimerId);

    EXPECT_EQ (p.presetModified.load(), GetParam().marksModified);
    EXPECT_FALSE (p.stateChanged.load());
    EXPECT_EQ ((int) p.getExtraProperty (k822::keys::redDotState, "EXTRA"), GetParam().marksModified ? 1 : 0);
    // Also reached in the row where tracking was never started, so stopping must be harmless then
    // too.
    p.stopModifiedTracking();
    EXPECT_FALSE (p.isModifiedTrackingRunning());
}

// Bypass and infoDump are moved while tracking runs and still leave the preset unmarked, unlike
// drive and the matrix mode. Matrix value 3 is Mid.
INSTANTIATE_TEST_SUITE_P (
    Table, ModifiedTracking,
    ::testing::Values (TrackingCase { "stoppedDrive", false, k822::ids::drive, 50.0f, false },
                       TrackingCase { "runningDrive", true, k822::ids::drive, 50.0f, true },
                       TrackingCase { "runningBypass", true, k822::ids::bypass, 1.0f, false },
                       TrackingCase { "runningInfoDump", true, k822::ids::infoDump, 1.0f, false },
                       TrackingCase { "runningMatrix", true, k822::ids::matrixMode, 3.0f, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ProcessorTest, PreparingWhileTrackingMarksTheStateChanged)
{
    PluginProcessor p;
    p.startModifiedTracking();
    p.prepareToPlay (48000.0, 256);
    // Read before the test runs any timer callback, so the mark comes from preparing itself.
    EXPECT_TRUE (p.stateChanged.load());
    p.stopModifiedTracking();
}

TEST_F (ProcessorTest, LatencyIsKnownBeforeThePreparation)
{
    PluginProcessor p;
    // A host may ask for the latency before it prepares, so the figure must already be there after
    // construction.
    EXPECT_EQ (p.getLatencySamples(), 3);
}

TEST_F (ProcessorTest, PreparationReportsTheChainLatency)
{
    auto p = k822test::makePrepared (44100.0, 512);
    // The expected figure is taken from the chain, so the check does not depend on a fixed number
    // for this rate.
    EXPECT_EQ (p->getLatencySamples(), p->chain (0).getLatencySamples());

    // Neither a second prepare with the same values nor a timer callback may move the figure; a
    // latency that was added up instead of set would show here.
    const int first = p->getLatencySamples();
    p->prepareToPlay (44100.0, 512);
    EXPECT_EQ (p->getLatencySamples(), first);
    p->timerCallback (PluginProcessor::modifiedTrackingTimerId);
    EXPECT_EQ (p->getLatencySamples(), first);
}

TEST_F (ProcessorTest, PreparingAgainStartsAfresh)
{
    // A host prepares again on a change of rate or block size; the audio after it must be
    // what a processor prepared only then gives (drift seeded alike after each prepare).
    struct Case { double firstRate; int firstBlock; double rate; int blockSize; };
    // The cases cover a higher rate at the same block size, a repeat with nothing changed, and a
    // lower rate with a larger block.
    for (const auto& t : { Case { 48000.0, 512, 96000.0, 512 }, Case { 96000.0, 512, 96000.0, 512 },
                           Case { 96000.0, 256, 44100.0, 1024 } })
    {
        // Matrix 0 is Stereo and 3 is Mid.
        for (const float matrix : { 0.0f, 3.0f })
        {
            SCOPED_TRACE (juce::String (t.firstRate) + " -> " + juce::String (t.rate) + ", matrix " + juce::String (matrix));
            // Both processors get their settings from this one lambda, so a difference in the
            // output must come from what the used one has been through.
            const auto configure = [matrix] (PluginProcessor& p) {
                for (const auto& [id, value] : { std::pair { k822::ids::drive, 80.0f }, std::pair { k822::ids::voicing, -4.0f },
                                                 std::pair { k822::ids::voicingSat, 100.0f }, std::pair { k822::ids::eqSat, 100.0f },
                                                 std::pair { k822::ids::trimIn, 12.0f } })
                    k822test::setPlain (p, id, value);
                // Even bands go to 9 and odd ones to -6, which takes all ten away from their
                // default of 0.
                for (int b = 0; b < 10; ++b)
                    k822test::setPlain (p, k822::bandGainIds[b], b % 2 == 0 ? 9.0f : -6.0f);
                k822test::setPlain (p, k822::ids::matrixMode, matrix);
            };

            auto used = k822test::makePrepared (t.firstRate, t.firstBlock);
            configure (*used);
            // A loud sine in each channel, the right one at twice the frequency of the left, so
            // the two channels build up different histories.
            k822test::Signal loud (2, std::vector<double> (8192));
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 8192; ++i)
                    loud[(size_t) c][(size_t) i] = 0.8 * std::sin (0.013 * (c + 1) * i);
            // Fills the used processor with audio at the first rate. Without this run the second
            // prepare would have nothing to clear and the comparison would prove little.
            k822test::runInBlocks (*used, loud, t.firstBlock, k822test::Precision::Double);
            // prepareToPlay does not store the rate and block size in the base class, so they are
            // set first; getSampleRate would otherwise still give the old rate.
            used->setRateAndBufferSizeDetails (t.rate, t.blockSize);
            used->prepareToPlay (t.rate, t.blockSize);
            used->chain (0).seedDriftRandom (5);

            // Set up before its prepare, as a host restores a session.
            PluginProcessor fresh;
            // This processor does not come from makePrepared, so its stereo layout has to be set
            // here, before the prepare.
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::stereo());
            layout.outputBuses.add (juce::AudioChannelSet::stereo());
            fresh.setBusesLayout (layout);
            configure (fresh);
            fresh.setRateAndBufferSizeDetails (t.rate, t.blockSize);
            fresh.prepareToPlay (t.rate, t.blockSize);
            fresh.chain (0).seedDriftRandom (5);

            const auto a = k822test::runInBlocks (*used, loud, t.blockSize, k822test::Precision::Double);
            const auto b = k822test::runInBlocks (fresh, loud, t.blockSize, k822test::Precision::Double);
            for (size_t c = 0; c < 2; ++c)
                EXPECT_TRUE (a[c] == b[c]) << "channel " << c; // every sample equal
        }
    }
}

TEST_F (ProcessorTest, UndoHistoryStaysBoundedUnderAutomation)
{
    auto p = k822test::makePrepared();
    juce::MemoryBlock m;

    // Alternating parameters defeat coalescing; each state save flushes them into the
    // tree through the undo manager, as the framework's own timer does.
    const auto automate = [&] (int iterations) {
        size_t peak = 0;
        for (int i = 0; i < iterations; ++i)
        {
            // Both values stay inside their ranges: the gain runs from -14 to 13 and the trim from
            // -12 to 11. Round 27, for example, sets band 7 to 13 and the trim to -9.
            k822test::setPlain (*p, k822::bandGainIds[i % 10], (float) (i % 28) - 14.0f);
            k822test::setPlain (*p, k822::ids::trimIn, (float) (i % 24) - 12.0f);
            p->getStateInformation (m);
            // The callback runs in each round before the size is read, so whatever it does to the
            // history counts in the peak.
            p->timerCallback (PluginProcessor::analysisTimerId);
            peak = juce::jmax (peak, (size_t) p->getUndoManager().getNumberOfUnitsTakenUpByStoredCommands());
        }
        return peak;
    };

    // The first run sets the measure and the second may exceed it by a tenth: a peak of 30000
    // units allows 33000. A history that kept growing would come out near twice the size. The
    // check for more than 0 rules out a pass in which nothing was recorded.
    const auto firstPeak = automate (4000);
    const auto laterPeak = automate (4000);
    EXPECT_GT (firstPeak, 0u);
    EXPECT_LE (laterPeak, firstPeak + firstPeak / 10);
}

//==============================================================================
TEST_F (ProcessorTest, ControlActivityTable)
{
    struct Row
    {
        juce::String id;
        // False means that switching the control off has no effect and it goes on reading as
        // active.
        bool hasFlag;
    };
    // The upper-case id shows that the lookup ignores case. A band's minimum Q has a flag while
    // its maximum Q has none, and an unknown id counts as active.
    const Row rows[] = {
        { k822::ids::drive, true },     { k822::ids::driveAmountIds[2], true }, { k822::ids::eqMulti, true },
        { k822::ids::driveMulti, true }, { k822::ids::voicing, true },          { k822::ids::eqSat, true },
        { k822::ids::voicingSat, true }, { k822::ids::mainOut, true },          { "TF_K822_MAINOUT_SLDR", true },
        { k822::bandMinQIds[4], true },  { k822::bandGainIds[9], true },        { k822::bandMaxQIds[4], false },
        { k822::ids::trimIn, false },    { "unknown", false },
    };

    for (const auto& row : rows)
    {
        // A new processor for each row, so a flag cleared in one row cannot affect the next.
        PluginProcessor p;
        EXPECT_TRUE (p.isControlActive (row.id)) << row.id;
        p.setControlActive (row.id, 0);
        EXPECT_EQ (p.isControlActive (row.id), ! row.hasFlag) << row.id;
        p.setControlActive (row.id, 1);
        EXPECT_TRUE (p.isControlActive (row.id)) << row.id;
    }
}

TEST_F (ProcessorTest, DeactivatingAControlResendsItsParameterButBandFlagsDoNot)
{
    PluginProcessor p;
    // With tracking on, a parameter that is sent again shows up in stateChanged.
    p.startModifiedTracking();

    // The band flag goes first, because its check needs stateChanged still unset and the drive
    // control below raises it.
    p.setControlActive (k822::bandMinQIds[4], 0);
    EXPECT_FALSE (p.stateChanged.load());
    EXPECT_FALSE (p.chain (1).isBandQActive (4));

    p.setControlActive (k822::ids::driveAmountIds[2], 0);
    EXPECT_TRUE (p.stateChanged.load());
    // Element 2 of driveAmountIds is control 3 in the chain, whereas band 4 above keeps its
    // number.
    EXPECT_FALSE (p.chain (1).isControlActive (3));
    p.stopModifiedTracking();
}
} // namespace
