/*
 * Checks the path from a spectrum to the drawn equaliser bars: decibels to a 0..1 level, frequency
 * to an FFT bin, level to a strip frame, and finally whole views fed with sines. Timer callbacks
 * are called by hand, so each test decides when a step happens. Order matters there: samples are
 * queued first, then the analyser's tick turns them into a spectrum, and only then do the meters
 * or bandLevel read it.
 */
#include "PanelTestSupport.h"

#include "panels/EQ_SpectrumGUI.h"

namespace
{
using k822test::frameAt;

struct LevelCase
{
    float decibels;
    float level;
};

class BarLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P (BarLevels, MapMinusEightyToMinusSixOntoEmptyToFull)
{
    EXPECT_FLOAT_EQ (EQ_SpectrumGUI::barLevel (GetParam().decibels), GetParam().level);
}

// The scale spans 74 dB, so -43 dB gives (-43 + 80) / 74 = 0.5. Values beyond either end are
// clamped.
INSTANTIATE_TEST_SUITE_P (Table, BarLevels,
                          ::testing::Values (LevelCase { -90.0f, 0.0f }, LevelCase { -80.01f, 0.0f },
                                             LevelCase { -80.0f, 0.0f }, LevelCase { -43.0f, 0.5f },
                                             LevelCase { -6.0f, 1.0f }, LevelCase { 3.0f, 1.0f }));

struct BinCase
{
    float frequency;
    float rate;
    int bin;
};

class BarBins : public ::testing::TestWithParam<BinCase> {};

TEST_P (BarBins, StayInsideTheSpectrumForAnyRate)
{
    const auto c = GetParam();
    EXPECT_EQ (EQ_SpectrumGUI::spectrumBin (c.frequency, c.rate), c.bin);
}

// With 4096 points, 1 kHz at 48 kHz is 1000 * 4096 / 48000 = 85.3, cut to bin 85. The Nyquist
// frequency would land on 2048 and is held at 2047. A zero rate gives infinity or, for 0 / 0, NaN,
// and neither may become an index outside the spectrum.
INSTANTIATE_TEST_SUITE_P (Table, BarBins,
                          ::testing::Values (BinCase { 0.0f, 44100.0f, 0 }, BinCase { 22050.0f, 44100.0f, 2047 },
                                             BinCase { 30000.0f, 44100.0f, 2047 }, BinCase { 31.25f, 44100.0f, 2 },
                                             BinCase { 1000.0f, 48000.0f, 85 }, BinCase { 1000.0f, 0.0f, 2047 },
                                             BinCase { 0.0f, 0.0f, 0 }, BinCase { 1000.0f, -48000.0f, 0 }));

//==============================================================================
// A bar in a visible parent, fed from a level the test sets, drawing a marked strip
// so a pixel tells the frame.
struct BarRig
{
    BarRig()
    {
        parent.setSize (40, 400);
        parent.addAndMakeVisible (meter);
        parent.setVisible (true);
        meter.setBounds (0, 0, 40, 400);
        meter.setStrip (k822test::colourStrip (4, 10, 28));
    }

    // The level is stored before the callback because the meter polls it through its lambda during
    // the tick.
    int tick (float newLevel)
    {
        value = newLevel;
        meter.timerCallback (EQBarMeter::pollTimer);
        return shownFrame();
    }

    // Probes the middle of the 40 x 400 bar; -1 means that no frame was recognised there.
    int shownFrame() { return frameAt (parent, 20, 200).value_or (-1); }

