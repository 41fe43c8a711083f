/*
 * Checks the id, name and table constants against fixed literals and against the live processor,
 * then tests the rate host and the one-pole filter in isolation. The id test builds a real
 * processor because each listed id has to resolve in its parameter state; the table tests read
 * constants and need no set-up. The rate tests use a local host object: clients hear of a new rate
 * by callback, whereas the filter reads the rate when its cutoff is set and keeps the result.
 */
#include "dsp/DSPHost.h"
#include "dsp/OnePoleLP.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

TEST (Identifiers, ParameterIdsAreUniqueAndFollowTheSuffixRules)
{
    // Declared before the processor so that it is destroyed after it: JUCE's message handling has
    // to exist for the processor's whole life.
    juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    std::set<juce::String> seen;

    for (const auto& id : processor.getParameterIds())
    {
        SCOPED_TRACE (id);
        // insert() returns false in second for a text already in the set, so a duplicate id fails
        // here.
        EXPECT_TRUE (seen.insert (id).second);
        EXPECT_TRUE (id.startsWith ("tf_k822_"));
        auto* p = processor.getParameterState().getParameter (id);
        // Has to stop the test: both casts below turn a null pointer into null, so a missing
        // parameter would be judged by its suffix alone.
        ASSERT_NE (p, nullptr);

        // Switches end in _btn, choices in _box, continuous values in _sldr; the link
        // switches are two-step floats that keep _btn.
        if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr)
            EXPECT_TRUE (id.endsWith ("_btn"));
        else if (dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr)
            EXPECT_TRUE (id.endsWith ("_box"));
        else if (k822::bandLinkIds.contains (id))
            EXPECT_TRUE (id.endsWith ("_btn"));
        else
            EXPECT_TRUE (id.endsWith ("_sldr"));
    }

    for (const auto* list : { &k822::bandGainIds, &k822::bandMinQIds, &k822::bandMaxQIds, &k822::bandLinkIds })
    {
        // The size comes first, because an empty list would pass the loop below without checking a
        // single id.
        ASSERT_EQ (list->size(), 10);
        for (const auto& id : *list)
            EXPECT_TRUE (processor.getParameterIds().contains (id)) << id;
    }

    // An id spelled anew elsewhere finds the same parameter: lookup is by text.
    EXPECT_EQ (processor.getParameterState().getParameter (juce::String ("tf_k822_") + "eqgain1k" + "_sldr"),
               processor.getParameterState().getParameter (k822::bandGainIds[5]));
}

TEST (Identifiers, SettingKeysAndChoiceLists)
{
    // The literals pin the texts themselves. Code that uses a constant on both sides of a
    // comparison would still agree after an edit to it; these lines would not.
    EXPECT_EQ (k822::productName, "K822 Halyard");
    EXPECT_EQ (k822::stateTypeName, "K822");
    EXPECT_EQ (k822::presetFileExtension, ".K822Preset");
    EXPECT_EQ (k822::extraTypeName, "EXTRA");
    EXPECT_EQ (k822::backupMinQKeys[0], "tf_k822_backupminq0");
    EXPECT_EQ (k822::backupMaxQKeys[9], "tf_k822_backupmaxq9");
    EXPECT_EQ (k822::keys::graphType, "tf_k822_graphType_sldr");
    // Joining the list checks content, count and order in one comparison, and order matters
    // wherever a choice is stored as an index.
    EXPECT_EQ (k822::scaleNames.joinIntoString (","), "ISO,E,F,F#/Gb,G,G#/Ab,A,A#/Bb,B,C,C#/Db,D,D#/Eb,MIX,MASTER");
    EXPECT_EQ (k822::matrixModeNames.joinIntoString (","), "Stereo,L,R,Mid,Side");
}

TEST (Identifiers, ScaleTablesAndTrims)
{
    // Exact comparison works because both sides are float literals with no arithmetic between
    // them.
    EXPECT_EQ (k822::scaleBandFrequencyTables[0][0], 31.25f);
    EXPECT_EQ (k822::scaleBandFrequencyTables[0][9], 16000.0f);
    EXPECT_EQ (k822::scaleBandFrequencyTables[1][2], 82.4075f); // stored value, not 2 x 41.2038
    EXPECT_EQ (k822::scaleBandFrequencyTables[1][9], 10548.2f);
    EXPECT_EQ (k822::scaleBandFrequencyTables[14][9], 16000.0f);
    EXPECT_EQ (k822::scaleBandFrequencyTables[13][0], 40.0f);

    // Starts at band 1 so that b - 1 stays in range. The rise is strict: two equal neighbours fail
    // as well.
    for (int s = 0; s < k822::numScales; ++s)
        for (int b = 1; b < k822::numBands; ++b)
            EXPECT_GT (k822::scaleBandFrequencyTables[s][b], k822::scaleBandFrequencyTables[s][b - 1]);

    // The two trims are reciprocals, 0.6309574 x 1.5848932 = 1. The second tolerance is wider
    // because neighbouring floats near 1.58 lie about 1.2e-7 apart, more than the first tolerance
    // allows.
    EXPECT_NEAR (k822::shaperTrimDown, 0.6309574f, 1e-7f);
    EXPECT_NEAR (k822::shaperTrimUp, 1.5848932f, 1e-6f);
    EXPECT_EQ (k822::defaultBandMinQ[1], 0.39f);
    EXPECT_EQ (k822::defaultBandMaxQ[3], 1.24f);
}

