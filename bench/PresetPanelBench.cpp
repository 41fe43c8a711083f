// The preset browser panel's round trips on a temporary home: a load click (read, check,
// apply, name), previous and next with 200 folders beside the current one (the tree is
// rebuilt and the folder listed each time), and a Save (capture, checked write, relist).
#include "presets/BrowserMessages.h"
#include "presets/MPresetManager.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include "BenchHome.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using k822bench::gui;
using k822bench::home;

struct Panel
{
    Panel()
    {
        BrowserMessages::setSink ([this] (const juce::String&, const juce::String&) { ++boxes; });
        browser = std::make_unique<MPresetManager> (processor);
        browser->setSize (931, 489);

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        const auto root = browser->getPresetRoot();
        folder = root.getChildFile ("Bench/Current");

        for (int i = 0; i < 200; ++i)
            root.getChildFile ("Bench Folder " + juce::String (i)).createDirectory();
        folder.createDirectory();
        for (int i = 0; i < 20; ++i)
            folder.getChildFile ("Preset " + juce::String (i) + k822::presetFileExtension)
                .replaceWithData (state.getData(), state.getSize());

        first = folder.getChildFile ("Preset 0" + k822::presetFileExtension);
        browser->rebuildTree (root);
        browser->loadPresetFile (first);
    }

    ~Panel()
    {
        browser.reset();
        BrowserMessages::setSink ({});
    }

    PluginProcessor processor;
    std::unique_ptr<MPresetManager> browser;
    juce::File folder, first;
    // A figure is only worth something when nothing was refused.
    int boxes = 0;
};

Panel& panel()
{
    gui();
    home();
    static Panel p;
    return p;
}

void BM_LoadClick (benchmark::State& state)
{
    auto& p = panel();
    for (auto _ : state)
        p.browser->listModel.onRowClicked (p.first);
    state.counters["boxes"] = p.boxes;
}
BENCHMARK (BM_LoadClick)->Unit (benchmark::kMillisecond);

void BM_PreviousNextWith200Folders (benchmark::State& state)
{
    auto& p = panel();
    p.browser->loadPresetFile (p.first);

    for (auto _ : state)
    {
        p.browser->buttonClicked (&p.browser->nextButton);
        p.browser->buttonClicked (&p.browser->previousButton);
    }
    state.SetItemsProcessed (state.iterations() * 2);
    state.counters["boxes"] = p.boxes;
}
BENCHMARK (BM_PreviousNextWith200Folders)->Unit (benchmark::kMillisecond);

void BM_Save (benchmark::State& state)
{
    auto& p = panel();
    p.browser->loadPresetFile (p.first);

    for (auto _ : state)
    {
        p.browser->revealPreset (p.first);
        p.browser->overwriteSelectedPreset();
    }
    state.counters["boxes"] = p.boxes;
}
BENCHMARK (BM_Save)->Unit (benchmark::kMillisecond);
} // namespace
