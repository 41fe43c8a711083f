#include "widgets/WidgetTestUtils.h"

// Widgets draw inside the editor, which installs its embedded face as the default: the
// widget tests start with that face too, whatever a test before them installed.
TEST (DefaultFace, WidgetTestsStartWithTheEditorsEmbeddedFace)
{
    const auto face = juce::Font().getTypefacePtr();
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "DejaVu Sans");
    EXPECT_EQ (face->getStyle(), "Condensed");

    // Another face a test installs lasts until its end.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (nullptr);
    EXPECT_NE (juce::Font().getTypefacePtr(), face);
}
