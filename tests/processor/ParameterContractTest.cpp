/*
 * Holds the host's view of the processor against tables written out by hand: the order, ids,
 * names, ranges and defaults of the parameters, their texts in both directions, and the buses. The
 * tables spell the ids as literals instead of taking them from the k822 lists, so an id changed
 * there fails here. The fixture builds a new processor for each test, so defaults are read from
 * untouched parameters. A host works with values from 0 to 1, so plain values are converted on the
 * way in or out.
 */
#include "processor/Identifiers.h"
#include "processor/ParameterText.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
enum class Kind { Switch, Float, Choice };

struct Row
{
    juce::String id;
    juce::String name;
    Kind kind;
    // A skew below 1 gives the low end more of the travel: with 0.5, half travel on a range of 0
    // to 100 is 25.
    float start = 0, end = 1, interval = 0, skew = 1;
    // When true, the skew works outwards from the middle: on -14 to 14 with a skew of 0.5, three
    // quarters of the travel is 3.5.
    bool symmetric = false;
    // A plain value, not a normalised one. It may lie off the interval grid or below the range,
    // and is snapped when it is compared.
    float defaultValue = 0;
};

// The 81 host parameters in creation order, as a host must list them.
std::vector<Row> expectedRows()
{
    std::vector<Row> rows;
    auto sw = [&] (const juce::String& id, const juce::String& name, bool def) {
        rows.push_back ({ id, name, Kind::Switch, 0, 1, 1, 1, false, def ? 1.0f : 0.0f });
    };
    // The arguments after the name are start, end, interval, skew, symmetric skew and default.
    auto fl = [&] (const juce::String& id, const juce::String& name, float s, float e, float i, float k, bool sym, float d) {
        rows.push_back ({ id, name, Kind::Float, s, e, i, k, sym, d });
    };
    // Positions count from 0, so 15 choices give a range that ends at 14.
    auto ch = [&] (const juce::String& id, const juce::String& name, int count) {
        rows.push_back ({ id, name, Kind::Choice, 0, (float) (count - 1), 1, 1, false, 0 });
    };

    // Row i is compared with host parameter i, so the order of these calls matters: a row added
    // here would shift all that follow.
    sw ("tf_k822_infodump_btn", "InfoDump", false);
    sw ("tf_k822_bypass_btn", "Bypass", false);
    sw ("tf_k822_pol_btn", "Polarity Flip", false);
    sw ("tf_k822_flipeq_btn", "Flip Eq", false);
    // The gain ids carry these labels, while the other band ids carry an index from 0 and the
    // names count from 1. The id with 1k is therefore index 5 and is named EQ 6.
    const char* gains[] = { "31", "63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k" };
    for (int b = 0; b < 10; ++b)
        fl (juce::String ("tf_k822_eqgain") + gains[b] + "_sldr", "EQ " + juce::String (b + 1), -14, 14, 0.1f, 0.5f, true, 0);
    ch ("tf_k822_scale_box", "Scale", 15);
    // With this skew, half travel lies at about 0.16 dB, so the middle of the control is close to
    // unity gain.
    fl ("tf_k822_mainout_sldr", "MainOut", -24, 14, 0.01f, 1.53f, false, 0);
    fl ("tf_k822_drive_sldr", "Drive", 0, 100, 1, 0.5f, false, 0);
    const float minQ[] = { 0.24f, 0.388f, 0.24f, 0.388f, 0.24f, 0.21f, 0.19f, 0.19f, 0.19f, 0.19f };
    const float maxQ[] = { 0.71f, 1.2373f, 0.71f, 1.2373f, 0.71f, 0.71f, 0.57f, 0.52f, 0.27f, 0.21f };
    for (int b = 0; b < 10; ++b)
        fl ("tf_k822_minq" + juce::String (b) + "_sldr", "Q" + juce::String (b + 1) + " Min", 0.1f, 2, 0.01f, 1, false, minQ[b]);
    // The separate loops keep all Min rows ahead of the Max rows; a single loop would interleave
    // them and break the order.
    for (int b = 0; b < 10; ++b)
        fl ("tf_k822_maxq" + juce::String (b) + "_sldr", "Q" + juce::String (b + 1) + " Max", 0.1f, 2, 0.01f, 1, false, maxQ[b]);
    fl ("tf_k822_voi_sldr", "Voicing", -6, 6, 0.1f, 1, false, 0);
    fl ("tf_k822_voisat_sldr", "Voicing Sat", 0, 100, 0.1f, 1, false, 0);
    fl ("tf_k822_eqsat_sldr", "Eq Sat", 0, 100, 0.1f, 1, false, 0);
    fl ("tf_k822_linkmin_sldr", "Link Min", 0.1f, 2, 0.0001f, 1, false, 0);
    fl ("tf_k822_linkmax_sldr", "Link Max", 0.1f, 2, 0.0001f, 1, false, 0);
    fl ("tf_k822_linkgain_sldr", "Link Gain", -14, 14, 0.1f, 1, false, 0);
    // These ids count from 1, those of the matching switches below from 0: sat1 and drvsat0actv
    // both belong to Drive 1.
    for (int e = 1; e <= 6; ++e)
        fl ("tf_k822_sat" + juce::String (e) + "_sldr", "Drive " + juce::String (e), 0, 100, 0.1f, 1, false, 0);
    for (int e = 0; e < 6; ++e)
        sw ("tf_k822_drvsat" + juce::String (e) + "actv_btn", "Drive " + juce::String (e + 1) + " Actv", true);
    // Built as floats in spite of the suffix. With an interval of 1 on a range of 0 to 1, the two
    // ends are the only legal values.
    for (int b = 0; b < 10; ++b)
        fl ("tf_k822_linkeq" + juce::String (b) + "_btn", "LinkEQ" + juce::String (b + 1), 0, 1, 1, 1, false, 0);
    for (int b = 0; b < 10; ++b)
        sw ("tf_k822_eq" + juce::String (b) + "actv_btn", "EQ" + juce::String (b + 1) + " Actv", true);
    fl ("tf_k822_eqmul_sldr", "Eq Multi", -50, 50, 0.1f, 1, false, 0);
    fl ("tf_k822_drivemulti_sldr", "Drive Multi", -50, 50, 0.1f, 1, false, 0);
    ch ("tf_k822_msdi_box", "Matrix", 5);
    sw ("tf_k822_msdisolo_btn", "Matrix Solo", false);
    fl ("tf_k822_ingain_sldr", "Trim IN", -12, 12, 0.01f, 1, false, 0);
    fl ("tf_k822_outgain_sldr", "Trim OUT ", -12, 12, 0.01f, 1, false, 0);
    return rows;
}

