/*
 * Checks that states survive saving and loading, and that unusable ones change nothing. Two forms
 * are in play: saveState and loadState handle the host's whole blob, while saveComponentState and
 * loadComponentState handle the plug-in's own chunk inside it. The usual path is to move all
 * parameters off their defaults, save, load into a fresh instance and compare. Comparisons cover
 * the plug-in's XML and, where it matters, the values the host shows, because the two are held
 * separately.
 */
#include "HostStateBlob.h"
#include "HostTestSupport.h"

#include <cstring>

namespace
{
using k822host::HostStateBlob;
using k822host::PluginHost;
using k822hosttest::loadBuiltPlugin;
using k822hosttest::parameterValues;
using k822hosttest::stateBytes;
using k822hosttest::stateTree;

// Moves every parameter well away from its default: switches flip (to exactly 0 or 1,
// as the framework's switches keep whatever value they are given), choices change.
void moveEveryParameter (PluginHost& host)
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    juce::Random random (7);

    for (auto* p : host.plugin().getParameters())
    {
        const bool isSwitch = p->isDiscrete() && p->getNumSteps() == 2;
        const bool highDefault = p->getDefaultValue() >= 0.5f;
        const float r = 0.3f * random.nextFloat();
        // r lies in 0 to 0.3. A default of 0.5 or more moves to between 0.05 and 0.35, a lower one
        // to between 0.65 and 0.95, so a continuous value ends at least 0.15 from its default. For
        // a default of 0.5 the nearest result is about 0.35.
        p->setValueNotifyingHost (isSwitch ? (highDefault ? 0.0f : 1.0f) : (highDefault ? 0.05f + r : 0.65f + r));
    }
}

// Texts stay in parameter order, so two lists from the same plug-in can be compared as a whole.
juce::StringArray hostTexts (PluginHost& host)
{
    juce::StringArray texts;
    for (auto* p : host.plugin().getParameters())
        texts.add (p->getCurrentValueAsText());
    return texts;
}

// The plug-in's own bytes at the start of a component chunk: magic, length, text, zero.
juce::MemoryBlock pluginBytes (const juce::MemoryBlock& chunk)
{
    // The length is a little-endian number at offset 4. The full form takes 4 + 4 + n + 1 = n + 9
    // bytes, so a text of 100 bytes gives 109. Whatever follows in the chunk is dropped, and min
    // keeps the copy inside the chunk when the length claims more than is there.
    const auto n = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (chunk.getData(), 4));
    return { chunk.getData(), std::min (chunk.getSize(), (size_t) n + 9) };
}

TEST (HostedState, ComponentStateHasThePluginsByteForm)
{
    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);

    const auto chunk = host->saveComponentState();
    // Nine bytes are the frame around an empty text, so a larger chunk makes the header reads
    // below valid.
    ASSERT_GT (chunk.getSize(), 9u);

    const auto* bytes = static_cast<const char*> (chunk.getData());
    EXPECT_EQ (std::string (bytes, 4), "VC2!");

    const auto n = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    // Has to hold before the zero at 8 + n and the n text bytes are read.
    ASSERT_GE (chunk.getSize(), n + 9);
    EXPECT_EQ (bytes[8 + n], 0);

    const std::string text (bytes + 8, n);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    // rfind with position 0 can match at the very start alone, so this is a test for a prefix.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K822", 0), 0u) << text.substr (0, 60);

    auto tree = stateTree (chunk);
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getTagName(), "K822");
    // One entry for each of the 81 parameters a host lists. The map merges equal ids, so a
    // duplicate would lower the count.
    EXPECT_EQ (parameterValues (*tree).size(), 81u);
}