    float value = 0.0f;
    juce::Component parent;
    // Declared last because the lambda reads value through this and the meter is a child of
    // parent: it is destroyed before both. Band 0 has no strip of its own, so the one given to
    // setStrip is what gets drawn.
    EQBarMeter meter { [this] { return value; }, 0 };
};

TEST (SpectrumBar, RisesAtOnceAndFallsWithinSevenTicks)
{
    BarRig rig;
    EXPECT_EQ (rig.shownFrame(), 0);
    EXPECT_EQ (rig.tick (0.2f), 5);
    EXPECT_EQ (rig.tick (0.8f), 22);

    // Falling back: a linear ramp of 6615 steps, 1000 per tick.
    const int expected[] = { 22, 19, 17, 14, 12, 9, 7, 5, 5 };
    // Tick 0 still shows the peak. Each later tick drops 0.6 * 1000 / 6615, about 0.091: 0.8,
    // 0.709, 0.619 and so on to 0.256 at tick 6. Tick 7 uses up the last 615 steps and lands on
    // 0.2.
    for (int t = 0; t < 9; ++t)
        EXPECT_EQ (rig.tick (0.2f), expected[t]) << "tick " << t;
    // Widened from float on purpose: the level source returns a float, and 0.2f differs from the
    // double 0.2 by more than this comparison tolerates.
    EXPECT_DOUBLE_EQ (rig.meter.getDisplayedLevel(), (double) 0.2f);

    // Out-of-range levels are clamped; NaN reads as 0.
    rig.tick (7.0f);
    EXPECT_EQ (rig.meter.getLevel(), 1.0f);
    rig.tick (std::numeric_limits<float>::quiet_NaN());
    // getLevel gives the polled target, which is 0 at once although the displayed level still has
    // to ramp down from 1.
    EXPECT_EQ (rig.meter.getLevel(), 0.0f);
}

TEST (SpectrumBar, RepaintsOnlyWhileMovingAndWhileItsViewIsVisible)
{
    BarRig rig;
    // Settles at 0: the tick that lands asks once more, then nothing.
    rig.tick (0.0f);
    const int afterFirst = rig.meter.getRepaintRequests();
    EXPECT_EQ (afterFirst, 1);
    for (int t = 0; t < 5; ++t)
        rig.tick (0.0f);
    EXPECT_EQ (rig.meter.getRepaintRequests(), afterFirst);

    // A rise from rest is drawn one tick later (the previous tick's flag decides).
    rig.tick (0.5f);
    EXPECT_EQ (rig.meter.getRepaintRequests(), afterFirst);
    rig.tick (0.5f);
    EXPECT_EQ (rig.meter.getRepaintRequests(), afterFirst + 1);

    // Two ticks with different levels, since a change is requested one tick late: a single tick
    // would not show whether the hidden view suppresses it.
    rig.parent.setVisible (false);
    rig.tick (0.9f);
    rig.tick (0.1f);
    EXPECT_EQ (rig.meter.getRepaintRequests(), afterFirst + 1);
}

TEST (SpectrumBar, EachBandCutsItsOwnStripAndOtherNumbersDrawNothing)
{
    for (int band = 1; band <= 10; ++band)
    {
        EQBarMeter meter ([] { return 0.0f; }, band);
        ASSERT_EQ (meter.getFrames().size(), 28);
        EXPECT_EQ (meter.getFrames()[27].getBounds(), juce::Rectangle<int> (0, 0, 77, 349)) << band;
        // The frames are views onto the band's own cached strip, cut whole in order.
        const auto* strip = k822test::resourceShownBy (meter.getFrames()[0]);
        // Must stay an ASSERT: it leaves the test before the null pointer is dereferenced below.
        ASSERT_NE (strip, nullptr) << band;
        EXPECT_EQ (juce::String (strip->identifier), "K822_BAR_EQ" + juce::String (band).paddedLeft ('0', 2) + "_png");
        EXPECT_EQ (strip->frames, 28) << band;
        EXPECT_TRUE (k822test::cutsWholeStrip (meter.getFrames(), *strip)) << band;
        EXPECT_FALSE (meter.isOpaque());
        // Both start at the opposite of the expected result, so a call that left them untouched
        // would fail.
        bool self = true, children = false;
        meter.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_TRUE (children);
    }

    // The numbers just outside 1..10 still yield 28 frames, but each is an invalid image, so a
    // full level has nothing to draw.
    for (int band : { 0, 11 })
    {
        EQBarMeter meter ([] { return 1.0f; }, band);
        ASSERT_EQ (meter.getFrames().size(), 28);
        for (const auto& f : meter.getFrames())
            EXPECT_FALSE (f.isValid());
    }
}

//==============================================================================
class SpectrumView : public ::testing::Test
{
protected:
    // Nine blocks of 512 are 4608 samples, enough to replace the whole 4096-sample window. The
    // extra sample is needed because a block enters the queue only when the sample after it
    // arrives.
    void feedSine (double frequency, double levelDb)
    {
        // Straight into the processor's output queue: what timer 8 would queue.
        juce::AudioBuffer<float> b (1, 512 * 9 + 1);
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (0, i, k822test::sineSample (frequency, 48000.0, levelDb, i));
        processor->spectrumOutputFifo.update (b);
        view->getAnalyser().timerCallback();
    }

    void tickMeters()
    {
        for (int i = 0; i < EQ_SpectrumGUI::numMeters; ++i)
            view->getMeter (i).timerCallback (EQBarMeter::pollTimer);
    }

