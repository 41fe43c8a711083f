// The preset browser's file work on a temporary home: scanning a folder of presets
// (all names distinct, and with one pair of names equal ignoring case, which takes the
// exchange sort), opening a tree of 500 folders five deep, and one favourite change
// (reload, apply and checked save of the settings file).
#include "presets/FavoritesTreeItem.h"
#include "presets/MListBoxModel.h"
#include "presets/MTreeView.h"
#include "presets/MTreeViewItem.h"
#include "presets/PresetPaths.h"
#include "presets/PresetSettings.h"
#include "presets/SuperRootItem.h"

#include "BenchHome.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
using k822bench::gui;
using k822bench::home;

// A folder of n presets named "Preset 0" ... ; with a clash, one more file whose name
// differs from another only in letter case.
juce::File presetFolder (int n, bool clash)
{
    home();
    const auto folder = PresetPaths().root().getChildFile ("Scan " + juce::String (n) + (clash ? " clash" : ""));

    if (! folder.isDirectory())
    {
        folder.createDirectory();
        for (int i = 0; i < n; ++i)
            folder.getChildFile ("Preset " + juce::String ((i * 7919) % n) + ".K822Preset").replaceWithText ("p");
        if (clash)
            folder.getChildFile ("preset 1.K822Preset").replaceWithText ("p");
    }

    return folder;
}

void scanFolder (benchmark::State& state, bool clash)
{
    const auto folder = presetFolder ((int) state.range (0), clash);
    MListBoxModel model;

    for (auto _ : state)
    {
        model.scanFolder (folder);
        benchmark::DoNotOptimize (model.getNumRows());
    }

    state.counters["rows"] = model.getNumRows();
}

void BM_ScanFolderDistinctNames (benchmark::State& state) { scanFolder (state, false); }
void BM_ScanFolderWithEqualNames (benchmark::State& state) { scanFolder (state, true); }

BENCHMARK (BM_ScanFolderDistinctNames)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ScanFolderWithEqualNames)->Arg (1000)->Arg (5000)->Unit (benchmark::kMillisecond);

void BM_OpenTreeOf500FoldersFiveDeep (benchmark::State& state)
{
    gui();
    home();
    const PresetPaths paths;
    const auto treeRoot = paths.root().getChildFile ("Tree");

    if (! treeRoot.isDirectory())
        for (int i = 0; i < 100; ++i)
            treeRoot.getChildFile ("Group " + juce::String (i) + "/A/B/C/D").createDirectory();

    int items = 0;

    for (auto _ : state)
    {
        MTreeView tree;
        tree.setRootItemVisible (true);
        tree.setDefaultOpenness (true);
        auto superRoot = std::make_unique<SuperRootItem>();
        auto* rootItem = new MTreeViewItem (treeRoot, {});
        superRoot->addSubItem (new FavoritesTreeItem ({}));
        superRoot->addSubItem (rootItem);
        tree.setRootItem (superRoot.get());
        tree.setRootItemVisible (false);
        rootItem->itemOpennessChanged (true);
        items = tree.getNumRowsInTree();
        tree.setRootItem (nullptr);
    }

    state.counters["rows"] = items;
}

BENCHMARK (BM_OpenTreeOf500FoldersFiveDeep)->Unit (benchmark::kMillisecond);

void BM_FavouriteChange (benchmark::State& state)
{
    home();
    auto settings = PresetSettings::open();
    MListBoxModel model;
    model.settings = settings.get();

    for (int i = 0; i < 100; ++i)
        model.addFavourite (PresetPaths().root().getChildFile ("Bass/Stored " + juce::String (i) + ".K822Preset").getFullPathName());

    const auto path = PresetPaths().root().getChildFile ("Bass/Toggled.K822Preset").getFullPathName();
    bool add = true;

    for (auto _ : state)
    {
        if (add)
            model.addFavourite (path);
        else
            model.removeFavourite (path);
        add = ! add;
    }
}

BENCHMARK (BM_FavouriteChange)->Unit (benchmark::kMicrosecond);
} // namespace
