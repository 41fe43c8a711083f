/*
 * Checks how the editor gets its size: display work areas give a maximum, a stored width and
 * height give the opening size, and the child components follow from that. The table tests call
 * the PluginEditor functions directly, while the EditorTest cases build a real editor and read
 * back its bounds and constrainer. Fake displays and stored properties have to be in place before
 * makeEditor(), since the opening size is checked right after construction.
 */
#include "EditorTestSupport.h"

#include <limits>

using namespace k822test;

// The maximum is nine tenths of each side, so 1920x1040 gives 1728x936. The 931x489 minimum
// replaces it when the result is too small (1000x500 would give 900x450) or the area is empty: the
// 0x900 row gets height 489 although 900 alone would allow 810.
TEST (EditorSizing, MaximumFollowsTheWorkAreas)
{
    struct Row
    {
        juce::Rectangle<int> areas;
        juce::Point<int> maximum;
    };

    for (const auto& row : { Row { { 0, 0, 1920, 1040 }, { 1728, 936 } }, Row { {}, { 931, 489 } },
                             Row { { 0, 0, 1000, 500 }, { 931, 489 } }, Row { { 0, 0, 3200, 1080 }, { 2880, 972 } },
                             Row { { 0, 0, 0, 900 }, { 931, 489 } } })
        EXPECT_EQ (PluginEditor::maximumSizeFor (row.areas), row.maximum) << row.areas.toString();
}

TEST (EditorSizing, AllDisplaysCountTogether)
{
    // Side by side the areas span 1920 + 1280 = 3200 across and the taller 1040 down, which gives
    // 2880x936.
    const ScopedFakeDisplays screens { { 0, 0, 1920, 1040 }, { 1920, 0, 1280, 1024 } };
    EXPECT_EQ (platform::boundsOfAllDisplayWorkAreas(), juce::Rectangle<int> (0, 0, 3200, 1040));
    EXPECT_EQ (PluginEditor::maximumSizeFor (platform::boundsOfAllDisplayWorkAreas()), juce::Point<int> (2880, 936));
}

// Fractions are cut, not rounded. One zero, infinite or NaN side discards both, so 0x630 opens at
// 931x489 even though 630 is in range. Finite values outside the limits are clamped instead,
// including 1e12, which does not fit an int.
TEST (EditorSizing, StoredSizeTable)
{
    const juce::Point<int> maximum { 1728, 936 };
    const auto inf = std::numeric_limits<double>::infinity();
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    struct Row
    {
        const char* name;
        juce::var width, height;
        juce::Point<int> size;
    };

    for (const auto& row : { Row { "stored", 1200, 630, { 1200, 630 } },
                             Row { "storedAsText", "1200", "630", { 1200, 630 } },
                             Row { "fraction", 1200.9, 630.7, { 1200, 630 } },
                             Row { "zeroWidth", 0, 630, { 931, 489 } },
                             Row { "zeroHeight", 1200, 0, { 931, 489 } },
                             Row { "missing", k822::invalidTreeText, k822::invalidTreeText, { 931, 489 } },
                             Row { "tooLarge", 5000, 2600, { 1728, 936 } },
                             Row { "tooSmall", 500, 300, { 931, 489 } },
                             Row { "infinite", inf, 630, { 931, 489 } },
                             Row { "notANumber", 1200, nan, { 931, 489 } },
                             Row { "huge", 1e12, 1e12, { 1728, 936 } },
                             Row { "negative", -1200, -630, { 931, 489 } },
                             Row { "text", "abc", "abc", { 931, 489 } } })
        EXPECT_EQ (PluginEditor::initialSizeFor (row.width, row.height, maximum), row.size) << row.name;
}

TEST (EditorSizing, AspectIsTheReferenceRatioInSinglePrecision)
{
    // In double precision 931 / 489 is about 1.9038854806. The literal is that ratio rounded to
    // float and widened again, so a ratio computed in double would fail this exact comparison.
    EXPECT_EQ ((double) PluginEditor::aspectRatio(), 1.9038854837417603);
}

TEST_F (EditorTest, OpensAtTheStoredSizeWithinTheLimits)
{
    const ScopedFakeDisplays screen { { 0, 0, 1920, 1040 } };

    struct Row
    {
        juce::var width, height;
        int expectedW, expectedH;
    };

    for (const auto& row : { Row { 1200, 630, 1200, 630 }, Row { 0, 630, 931, 489 }, Row { 5000, 2600, 1728, 936 } })
    {
        processor->setExtraProperty (row.width, k822::keys::width, "EXTRA");
        processor->setExtraProperty (row.height, k822::keys::height, "EXTRA");
        makeEditor();
        EXPECT_EQ (editor->getWidth(), row.expectedW);
        EXPECT_EQ (editor->getHeight(), row.expectedH);
        EXPECT_EQ (editor->mainPage.getBounds(), editor->getLocalBounds());

        auto* limits = editor->getConstrainer();
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (limits->getMinimumWidth(), 931);
        EXPECT_EQ (limits->getMinimumHeight(), 489);
        EXPECT_EQ (limits->getMaximumWidth(), 1728);
        EXPECT_EQ (limits->getMaximumHeight(), 936);
        EXPECT_EQ (limits->getFixedAspectRatio(), 1.9038854837417603);
        EXPECT_TRUE (editor->isResizable());
        // makeEditor() constructs the new editor before the pointer lets go of the old one, so
        // without this reset two editors would briefly share the processor.
        editor.reset();
    }
}

TEST_F (EditorTest, WithoutDisplaysTheHostCannotResize)
{
    // With no display the maximum drops to the minimum, so the stored 1200x630 is clamped to
    // 931x489 and there is no range left to resize in.
    const ScopedFakeDisplays none {};
    processor->setExtraProperty (1200, k822::keys::width, "EXTRA");
    processor->setExtraProperty (630, k822::keys::height, "EXTRA");
    makeEditor();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 931, 489));
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 931);
}

TEST_F (EditorTest, ChildrenSitOnTheReferenceGrid)
{
    makeEditor();
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 931, 489));
    EXPECT_EQ (editor->aboutOverlay.getBounds(), juce::Rectangle<int> (186, 97, 558, 293));
    EXPECT_EQ (editor->aboutOverlay.linkButton.getBounds(), juce::Rectangle<int> (112, 264, 334, 29));
    EXPECT_EQ (editor->settingsButton.getBounds(), juce::Rectangle<int> (900, 4, 31, 19));
    EXPECT_EQ (editor->settingsLAF.getDrawBounds(), juce::Rectangle<float> (0.0f, 0.0f, 31.0f, 19.0f));

    editor->setSize (1728, 908);
    // One fifth of each side as offset and three fifths as size, cut to whole pixels: 1728 * 0.2 =
    // 345.6 gives 345, and 908 * 0.6 = 544.8 gives 544.
    EXPECT_EQ (editor->aboutOverlay.getBounds(), juce::Rectangle<int> (345, 181, 1036, 544));
    EXPECT_EQ (editor->settingsButton.getBounds(), juce::Rectangle<int> (1670, 7, 57, 35));
}
