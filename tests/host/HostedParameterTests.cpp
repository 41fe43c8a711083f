/*
 * Checks the parameters as a host sees them, through the built bundle: their order, names and
 * default texts, the bypass switch, typed values and lookup by name. The expected rows are written
 * out here instead of being taken from the plug-in's constants, so a changed name or default shows
 * up as a difference. Each test loads its own instance, so values set in one cannot reach the
 * next.
 */
#include "HostTestSupport.h"

#include <vector>

namespace
{
using k822hosttest::loadBuiltPlugin;

// One expected row; its position in the vector is the parameter's index in the host's list.
struct ExpectedParameter
{
    juce::String name;
    juce::String textAtDefault;
};

// What a host must list, in this order: every name byte for byte, and the text each
// parameter shows at its default. The Q limits of bands 2 and 4 are snapped to the 0.01
// grid by the framework, so a host sees 0.39 and 1.24 there.
std::vector<ExpectedParameter> expectedParameters()
{
    std::vector<ExpectedParameter> rows { { "InfoDump", "" }, { "Bypass", "OFF" }, { "Polarity Flip", "OFF" },
                                          { "Flip Eq", "OFF" } };
    // Bands count from 0 in the code and from 1 in the names: band (0) gives "1".
    const auto band = [] (int b) { return juce::String (b + 1); };

    // These names have a space before the number, \"EQ 1\", unlike \"EQ1 Actv\" further down.
    for (int b = 0; b < 10; ++b)
        rows.push_back ({ "EQ " + band (b), "0.0" });

    rows.push_back ({ "Scale", "ISO" });
    rows.push_back ({ "MainOut", "0.00 dB" });
    rows.push_back ({ "Drive", "0 %" });

    const char* minQ[] = { "0.24", "0.39", "0.24", "0.39", "0.24", "0.21", "0.19", "0.19", "0.19", "0.19" };
    const char* maxQ[] = { "0.71", "1.24", "0.71", "1.24", "0.71", "0.71", "0.57", "0.52", "0.27", "0.21" };

    // All ten Min rows come before the first Max row. Joining the two loops would interleave them
    // and break the order.
    for (int b = 0; b < 10; ++b)
        rows.push_back ({ "Q" + band (b) + " Min", minQ[b] });
    for (int b = 0; b < 10; ++b)
        rows.push_back ({ "Q" + band (b) + " Max", maxQ[b] });

    rows.push_back ({ "Voicing", "0.0 dB" });
    rows.push_back ({ "Voicing Sat", "0.0 %" });
    rows.push_back ({ "Eq Sat", "0.0 %" });
    rows.push_back ({ "Link Min", "0.1" }); // default 0 lies below the range
    rows.push_back ({ "Link Max", "0.1" });
    rows.push_back ({ "Link Gain", "0.0" });

    // The six level rows likewise precede their six switches, whose default text is empty where
    // the EQ band switches show \"ON\".
    for (int e = 0; e < 6; ++e)
        rows.push_back ({ "Drive " + band (e), "0.0" });
    for (int e = 0; e < 6; ++e)
        rows.push_back ({ "Drive " + band (e) + " Actv", "" });
    for (int b = 0; b < 10; ++b)
        rows.push_back ({ "LinkEQ" + band (b), "0" });
    for (int b = 0; b < 10; ++b)
        rows.push_back ({ "EQ" + band (b) + " Actv", "ON" });

    rows.push_back ({ "Eq Multi", "0.0 %" });
    rows.push_back ({ "Drive Multi", "0.0 %" });
    rows.push_back ({ "Matrix", "Stereo" });
    rows.push_back ({ "Matrix Solo", "" });
    rows.push_back ({ "Trim IN", "0.00 dB" });
    // The space at the end belongs to the name, and the comparison is exact.
    rows.push_back ({ "Trim OUT ", "0.00 dB" });
    // 4 + 10 + 3 + 20 + 6 + 12 + 20 + 6 = 81 rows.
    return rows;
}

TEST (HostedParameters, HostListsTheParametersInOrderWithExactNamesAndDefaultTexts)
{
    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);

