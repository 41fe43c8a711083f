/*
 * Tests the text display in its two modes, the help panel and the read-out: which text a help
 * number, a band hint or a value produces, and when that text disappears. Expected texts come from
 * tab-separated fixture files. A show sets the label and starts a clear timer, and a suspension
 * blocks shows on the help panel until its own timer ticks. The hint table is shared between
 * displays, so a change made through one is visible in the others.
 */
#include "editor/HelpRules.h"
#include "editor/LabelDisplay.h"
#include "processor/PluginProcessor.h"
#include "widgets/WidgetTestUtils.h"

using namespace k822test;

namespace
{
juce::File fixture (const char* name)
{
    return juce::File (K822_SOURCE_DIR).getChildFile ("tests/editor/fixtures").getChildFile (name);
}

// Rows of a tab-separated fixture file; the last column keeps its spaces.
std::vector<juce::StringArray> readRows (const char* name)
{
    // A file that cannot be read yields no rows, so callers check the row count first; otherwise
    // their loops would pass without comparing anything.
    std::vector<juce::StringArray> rows;
    juce::StringArray lines;
    fixture (name).readLines (lines);

    for (const auto& line : lines)
        if (line.isNotEmpty())
            rows.push_back (juce::StringArray::fromTokens (line, "\t", {}));

    return rows;
}

struct Displays
{
    // Declared before the displays because they are constructed with it; members are destroyed in
    // reverse order, so it also outlives them.
    PluginProcessor processor;
    LabelDisplay help { processor, LabelDisplay::helpPanelMode };
    LabelDisplay readOut { processor, LabelDisplay::readOutMode };

    Displays()
    {
        help.setSize (1278 / 2, 45 / 2);
        readOut.setSize (100, 20);
    }
};

juce::String shown (const LabelDisplay& d) { return d.label().getText(); }
bool visible (const LabelDisplay& d) { return d.label().isVisible(); }
} // namespace

TEST (LabelDisplay, HelpTextsAreTheFixturesTexts)
{
    Displays d;
    const auto rows = readRows ("help-texts.tsv");
    ASSERT_EQ ((int) rows.size(), LabelDisplay::numHelpTexts);

    for (const auto& row : rows)
    {
        const int index = row[0].getIntValue();
        SCOPED_TRACE (index);
        EXPECT_EQ (d.help.helpText (index), row[1]);
        EXPECT_EQ (d.readOut.helpText (index), row[1]);
    }

    EXPECT_EQ (d.help.helpText (0), " ");
    // The dash is spelled as its UTF-8 bytes and compared as a std::string, because juce::String
    // expects plain ASCII from a char literal.
    EXPECT_EQ (d.help.helpText (1).toStdString(), "Drive 1 \xE2\x80\x93 Foundation");
}

TEST (LabelDisplay, BandHintsAreTheFixturesTexts)
{
    Displays d;
    const auto rows = readRows ("band-hints.tsv");
    // 240 is 10 bands times 2 gain signs times the 12 key pairs formed by scale keys 0, 1, 13, 14
    // and matrix keys 0, 3, 4.
    ASSERT_EQ (rows.size(), 240u);

    for (const auto& row : rows)
    {
        const int matrix = row[0].getIntValue(), scale = row[1].getIntValue(), band = row[2].getIntValue();
        // Only the sign of the gain selects the text. Zero counts as a boost, and -0.01 is already
        // a cut.
        const float gain = row[3] == "+" ? 0.0f : -0.01f;
        SCOPED_TRACE (row.joinIntoString (" "));
        EXPECT_EQ (d.help.composeBandHint (band, gain, scale, matrix), row[4]);
    }
}

TEST (LabelDisplay, EveryHintThePageAsksForHoldsText)
{
    Displays d;

    // Runs over raw box indices, including -1 for no selection, and maps them through HelpRules
    // first. This ties the two together: a key that the rules produce but the table lacks would
    // show up here as an empty hint.
    for (int scaleIndex = -1; scaleIndex <= 14; ++scaleIndex)
        for (int matrixIndex = -1; matrixIndex <= 4; ++matrixIndex)
            for (int band = 0; band < 10; ++band)
                for (float gain : { -14.0f, -0.001f, 0.0f, 14.0f })
                {
                    const auto hint = d.help.composeBandHint (band, gain, HelpRules::bandHintScaleKey (scaleIndex),
                                                              HelpRules::bandHintMatrixKey (matrixIndex));
                    EXPECT_TRUE (hint.isNotEmpty()) << scaleIndex << " " << matrixIndex << " " << band << " " << gain;
                }
}

