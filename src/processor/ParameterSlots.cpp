/*
 * Translates a parameter id into the setting and index the DSP chains understand. Ids that stand
 * alone are searched first and get index 0; ids from a list get their position in it, so
 * "tf_k822_eqgain1k_sldr" becomes { bandGain, 5 }. The order of the id lists therefore decides
 * which band or engine a parameter reaches.
 */
#include "processor/ParameterSlots.h"

#include "processor/Identifiers.h"

namespace k822
{
ChainSlot chainSlotFor (const juce::String& id)
{
    struct Single
    {
        // Refers to the shared constant instead of copying it, which holds because those constants
        // outlive the local table.
        const juce::String& id;
        ChainSetting setting;
    };

    struct Listed
    {
        const juce::StringArray& ids;
        ChainSetting setting;
    };

    const Single singles[] = {
        { ids::scale, ChainSetting::scale },           { ids::mainOut, ChainSetting::mainOut },
        { ids::drive, ChainSetting::drive },           { ids::bypass, ChainSetting::bypass },
        { ids::polarity, ChainSetting::polarity },     { ids::voicing, ChainSetting::voicing },
        { ids::voicingSat, ChainSetting::voicingSat }, { ids::eqSat, ChainSetting::eqSat },
        { ids::eqMulti, ChainSetting::eqMulti },       { ids::driveMulti, ChainSetting::driveMulti },
        { ids::matrixMode, ChainSetting::matrixMode }, { ids::matrixSolo, ChainSetting::matrixSolo },
        { ids::trimIn, ChainSetting::trimIn },         { ids::trimOut, ChainSetting::trimOut },
    };

    const Listed lists[] = {
        { ids::driveAmountIds, ChainSetting::driveAmount },
        { ids::driveEngineActiveIds, ChainSetting::driveEngineActive },
        { ids::bandActiveIds, ChainSetting::bandActive },
        { bandMinQIds, ChainSetting::bandMinQ },
        { bandMaxQIds, ChainSetting::bandMaxQ },
        { bandGainIds, ChainSetting::bandGain },
        { bandLinkIds, ChainSetting::bandLink },
    };

    for (const auto& single : singles)
        if (id == single.id)
            return { single.setting, 0 };

    for (const auto& list : lists)
        if (const int n = list.ids.indexOf (id); n >= 0)
            return { list.setting, n };

    // A default slot, the answer for ids found in neither table.
    return {};
}
} // namespace k822
