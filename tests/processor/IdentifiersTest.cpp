/*
 * Builds a real processor and holds its registered parameter ids against the lists in k822: an id
 * must be unique, resolve to a parameter in the state and end in the suffix that goes with the
 * parameter's class. A second test compares names, setting keys and choice lists with literal
 * texts, so a changed spelling fails here.
 */
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <set>

TEST (Identifiers, ParameterIdsAreUniqueAndFollowTheSuffixRules)
{
    // Declared before the processor, so that JUCE's message manager exists during its construction
    // and is still there when it is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    std::set<juce::String> seen;

    for (const auto& id : processor.getParameterIds())
    {
        SCOPED_TRACE (id);
        // The second member is false when the text is already in the set, so a repeated id fails
        // here.
        EXPECT_TRUE (seen.insert (id).second);
        EXPECT_TRUE (id.startsWith ("tf_k822_"));
        auto* p = processor.getParameterState().getParameter (id);
        // A null would fall through both casts below and be judged by the suffix rules, so the
        // test stops first.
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
    EXPECT_EQ (k822::productName, "K822 Halyard");
    EXPECT_EQ (k822::stateTypeName, "K822");
    EXPECT_EQ (k822::presetFileExtension, ".K822Preset");
    EXPECT_EQ (k822::extraTypeName, "EXTRA");
    // Band keys count from 0, so the tenth band has key 9.
    EXPECT_EQ (k822::backupMinQKeys[0], "tf_k822_backupminq0");
    EXPECT_EQ (k822::backupMaxQKeys[9], "tf_k822_backupmaxq9");
    EXPECT_EQ (k822::keys::graphType, "tf_k822_graphType_sldr");
    EXPECT_EQ (k822::scaleNames.joinIntoString (","), "ISO,E,F,F#/Gb,G,G#/Ab,A,A#/Bb,B,C,C#/Db,D,D#/Eb,MIX,MASTER");
    EXPECT_EQ (k822::matrixModeNames.joinIntoString (","), "Stereo,L,R,Mid,Side");
}