TEST (LabelDisplay, BandHintExamples)
{
    Displays d;
    const auto hint = [&] (int band, float gain, int scaleIndex, int matrixIndex)
    {
        d.help.showBandHint (band, gain, HelpRules::bandHintScaleKey (scaleIndex), HelpRules::bandHintMatrixKey (matrixIndex));
        return shown (d.help);
    };

    EXPECT_EQ (hint (2, -4.0f, 0, 0), "Clears mud; improves definition.");
    EXPECT_EQ (hint (2, 4.0f, 0, 0), "Adds body and warmth.");
    EXPECT_EQ (hint (2, 0.0f, 0, 0), "Adds body and warmth.");
    // "G" with "R" reads the "E" scale under "Stereo".
    EXPECT_EQ (hint (2, -4.0f, 4, 2), "Clears muddiness; improves separation.");
    EXPECT_EQ (hint (2, 4.0f, 4, 2), "Adds warmth and groove.");
    // The last band with the last scale and matrix keys, on the cut side: the far corner of the
    // table.
    EXPECT_EQ (hint (9, -1.0f, 14, 4), "Prevents thin or phasey top end.");
    EXPECT_TRUE (visible (d.help));

    // Out-of-range keys clamp into the table rather than reading past it.
    EXPECT_EQ (d.help.composeBandHint (12, 1.0f, 20, 9), d.help.composeBandHint (9, 1.0f, 14, 4));
    // Band -3 and both keys of -1 clamp to 0, so this is the cut text of the lowest band.
    EXPECT_EQ (d.help.composeBandHint (-3, -1.0f, -1, -1), "Removes excess sub; tightens lows.");
    // Keys the page never asks for hold nothing.
    EXPECT_TRUE (d.help.composeBandHint (0, 1.0f, 5, 1).isEmpty());
}

TEST (LabelDisplay, TheTableIsSharedAndRefilledByEveryDisplay)
{
    Displays d;
    static const char* const replacement = "replacement";

    // Written through one display at gain 1 and read through the other at gain 3: both gains are
    // on the boost side and therefore share one entry.
    d.readOut.setBandHint (0, 1.0f, 0, 0, replacement);
    EXPECT_EQ (d.help.composeBandHint (0, 3.0f, 0, 0), "replacement");

    // Constructing a display writes the default texts back, so a replaced hint lasts only until
    // the next display is built.
    LabelDisplay another (d.processor, LabelDisplay::readOutMode);
    EXPECT_EQ (d.help.composeBandHint (0, 3.0f, 0, 0), "Adds deep sub energy and foundation.");
}

TEST (LabelDisplay, ValuesShowRoundedToTwoDecimals)
{
    Displays d;
    juce::Slider slider;
    // An interval of 0 keeps the slider from snapping, so the rounding seen below comes from the
    // display.
    slider.setRange (-100.0, 100.0, 0.0);

    struct Row
    {
        double value;
        const char* text;
    };

    // Trailing zeros are dropped, so 12.0 shows as "12" and 1.5 as "1.5", and 0.004 rounds down to
    // a bare "0".
    const Row rows[] = { { 0.70712, "0.71" }, { 0.707, "0.71" }, { 12.0, "12" }, { -3.14159, "-3.14" },
                         { 0.004, "0" },      { 1.5, "1.5" },    { 40.0, "40" } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        d.readOut.showValue ((float) row.value);
        EXPECT_EQ (shown (d.readOut), row.text);
        EXPECT_TRUE (visible (d.readOut));

        slider.setValue (row.value, juce::dontSendNotification);
        d.readOut.showSliderValue (&slider);
        EXPECT_EQ (shown (d.readOut), row.text);
    }

    // A null slider is ignored, which leaves the text of the last row standing.
    d.readOut.showSliderValue (nullptr);
    EXPECT_EQ (shown (d.readOut), "40");
}

TEST (LabelDisplay, HelpIndexZeroHidesAndIndicesPastTheTextsShowEmpty)
{
    Displays d;

    d.help.showHelp (23);
    EXPECT_EQ (shown (d.help), "Process mid component while outputing the stereo signal. Press S to solo it");
    EXPECT_TRUE (visible (d.help));
    EXPECT_TRUE (d.help.isTimerRunning (LabelDisplay::clearTimer));
    EXPECT_EQ (d.help.getTimerInterval (LabelDisplay::clearTimer), 5000);

    // Index 0 is the way to dismiss a help text: it hides the label and stops the countdown at
    // once.
    d.help.showHelp (0);
    EXPECT_TRUE (shown (d.help).isEmpty());
    EXPECT_FALSE (visible (d.help));
    EXPECT_FALSE (d.help.isTimerRunning (LabelDisplay::clearTimer));

    // Unlike index 0, an index outside the table still counts as a show: the label is visible
    // though empty, and the clear timer runs.
    for (int index : { 43, 1000, -1 })
    {
        SCOPED_TRACE (index);
        d.help.showHelp (index);
        EXPECT_TRUE (shown (d.help).isEmpty());
        EXPECT_TRUE (visible (d.help));
        EXPECT_TRUE (d.help.isTimerRunning (LabelDisplay::clearTimer));
    }
}