    // The view is built on a reference to the processor, so the processor must be declared first
    // and thereby outlive it.
    std::unique_ptr<PluginProcessor> processor = k822test::preparedProcessor (48000.0);
    std::unique_ptr<EQ_SpectrumGUI> view = std::make_unique<EQ_SpectrumGUI> (*processor);
};

TEST_F (SpectrumView, PlacesTheTenMetersOnThePageGrid)
{
    for (const auto size : { juce::Point<int> (642, 306), juce::Point<int> (1284, 612) })
    {
        view->setSize (size.x, size.y);
        const float w = (float) size.x, h = (float) size.y;
        for (int i = 0; i < EQ_SpectrumGUI::numMeters; ++i)
        {
            // Truncation comes after scaling: meter 0 sits at 87.5, which gives 87 at width 642
            // but 175, not 174, at width 1284.
            const float designX = 468.0f + 93.0f * (float) i;
            const juce::Rectangle<int> expected ((int) ((designX - 293.0f) * 0.5f * w / 642.0f), (int) (h * 81.0f / 306.0f),
                                                 (int) (w * 46.0f / 642.0f), (int) (h * 174.5f / 306.0f));
            EXPECT_EQ (view->getMeter (i).getBounds(), expected) << i;
            EXPECT_EQ (view->getMeter (i).getParentComponent(), view.get());
        }
    }

    // Literal positions as well, so that a mistake shared by the formula above and the layout
    // would still show.
    view->setSize (642, 306);
    EXPECT_EQ (view->getMeter (0).getBounds(), juce::Rectangle<int> (87, 81, 46, 174));
    EXPECT_EQ (view->getMeter (9).getBounds(), juce::Rectangle<int> (506, 81, 46, 174));
    // The analyser is never part of the tree.
    EXPECT_EQ (view->getAnalyser().getParentComponent(), nullptr);
    EXPECT_EQ (view->getNumChildComponents(), EQ_SpectrumGUI::numMeters);
}

TEST_F (SpectrumView, BarsStartEmptyAndAScaleChangeMovesTheBinAtTheNextTick)
{
    tickMeters();
    for (int i = 0; i < EQ_SpectrumGUI::numMeters; ++i)
        EXPECT_EQ (view->getMeter (i).getLevel(), 0.0f) << i;

    feedSine (1000.0, -6.0);
    tickMeters();
    // The tilt turns -6 dB at 1 kHz into about -7.2 dB, a level of (80 - 7.2) / 74 = 0.98; the
    // margin covers 1 kHz falling between two bins.
    EXPECT_GE (view->getMeter (5).getLevel(), 0.9f); // ISO band 6: 1 kHz

    // No new audio is fed, so the spectrum stays the same and only the bin looked up moves, from
    // 85 to 659.26 * 4096 / 48000 = 56.
    k822test::setParameter (*processor, k822::ids::scale, 1.0f); // E: band 6 at 659.26 Hz
    tickMeters();
    EXPECT_EQ (view->getMeter (5).getLevel(), 0.0f);
    EXPECT_EQ (view->bandLevel (6), 0.0f);
}
} // namespace

namespace
{
// A -6 dBFS sine at each ISO centre through the real processor, fed as in real time:
// five 512-sample blocks (53 ms at 48 kHz) per tick of the processor's 50 ms timer.
class KnownSine : public ::testing::TestWithParam<int> {};

TEST_P (KnownSine, LightsItsOwnBarAndNothingTwoBandsAway)
{
    const int band = GetParam();
    const double frequency = k822::scaleBandFrequencyTables[0][band];
    auto p = k822test::preparedProcessor (48000.0);
    k822test::PlayingHead playing;
    p->setPlayHead (&playing);
    EQ_SpectrumGUI view (*p);

    juce::AudioBuffer<double> block (2, 512);
    juce::MidiBuffer midi;
    // Runs on across blocks and ticks to keep the sine continuous; restarting it per block would
    // add jumps that spread energy into other bands.
    juce::int64 sample = 0;

    for (int tick = 0; tick < 30; ++tick)
    {
        for (int b = 0; b < 5; ++b)
        {
            for (int i = 0; i < 512; ++i, ++sample)
                for (int c = 0; c < 2; ++c)
                    block.setSample (c, i, k822test::sineSample (frequency, 48000.0, -6.0, sample));
            p->processBlock (block, midi);
        }
        // The processor's timer has to run first, as it queues the blocks that the analyser's tick
        // then drains.
        p->timerCallback (8);
        view.getAnalyser().timerCallback();
    }

    std::array<float, 10> levels {};
    for (int b = 0; b < 10; ++b)
        levels[(size_t) b] = view.bandLevel (b + 1);

    // band is a 0-based index here and in the frequency table, while bandLevel counts from 1.
    EXPECT_GE (levels[(size_t) band], 0.9f);
    for (int b = 0; b < 10; ++b)
    {
        if (b != band)
        {
            EXPECT_LT (levels[(size_t) b], levels[(size_t) band]) << "band " << b + 1;
        }
        // Direct neighbours may catch some of the sine's skirt and need only be lower; from two
        // bands away the level must be exactly 0, meaning -80 dB or less.
        if (std::abs (b - band) >= 2)
        {
            EXPECT_EQ (levels[(size_t) b], 0.0f) << "band " << b + 1;
        }
    }
    // The play head is a local declared after the processor and so destroyed before it; detaching
    // it leaves no dangling pointer.
    p->setPlayHead (nullptr);
}

INSTANTIATE_TEST_SUITE_P (IsoCentres, KnownSine, ::testing::Range (0, 10));
} // namespace
