/*
 * Gives browser tests a processor, a browser built on it and a recorder for message boxes, plus
 * shortcuts for what tests do over and over. SetUp builds the browser, and most helpers need it,
 * since root() asks it for the preset folder. Tests write presets to disk, show their folder, act
 * on the browser, and then read the result from the processor's parameters, the list rows or the
 * recorded boxes.
 */
#pragma once

#include "browser/BrowserTestSupport.h"
#include "presets/MPresetManager.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "support/MessageRecorder.h"

namespace k822test
{
// A processor and its browser at the minimum editor's size, every box recorded.
class PanelFixture : public ::testing::Test
{
protected:
    ~PanelFixture() override { browser.reset(); }

    void SetUp() override { makeBrowser(); }

    // The old browser goes before the new one is built; assigning alone would let both exist on
    // one processor for a moment. The processor keeps its state across the call.
    void makeBrowser()
    {
        browser.reset();
        browser = std::make_unique<MPresetManager> (processor);
        browser->setSize (465, 244);
    }

    juce::File root() const { return browser->getPresetRoot(); }

    // A preset whose drive knob stands at `drive`.
    juce::File preset (const juce::String& relative, float drive = 10.0f)
    {
        // The name comes without its extension and may contain folders, as in "Keys/A".
        const auto f = root().getChildFile (relative + k822::presetFileExtension);
        juce::XmlElement xml ("K822");
        auto* param = xml.createNewChildElement ("PARAM");
        param->setAttribute ("id", k822::ids::drive);
        param->setAttribute ("value", drive);
        juce::MemoryBlock bytes;
        juce::AudioProcessor::copyXmlToBinary (xml, bytes);
        // The file cannot be written until its folder exists.
        f.getParentDirectory().createDirectory();
        f.replaceWithData (bytes.getData(), bytes.getSize());
        return f;
    }

    // In the knob's own units, not 0 to 1, so it compares directly with the value given to
    // preset().
    float drive() const { return processor.getParameterState().getRawParameterValue (k822::ids::drive)->load(); }

    void setDrive (float value)
    {
        auto* p = processor.getParameterState().getParameter (k822::ids::drive);
        // The host side works in 0 to 1, hence the conversion.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    juce::String extra (const juce::String& key) { return processor.getExtraProperty (key, "EXTRA").toString(); }

    // The EXTRA entry as a file stores it.
    static juce::String extraInFile (const juce::File& f, const juce::String& key)
    {
        juce::MemoryBlock bytes;
        f.loadFileAsData (bytes);
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize()))
            for (auto* child : xml->getChildWithTagNameIterator ("EXTRA"))
                if (child->getStringAttribute ("id") == key)
                    return child->getStringAttribute ("value");
        // Reached when the file cannot be decoded and when it has no such entry, which keeps both
        // apart from an entry whose value is empty.
        return "<none>";
    }

    void open()
    {
        // The click is skipped when the browser is open already, so calling this twice is
        // harmless.
        if (! browser->isBrowserOpen())
            browser->presetNameButton.triggerClick();
        // triggerClick only posts a message; the browser opens once the message loop has run.
        pumpFor (5);
    }

    void showFolder (const juce::File& folder)
    {
        // Rebuilt first, because tests create folders after SetUp has made the browser.
        browser->rebuildTree (folder);
        browser->showFolder (folder);
    }

    void selectRowOf (const juce::File& f)
    {
        const int row = browser->listModel.indexOfFile (f);
        // A failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_GE (row, 0) << f.getFullPathName();
        browser->list.selectRow (row);
    }

    juce::StringArray rowNames() { return fileNames (browser->listModel.getRows()); }

    // Every box shown since the last call, "title / message" a line.
    juce::String takeBoxes()
    {
        juce::StringArray lines;
        for (const auto& [title, message] : recorder.messages)
            lines.add (title + " / " + message);
        // Cleared so that the next call reports later boxes only; an empty result means none was
        // shown.
        recorder.messages.clear();
        return lines.joinIntoString ("\n");
    }

    // Calls the browser directly, whichever component has the focus.
    static bool key (MPresetManager& b, int code, juce::ModifierKeys mods = {})
    {
        return b.keyPressed (juce::KeyPress (code, mods, 0));
    }

    // Declared first, so it is there while the processor and browser are built and destroyed.
    MessageRecorder recorder;
    PluginProcessor processor;
    std::unique_ptr<MPresetManager> browser;
};
} // namespace k822test
