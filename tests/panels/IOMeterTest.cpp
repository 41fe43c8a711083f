#include "panels/IOMeter.h"
#include "processor/PluginProcessor.h"
#include "widgets/FilmStrip.h"
#include "widgets/WidgetTestUtils.h"

#include <cmath>
#include <limits>

using namespace k822test;

namespace
{
// A meter fed from two plain levels, ticked by hand (the message loop never runs here,
// so only the ticks the test makes happen).
struct FedMeter
{
    float rms = -60.0f, peak = -60.0f;
    IOMeter meter { [this] { return rms; }, [this] { return peak; } };

    FedMeter() { meter.setSize (50, 349); }

    void tick (float rmsDb, float peakDb)
    {
        rms = rmsDb;
        peak = peakDb;
        meter.timerCallback (IOMeter::pollTimer);
    }

    void tick (float level) { tick (level, level); }
    void endHold (IOMeter::Channel channel) { meter.timerCallback (channel); }
};

// Pixels of the meter's bar area against the frames drawn on their own.
juce::Image drawnFrames (const IOMeter& meter, int barFrame, std::optional<int> holdFrame)
{
    juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const juce::Rectangle<float> area { 0.0f, 0.06f * (float) meter.getHeight(), (float) meter.getWidth(),
                                        0.85f * (float) meter.getHeight() };
    FilmStrip::draw (g, FilmStrip::frameAt (meter.getBarFrames(), barFrame), area);
    if (holdFrame)
        FilmStrip::draw (g, FilmStrip::frameAt (meter.getHoldFrames(), *holdFrame), area);
    return image;
}

bool barAreaEqual (const juce::Image& a, const juce::Image& b)
{
    const int top = (int) std::ceil (0.06f * (float) a.getHeight()) + 1;
    for (int y = top; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Pixels in the value text's line that are mostly red, or mostly yellow.
std::pair<int, int> textColours (IOMeter& meter)
{
    const auto image = render (meter);
    int red = 0, yellow = 0;
    for (int y = 0; y < (int) (0.06f * (float) meter.getHeight()); ++y)
        for (int x = 0; x < meter.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (c.getAlpha() < 100)
                continue;
            if (c.getRed() > 200 && c.getGreen() < 60)
                ++red;
            else if (c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 60)
                ++yellow;
        }
    return { red, yellow };
}
} // namespace

TEST (IOMeter, StartsAtTheFloorPollingEvery50ms)
{
    FedMeter m;
    EXPECT_TRUE (m.meter.isTimerRunning (IOMeter::pollTimer));
    EXPECT_EQ (m.meter.getTimerInterval (IOMeter::pollTimer), 50);
    EXPECT_EQ (m.meter.getDisplayMode(), IOMeter::peakMode);

    for (auto c : { IOMeter::rmsBarChannel, IOMeter::peakBarChannel, IOMeter::rmsHoldChannel, IOMeter::peakHoldChannel })
        EXPECT_FLOAT_EQ (m.meter.channelValue (c), -60.0f);

    ASSERT_EQ (m.meter.getBarFrames().size(), 28);
    ASSERT_EQ (m.meter.getHoldFrames().size(), 28);
    for (const auto* frames : { &m.meter.getBarFrames(), &m.meter.getHoldFrames() })
    {
        EXPECT_EQ (frames->getReference (27).getBounds(), juce::Rectangle<int> (0, 0, 50, 349));
        // Views onto an embedded strip of exactly these frames, cut whole in order.
        const auto* strip = resourceShownBy (frames->getFirst());
        ASSERT_NE (strip, nullptr);
        EXPECT_EQ (strip->frames, 28) << strip->identifier;
        EXPECT_TRUE (cutsWholeStrip (*frames, *strip));
    }
    EXPECT_NE (pixelAddress (m.meter.getBarFrames()[0]), pixelAddress (m.meter.getHoldFrames()[0]));
}

TEST (IOMeter, EachChannelHoldsThenFallsAtItsOwnPace)
{
    struct Row
    {
        IOMeter::Channel channel;
        int holdMs;
        int ticksToLand;
    };

    const Row rows[] = { { IOMeter::rmsBarChannel, 400, 17 },
                         { IOMeter::peakBarChannel, 300, 8 },
                         { IOMeter::rmsHoldChannel, 2500, 30 },
                         { IOMeter::peakHoldChannel, 2500, 15 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.channel);
        FedMeter m;
        m.tick (0.0f);
        EXPECT_FLOAT_EQ (m.meter.channelValue (row.channel), 0.0f);
        EXPECT_TRUE (m.meter.isTimerRunning (row.channel));
        EXPECT_EQ (m.meter.getTimerInterval (row.channel), row.holdMs);

        // While the hold runs, a lower level moves nothing.
        m.tick (-60.0f);
        EXPECT_FLOAT_EQ (m.meter.channelValue (row.channel), 0.0f);

        m.endHold (row.channel);
        EXPECT_FALSE (m.meter.isTimerRunning (row.channel));

        int ticks = 0;
        while (m.meter.channelValue (row.channel) > -60.0f && ticks < 100)
        {
            m.tick (-60.0f);
            ++ticks;
        }
        EXPECT_EQ (ticks, row.ticksToLand);

        // Every other channel still holds its level.
        for (auto other : { IOMeter::rmsBarChannel, IOMeter::peakBarChannel, IOMeter::rmsHoldChannel, IOMeter::peakHoldChannel })
        {
            if (other != row.channel)
            {
                EXPECT_FLOAT_EQ (m.meter.channelValue (other), 0.0f);
            }
        }
    }
}

TEST (IOMeter, AnEqualLevelRestartsTheHoldAndARiseJumps)
{
    FedMeter m;
    m.tick (-20.0f);
    m.endHold (IOMeter::peakBarChannel);
    m.tick (-20.0f); // equal counts as rising
    EXPECT_TRUE (m.meter.isTimerRunning (IOMeter::peakBarChannel));
    m.tick (-60.0f);
    EXPECT_FLOAT_EQ (m.meter.channelValue (IOMeter::peakBarChannel), -20.0f);

    // Falling, then a level above the ramp's position: no ramp upward.
    m.endHold (IOMeter::peakBarChannel);
    m.tick (-60.0f);
    const float falling = m.meter.channelValue (IOMeter::peakBarChannel);
    EXPECT_NEAR (falling, -20.0f - 40.0f * 30.0f / 220.0f, 1.0e-4f);
    m.tick (-21.0f);
    EXPECT_FLOAT_EQ (m.meter.channelValue (IOMeter::peakBarChannel), -21.0f);
}

TEST (IOMeter, ALevelChangingEveryTickRestartsTheRamp)
{
    FedMeter m;
    m.tick (0.0f);
    m.endHold (IOMeter::rmsBarChannel);

    float expected = 0.0f;
    for (float target : { -40.0f, -41.0f, -42.0f })
    {
        m.tick (target, 0.0f);
        expected += (target - expected) * 26.0f / 440.0f;
        EXPECT_NEAR (m.meter.channelValue (IOMeter::rmsBarChannel), expected, 1.0e-4f);
    }
}

TEST (IOMeter, LevelsAreClampedAndUnusableOnesReadAsTheFloor)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> rows[] = { { 20.0f, 12.0f }, { -100.0f, -60.0f }, { nan, -60.0f },
                                             { inf, -60.0f },  { -inf, -60.0f },    { -7.5f, -7.5f } };

    for (const auto& [in, out] : rows)
    {
        SCOPED_TRACE (in);
        FedMeter m;
        m.tick (in);
        EXPECT_FLOAT_EQ (m.meter.getRmsLevel(), out);
        EXPECT_FLOAT_EQ (m.meter.getPeakLevel(), out);
        EXPECT_FLOAT_EQ (m.meter.channelValue (IOMeter::peakHoldChannel), out);
    }

    IOMeter empty { {}, {} };
    empty.timerCallback (IOMeter::pollTimer);
    EXPECT_FLOAT_EQ (empty.getRmsLevel(), -60.0f);
    EXPECT_FLOAT_EQ (empty.getPeakLevel(), -60.0f);
}

TEST (IOMeter, FrameOfALevel)
{
    const std::pair<float, int> rows[] = { { -60.0f, 0 }, { -48.0f, 0 }, { -24.0f, 13 }, { -12.0f, 20 },
                                           { -6.02f, 23 }, { 0.0f, 27 }, { 6.0f, 27 } };
    for (const auto& [level, frame] : rows)
        EXPECT_EQ (IOMeter::frameForLevel (level), frame) << level;

    EXPECT_EQ (IOMeter::valueColour (-3.0f), juce::Colour (0xFFFF0000));
    EXPECT_EQ (IOMeter::valueColour (6.0f), juce::Colour (0xFFFF0000));
    EXPECT_EQ (IOMeter::valueColour (-3.01f), juce::Colour (0xFFFFFF00));
    EXPECT_EQ (IOMeter::valueColour (-60.0f), juce::Colour (0xFFFFFF00));
    EXPECT_EQ (juce::String ((double) -60.0f, 1), "-60.0");
}

TEST (IOMeter, PaintsTheBarAndShowsTheMarkerOnlyAboveIt)
{
    FedMeter m;
    m.meter.setSize (60, 400);

    m.tick (-24.0f);
    EXPECT_TRUE (barAreaEqual (render (m.meter), drawnFrames (m.meter, 13, std::nullopt)));

    // Bar released and fallen to the floor; the peak marker still holds at 0 dB.
    m.tick (0.0f);
    m.endHold (IOMeter::peakBarChannel);
    for (int i = 0; i < 8; ++i)
        m.tick (-60.0f);
    ASSERT_FLOAT_EQ (m.meter.channelValue (IOMeter::peakBarChannel), -60.0f);
    ASSERT_FLOAT_EQ (m.meter.channelValue (IOMeter::peakHoldChannel), 0.0f);

    const auto withMarker = render (m.meter);
    EXPECT_TRUE (barAreaEqual (withMarker, drawnFrames (m.meter, 0, 27)));
    EXPECT_FALSE (barAreaEqual (withMarker, drawnFrames (m.meter, 0, std::nullopt)));

    // RMS mode shows the RMS pair (both still at 0 dB: marker hidden under the full bar).
    m.meter.setDisplayMode (IOMeter::rmsMode);
    EXPECT_TRUE (barAreaEqual (render (m.meter), drawnFrames (m.meter, 27, std::nullopt)));
}

TEST (IOMeter, RepaintsOnlyWhenWhatItDrawsChanged)
{
    FedMeter m;

    // Silence at the floor: nothing it draws moves, so no tick repaints.
    for (int i = 0; i < 20; ++i)
        m.tick (-60.0f);
    EXPECT_EQ (m.meter.getRepaintRequests(), 0);

    m.tick (-24.0f);
    EXPECT_EQ (m.meter.getRepaintRequests(), 1);

    // Held: the same bar, marker and text.
    m.tick (-24.0f);
    m.tick (-60.0f);
    EXPECT_EQ (m.meter.getRepaintRequests(), 1);

    // A rise too small to change the frame still changes the value text.
    m.tick (-23.9f);
    EXPECT_EQ (m.meter.getRepaintRequests(), 2);

    // The released bar falls under the held marker: each step that moves it repaints.
    m.endHold (IOMeter::peakBarChannel);
    m.tick (-60.0f);
    EXPECT_EQ (m.meter.getRepaintRequests(), 3);

    // Back to rest, then still again.
    m.endHold (IOMeter::peakHoldChannel);
    for (int i = 0; i < 40; ++i)
        m.tick (-60.0f);
    ASSERT_FLOAT_EQ (m.meter.channelValue (IOMeter::peakHoldChannel), -60.0f);
    const int settled = m.meter.getRepaintRequests();
    m.tick (-60.0f);
    EXPECT_EQ (m.meter.getRepaintRequests(), settled);

    // The other pair shown: a repaint at once, none after while it stays.
    m.meter.setDisplayMode (IOMeter::rmsMode);
    EXPECT_EQ (m.meter.getRepaintRequests(), settled + 1);
    m.tick (-60.0f);
    EXPECT_EQ (m.meter.getRepaintRequests(), settled + 1);
}

TEST (IOMeter, TheValueTextTurnsRedFromMinusThreeDecibels)
{
    FedMeter m;
    m.meter.setSize (120, 800);

    m.tick (-3.01f);
    auto [red, yellow] = textColours (m.meter);
    EXPECT_EQ (red, 0);
    EXPECT_GT (yellow, 10);

    m.tick (-3.0f);
    std::tie (red, yellow) = textColours (m.meter);
    EXPECT_GT (red, 10);
    EXPECT_EQ (yellow, 0);
}

TEST (IOMeter, SourcesReadChainZerosLevelStore)
{
    PluginProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto& store = processor.chain (0).meters;

    const auto inputPeak = IOMeter::inputPeakSource (processor);
    const auto inputRms = IOMeter::inputRmsSource (processor);
    const auto outputPeak = IOMeter::outputPeakSource (processor);
    const auto outputRms = IOMeter::outputRmsSource (processor);

    // Nothing measured yet: at or below the meter's floor.
    EXPECT_LE (inputPeak(), -60.0f);

    juce::MidiBuffer midi;
    const auto process = [&] (float left, float right)
    {
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        for (int i = 0; i < 512; ++i)
        {
            const auto s = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 48000.0);
            block.setSample (0, i, left * s);
            block.setSample (1, i, right * s);
        }
        processor.processBlock (block, midi);
    };

