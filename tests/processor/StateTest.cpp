/*
 * Checks the saved state as bytes and as behaviour. One group of tests fixes the wrapper and the
 * XML text inside it, and another restores a state into a second processor and compares the two.
 * The refusal table damages a valid state in one way per row and expects the receiving processor
 * to stay unchanged. The helpers take the wrapper apart and build it again, so a row can alter the
 * text, the declared length or the magic separately.
 */
#include "ProcessorTestSupport.h"

#include <cstring>

namespace
{
using k822test::ProcessorTest;
using k822test::stateOf;

// Builds the wrapper by hand: four magic bytes, the length in little-endian order, the UTF-8 text
// and one closing byte. The length is passed in separately so that a test can declare a wrong one.
juce::MemoryBlock wrap (const juce::String& xmlText, juce::uint32 declaredLength, const char* magic = "VC2!")
{
    juce::MemoryBlock m;
    m.append (magic, 4);
    const auto le = juce::ByteOrder::swapIfBigEndian (declaredLength);
    m.append (&le, 4);
    m.append (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    m.append ("", 1);
    return m;
}

juce::MemoryBlock wrap (const juce::String& xmlText)
{
    // Counts UTF-8 bytes, not characters, since the two differ as soon as the text leaves ASCII.
    return wrap (xmlText, (juce::uint32) xmlText.getNumBytesAsUTF8());
}

TEST_F (ProcessorTest, StateBytesAreTheBinaryXmlWrapperOnOneLine)
{
    PluginProcessor p;
    k822test::setPlain (p, k822::ids::drive, 40.0f);
    p.setExtraProperty ("Mine", k822::keys::presetName, k822::extraTypeName);

    const auto bytes = stateOf (p);
    // The frame takes 9 bytes: 4 of magic, 4 of length and 1 at the end. A state of 109 bytes
    // therefore declares 100.
    ASSERT_GT (bytes.getSize(), 9u);
    const auto* data = static_cast<const char*> (bytes.getData());

    EXPECT_EQ (std::memcmp (data, "VC2!", 4), 0);
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (data + 4), bytes.getSize() - 9);
    EXPECT_EQ (data[bytes.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (data + 8, (int) bytes.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K822>")) << text.substring (0, 60);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains ("<PARAM id=\"tf_k822_drive_sldr\" value=\"40.0\"/>"));
    EXPECT_TRUE (text.contains ("<EXTRA id=\"tf_k822_presetname\" value=\"Mine\"/>"));
}

TEST_F (ProcessorTest, SavedStateRestoresEveryParameterAndSetting)
{
    PluginProcessor source;
    // A fixed seed gives the same parameter values on every run, so a failure can be repeated.
    juce::Random r (7);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (r.nextFloat());
    source.setExtraProperty (3, k822::keys::graphType, k822::extraTypeName);
    source.setExtraProperty ("Some Preset", k822::keys::presetName, k822::extraTypeName);
    const auto bytes = stateOf (source);

    PluginProcessor target;
    target.setStateInformation (bytes.getData(), (int) bytes.getSize());

    for (const auto& id : source.getParameterIds())
        EXPECT_EQ (target.getParameterState().getRawParameterValue (id)->load(), source.getParameterState().getRawParameterValue (id)->load()) << id;
    EXPECT_EQ ((int) target.getExtraProperty (k822::keys::graphType, k822::extraTypeName), 3);
    EXPECT_EQ (target.getExtraProperty (k822::keys::presetName, k822::extraTypeName).toString(), "Some Preset");
    // Saving the restored processor must give identical bytes, which also covers content that the
    // checks above do not name.
    EXPECT_TRUE (stateOf (target) == bytes);
}

struct Refusal
{
    const char* name;
    // Receives a valid state and returns the altered bytes that must be refused.
    std::function<juce::MemoryBlock (const juce::MemoryBlock& valid)> make;
};

using StateRefusal = k822test::ProcessorTableTest<Refusal>;

TEST_P (StateRefusal, LeavesTheStateAsItWas)
{
    PluginProcessor p;
    k822test::setPlain (p, k822::ids::mainOut, -6.0f);
    p.setExtraProperty ("kept", k822::keys::presetName, k822::extraTypeName);
    const auto before = stateOf (p);

    // The candidate would set MainOut to +3 and drop the setting if it were taken.
    PluginProcessor other;
    // The states differ in both the parameter and the extra setting, so taking even part of the
    // candidate would show.
    k822test::setPlain (other, k822::ids::mainOut, 3.0f);
    const auto candidate = GetParam().make (stateOf (other));

    p.setStateInformation (candidate.getData(), (int) candidate.getSize());
    // Compares whole saved states, so a partial load before the refusal would fail too.
    EXPECT_TRUE (stateOf (p) == before);
    EXPECT_FLOAT_EQ (p.getParameterState().getRawParameterValue (k822::ids::mainOut)->load(), -6.0f);
}

juce::MemoryBlock prefix (const juce::MemoryBlock& m, size_t n)
{
    // Clamped, so asking for more bytes than there are returns the whole block.
    return juce::MemoryBlock (m.getData(), juce::jmin (n, m.getSize()));
}

juce::String xmlOf (const juce::MemoryBlock& m)
{
    // Undoes wrap by skipping the 8 header bytes and the closing one. It does not look at the
    // declared length and needs a block of at least 9 bytes.
    return juce::String::fromUTF8 (static_cast<const char*> (m.getData()) + 8, (int) m.getSize() - 9);
}

std::vector<Refusal> refusals()
{
    std::vector<Refusal> rows;
    static const char* sizeNames[] = { "size0", "size1", "size2", "size3", "size4", "size5", "size6", "size7", "size8" };
    // From nothing at all up to the bare 8-byte header without text. Each lambda captures n by
    // value because it runs long after the loop has ended.
    for (size_t n = 0; n <= 8; ++n)
        rows.push_back ({ sizeNames[n], [n] (const juce::MemoryBlock& m) { return prefix (m, n); } });

    rows.push_back ({ "wrongMagic", [] (const juce::MemoryBlock& m) {
                         auto x = xmlOf (m);
                         return wrap (x, (juce::uint32) x.getNumBytesAsUTF8(), "VC3!");
                     } });
    // The text is intact and only the declared length is wrong.
    rows.push_back ({ "lengthZero", [] (const juce::MemoryBlock& m) { return wrap (xmlOf (m), 0); } });
    // The header still declares the full length, but the text breaks off in the middle.
    rows.push_back ({ "truncatedHalf", [] (const juce::MemoryBlock& m) { return prefix (m, m.getSize() / 2); } });
    rows.push_back ({ "malformedXml", [] (const juce::MemoryBlock& m) {
                         // Turns self-closing tags into opening ones and removes the closing root
                         // tag, so elements stay open. The length is counted again and matches,
                         // which leaves the XML itself as the only fault.
                         return wrap (xmlOf (m).replace ("/>", ">", false).replace ("</K822>", ""));
                     } });
    rows.push_back ({ "notXmlAtAll", [] (const juce::MemoryBlock&) { return wrap ("garbage & nonsense <<"); } });
    rows.push_back ({ "rootK823", [] (const juce::MemoryBlock& m) {
                         // Both tags are renamed together, so the XML stays well formed and only
                         // the root name is wrong.
                         return wrap (xmlOf (m).replace ("<K822>", "<K823>").replace ("</K822>", "</K823>"));
                     } });
    rows.push_back ({ "rootK822x", [] (const juce::MemoryBlock& m) {
                         // A longer name that begins with the right one, so comparing only the
                         // first characters would wrongly accept it.
                         return wrap (xmlOf (m).replace ("<K822>", "<K822x>").replace ("</K822>", "</K822x>"));
                     } });
    return rows;
}

// The row name becomes part of the test name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P (Bytes, StateRefusal, ::testing::ValuesIn (refusals()),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (ProcessorTest, RootTagInOtherLetterCaseIsAccepted)
{
    PluginProcessor source;
    k822test::setPlain (source, k822::ids::mainOut, 3.0f);
    source.setExtraProperty (5, k822::keys::ioMeterMode, k822::extraTypeName);
    // Only the root's letter case changes; wrap counts the length again.
    const auto lower = wrap (xmlOf (stateOf (source)).replace ("<K822>", "<k822>").replace ("</K822>", "</k822>"));

    PluginProcessor p;
    p.setStateInformation (lower.getData(), (int) lower.getSize());
    EXPECT_FLOAT_EQ (p.getParameterState().getRawParameterValue (k822::ids::mainOut)->load(), 3.0f);
    EXPECT_EQ ((int) p.getExtraProperty (k822::keys::ioMeterMode, k822::extraTypeName), 5);
    // Saved again, the state carries the plug-in's own root.
    EXPECT_TRUE (xmlOf (stateOf (p)).contains ("<K822>"));
    EXPECT_EQ (p.getParameterState().state.getType().toString(), "K822");
}

TEST_F (ProcessorTest, ReplacingTheStateDropsSettingsTheNewBytesLack)
{
    // A valid state with an empty root, so everything the processor holds is missing from it.
    const auto withoutSettings = wrap ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K822/>");

    PluginProcessor p;
    p.setExtraProperty (2, k822::keys::tooltip, k822::extraTypeName);
    p.setStateInformation (withoutSettings.getData(), (int) withoutSettings.getSize());
    // Reading a setting that is gone yields this marker text, not the earlier value 2.
    EXPECT_EQ (p.getExtraProperty (k822::keys::tooltip, k822::extraTypeName).toString(), k822::invalidTreeText);
    // A parameter missing from the bytes takes its default.
    EXPECT_FLOAT_EQ (p.getParameterState().getRawParameterValue (k822::bandMinQIds[0])->load(), 0.24f);
}
} // namespace
