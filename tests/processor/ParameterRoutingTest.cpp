/*
 * Checks the mapping from parameter ids to chain slots, first as a table and then through a
 * running processor. The slots to expect are enumerated from the setting enum and the count per
 * setting, and each parameter id is held against that list. The first test needs no audio
 * preparation because it only looks ids up. The second moves one parameter after another on a
 * prepared processor and compares all slots of both chains before and after.
 */
#include "ProcessorTestSupport.h"

#include "processor/ParameterSlots.h"

#include <map>
#include <set>

namespace
{
using k822test::ProcessorTest;

// How many slots of each kind the chains have.
int slotCount (ChainSetting setting)
{
    switch (setting)
    {
        case ChainSetting::driveAmount:
        case ChainSetting::driveEngineActive: return k822::numDriveEngines;
        case ChainSetting::bandActive:
        case ChainSetting::bandMinQ:
        case ChainSetting::bandMaxQ:
        case ChainSetting::bandGain:
        case ChainSetting::bandLink: return k822::numBands;
        // Zero slots for none keeps it out of any enumeration; a setting not named here counts as
        // a single slot with index 0.
        case ChainSetting::none: return 0;
        default: return 1;
    }
}

std::vector<ChainSlot> everySlot()
{
    std::vector<ChainSlot> slots;
    // Walks the enum by integer value, so it relies on bypass being the first setting, bandLink
    // the last, and no gaps between. A setting placed outside that range would not be checked.
    for (int s = (int) ChainSetting::bypass; s <= (int) ChainSetting::bandLink; ++s)
        for (int i = 0; i < slotCount ((ChainSetting) s); ++i)
            slots.push_back ({ (ChainSetting) s, i });
    return slots;
}

std::string describe (ChainSlot s)
{
    // The separator keeps keys distinct: setting 1 index 12 gives "1/12" and setting 11 index 2
    // gives "11/2", which would both read "112" without it.
    return std::to_string ((int) s.setting) + "/" + std::to_string (s.index);
}

// Every parameter resolves to its own slot, and every slot has exactly one parameter;
// the ones the chains do not read resolve to none.
TEST_F (ProcessorTest, EveryParameterResolvesToExactlyItsOwnSlot)
{
    PluginProcessor p;
    std::map<std::string, juce::String> owners;
    juce::StringArray unread;

    for (const auto& id : p.getParameterIds())
    {
        const auto slot = k822::chainSlotFor (id);
        if (slot.setting == ChainSetting::none)
        {
            unread.add (id);
            continue;
        }
        EXPECT_GE (slot.index, 0) << id;
        EXPECT_LT (slot.index, slotCount (slot.setting)) << id;
        // emplace does not overwrite, so on a clash inserted.first still points at the earlier
        // owner and the message can name both ids.
        const auto inserted = owners.emplace (describe (slot), id);
        EXPECT_TRUE (inserted.second) << id << " shares its slot with " << inserted.first->second;
    }

    // No slot is shared at this point, so equal counts mean that none is left without a parameter.
    EXPECT_EQ (owners.size(), everySlot().size());
    // Array comparison depends on order, so both lists are sorted and the order of the parameter
    // ids does not matter.
    unread.sort (false);
    juce::StringArray expectedUnread { k822::ids::infoDump, k822::ids::flipEq, k822::ids::linkMin,
                                       k822::ids::linkMax, k822::ids::linkGain };
    expectedUnread.sort (false);
    EXPECT_EQ (unread, expectedUnread);

    // The banded lists keep their order: the n-th id sets band or engine n.
    for (int b = 0; b < k822::numBands; ++b)
    {
        EXPECT_EQ (k822::chainSlotFor (k822::bandGainIds[b]), (ChainSlot { ChainSetting::bandGain, b }));
        EXPECT_EQ (k822::chainSlotFor (k822::bandMinQIds[b]), (ChainSlot { ChainSetting::bandMinQ, b }));
        EXPECT_EQ (k822::chainSlotFor (k822::bandMaxQIds[b]), (ChainSlot { ChainSetting::bandMaxQ, b }));
        EXPECT_EQ (k822::chainSlotFor (k822::bandLinkIds[b]), (ChainSlot { ChainSetting::bandLink, b }));
        EXPECT_EQ (k822::chainSlotFor (k822::ids::bandActiveIds[b]), (ChainSlot { ChainSetting::bandActive, b }));
    }
    for (int e = 0; e < k822::numDriveEngines; ++e)
    {
        EXPECT_EQ (k822::chainSlotFor (k822::ids::driveAmountIds[e]), (ChainSlot { ChainSetting::driveAmount, e }));
        EXPECT_EQ (k822::chainSlotFor (k822::ids::driveEngineActiveIds[e]),
                   (ChainSlot { ChainSetting::driveEngineActive, e }));
    }

    // An unknown id, or a known one in other letter case, must resolve to none and not to a real
    // slot.
    EXPECT_EQ (k822::chainSlotFor ("tf_k822_no_such_sldr").setting, ChainSetting::none);
    EXPECT_EQ (k822::chainSlotFor (k822::ids::drive.toUpperCase()).setting, ChainSetting::none);
}

// A host change of any parameter reaches both chains in its slot, and no other slot.
TEST_F (ProcessorTest, AHostChangeReachesBothChainsInItsSlotOnly)
{
    auto p = k822test::makePrepared();
    const auto slots = everySlot();

    for (const auto& id : p->getParameterIds())
    {
        const auto slot = k822::chainSlotFor (id);
        // Taken afresh for each parameter, because the changes made for earlier ids stay in place.
        std::vector<float> before[2];
        for (int c = 0; c < 2; ++c)
            for (const auto& s : slots)
                before[c].push_back (p->chain (c).get (s));

        // A value away from the current one, within the range.
        auto* param = p->getParameterState().getParameter (id);
        ASSERT_NE (param, nullptr);
        // Jumps to the far end of the range, at least half of it away: 0.3 goes to 1, while 0.5
        // goes to 0.
        const float normalised = param->getValue() < 0.5f ? 1.0f : 0.0f;
        param->setValueNotifyingHost (normalised);
        const float plain = p->getParameterState().getRawParameterValue (id)->load();

        for (int c = 0; c < 2; ++c)
        {
            for (size_t k = 0; k < slots.size(); ++k)
            {
                const float now = p->chain (c).get (slots[k]);
                // For an id that resolves to none no slot matches, so every slot has to stay as it
                // was.
                if (slots[k] == slot)
                {
                    EXPECT_NE (now, before[c][k]) << id << " chain " << c;
                    // The voicing slot is only required to change; its value is not compared with
                    // the parameter's plain value.
                    if (slot.setting != ChainSetting::voicing)
                    {
                        EXPECT_EQ (now, plain) << id << " chain " << c;
                    }
                }
                else
                {
                    EXPECT_EQ (now, before[c][k]) << id << " chain " << c << " changed slot " << describe (slots[k]);
                }
            }
        }
    }
}
} // namespace