class ParameterContract : public ::testing::Test
{
protected:
    // Must stay ahead of the processor: members are built in this order and destroyed in reverse,
    // so JUCE is running for the processor's whole life.
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<PluginProcessor> processor = std::make_unique<PluginProcessor>();

    // Gives null for an id that is not registered, so callers assert on the result before they use
    // it.
    juce::RangedAudioParameter* param (const juce::String& id) { return processor->getParameterState().getParameter (id); }
};
} // namespace

TEST_F (ParameterContract, HostSeesAllParametersInTableOrderWithExactNamesRangesAndDefaults)
{
    const auto rows = expectedRows();
    const auto& hostParams = processor->getParameters();
    // The three counts are asserted before the loop, because it reads all three lists with the
    // same index.
    ASSERT_EQ (rows.size(), 81u);
    ASSERT_EQ (hostParams.size(), 81);
    ASSERT_EQ (processor->getParameterIds().size(), 81);

    for (int i = 0; i < 81; ++i)
    {
        const auto& row = rows[(size_t) i];
        SCOPED_TRACE (row.id);
        // The host's list is typed as the plain parameter base class; the id, range and
        // conversions used below belong to the ranged one.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (hostParams[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (processor->getParameterIds()[i], row.id);
        EXPECT_EQ (p->getVersionHint(), 1);
        // Names are compared byte for byte ("Trim OUT " keeps its blank).
        EXPECT_EQ (p->getName (100).toStdString(), row.name.toStdString());
        // Units are part of the value's text, as in "-24.00 dB", so a label would show them twice.
        EXPECT_TRUE (p->getLabel().isEmpty());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);

        switch (row.kind)
        {
            case Kind::Switch:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                // On a range of 0 to 1 the plain and the normalised default are the same number,
                // so no conversion is needed.
                EXPECT_FLOAT_EQ (p->getDefaultValue(), row.defaultValue);
                break;
            case Kind::Choice:
                EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (p), nullptr);
                // A normalised 0 is the first entry of the list.
                EXPECT_FLOAT_EQ (p->getDefaultValue(), 0.0f);
                break;
            case Kind::Float:
            {
                auto* f = dynamic_cast<juce::AudioParameterFloat*> (p);
                ASSERT_NE (f, nullptr);
                EXPECT_FLOAT_EQ (range.interval, row.interval);
                EXPECT_FLOAT_EQ (range.skew, row.skew);
                EXPECT_EQ (range.symmetricSkew, row.symmetric);
                EXPECT_EQ (f->getCategory(), juce::AudioProcessorParameter::genericParameter);
                // A host reads the normalised default of the value snapped to the grid
                // (0.388 -> 0.39); below-range defaults normalise to 0.
                const float expectedNormalised = range.convertTo0to1 (range.snapToLegalValue (row.defaultValue));
                // For 0.388 on 0.1 to 2 the snapped value is 0.39, and 0.29 / 1.9 gives about
                // 0.1526. The unsnapped value would give 0.1516 and fail the tolerance.
                EXPECT_NEAR (p->getDefaultValue(), expectedNormalised, 1.0e-6f);
                break;
            }
        }
    }
}