    // Past the gain ramps of the first blocks, then the store emptied.
    for (int i = 0; i < 8; ++i)
        process (0.5f, 0.25f);
    for (const auto& source : { inputPeak, inputRms, outputPeak, outputRms })
        source();

    process (0.5f, 0.25f);
    const float expectedOutputPeak = juce::jmax (store.peekPeak (2), store.peekPeak (3));
    const float expectedInputRms = juce::jmax (store.peekRms (0), store.peekRms (1));
    const float expectedOutputRms = juce::jmax (store.peekRms (2), store.peekRms (3));

    const float peak = inputPeak();
    EXPECT_NEAR (peak, 20.0f * std::log10 (0.5f), 0.01f); // the louder (left) channel
    EXPECT_FLOAT_EQ (outputPeak(), expectedOutputPeak);
    EXPECT_FLOAT_EQ (inputRms(), expectedInputRms);
    EXPECT_FLOAT_EQ (outputRms(), expectedOutputRms);

    // Each read handed its level over: the store is back at its floor and not fresh.
    for (int e = 0; e < IOMeterProcessor::numEntries; ++e)
    {
        EXPECT_FLOAT_EQ (store.peekPeak (e), -60.0f);
        EXPECT_FALSE (store.isPeakFresh (e));
        EXPECT_FLOAT_EQ (store.peekRms (e), -60.0f);
        EXPECT_FALSE (store.isRmsFresh (e));
    }

    // Nothing new: the held level again, as when the host stops processing.
    EXPECT_FLOAT_EQ (inputPeak(), peak);
    EXPECT_FLOAT_EQ (outputPeak(), expectedOutputPeak);

    // The right channel louder this time.
    process (0.1f, 0.2f);
    EXPECT_NEAR (inputPeak(), 20.0f * std::log10 (0.2f), 0.01f);

    // A meter on the sources reads them on its tick.
    process (0.5f, 0.25f);
    IOMeter meter { IOMeter::inputRmsSource (processor), IOMeter::inputPeakSource (processor) };
    meter.timerCallback (IOMeter::pollTimer);
    EXPECT_NEAR (meter.getPeakLevel(), 20.0f * std::log10 (0.5f), 0.01f);
    EXPECT_NEAR (meter.channelValue (IOMeter::peakBarChannel), 20.0f * std::log10 (0.5f), 0.01f);

    processor.releaseResources();
}