    const auto expected = expectedParameters();
    const auto& params = host->plugin().getParameters();
    // Stops on a different count, because the loop below indexes both lists with the same i.
    ASSERT_EQ (params.size(), (int) expected.size());

    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i + 1) + " \"" + expected[(size_t) i].name.toStdString() + "\"");
        EXPECT_EQ (params[i]->getName (1024), expected[(size_t) i].name);
        // Asks for the text of the default value without setting it, so the parameter's current
        // value plays no part. The length limit of 1024 is far above any expected text, so nothing
        // is cut.
        EXPECT_EQ (params[i]->getText (params[i]->getDefaultValue(), 1024), expected[(size_t) i].textAtDefault);
    }
}

TEST (HostedParameters, HostBypassIsThePluginsOwnBypassSwitch)
{
    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);

    auto* bypass = host->plugin().getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (1024), "Bypass");
}

// Texts typed into a host's parameter field go through the parameter's own parser.
TEST (HostedParameters, TypedTextsReachTheParametersOwnParser)
{
    // The parameter to look up, the text given to it, and the text it shows afterwards.
    struct Case
    {
        const char* name;
        const char* typed;
        const char* shown;
    };

    // The order of the rows matters, as all of them run on one instance. The four Bypass rows go
    // ON, OFF, ON, OFF from a default of OFF, so each has to change the value. In another order a
    // row could pass although its text was ignored. Units may be left out when typing: \"-2.5\"
    // shows as \"-2.5 dB\".
    const Case cases[] = {
        { "Voicing", "6 dB", "6.0 dB" },
        { "Voicing", "-2.5", "-2.5 dB" },
        { "Trim OUT ", "-6 dB", "-6.00 dB" },
        { "Drive", "50", "50 %" },
        { "EQ 3", "3.5", "3.5" },
        { "Bypass", "1", "ON" },
        { "Bypass", "0", "OFF" },
        // The displayed texts of a switch parse back to the same state.
        { "Bypass", "ON", "ON" },
        { "Bypass", "off", "OFF" },
        { "EQ1 Actv", "OFF", "OFF" },
        { "Polarity Flip", "yes", "ON" },
        { "Polarity Flip", "False", "OFF" },
        { "Scale", "MASTER", "MASTER" },
        { "Matrix", "Side", "Side" },
    };

    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.name) + " <- \"" + c.typed + "\"");
        juce::String error;
        // Stops here on a refused text, since the value read below would be left over from an
        // earlier row.
        ASSERT_TRUE (host->setFromText (c.name, c.typed, error)) << error;
        auto* p = host->findParameter (c.name, error);
        ASSERT_NE (p, nullptr) << error;
        EXPECT_EQ (p->getCurrentValueAsText(), juce::String (c.shown));
    }
}

TEST (HostedParameters, NamesResolveExactlyFirstThenByUnambiguousLooseMatch)
{
    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    juce::String error;

    auto* exact = host->findParameter ("Trim OUT ", error);
    ASSERT_NE (exact, nullptr);
    // Differs in letter case and lacks the final space, yet has to give the same object as the
    // exact name.
    EXPECT_EQ (host->findParameter ("trim out", error), exact);
    // \"Drive 1\" and \"Drive Multi\" begin the same way, but the full name wins.
    EXPECT_EQ (host->findParameter ("Drive", error)->getName (1024), "Drive");

    // A mere beginning is no match: \"Trim\" starts two names and is reported as unknown.
    EXPECT_EQ (host->findParameter ("Trim", error), nullptr);
    EXPECT_TRUE (error.contains ("unknown parameter")) << error;

    // Normalised values run from 0 to 1; one above the range and NaN are both refused with false.
    EXPECT_FALSE (host->setNormalised ("Bypass", 1.5, error));
    EXPECT_FALSE (host->setNormalised ("Bypass", std::nan (""), error));
}
} // namespace
