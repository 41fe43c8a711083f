/*
 * Checks what the built bundle tells a host about itself: its description, buses, accepted
 * layouts, precisions and latency. The first three tests only ask questions, while the last one
 * renders audio and so makes the host set the plug-in up again for each combination. Each test
 * loads a fresh instance and stops if that fails.
 */
#include "HostTestSupport.h"

namespace
{
using k822hosttest::loadBuiltPlugin;

TEST (HostedPluginInfo, DescribesItselfAsTheMakersEqEffect)
{
    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    const auto& d = host->description();

    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.name, "K822 Halyard");
    // The name is asked of the live instance too, as the description is a separate record that
    // could differ from it.
    EXPECT_EQ (host->plugin().getName(), "K822 Halyard");
    EXPECT_EQ (d.manufacturerName, "Tarnwick Fenlow");
    EXPECT_EQ (d.version, "1.0.3");
    EXPECT_FALSE (d.isInstrument);

    // The category is one string with parts separated by \"|\", such as \"Fx|EQ\". Splitting it
    // leaves the order of the parts and any further ones open.
    const auto categories = juce::StringArray::fromTokens (d.category, "|", "");
    EXPECT_TRUE (categories.contains ("Fx")) << d.category;
    EXPECT_TRUE (categories.contains ("EQ")) << d.category;

    EXPECT_FALSE (host->plugin().acceptsMidi());
    EXPECT_FALSE (host->plugin().producesMidi());
}

TEST (HostedPluginInfo, OffersOneStereoBusEachWayByDefault)
{
    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    auto& plugin = host->plugin();

    // true asks for inputs, false for outputs. Both counts have to hold before bus 0 is read
    // below.
    ASSERT_EQ (plugin.getBusCount (true), 1);
    ASSERT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
}

TEST (HostedPluginInfo, AcceptsMatchingMonoOrStereoLayoutsOnly)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto lcr = juce::AudioChannelSet::createLCR();

    struct Case
    {
        juce::AudioChannelSet in, out;
        bool accepted;
    };

    // Input and output have to be equal, and equality alone is not enough: LCR on both sides is
    // refused.
    const Case cases[] = {
        { mono, mono, true },    { stereo, stereo, true }, { stereo, mono, false },
        { mono, stereo, false }, { lcr, lcr, false },      { stereo, lcr, false },
    };

    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in.getDescription() + " in, " + c.out.getDescription() + " out");
        EXPECT_EQ (host->supportsLayout (c.in, c.out), c.accepted);
    }

    // Asking changed nothing.
    EXPECT_EQ (host->plugin().getChannelLayoutOfBus (false, 0), stereo);
}

TEST (HostedPluginInfo, ProcessesBothPrecisionsInMonoAndStereo)
{
    auto host = loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    EXPECT_TRUE (host->plugin().supportsDoublePrecisionProcessing());

    // One instance goes through all four combinations, mono in both precisions first and then
    // stereo, so each render has to reconfigure a plug-in that has already been used.
    for (int channels : { 1, 2 })
        for (bool doublePrecision : { false, true })
        {
            SCOPED_TRACE (std::to_string (channels) + " channels, " + (doublePrecision ? "double" : "single"));
            EXPECT_TRUE (k822hosttest::rendersFinite (*host, channels, doublePrecision));
            // Shows that the render really switched the layout: the instance starts in stereo, so
            // the mono passes need a change.
            EXPECT_EQ (host->plugin().getTotalNumOutputChannels(), channels);
            // What the host read while setting up, before the plug-in was activated.
            EXPECT_EQ (host->plugin().getLatencySamples(), 3);
        }
}
} // namespace
