/*
 * Pins the rules that turn a selection, a slider id or a mouse position into the number of a help
 * text, or into the key under which a band hint is looked up. The rules are plain functions
 * without state, so the tests need neither an editor nor a processor. Inputs without a help text
 * give std::nullopt, except in the section selector, which answers 18 or 19 for every position
 * tried.
 */
#include "editor/HelpRules.h"
#include "processor/Identifiers.h"

#include <gtest/gtest.h>

TEST (HelpRules, BandHintKeys)
{
    for (int index = -1; index <= 14; ++index)
    {
        // Indices 2 to 12 share the hints of index 1; -1, 0, 1, 13 and 14 keep their own number as
        // key.
        const int expected = index >= 2 && index <= 12 ? 1 : index;
        EXPECT_EQ (HelpRules::bandHintScaleKey (index), expected) << index;
    }

    const std::pair<int, int> matrix[] = { { -1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 3 }, { 4, 4 } };
    for (const auto& [index, key] : matrix)
        EXPECT_EQ (HelpRules::bandHintMatrixKey (index), key) << index;
}

TEST (HelpRules, SectionSelectorHalves)
{
    struct Row
    {
        int x, y, width, height, help;
    };

    // Help 18 is the upper half with its middle line included: at height 198, y = 99 still belongs
    // to it and y = 100 does not. An odd height rounds the half up, so at height 99 (half 49.5) y
    // = 50 is still 18. Positions outside the selector, and an empty selector, give 19.
    const Row rows[] = {
        { 10, 99, 184, 198, 18 },  { 10, 100, 184, 198, 19 }, { 10, 0, 184, 198, 18 },   { 10, -1, 184, 198, 19 },
        { 0, 50, 184, 198, 18 },   { 183, 50, 184, 198, 18 }, { 184, 50, 184, 198, 19 }, { -1, 50, 184, 198, 19 },
        { 10, 197, 184, 198, 19 }, { 10, 49, 92, 99, 18 },    { 10, 50, 92, 99, 18 },    { 10, 51, 92, 99, 19 },
        { 0, 0, 0, 0, 19 },
    };

    for (const auto& r : rows)
        EXPECT_EQ (HelpRules::sectionSelectorHelp (r.x, r.y, r.width, r.height), r.help)
            << r.x << "," << r.y << " in " << r.width << "x" << r.height;
}

TEST (HelpRules, SelectionTexts)
{
    for (int i = 0; i < k822::matrixModeNames.size(); ++i)
        EXPECT_EQ (HelpRules::matrixHelp (i), 20 + i);
    EXPECT_EQ (HelpRules::matrixHelp (-1), std::nullopt);
    EXPECT_EQ (HelpRules::matrixHelp (5), std::nullopt);

    // Indices 1, 4 and 12 share text 31, while 0, 13 and 14 have one each. Just past either end,
    // at -1 and 15, there is no text.
    const std::pair<int, std::optional<int>> scales[] = { { -1, std::nullopt }, { 0, 30 },  { 1, 31 },
                                                          { 4, 31 },            { 12, 31 }, { 13, 32 },
                                                          { 14, 33 },           { 15, std::nullopt } };
    for (const auto& [index, help] : scales)
        EXPECT_EQ (HelpRules::scaleHelp (index), help) << index;

    // The value has to match exactly: 0.5 gives no text instead of being rounded to a neighbouring
    // view.
    const std::pair<double, std::optional<int>> views[] = { { 2.0, 34 }, { 0.0, 35 }, { 1.0, 36 },
                                                            { 3.0, std::nullopt }, { 0.5, std::nullopt },
                                                            { -1.0, std::nullopt } };
    for (const auto& [value, help] : views)
        EXPECT_EQ (HelpRules::viewHelp (value), help) << value;
}

TEST (HelpRules, MainKnobsAndTrims)
{
    const std::pair<juce::String, int> knobs[] = {
        { "tf_k822_eqmul_sldr", 7 },   { "tf_k822_drivemulti_sldr", 8 }, { "tf_k822_drive_sldr", 9 },
        { "tf_k822_voi_sldr", 10 },    { "tf_k822_eqsat_sldr", 11 },     { "tf_k822_voisat_sldr", 12 },
        { "tf_k822_mainout_sldr", 13 }, { "tf_k822_ingain_sldr", 14 },   { "tf_k822_outgain_sldr", 15 },
    };

    for (const auto& [id, help] : knobs)
        EXPECT_EQ (HelpRules::mainKnobHelp (id), help) << id;

    EXPECT_EQ (HelpRules::mainKnobHelp ("tf_k822_sat1_sldr"), std::nullopt);
    EXPECT_EQ (HelpRules::mainKnobHelp ({}), std::nullopt);
}