TEST (Identifiers, DriftIntervalLookupAtRowEdges)
{
    struct Case { int band; float gain; float ms; };
    // The rows sit on both sides of the edges. A lower edge belongs to its own row: band 1 gives
    // 12.5 at 13.99 but 12 at 14.0, and -100 still gives 15 while -101 gives 30. The top edge is
    // excluded, so 100 gives 30. Bands -1 and 10 also give 30 instead of reading outside the
    // table.
    const Case cases[] = {
        { 1, 0.0f, 12 },     { 1, -0.01f, 15 },  { 1, 2.5f, 12.5f }, { 1, 14.0f, 12 },  { 1, 13.99f, 12.5f },
        { 1, 100.0f, 30 },   { 1, 150.0f, 30 },  { 1, -100.0f, 15 }, { 1, -101.0f, 30 },
        { 0, 3.99f, 12 },    { 0, 4.0f, 13 },    { 0, 7.0f, 14.7f },
        { 2, 0.0f, 30 },     { 2, 2.0f, 25 },    { 2, 4.0f, 27.1f },
        { 3, 5.0f, 25.9f },  { 3, 11.0f, 30 },   { 4, -1, 16 },      { 4, 1, 24 },
        { 5, 0, 24.1f },     { 6, -14, 17 },     { 7, 9, 26 },       { 7, 12, 29 },
        { 8, -0.5f, 27 },    { 9, 14, 29 },      { 10, 0, 30 },      { -1, 0, 30 },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (k822::bandDriftIntervalMs (c.band, c.gain), c.ms) << "band " << c.band << " gain " << c.gain;

    // NaN compares false with any edge, so it has to end at the same 30 ms as a gain outside the
    // rows.
    EXPECT_FLOAT_EQ (k822::bandDriftIntervalMs (1, std::nanf ("")), 30.0f);
}

namespace
{
// Stores each notification as (new rate, old rate) in order of arrival, so a test can check both
// the number of calls and their arguments.
struct RecordingClient : stk::DSPClient
{
    std::vector<std::pair<double, double>> calls;
    void sampleRateChanged (double n, double o) override { calls.emplace_back (n, o); }
};
} // namespace

TEST (DSPHost, RateChangesReachClientsOnlyWhenTheRateReallyChanges)
{
    stk::DSPHost host;
    RecordingClient a, b;
    host.addClient (&a);
    host.addClient (&b);
    EXPECT_EQ (host.getSampleRate(), 44100.0);
    EXPECT_EQ (host.getRateDivisor(), 1);

    // Zero, a negative rate and the rate already set are each ignored: no callback, and the stored
    // rate stays at 44100.
    host.setSampleRate (0.0);
    host.setSampleRate (-48000.0);
    host.setSampleRate (44100.0);
    EXPECT_TRUE (a.calls.empty());
    EXPECT_EQ (host.getSampleRate(), 44100.0);

    host.setSampleRate (96000.0);
    ASSERT_EQ (a.calls.size(), 1u);
    EXPECT_EQ (a.calls[0], std::make_pair (96000.0, 44100.0));
    EXPECT_EQ (b.calls.size(), 1u);

    // After removal a keeps its single call, while b goes on to its second.
    host.removeClient (&a);
    host.setSampleRate (48000.0);
    EXPECT_EQ (a.calls.size(), 1u);
    EXPECT_EQ (b.calls.size(), 2u);
}

TEST (OnePoleLP, CoefficientFollowsTheHostRateAtTheTimeItIsSet)
{
    // The filter is built on this host, so the host is declared first and destroyed last.
    stk::DSPHost host;
    OnePoleLP lp (host);
    lp.state = 0.25;

    // As constructed (a = 1) the state never moves.
    for (double x : { 1.0, -3.0, 1e9 })
        EXPECT_EQ (lp.process (x), 0.25);

    host.setSampleRate (48000.0);
    lp.setCutoff (25.0);
    // For 25 Hz at 48 kHz this is exp(-0.0032725), about 0.99673.
    EXPECT_NEAR (lp.coefficient, std::exp (-2.0 * juce::MathConstants<double>::pi * 25.0 / 48000.0), 1e-15);

    const double a = lp.coefficient;
    // Code that changes the rate therefore has to call setCutoff again before the filter follows.
    host.setSampleRate (96000.0); // a later rate change alone keeps the coefficient
    EXPECT_EQ (lp.coefficient, a);

    lp.state = 0.0;
    // From state 0 an input of 1 moves the state by 1 - a, about 0.00327.
    EXPECT_NEAR (lp.process (1.0), 1.0 - a, 1e-15);

    // The divisor counts in the effective rate: 96000 / 2 = 48000, hence the same expected value
    // as before.
    host.setRateDivisor (2);
    lp.setCutoff (25.0);
    EXPECT_NEAR (lp.coefficient, std::exp (-2.0 * juce::MathConstants<double>::pi * 25.0 / 48000.0), 1e-15);
}
