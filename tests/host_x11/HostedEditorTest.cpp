/*
 * Opens the built plug-in's editor on a real X display and checks its size, its resize limits and
 * what remains after closing. HostWindow owns the editor for the length of a scope, while the
 * tests pump the message loop so that window events and delayed resizes get handled. Window counts
 * come from the X server through XWindows.h, not from the framework. In each test the host is
 * created before the window and so outlives it, which an editor needs from its processor.
 */
#include "HostTestSupport.h"
#include "XWindows.h"
#include "support/MessageLoop.h"

using k822test::pumpFor;
using k822test::pumpUntil;

namespace
{
// The plug-in's editor in a top-level window of its own, as a desktop host shows it.
class HostWindow
{
public:
    // gtest's fatal assertions cannot be used in a constructor, so a missing editor just leaves
    // the pointer null. The tests check it right after construction, before they use the window.
    explicit HostWindow (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;

        editor->setTopLeftPosition (50, 50);
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        pumpFor (300);
    }

    ~HostWindow() { close(); }

    // Can be called more than once: deleting the editor clears the SafePointer, so the call from
    // the destructor then deletes null. The pumping afterwards gives the window's removal time to
    // reach the X server before anybody counts windows.
    void close()
    {
        delete editor.getComponent();
        pumpFor (300);
    }

    juce::Component::SafePointer<juce::AudioProcessorEditor> editor;
};

juce::Point<int> sizeOf (const juce::Component& c) { return { c.getWidth(), c.getHeight() }; }

// Sets the entries in the plug-in's own state bytes.
void storeSize (k822host::PluginHost& host, int width, int height)
{
    auto tree = k822hosttest::stateTree (host.saveComponentState());
    ASSERT_NE (tree, nullptr);
    for (auto* child : tree->getChildWithTagNameIterator ("EXTRA"))
    {
        if (child->getStringAttribute ("id") == "tf_k822_width")
            child->setAttribute ("value", width);
        if (child->getStringAttribute ("id") == "tf_k822_height")
            child->setAttribute ("value", height);
    }
    host.loadComponentState (k822hosttest::stateBytes (*tree));
}
} // namespace

TEST (HostedEditor, OpensAtTheReferenceSizeInAFreshHome)
{
    auto host = k822hosttest::loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    ASSERT_TRUE (host->plugin().hasEditor());

    HostWindow window (host->plugin());
    ASSERT_NE (window.editor.getComponent(), nullptr);
    // Polls for up to two seconds, since the final size may arrive through the message loop after
    // the constructor has returned.
    EXPECT_TRUE (pumpUntil ([&] { return sizeOf (*window.editor) == juce::Point<int> (931, 489); }, 2000))
        << sizeOf (*window.editor).toString();
    EXPECT_GE (k822hosttest::countViewableTopLevelWindows(), 1);
}

TEST (HostedEditor, OpensAtTheSizeTheStateHolds)
{
    auto host = k822hosttest::loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    // 1200 x 630 fits the editor's ratio (1200 x 489 / 931 = 630.3), so no correction should alter
    // it.
    storeSize (*host, 1200, 630);

    HostWindow window (host->plugin());
    ASSERT_NE (window.editor.getComponent(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return sizeOf (*window.editor) == juce::Point<int> (1200, 630); }, 2000))
        << sizeOf (*window.editor).toString();
}

TEST (HostedEditor, HostResizesKeepTheLimitsAndTheRatio)
{
    auto host = k822hosttest::loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    HostWindow window (host->plugin());
    ASSERT_NE (window.editor.getComponent(), nullptr);

    // Passing true limits this to the user areas, without taskbars and the like.
    const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);

    window.editor->setSize (4000, 3000);
    pumpFor (300);
    const auto large = sizeOf (*window.editor);
    // Goes into the test report, because the largest size depends on the screen the test runs on.
    RecordProperty ("largest", large.toString().toStdString());
    EXPECT_LE (large.x, (int) (0.9f * (float) screen.getWidth()));
    EXPECT_LE (large.y, (int) (0.9f * (float) screen.getHeight()));
    // Needs a user area at least 1036 pixels wide: 0.9 x 1035 is cut to 931, which is not greater.
    EXPECT_GT (large.x, 931);
    // The request of 4000 x 3000 has another shape, so the height must follow the width. A width
    // of 1728, for example, goes with 907.6, and one pixel is allowed for rounding.
    EXPECT_NEAR ((double) large.y, large.x * 489.0 / 931.0, 1.0) << large.toString();

    // Below the minimum in both directions, which must give the reference size again.
    window.editor->setSize (100, 100);
    pumpFor (300);
    EXPECT_EQ (sizeOf (*window.editor), juce::Point<int> (931, 489));
}

TEST (HostedEditor, ClosingLeavesNoWindowAndTheInstanceGoesOn)
{
    auto host = k822hosttest::loadBuiltPlugin();
    ASSERT_NE (host, nullptr);
    // Other windows may be on the display, so the counts below are compared with this one.
    const int before = k822hosttest::countViewableTopLevelWindows();

    {
        HostWindow window (host->plugin());
        ASSERT_NE (window.editor.getComponent(), nullptr);
        EXPECT_EQ (k822hosttest::countViewableTopLevelWindows(), before + 1);
        // Closed by hand so that the count can be taken while the HostWindow still exists.
        window.close();
        EXPECT_EQ (k822hosttest::countViewableTopLevelWindows(), before);
    }

    // Reopened, it comes back at its size; closed again, still nothing left.
    {
        HostWindow again (host->plugin());
        ASSERT_NE (again.editor.getComponent(), nullptr);
        EXPECT_TRUE (pumpUntil ([&] { return sizeOf (*again.editor) == juce::Point<int> (931, 489); }, 2000));
    }
    EXPECT_EQ (k822hosttest::countViewableTopLevelWindows(), before);

    EXPECT_TRUE (k822hosttest::rendersFinite (*host, 2, false));
    EXPECT_TRUE (k822hosttest::rendersFinite (*host, 2, true));
    auto tree = k822hosttest::stateTree (host->saveComponentState());
    ASSERT_NE (tree, nullptr);
    EXPECT_TRUE (tree->hasTagName ("K822"));
    // The tool's listing ends at index 80, which makes 81 parameters; the state must have more
    // children than that.
    EXPECT_GT (tree->getNumChildElements(), 81);
}
