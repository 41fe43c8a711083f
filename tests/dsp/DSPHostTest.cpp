/*
 * Checks that the host ignores zero, negative and unchanged rates, and that a real change calls
 * each registered client once, with the new rate first and the old one second.
 */
#include "dsp/DSPHost.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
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

    host.setSampleRate (0.0);
    host.setSampleRate (-48000.0);
    // 44100 is the rate the host starts with, so this is no change.
    host.setSampleRate (44100.0);
    EXPECT_TRUE (a.calls.empty());
    EXPECT_EQ (host.getSampleRate(), 44100.0);

    host.setSampleRate (96000.0);
    ASSERT_EQ (a.calls.size(), 1u);
    EXPECT_EQ (a.calls[0], std::make_pair (96000.0, 44100.0));
    EXPECT_EQ (b.calls.size(), 1u);

    // Removing one client must not disturb the other: b still gets its second call.
    host.removeClient (&a);
    host.setSampleRate (48000.0);
    EXPECT_EQ (a.calls.size(), 1u);
    EXPECT_EQ (b.calls.size(), 2u);
}
