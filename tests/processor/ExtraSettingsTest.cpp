/*
 * Checks the keyed settings that the processor keeps as EXTRA children of its parameter state
 * tree. Each table row loads a bare state, applies its writes in order, then compares the value
 * read back and the number of matching children left in the tree. Two further tests cover a loaded
 * state that holds the same key twice and a key that was never written.
 */
#include "ProcessorTestSupport.h"

namespace
{
using k822test::ProcessorTest;

// Ignores case in both type and id, so a write that added a second child under another spelling
// would count as 2.
int countExtra (PluginProcessor& p, const juce::String& key)
{
    int n = 0;
    for (const auto& child : p.getParameterState().state)
        if (child.getType().toString().equalsIgnoreCase ("EXTRA") && child["id"].toString().equalsIgnoreCase (key))
            ++n;
    return n;
}

struct ExtraCase
{
    const char* name;
    std::vector<std::pair<juce::String, juce::var>> writes; // key, value
    juce::String readKey;
    juce::String readType;
    juce::var expected;
    // Counted among EXTRA children whatever readType says: otherTypeNotFound reads nothing as
    // PARAM, yet still expects 1 here.
    int expectedChildren; // children whose id matches readKey, ignoring case
};

using ExtraAccessors = k822test::ProcessorTableTest<ExtraCase>;

TEST_P (ExtraAccessors, ReadsWhatWasWritten)
{
    PluginProcessor p;
    // Start from a tree without any setting.
    const juce::String bare ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K822/>");
    // setStateInformation takes the binary form that copyXmlToBinary makes, so the XML text is
    // parsed and packed first.
    juce::MemoryBlock m;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (bare), m);
    p.setStateInformation (m.getData(), (int) m.getSize());

    for (const auto& [key, value] : GetParam().writes)
        p.setExtraProperty (value, key, "EXTRA");

    const auto got = p.getExtraProperty (GetParam().readKey, GetParam().readType);
    // Compared as text because rows mix numbers and strings; a stored 4 and "4" therefore pass as
    // equal.
    EXPECT_EQ (got.toString(), GetParam().expected.toString());
    EXPECT_EQ (countExtra (p, GetParam().readKey), GetParam().expectedChildren);
}

INSTANTIATE_TEST_SUITE_P (
    Table, ExtraAccessors,
    ::testing::Values (
        ExtraCase { "neverWrittenEmptyTree", {}, "tf_k822_width", "EXTRA", k822::invalidTreeText, 0 },
        ExtraCase { "neverWrittenOtherKeys", { { "tf_k822_height", 489.0 } }, "tf_k822_width", "EXTRA",
                    k822::invalidTreeText, 0 },
        ExtraCase { "number", { { "tf_k822_width", 931.0 } }, "tf_k822_width", "EXTRA", 931.0, 1 },
        ExtraCase { "text", { { "tf_k822_presetname", "Warm" } }, "tf_k822_presetname", "EXTRA", "Warm", 1 },
        ExtraCase { "writtenTwiceOneChild", { { "tf_k822_width", 1.0 }, { "tf_k822_width", 2.0 } }, "tf_k822_width",
                    "EXTRA", 2.0, 1 },
        ExtraCase { "keyInOtherCaseUpdates", { { "tf_k822_graphType_sldr", 1 }, { "TF_K822_GRAPHTYPE_SLDR", 4 } },
                    "tf_k822_graphType_sldr", "EXTRA", 4, 1 },
        ExtraCase { "readKeyInOtherCase", { { "tf_k822_tooltip_btn", 2 } }, "TF_K822_TOOLTIP_BTN", "EXTRA", 2, 1 },
        ExtraCase { "readTypeInOtherCase", { { "tf_k822_tooltip_btn", 2 } }, "tf_k822_tooltip_btn", "extra", 2, 1 },
        ExtraCase { "otherTypeNotFound", { { "tf_k822_tooltip_btn", 2 } }, "tf_k822_tooltip_btn", "PARAM",
                    k822::invalidTreeText, 1 }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ProcessorTest, DuplicatedKeysAreAllWrittenAndTheFirstIsRead)
{
    PluginProcessor p;
    const juce::String twice ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K822>"
                              "<EXTRA id=\"tf_k822_width\" value=\"1\"/><EXTRA id=\"TF_K822_WIDTH\" value=\"2\"/></K822>");
    juce::MemoryBlock m;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (twice), m);
    p.setStateInformation (m.getData(), (int) m.getSize());

    // The two ids differ only in case, and the first child's 1 is read, not the second's 2.
    EXPECT_EQ ((int) p.getExtraProperty ("tf_k822_width", "EXTRA"), 1);
    p.setExtraProperty (7, "tf_k822_width", "EXTRA");
    // Still 2: the write changed the existing children and added no third.
    EXPECT_EQ (countExtra (p, "tf_k822_width"), 2);
    for (const auto& child : p.getParameterState().state)
    {
        if (child.getType().toString() == "EXTRA")
        {
            EXPECT_EQ ((int) child["value"], 7);
        }
    }

    // The stored child keeps its own spelling.
    EXPECT_EQ (p.getParameterState().state.getChildWithProperty ("id", "TF_K822_WIDTH").isValid(), true);
}

TEST_F (ProcessorTest, InvalidTreeReadsAsZero)
{
    PluginProcessor p;
    // The missing key yields a text value, which becomes 0 when cast to int. The count below shows
    // that reading creates no child.
    EXPECT_EQ ((int) p.getExtraProperty ("tf_k822_nothing", "EXTRA"), 0);
    EXPECT_EQ (countExtra (p, "tf_k822_nothing"), 0);
}
} // namespace
