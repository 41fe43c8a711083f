/*
 * Tests the response graph on magnitudes set by hand, then the view that measures a real processor
 * and feeds its own graph. The graph tests go through GraphRig: a test writes linear magnitudes,
 * and an updateCurve call reads them through the graph's callback, rebuilds the path and moves the
 * level range one step, so the range needs several updates before its end value can be checked.
 * The view tests call the view's timers by hand, with separate ids for measuring and for following
 * the sample rate.
 */
#include "PanelTestSupport.h"

#include "panels/EQ_IRGUI.h"

#include <limits>

namespace
{
using k822test::leftButton;
using k822test::mouseEvent;

// Half of a 2048-point spectrum: bin k stands for k * rate / 2048 Hz, as decibelsAt assumes, and
// the view is checked below to deliver this many.
constexpr size_t numMagnitudes = 1024;

// An IRGraph at the reference size inside a visible parent, over magnitudes the test
// sets.
struct GraphRig
{
    GraphRig()
    {
        parent.setSize (620, 220);
        parent.setVisible (true);
        parent.addAndMakeVisible (graph);
        graph.setBounds (21, 11, 598, 209);
    }

    void updates (int count)
    {
        for (int i = 0; i < count; ++i)
            graph.updateCurve();
    }

    std::vector<double> magnitudes;
    juce::Component parent;
    // The callback holds this, so a rig must stay where it was built. Declared after the
    // magnitudes and the parent, the graph is destroyed while both still exist.
    IRGraph graph { [this] { return magnitudes; } };
};

std::vector<double> flatAt (double decibels)
{
    return std::vector<double> (numMagnitudes, std::pow (10.0, decibels / 20.0));
}

// The curve's y at plot-area x fraction, read back from the drawn path.
float pathYAt (const IRGraph& graph, float x)
{
    const auto area = graph.getPlotArea().toFloat();
    juce::Path::Iterator it (graph.getCurvePath());
    float best = std::numeric_limits<float>::max(), y = 0.0f;
    // Nearest by horizontal distance only; on a tie the earlier point wins. x1 and y1 are the
    // point itself for start and line segments, so this suits a curve built from straight pieces.
    // An empty path gives 0.
    while (it.next())
    {
        const float distance = std::abs (it.x1 - (area.getX() + x * area.getWidth()));
        if (distance < best)
        {
            best = distance;
            y = it.y1;
        }
    }
    return y;
}

// Brightness in JUCE is the largest colour channel, so light blue counts as well as white: 0xED /
// 255 is about 0.93, above the 0.8 limit.
int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f && image.getPixelAt (x, y).getAlpha() > 200)
                ++count;
    return count;
}

TEST (ResponseGraph, AFlatCurveSettlesOnPlusMinusTwoWithItsLabels)
{
    GraphRig rig;
    rig.magnitudes = flatAt (0.0);
    rig.updates (10);

    EXPECT_EQ (rig.graph.getRangeTop(), 2.0f);
    EXPECT_EQ (rig.graph.getRangeBottom(), -2.0f);
    // The texts fit thirds of the range cut toward zero: 0.67 gives 0 and 1.33 gives 1, which is
    // why 0 turns up twice.
    EXPECT_EQ (rig.graph.getLevelLabelTexts(), juce::StringArray ({ "-2", "0", "-1", "1", "0", "2" }));
    // 0 dB sits in the middle of the plot area.
    const auto area = rig.graph.getPlotArea().toFloat();
    EXPECT_NEAR (pathYAt (rig.graph, 0.5f), area.getCentreY(), 0.01f);
}

// Set at every point, the targets restart the ramps whenever the running peak grows
// and the range never lands: set once per update, it lands exactly after 6 updates.
TEST (ResponseGraph, ATwelveDecibelCurveLandsTheRangeExactlyOnFourteen)
{
    GraphRig rig;
    auto m = flatAt (0.0);
    // Rising rather than flat, because the running peak has to keep growing from point to point; a
    // flat curve reaches its peak at the first point, and a restarted ramp would go unnoticed.
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = std::pow (10.0, 12.0 * (double) i / (double) (m.size() - 1) / 20.0); // rising to +12
    rig.magnitudes = m;

    rig.updates (5);
    EXPECT_LT (rig.graph.getRangeTop(), 14.0f);
    EXPECT_GT (rig.graph.getRangeTop(), 3.0f); // it glides, it does not jump
    rig.updates (1);
    EXPECT_EQ (rig.graph.getRangeTop(), 14.0f);
    EXPECT_EQ (rig.graph.getRangeBottom(), -14.0f);
    EXPECT_EQ (rig.graph.getLevelLabelTexts(), juce::StringArray ({ "-14", "-4", "-9", "9", "4", "14" }));
}

