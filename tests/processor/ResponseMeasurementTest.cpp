#include "ProcessorTestSupport.h"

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
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE (p->measureResponse());
        return p->irProcessor.getMagnitudes();
    };

    const auto flat = settledMeasurement();
    k822test::setPlain (*p, k822::bandGainIds[5], 14.0f);
    const auto boosted = settledMeasurement();
    ASSERT_TRUE (p->measureResponse());
    const auto again = p->irProcessor.getMagnitudes();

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
