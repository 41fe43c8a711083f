#pragma once

#include "editor/PluginEditor.h"
#include "platform/PlatformFolders.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/ProcessorTestSupport.h"
#include "support/TestHelpers.h"
#include "widgets/WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace k822test
{
inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::File& f)
{
    const auto bytes = contentOf (f);
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
}

// The "value" text of the first "EXTRA" element with that id, or "<none>".
inline juce::String extraIn (const juce::XmlElement& xml, const juce::String& key)
{
    for (auto* child : xml.getChildWithTagNameIterator ("EXTRA"))
        if (child->getStringAttribute ("id") == key)
            return child->getStringAttribute ("value");
    return "<none>";
}

inline void writeFile (const juce::File& f, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (f.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize()));
}

// Headless the desktop knows no display; a test can pretend some for as long as this lives.
class ScopedFakeDisplays
{
public:
    explicit ScopedFakeDisplays (std::initializer_list<juce::Rectangle<int>> userAreas)
        : displays (const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays())),
          previous (displays.displays)
    {
        displays.displays.clear();
        for (const auto& area : userAreas)
        {
            juce::Displays::Display d;
            d.totalArea = d.userArea = area;
            d.scale = 1.0;
            d.dpi = 96.0;
            d.isMain = displays.displays.isEmpty();
            displays.displays.add (d);
        }
    }

    ~ScopedFakeDisplays() { displays.displays = previous; }

private:
    juce::Displays& displays;
    juce::Array<juce::Displays::Display> previous;
};

// A processor as the VST3 client makes it, and its editor.
class EditorTest : public ::testing::Test
{
protected:
    void makeEditor() { editor = std::make_unique<PluginEditor> (*processor); }

    std::unique_ptr<PluginProcessor> processor = makeProcessorAs (juce::AudioProcessor::wrapperType_VST3);
    std::unique_ptr<PluginEditor> editor;

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }
};
} // namespace k822test