TEST (ResponseGraph, NonFiniteMagnitudesDrawAtZeroAndZerosAtTheFloor)
{
    GraphRig rig;
    rig.magnitudes.assign (numMagnitudes, std::numeric_limits<double>::quiet_NaN());
    rig.magnitudes[10] = std::numeric_limits<double>::infinity();
    rig.updates (10);
    EXPECT_EQ (rig.graph.getPeakDb(), 0.0f);
    EXPECT_EQ (rig.graph.getRangeTop(), 2.0f);

    rig.magnitudes.assign (numMagnitudes, 0.0);
    rig.updates (1);
    // A zero counts as -100 dB, and the peak is the largest distance from 0 dB in either
    // direction, hence 100 and a target of 100 + 2. One update only starts the glide, so -100 dB
    // lies below the range shown and the curve is held at the bottom edge.
    EXPECT_EQ (rig.graph.getPeakDb(), 100.0f);
    EXPECT_EQ (rig.graph.getRangeTopTarget(), 102.0f);
    // Along the bottom of the plot area.
    EXPECT_EQ (rig.graph.getCurvePath().getBounds().getBottom(), (float) rig.graph.getPlotArea().getBottom());
    EXPECT_EQ (rig.graph.getCurvePath().getBounds().getHeight(), 0.0f);
}

TEST (ResponseGraph, NoMagnitudesShowTheWaitingTextAndAZeroWidthKeepsThePath)
{
    GraphRig rig;
    rig.updates (1);
    EXPECT_TRUE (rig.graph.getCurvePath().isEmpty());
    const auto waiting = k822test::render (rig.graph);
    const juce::Rectangle<int> middle (0, 80, 598, 50);
    EXPECT_GT (brightPixels (waiting, middle), 100);

    rig.magnitudes = flatAt (0.0);
    rig.updates (1);
    // A copy, so the later comparison is with the path as it was, not with whatever the graph
    // holds by then.
    const auto drawn = rig.graph.getCurvePath();
    EXPECT_FALSE (drawn.isEmpty());
    // The text is gone; the curve (white core on blue) crosses the middle instead.
    const auto curve = k822test::render (rig.graph);
    EXPECT_LT (brightPixels (curve, { 0, 0, 598, 20 }), brightPixels (waiting, { 0, 0, 598, 20 }) + 1);

    rig.graph.setSize (0, 209);
    rig.magnitudes = flatAt (6.0);
    rig.updates (1);
    EXPECT_EQ (rig.graph.getCurvePath(), drawn);
}

TEST (ResponseGraph, ReadoutTextNamesFrequencyAndLevel)
{
    GraphRig rig;
    rig.magnitudes = flatAt (12.0);
    rig.updates (6); // range +/-14
    ASSERT_EQ (rig.graph.getRangeTop(), 14.0f);

    // 1 kHz on the 1 Hz .. 22.05 kHz axis, skewed by 1.5; 12 dB is 2/28 down from the top.
    const double fx = std::pow (3.0 / std::log10 (22050.0), 1.5);
    // fx is (3 / 4.343)^1.5, about 0.574. The level comes from the height of the point: 14 - 28 *
    // 2 / 28 = 12.
    EXPECT_EQ (rig.graph.getReadoutText ((float) fx, 2.0f / 28.0f), "Freq: 1000.0Hz | Amp: 12.0dB");
    // Fractions outside 0 to 1 are pulled to the ends of the axis. The curve is flat at 12 dB, so
    // -14 and 14 show that the readout follows the pointer's height and not the curve.
    EXPECT_EQ (rig.graph.getReadoutText (-1.0f, 1.0f), "Freq: 1.0Hz | Amp: -14.0dB");
    EXPECT_EQ (rig.graph.getReadoutText (2.0f, 0.0f), "Freq: 22050.0Hz | Amp: 14.0dB");
}