TEST (HostedState, EveryParameterComesBackInAFreshInstance)
{
    auto original = loadBuiltPlugin();
    ASSERT_NE (original, nullptr);
    moveEveryParameter (*original);

    // What a host stores for the project, and restores into a new instance.
    const auto saved = original->saveState();
    auto restored = loadBuiltPlugin();
    ASSERT_NE (restored, nullptr);
    restored->loadState (saved);

    // Read from both plug-ins directly, so this comparison does not depend on values the host
    // keeps.
    const auto originalTree = stateTree (original->saveComponentState());
    const auto restoredTree = stateTree (restored->saveComponentState());
    ASSERT_NE (originalTree, nullptr);
    ASSERT_NE (restoredTree, nullptr);
    EXPECT_EQ (parameterValues (*restoredTree), parameterValues (*originalTree));

    // The host's own view: the original re-reads its values from the plug-in so that both
    // sides show the values the plug-in snapped to its grid.
    original->loadState (saved);
    const auto& a = original->plugin().getParameters();
    const auto& b = restored->plugin().getParameters();
    ASSERT_EQ (a.size(), b.size());

    for (int i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE (b[i]->getName (1024).toStdString());
        EXPECT_NEAR (b[i]->getValue(), a[i]->getValue(), 1.0e-6f);
        // Without this, a load that did nothing could go unnoticed wherever both sides stand at
        // the default.
        EXPECT_NE (b[i]->getValue(), b[i]->getDefaultValue());
        EXPECT_EQ (b[i]->getCurrentValueAsText(), a[i]->getCurrentValueAsText());
    }
}

TEST (HostedState, ExtraSettingsTravelWithTheState)
{
    auto original = loadBuiltPlugin();
    ASSERT_NE (original, nullptr);
    moveEveryParameter (*original);

    auto tree = stateTree (original->saveComponentState());
    ASSERT_NE (tree, nullptr);

    // The preset name holds characters that XML has to escape and two letters outside ASCII, so
    // both escaping and UTF-8 are put to the test.
    const std::pair<const char*, juce::String> extras[] = {
        { "tf_k822_width", "1250" },
        { "tf_k822_presetname", juce::String::fromUTF8 ("Bass & <Drums> \"live\" \xc3\xa4\xc3\xb6") },
        { "tf_k822_graphType_sldr", "3" },
        { "tf_k822_reddotstate", "1" },
    };

    // The Default preset already gave the state some settings: change those, add the rest.
    for (const auto& [key, value] : extras)
    {
        // Finds an existing setting by id. A second child with the same id would leave it open
        // which value counts.
        auto* child = tree->getChildByAttribute ("id", key);

        if (child == nullptr)
        {
            child = tree->createNewChildElement ("EXTRA");
            child->setAttribute ("id", key);
        }

        child->setAttribute ("value", value);
    }

    // The edited tree enters as a component chunk here and travels on as a host blob below, so the
    // settings pass through both forms.
    auto restored = loadBuiltPlugin();
    ASSERT_NE (restored, nullptr);
    restored->loadComponentState (stateBytes (*tree));

    // Through the host once more, as a project is saved and reopened.
    auto reopened = loadBuiltPlugin();
    ASSERT_NE (reopened, nullptr);
    reopened->loadState (restored->saveState());

    const auto back = stateTree (reopened->saveComponentState());
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (parameterValues (*back), parameterValues (*tree));

    // Keeps order and duplicates, which a map such as the one from parameterValues would lose.
    const auto extraIds = [] (const juce::XmlElement& t)
    {
        juce::StringArray ids;
        for (auto* child : t.getChildWithTagNameIterator ("EXTRA"))
            ids.add (child->getStringAttribute ("id"));
        return ids;
    };

    EXPECT_EQ (extraIds (*back), extraIds (*tree)) << "every setting back, in its order";

    for (const auto& [key, value] : extras)
    {
        SCOPED_TRACE (key);
        auto* child = back->getChildByAttribute ("id", key);
        ASSERT_NE (child, nullptr);
        EXPECT_EQ (child->getStringAttribute ("value"), value);
    }
}