TEST (LabelDisplay, ASuspensionIgnoresShowsForOneSecond)
{
    Displays d;
    d.help.showHelp (16);

    d.help.suspendBriefly();
    EXPECT_TRUE (d.help.isSuspended());
    EXPECT_TRUE (shown (d.help).isEmpty());
    EXPECT_TRUE (visible (d.help)); // as visible as it was
    EXPECT_EQ (d.help.getTimerInterval (LabelDisplay::suspendTimer), 1000);

    // All three kinds of show are dropped during a suspension; they are not queued for later
    // either, as the text stays empty until a new call.
    d.help.showHelp (17);
    d.help.showValue (1.0f);
    d.help.showBandHint (0, 1.0f, 0, 0);
    EXPECT_TRUE (shown (d.help).isEmpty());

    // The framework's timer thread may fire a just-started timer early when the machine is
    // busy, so the lift is driven by the suspension's own tick instead of the clock; the
    // real timer is only checked to lift it in the end.
    d.help.timerCallback (LabelDisplay::clearTimer);
    // Both timers arrive in the same callback, and a tick of the clear timer must not end the
    // suspension.
    EXPECT_TRUE (d.help.isSuspended());
    d.help.timerCallback (LabelDisplay::suspendTimer);
    EXPECT_FALSE (d.help.isSuspended());

    d.help.suspendBriefly();
    // Waits for the real one-second timer; the 5000 ms limit leaves room for a busy machine.
    EXPECT_TRUE (pumpUntil ([&] { return ! d.help.isSuspended(); }, 5000));

    d.help.showHelp (17);
    EXPECT_EQ (shown (d.help), "Flips the 10 bands over the 0 dB axis as a creative and corrective tool");

    // A read-out cannot be suspended.
    d.readOut.showValue (2.0f);
    // On a read-out the call has no effect at all, so even the current text survives.
    d.readOut.suspendBriefly();
    EXPECT_FALSE (d.readOut.isSuspended());
    EXPECT_EQ (shown (d.readOut), "2");
}

TEST (LabelDisplay, TheTextClearsFiveSecondsAfterTheLastShow)
{
    Displays d;

    d.readOut.showHelp (40);
    pumpFor (3000);
    d.readOut.showValue (0.5f); // restarts the count
    // Six seconds have now passed since the first show but only three since the second, so a text
    // that is still visible proves that the countdown was restarted.
    pumpFor (3000);
    EXPECT_TRUE (visible (d.readOut));
    EXPECT_EQ (shown (d.readOut), "0.5");

    EXPECT_TRUE (pumpUntil ([&] { return ! visible (d.readOut); }, 5000));
    EXPECT_TRUE (shown (d.readOut).isEmpty());
    EXPECT_FALSE (d.readOut.isTimerRunning (LabelDisplay::clearTimer));
}

TEST (LabelDisplay, LayoutAndPaint)
{
    Displays d;
    d.help.setSize (639, 45);

    const auto& label = d.help.label();
    // At height 45 the label starts at 2 (5 percent is 2.25) and is 38 high (85 percent is 38.25),
    // and the font height of 33.75 is 75 percent.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 2, 639, 38));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 33.75f);
    EXPECT_FLOAT_EQ (label.getFont().getHorizontalScale(), 0.8f);
    EXPECT_TRUE (label.getFont().isItalic());
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    EXPECT_FALSE (label.isEditableOnSingleClick() || label.isEditableOnDoubleClick());

    // The help panel draws its panel image over the whole display; a read-out nothing.
    const auto panel = embeddedImage ("_K822_display_HINT_png");
    ASSERT_TRUE (panel.isValid());
    const auto helpImage = render (d.help);
    juce::Image expected (juce::Image::ARGB, 639, 45, true);
    {
        juce::Graphics g (expected);
        // Uses low-quality resampling so that the stretched image can match the display's own
        // drawing pixel for pixel.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (panel, expected.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
    // Rules out a match between two transparent pixels, which would hold even if the panel were
    // not drawn.
    EXPECT_GT (helpImage.getPixelAt (5, 5).getAlpha(), 0);
    EXPECT_EQ (helpImage.getPixelAt (5, 5), expected.getPixelAt (5, 5));
    EXPECT_EQ (helpImage.getPixelAt (630, 40), expected.getPixelAt (630, 40));

    const auto readOutImage = render (d.readOut);
    for (int x = 0; x < readOutImage.getWidth(); x += 7)
        for (int y = 0; y < readOutImage.getHeight(); y += 3)
            ASSERT_EQ (readOutImage.getPixelAt (x, y).getAlpha(), 0);
}