TEST (ResponseGraph, APressInsideThePlotAreaHoldsTheReadoutUntilRelease)
{
    GraphRig rig;
    rig.magnitudes = flatAt (0.0);
    rig.updates (10);
    auto& g = rig.graph;
    const auto area = g.getPlotArea();

    // One pixel left of the plot area. The press alone decides, so the drag that follows cannot
    // start a readout.
    g.mouseDown (mouseEvent (g, (float) area.getX() - 1.0f, 100.0f, leftButton));
    EXPECT_FALSE (g.isReadoutActive());
    g.mouseDrag (mouseEvent (g, 300.0f, 100.0f, leftButton)); // dragged in: still nothing
    EXPECT_FALSE (g.isReadoutActive());
    g.mouseUp (mouseEvent (g, 300.0f, 100.0f, {}));

    g.mouseDown (mouseEvent (g, (float) area.getX(), (float) area.getY(), leftButton));
    EXPECT_TRUE (g.isReadoutActive());
    g.mouseDrag (mouseEvent (g, 300.0f, 500.0f, leftButton)); // may leave the area
    EXPECT_EQ (g.getReadoutPoint(), juce::Point<int> (300, 500));

    // The dot sits on the curve nearest the mouse, the text at the top centre.
    g.mouseDrag (mouseEvent (g, 300.0f, 40.0f, leftButton));
    const auto held = k822test::render (g);
    const float curveY = pathYAt (g, (300.0f - (float) area.getX()) / (float) area.getWidth());
    // The flat 0 dB curve runs through the middle of the plot, well below the mouse at y 40, so
    // the dot has to be on the curve and not under the mouse.
    EXPECT_EQ (held.getPixelAt (300, (int) curveY).getARGB(), 0xFF04C5EDu);
    EXPECT_GT (brightPixels (held, { 149, 0, 299, 20 }), 20);

    g.mouseUp (mouseEvent (g, 300.0f, 40.0f, {}));
    EXPECT_FALSE (g.isReadoutActive());
    const auto released = k822test::render (g);
    EXPECT_EQ (brightPixels (released, { 149, 0, 299, 20 }), 0);
}

// The band bank lies over the graph and relays its presses: positions are taken
// relative to the graph, and nothing counts while the graph is hidden.
TEST (ResponseGraph, RelayedEventsAreTakenRelativeToTheGraph)
{
    GraphRig rig;
    juce::Component bank;
    rig.parent.addAndMakeVisible (bank);
    bank.setBounds (0, 0, 620, 220);
    auto& g = rig.graph;

    g.mouseDown (mouseEvent (bank, 121.0f, 61.0f, leftButton));
    EXPECT_TRUE (g.isReadoutActive());
    EXPECT_EQ (g.getReadoutPoint(), juce::Point<int> (100, 50));
    g.mouseDrag (mouseEvent (bank, 221.0f, 81.0f, leftButton));
    EXPECT_EQ (g.getReadoutPoint(), juce::Point<int> (200, 70));
    g.mouseUp (mouseEvent (bank, 221.0f, 81.0f, {}));
    EXPECT_FALSE (g.isReadoutActive());

    // A press that lands on the bank outside the graph's plot area.
    g.mouseDown (mouseEvent (bank, 5.0f, 5.0f, leftButton));
    EXPECT_FALSE (g.isReadoutActive());

    // Only the parent is hidden; the graph's own visible flag stays set, so the check has to take
    // its ancestors into account.
    rig.parent.setVisible (false);
    g.mouseDown (mouseEvent (bank, 121.0f, 61.0f, leftButton));
    EXPECT_FALSE (g.isReadoutActive());
}

TEST (ResponseGraph, RepaintsOnlyWhenThePictureChanged)
{
    GraphRig rig;
    rig.magnitudes = flatAt (3.0);
    int requests = 0;
    for (int t = 0; t < 12; ++t)
    {
        rig.graph.timerCallback();
        if (rig.graph.getRepaintRequests() > requests)
            k822test::render (rig.graph); // the paint the request would bring
        requests = rig.graph.getRepaintRequests();
    }

    // Settled: the same path and range every tick, so no more repaints.
    const int settled = rig.graph.getRepaintRequests();
    for (int t = 0; t < 5; ++t)
        rig.graph.timerCallback();
    EXPECT_EQ (rig.graph.getRepaintRequests(), settled);

    rig.graph.mouseDown (mouseEvent (rig.graph, 300.0f, 100.0f, leftButton));
    rig.graph.timerCallback();
    EXPECT_EQ (rig.graph.getRepaintRequests(), settled + 1);
    k822test::render (rig.graph);
    rig.graph.mouseUp (mouseEvent (rig.graph, 300.0f, 100.0f, {}));

    rig.parent.setVisible (false);
    rig.magnitudes = flatAt (-3.0);
    rig.graph.timerCallback();
    EXPECT_EQ (rig.graph.getRepaintRequests(), settled + 1);
}

TEST (ResponseGraph, ARateThatLeavesNoAxisSkipsTheUpdate)
{
    GraphRig rig;
    rig.magnitudes = flatAt (0.0);
    rig.updates (1);
    const auto drawn = rig.graph.getCurvePath();

    rig.graph.setSampleRate (0.0f);
    rig.magnitudes = flatAt (6.0);
    rig.updates (1);
    // A zero rate gives no logarithmic axis, so the old path stands and the readout falls back to
    // 1 Hz. The level does not depend on the rate: halfway down a symmetric range is still 0 dB.
    EXPECT_EQ (rig.graph.getCurvePath(), drawn);
    EXPECT_EQ (rig.graph.getReadoutText (0.5f, 0.5f), "Freq: 1.0Hz | Amp: 0.0dB");
}