// A state the plug-in must refuse leaves it as it was, and it keeps producing finite
// output in both precisions; the one accepted row shows that refusals are not blanket.
TEST (HostedState, DamagedOrForeignStatesLeaveAWorkingPlugin)
{
    auto source = loadBuiltPlugin();
    ASSERT_NE (source, nullptr);
    moveEveryParameter (*source);
    const auto savedHostState = source->saveState();
    // Cut to the plug-in's own form, so that offsets and sizes in the cases below count from a
    // known end: size = text + 9.
    const auto good = pluginBytes (source->saveComponentState());
    const auto goodTree = stateTree (good);
    ASSERT_NE (goodTree, nullptr);

    const auto withByte = [&] (size_t offset, juce::uint8 value)
    {
        auto bytes = good;
        static_cast<juce::uint8*> (bytes.getData())[offset] = value;
        return bytes;
    };

    // Sets the input gain to 3 along with the root name, so that an accepted state leaves a value
    // to look for.
    const auto withRoot = [&] (const char* root)
    {
        auto copy = *goodTree;
        copy.setTagName (root);
        copy.getChildByAttribute ("id", "tf_k822_ingain_sldr")->setAttribute ("value", "3");
        return stateBytes (copy);
    };

    const auto randomBytes = [] (size_t size, juce::int64 seed)
    {
        juce::MemoryBlock bytes (size);
        juce::Random (seed).fillBitsRandomly (bytes.getData(), bytes.getSize());
        return bytes;
    };

    // Writes the given length whatever the body's real size, so a header can lie. The cast keeps
    // the bits: 0xffffffff becomes -1 and is written as four FF bytes.
    const auto headed = [] (juce::uint32 length, const juce::MemoryBlock& body)
    {
        juce::MemoryOutputStream out;
        out.write ("VC2!", 4);
        out.writeInt ((int) length);
        out << body;
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    // Ends in the middle of a tag. Its header later carries the true length, so the XML is the one
    // thing wrong with it.
    juce::MemoryBlock malformed;
    const char* const cutText = "<K822><PARAM id=\"tf_k822_ingain_sldr\" value=";
    malformed.append (cutText, std::strlen (cutText));

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool asHostBlob; // handed to the host as a whole blob, not as a component chunk
        bool accepted;
    };

    // Each row damages one layer: the frame, the length, the XML, the root name or the host's
    // blob. The two false lengths wrap the intact text, taken from offset 8 with size - 9 bytes,
    // which leaves out header and final zero. Half of the good bytes still has the right magic,
    // but its length promises more text than follows.
    const Case cases[] = {
        { "empty", {}, false, false },
        { "magic only", { "VC2!", 4 }, false, false },
        { "header only", { good.getData(), 8 }, false, false },
        { "cut in half", { good.getData(), good.getSize() / 2 }, false, false },
        { "wrong magic", withByte (0, 'W'), false, false },
        { "length 0", headed (0, { static_cast<const char*> (good.getData()) + 8, good.getSize() - 9 }), false, false },
        { "length 0xffffffff", headed (0xffffffffu, { static_cast<const char*> (good.getData()) + 8, good.getSize() - 9 }),
          false, false },
        { "malformed XML", headed ((juce::uint32) malformed.getSize(), malformed), false, false },
        { "root K823", withRoot ("K823"), false, false },
        { "random bytes", randomBytes (3000, 1), false, false },
        { "random bytes after a header", headed (2000, randomBytes (2000, 2)), false, false },
        { "host blob of random bytes", randomBytes (3000, 3), true, false },
        { "host blob without a component chunk", HostStateBlob::fromComponentChunk ({}), true, false },
        { "root k822 in other letter case", withRoot ("k822"), false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto host = loadBuiltPlugin();
        ASSERT_NE (host, nullptr);
        // Starts from moved values rather than defaults, so a refusal that resets the plug-in is
        // noticed as well.
        host->loadState (savedHostState);

        // Taken after the load from this same instance, so both sides of the comparison hold
        // values that went through the same rounding.
        const auto before = stateTree (host->saveComponentState());
        ASSERT_NE (before, nullptr);
        const auto textsBefore = hostTexts (*host);

        if (c.asHostBlob)
            host->loadState (c.bytes);
        else
            host->loadComponentState (c.bytes);

        const auto after = stateTree (host->saveComponentState());
        ASSERT_NE (after, nullptr);
        // Letter case is ignored because the accepted row uses a lower-case root, which may or may
        // not be kept.
        EXPECT_TRUE (after->getTagName().equalsIgnoreCase ("K822")) << after->getTagName();

        if (c.accepted)
        {
            EXPECT_NEAR (after->getChildByAttribute ("id", "tf_k822_ingain_sldr")->getDoubleAttribute ("value"), 3.0, 1.0e-6);
        }
        else
        {
            // The plug-in's state and the host's texts are both compared, since either could
            // change without the other.
            EXPECT_EQ (parameterValues (*after), parameterValues (*before));
            EXPECT_EQ (hostTexts (*host), textsBefore);
        }

        // Stereo in single and mono in double precision cover both precisions and both layouts in
        // two renders. They come last because rendering sets the plug-in up again.
        EXPECT_TRUE (k822hosttest::rendersFinite (*host, 2, false));
        EXPECT_TRUE (k822hosttest::rendersFinite (*host, 1, true));
    }
}
} // namespace
