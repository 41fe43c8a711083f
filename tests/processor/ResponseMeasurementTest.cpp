#include "ProcessorTestSupport.h"

#include "support/AllocationGuard.h"

#include <algorithm>

#include <cmath>

namespace
{
using k822test::ProcessorTest;

TEST (ResponseMeasurement, UnpreparedMeasurementIsNotReady)
{
    IRProcessor ir;
    EXPECT_FALSE (ir.isReady());
    EXPECT_TRUE (ir.getMagnitudes().empty());
}

TEST (ResponseMeasurement, PreparedBeforeAnyMeasurementGivesZeros)
{
    IRProcessor ir;
    ir.prepare ({ 48000.0, 256, 1 }, nullptr);
    ASSERT_TRUE (ir.isReady());
    const auto m = ir.getMagnitudes();
    ASSERT_EQ (m.size(), 1024u);
    for (auto v : m)
        ASSERT_EQ (v, 0.0);
}

TEST (ResponseMeasurement, UnitSampleThroughAGainIsFlat)
{
    IRProcessor ir;
    ir.prepare ({ 44100.0, 512, 1 }, [] (juce::AudioBuffer<double>& b) { b.applyGain (0.5); });
    ir.runMeasurement();
    for (auto v : ir.getMagnitudes())
        ASSERT_NEAR (v, 0.5, 1e-6);
}

double dbAtBinNear (const std::vector<double>& m, double hz, double rate)
{
    const auto bin = (size_t) std::lround (hz * IRProcessor::fftSize / rate);
    return 20.0 * std::log10 (m[bin]);
}

TEST_F (ProcessorTest, BandSixAtFullBoostReadsFourteenDecibelsNearOneKilohertz)
{
    auto p = k822test::makePrepared (44100.0, 512);

    // The chain's gains glide in from silence after a preparation and its band
    // coefficients glide to a new gain, so the view's first measurements are not
    // settled; it measures every 100 ms.
    const auto settledMeasurement = [&] {
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE (p->measureResponse());
        std::vector<double> m;
        EXPECT_TRUE (p->measureResponse (m, false));
        return m;
    };

    const auto flat = settledMeasurement();
    k822test::setPlain (*p, k822::bandGainIds[5], 14.0f);
    const auto boosted = settledMeasurement();
    std::vector<double> again;
    ASSERT_TRUE (p->measureResponse (again, false));

    ASSERT_EQ (boosted.size(), 1024u);
    // Against the flat measurement the band's boost is exact at the bin nearest 1 kHz
    // (990.5 Hz, a hundredth of a dB inside the peak).
    EXPECT_NEAR (dbAtBinNear (boosted, 1000.0, 44100.0) - dbAtBinNear (flat, 1000.0, 44100.0), 14.0, 0.02);
    // An octave away the bell is down to about half its boost, and far away it is flat.
    EXPECT_NEAR (dbAtBinNear (boosted, 500.0, 44100.0) - dbAtBinNear (flat, 500.0, 44100.0), 6.5, 0.2);
    EXPECT_NEAR (dbAtBinNear (boosted, 15000.0, 44100.0) - dbAtBinNear (flat, 15000.0, 44100.0), 0.0, 0.1);
    EXPECT_EQ (boosted, again);
}

TEST_F (ProcessorTest, MeasurementIsSkippedBeforePreparation)
{
    PluginProcessor p;
    EXPECT_FALSE (p.measureResponse());
}
} // namespace

namespace
{
double worstDifferenceDb (const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k)
        worst = std::max (worst, std::abs (20.0 * std::log10 (std::max (a[k], 1e-10) / std::max (b[k], 1e-10))));
    return worst;
}

TEST_F (ProcessorTest, MeasuringIntoAVectorLeavesItUntouchedUntilPrepared)
{
    PluginProcessor p;
    std::vector<double> m { 1.0, 2.0, 3.0 };
    EXPECT_FALSE (p.measureResponse (m, true));
    EXPECT_EQ (m, (std::vector<double> { 1.0, 2.0, 3.0 }));

    p.prepareToPlay (48000.0, 512);
    ASSERT_TRUE (p.measureResponse (m, false));
    ASSERT_EQ (m.size(), 1024u);
    // A vector of another size is resized to the curve, not left short.
    std::vector<double> other (3, 0.0);
    ASSERT_TRUE (p.measureResponse (other, false));
    ASSERT_EQ (other.size(), 1024u);
    EXPECT_LT (worstDifferenceDb (other, m), 0.01);

    // Once sized, measuring allocates nothing, settled or not.
    {
        k822test::AllocationGuard guard;
        EXPECT_TRUE (p.measureResponse (m, false));
        EXPECT_TRUE (p.measureResponse (m, true));
        EXPECT_EQ (guard.allocations(), 0u);
    }
}

struct SettlingCase
{
    double rate;
    bool hot;
    int maxPasses;
};

class FirstMeasurement : public k822test::ProcessorTableTest<SettlingCase> {};

// Right after a preparation the chain glides in from silence; the first measurement
// repeats until two passes agree within 0.01 dB, so it is already the settled curve.
TEST_P (FirstMeasurement, AfterAPreparationIsSettled)
{
    const auto c = GetParam();
    auto p = k822test::makePrepared (c.rate, 512);
    if (c.hot)
    {
        for (int b = 0; b < k822::numBands; ++b)
            k822test::setPlain (*p, k822::bandGainIds[b], b % 2 == 0 ? 14.0f : -14.0f);
        for (const auto& id : { k822::ids::drive, k822::ids::voicingSat, k822::ids::eqSat })
            k822test::setPlain (*p, id, 100.0f);
        for (int e = 0; e < k822::numDriveEngines; ++e)
            k822test::setPlain (*p, k822::ids::driveAmountIds[e], 100.0f);
        p->prepareToPlay (c.rate, 512);
    }

    // The first call after a fresh preparation settles by repeating, well before the cap
    // (the count moves with the chain's glides).
    p->prepareToPlay (c.rate, 512);
    std::vector<double> first, later;
    ASSERT_TRUE (p->measureResponse (first, false));
    EXPECT_GE (p->getLastMeasurementPasses(), 3);
    EXPECT_LE (p->getLastMeasurementPasses(), c.maxPasses);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (p->measureResponse (later, false));
    EXPECT_LT (worstDifferenceDb (first, later), 0.05);

    // Without asking again, a later call is a single pass of a settled chain.
    std::vector<double> single;
    ASSERT_TRUE (p->measureResponse (single, false));
    EXPECT_EQ (p->getLastMeasurementPasses(), 1);
    EXPECT_LT (worstDifferenceDb (single, later), 0.01);
}

INSTANTIATE_TEST_SUITE_P (Table, FirstMeasurement,
                          ::testing::Values (SettlingCase { 44100.0, false, 8 }, SettlingCase { 48000.0, false, 8 },
                                             SettlingCase { 192000.0, false, 12 }, SettlingCase { 48000.0, true, 15 }));
} // namespace