//==============================================================================
double decibelsAt (const std::vector<double>& m, double hz, double rate)
{
    // 1 kHz at 48 kHz works out as 42.67, so bin 43 at about 1007.8 Hz is read. The frequency has
    // to stay below half the rate, or the index runs past the last bin.
    return 20.0 * std::log10 (m[(size_t) std::lround (hz * 2048.0 / rate)]);
}

double largestDifferenceDb (const std::vector<double>& a, const std::vector<double>& b)
{
    double worst = 0.0;
    // Both sides are floored at 1e-10, or -200 dB, so a zero bin does not give an infinite
    // difference. The second list has to be at least as long as the first.
    for (size_t k = 0; k < a.size(); ++k)
        worst = std::max (worst, std::abs (20.0 * std::log10 (std::max (a[k], 1e-10) / std::max (b[k], 1e-10))));
    return worst;
}

class ResponseView : public ::testing::Test
{
protected:
    void measureTicks (EQ_IRGUI& view, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            view.timerCallback (EQ_IRGUI::measureTimer);
    }
};

TEST_F (ResponseView, TheFirstCurveAfterAPreparationIsAlreadySettled)
{
    for (const double rate : { 48000.0, 192000.0 })
    {
        auto p = k822test::preparedProcessor (rate);
        EQ_IRGUI view (*p);
        ASSERT_EQ (view.getMagnitudes().size(), 1024u);
        // Taken before any tick: the constructor alone has to supply a measured curve.
        const auto first = view.getMagnitudes();

        measureTicks (view, 20);
        EXPECT_LT (largestDifferenceDb (first, view.getMagnitudes()), 0.05) << rate;
        // The neutral chain is close to flat (its saturation stages are always on).
        EXPECT_NEAR (decibelsAt (first, 1000.0, rate), 0.11, 0.05) << rate;
    }
}

TEST_F (ResponseView, ABandBoostIsMeasuredAndDrawnWhereItIs)
{
    auto p = k822test::preparedProcessor (48000.0);
    EQ_IRGUI view (*p);
    view.setSize (620, 220);
    view.setVisible (true);
    const auto flat = view.getMagnitudes();

    k822test::setParameter (*p, k822::bandGainIds[5], 14.0f);
    measureTicks (view, 12);
    const auto boosted = view.getMagnitudes();
    const double boostDb = decibelsAt (boosted, 1000.0, 48000.0);
    // Compared with the flat curve, because the neutral chain itself does not sit exactly at 0 dB.
    EXPECT_NEAR (boostDb - decibelsAt (flat, 1000.0, 48000.0), 14.0, 0.05);

    auto& graph = view.getGraph();
    for (int i = 0; i < 10; ++i)
        graph.updateCurve();
    ASSERT_EQ (graph.getRangeTop(), graph.getPeakDb() + 2.0f);

    // Where the bin nearest 1 kHz lands on the axis and the level it should be drawn at.
    const double binHz = std::lround (1000.0 * 2048.0 / 48000.0) * 48000.0 / 2048.0;
    // Bin 43 at about 1007.8 Hz gives (3.003 / 4.380)^1.5, about 0.568 of the width. The bin's own
    // frequency is used because 1 kHz falls between two bins.
    const double x = std::pow (std::log10 (binHz) / std::log10 (24000.0), 1.5);
    const auto area = graph.getPlotArea().toFloat();
    const double top = graph.getRangeTop(), bottom = graph.getRangeBottom();
    const juce::Point<float> expected (area.getX() + (float) x * area.getWidth(),
                                       area.getY() + (float) (1.0 - (boostDb - bottom) / (top - bottom)) * area.getHeight());
    juce::Point<float> nearest;
    graph.getCurvePath().getNearestPoint (expected, nearest, {}, 0.1f);
    EXPECT_LT (nearest.getDistanceFrom (expected), 1.0f);
}

TEST_F (ResponseView, WaitsWhileUnpreparedAndFollowsTheRateWithinATick)
{
    PluginProcessor p;
    EQ_IRGUI view (p);
    view.setSize (620, 220);
    EXPECT_TRUE (view.getMagnitudes().empty());
    measureTicks (view, 2);
    EXPECT_TRUE (view.getMagnitudes().empty());
    EXPECT_TRUE (view.getGraph().getCurvePath().isEmpty());
    EXPECT_EQ (view.getGraph().getSampleRate(), 44100.0f);

    p.setRateAndBufferSizeDetails (96000.0, 512);
    p.prepareToPlay (96000.0, 512);
    // The rate was stored by setRateAndBufferSizeDetails, as a host wrapper does before preparing.
    // This timer passes it to the graph; the magnitudes come from the measure timer.
    view.timerCallback (EQ_IRGUI::rateTimer);
    EXPECT_EQ (view.getGraph().getSampleRate(), 96000.0f);
    measureTicks (view, 1);
    EXPECT_EQ (view.getMagnitudes().size(), 1024u);
}
} // namespace