TEST_F (ParameterContract, SnappedDefaultsAreWhatAHostSees)
{
    // The table's 0.388 and 1.2373 lie off the 0.01 grid; the value a host reads back
    // is the grid value, and Link Min/Max (default 0, below range) read the range start.
    struct Case { const char* id; float hostValue; };
    const Case cases[] = {
        { "tf_k822_minq1_sldr", 0.39f }, { "tf_k822_maxq1_sldr", 1.24f },
        { "tf_k822_minq3_sldr", 0.39f }, { "tf_k822_maxq3_sldr", 1.24f },
        { "tf_k822_minq0_sldr", 0.24f }, { "tf_k822_maxq9_sldr", 0.21f },
        { "tf_k822_linkmin_sldr", 0.1f }, { "tf_k822_linkmax_sldr", 0.1f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* p = param (c.id);
        ASSERT_NE (p, nullptr);
        // Nothing has been set yet, so the current value is the default, turned back here from
        // normalised to plain.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValue()), c.hostValue, 1.0e-5f);
    }
}

TEST_F (ParameterContract, ValueToTextTable)
{
    struct Case { const char* id; float plain; const char* text; };
    // Gains print one decimal without a unit, trims two decimals with dB, and a whole Q value
    // drops its decimals, so 2 prints as "2".
    const Case cases[] = {
        { "tf_k822_scale_box", 0, "ISO" },          { "tf_k822_scale_box", 14, "MASTER" },
        { "tf_k822_msdi_box", 0, "Stereo" },        { "tf_k822_msdi_box", 4, "Side" },
        { "tf_k822_eqgain125_sldr", 3.5f, "3.5" },  { "tf_k822_eqgain125_sldr", -3.5f, "-3.5" },
        { "tf_k822_mainout_sldr", -24, "-24.00 dB" }, { "tf_k822_ingain_sldr", 0.5f, "0.50 dB" },
        { "tf_k822_outgain_sldr", -12, "-12.00 dB" }, { "tf_k822_drive_sldr", 50, "50 %" },
        { "tf_k822_voi_sldr", 6, "6.0 dB" },        { "tf_k822_voisat_sldr", 12.34f, "12.3 %" },
        { "tf_k822_eqmul_sldr", -50, "-50.0 %" },   { "tf_k822_sat1_sldr", 7.25f, "7.3" },
        { "tf_k822_minq0_sldr", 0.24f, "0.24" },    { "tf_k822_maxq2_sldr", 2, "2" },
        { "tf_k822_linkeq0_btn", 0, "0" },          { "tf_k822_linkeq0_btn", 1, "1" },
        { "tf_k822_bypass_btn", 1, "ON" },          { "tf_k822_bypass_btn", 0, "OFF" },
        { "tf_k822_eq3actv_btn", 1, "ON" },         { "tf_k822_pol_btn", 0, "OFF" },
        { "tf_k822_infodump_btn", 1, "" },          { "tf_k822_infodump_btn", 0, "" },
        { "tf_k822_drvsat0actv_btn", 1, "" },       { "tf_k822_msdisolo_btn", 1, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " @ " + juce::String (c.plain));
        auto* p = param (c.id);
        ASSERT_NE (p, nullptr);
        // The text is asked for by normalised value, so the conversion back and its snapping are
        // tested as well: 12.34 on a 0.1 grid prints as 12.3.
        EXPECT_EQ (p->getText (p->convertTo0to1 (c.plain), 100).toStdString(), std::string (c.text));
    }
}

TEST_F (ParameterContract, DefaultQTextsKeepTheirDigits)
{
    // General notation with six significant digits: the unsnapped defaults print in full.
    EXPECT_EQ (ParameterText::plain0 (0.388f, 0), "0.388");
    // The formatter is called directly because a parameter would first snap 1.2373 to 1.24. The 0
    // passed as length does not shorten the text.
    EXPECT_EQ (ParameterText::plain0 (1.2373f, 0), "1.2373");
    EXPECT_EQ (ParameterText::plain0 (50.0f, 0), "50");
    EXPECT_EQ (ParameterText::decibels2 (3.456f, 0), "3.46 dB");
}

TEST_F (ParameterContract, ChoiceTextOutsideTheListIsUnknown)
{
    // The list has 15 entries, so 15 is the first position past its end.
    EXPECT_EQ (PluginProcessor::getScaleChoiceText (15, 0), "Unknown");
    EXPECT_EQ (PluginProcessor::getScaleChoiceText (-1, 0), "Unknown");
    // The value is cut to a whole number, not rounded: 14.9 gives entry 14, whereas rounding would
    // give 15 and "Unknown".
    EXPECT_EQ (PluginProcessor::getScaleChoiceText (14.9f, 0), "MASTER");
    EXPECT_EQ (PluginProcessor::getMatrixChoiceText (5, 0), "Unknown");
    EXPECT_EQ (PluginProcessor::getMatrixChoiceText (3, 0), "Mid");
}

TEST_F (ParameterContract, TextToValueTable)
{
    struct Case { const char* id; const char* text; float plain; };
    // A unit after the number is ignored. Switches accept on, yes and true and their opposites in
    // varying case, and the number 2 counts as on. Choices are found by their text and give its
    // position, so "MASTER" is 14.
    const Case cases[] = {
        { "tf_k822_voi_sldr", "6 dB", 6 },          { "tf_k822_voi_sldr", "-2.5", -2.5f },
        { "tf_k822_mainout_sldr", "-24.00 dB", -24 }, { "tf_k822_drive_sldr", "50 %", 50 },
        { "tf_k822_eqgain1k_sldr", "3.5", 3.5f },   { "tf_k822_bypass_btn", "1", 1 },
        { "tf_k822_bypass_btn", "0", 0 },           { "tf_k822_bypass_btn", "ON", 1 },
        { "tf_k822_bypass_btn", "off", 0 },         { "tf_k822_pol_btn", "Yes", 1 },
        { "tf_k822_pol_btn", "no", 0 },             { "tf_k822_eq0actv_btn", "TRUE", 1 },
        { "tf_k822_eq0actv_btn", "false", 0 },      { "tf_k822_msdisolo_btn", "2", 1 },
        { "tf_k822_scale_box", "MASTER", 14 },      { "tf_k822_msdi_box", "Mid", 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- " + c.text);
        auto* p = param (c.id);
        ASSERT_NE (p, nullptr);
        // getValueForText gives a normalised value, so it is converted back before it is compared
        // with the plain one.
        EXPECT_NEAR (p->convertFrom0to1 (p->getValueForText (c.text)), c.plain, 1.0e-4f);
    }
}

TEST_F (ParameterContract, ProcessorIdentityAndBuses)
{
    EXPECT_EQ (processor->getName(), "K822 Halyard");
    EXPECT_TRUE (processor->supportsDoublePrecisionProcessing());
    // Double precision is already selected, although nothing in the test has asked for it.
    EXPECT_TRUE (processor->isUsingDoublePrecision());
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "Default");
    // Compares pointers: the bypass a host switches must be the very parameter that is saved and
    // automated under the bypass id.
    EXPECT_EQ (processor->getBypassParameter(), param (k822::ids::bypass));
    // The first argument picks the direction, true for inputs and false for outputs.
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");

    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool ok; };
    // Refusing mono to stereo and stereo to mono means that the processor never has to mix
    // channels up or down.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },          { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },       { Set::mono(), Set::stereo(), false },
        { Set::createLCR(), Set::createLCR(), false }, { Set::disabled(), Set::stereo(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        SCOPED_TRACE (c.in.getDescription() + " -> " + c.out.getDescription());
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.ok);
    }
}
