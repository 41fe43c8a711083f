#pragma once

#include "presets/FavoritesTreeItem.h"
#include "presets/LookAndFeel_MTree.h"
#include "presets/MListBox.h"
#include "presets/MListBoxModel.h"
#include "presets/MTreeView.h"
#include "presets/MTreeViewItem.h"
#include "presets/PresetPaths.h"
#include "presets/SaveAsInlinePanel.h"
#include "presets/SuperRootItem.h"
#include "presets/TreeEditorLAF.h"
#include "presets/WarningInlinePanel.h"
#include "widgets/ButtonLAF.h"
#include "widgets/MToggleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PluginProcessor;

// The preset browser: a row with the current preset's name, previous and next, and the
// modified dot; opened from the name, a folder tree, the preset list and six buttons,
// with inline strips for confirmations and names. Loads and saves go between the disk
// and the processor; rename, delete, new folder, cut and paste change the preset folder.
// Every file it acts on lies inside the preset root. Message thread only.
class MPresetManager : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::Button::Listener,
                       public juce::Slider::Listener,
                       public juce::KeyListener,
                       public juce::MultiTimer
{
public:
    using WarningInlinePanel = ::WarningInlinePanel;
    using SaveAsInlinePanel = ::SaveAsInlinePanel;

    static constexpr int dotTimerId = 0;
    static constexpr int dotRepaintMs = 500;
    static constexpr int rearmTimerId = 2;
    static constexpr int rearmDelayMs = 1000;
    static constexpr int gridWidth = 931;
    static constexpr int gridHeight = 489;
    static constexpr float openDimLevel = 0.7f;

    explicit MPresetManager (PluginProcessor& processor);
    ~MPresetManager() override;

    // ---- panel ----------------------------------------------------------------------
    void setBrowserOpen (bool open);
    bool isBrowserOpen() const noexcept { return closeButton.isVisible(); }
    void toggleBrowserAtCurrentPreset();
    void showFolder (const juce::File& folder);
    bool handleListKey (const juce::KeyPress& key);
    bool handleTreeKey (const juce::KeyPress& key);

    // Clears the modified mark and starts the processor's tracking one second later, so
    // that the controls moving during a load do not count as a change.
    void rearmModifiedTracking();

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override {}
    void timerCallback (int timerID) override;

    // ---- loads and saves -------------------------------------------------------------
    void showCurrentPresetName();
    // Loads a preset file's bytes into the processor and names it current; a file that
    // cannot be read or holds no state of ours is refused with a message.
    void loadPresetFile (const juce::File& file);
    void loadRelativePreset (int delta);
    void onPresetLoaded (const juce::File& file);
    // After the state was replaced from outside (A/B).
    void refreshFromState();
    void revealPreset (const juce::File& fileOrFolder);
    // False when the tree has no item for the folder.
    bool selectFolderInTree (const juce::File& folder);
    void rebuildTree (const juce::File& toSelect);
    void confirmOverwrite();
    void overwriteSelectedPreset();
    void beginSaveAs();
    void saveNewPreset (const juce::String& text);
    void saveWithFileChooser (const juce::String& extension);
    void writeStateToChosenFile (const juce::File& chosen);

    // The preset file the state names, or an empty File when it names none inside the root.
    juce::File presetFileFromState() const;

    // Starts the "Save Current Preset" chooser: the start file or folder, the pattern,
    // and what to call with the chosen file (an empty File when cancelled). Replaceable,
    // so that a test can answer it.
    using ChooserLauncher = std::function<void (const juce::File& start, const juce::String& pattern,
                                                std::function<void (const juce::File&)> onChosen)>;
    ChooserLauncher launchChooser;

    // ---- file management ----------------------------------------------------------------
    void confirmRename();
    void beginRename();
    void showRenameStrip (const juce::String& name);
    void renameSelected (const juce::String& text);
    void confirmDelete();
    void deleteSelected();
    void createFolder();
    void cutItem();
    void pasteItem();

    // ---- read by the editor, the main page and tests ---------------------------------
    const juce::String& getPresetNameText() const noexcept { return presetNameButton.getButtonText(); }
    const juce::File& getPresetRoot() const noexcept { return paths.root(); }
    float getDimLevel() const noexcept { return dimLevel; }
    bool hasRememberedCut() const noexcept { return hasCutItem; }
    const juce::String& getCutPath() const noexcept { return cutPath; }
    juce::PropertiesFile* getSettings() const noexcept { return settings.get(); }
    juce::TreeViewItem* getFavouritesItem() const noexcept { return favouritesItem; }
    juce::TreeViewItem* getPresetRootItem() const noexcept { return rootFolderItem; }
    // The file a row stands for: the selected row's, or an empty File.
    juce::File selectedFile() const;

    static inline const juce::String lastStateFileKey { "lastStateFile" };

    int presetLoadedPending = 0;
    bool loadingPreset = false;
    std::function<void (int)> onPresetApplied;
    juce::File currentPresetFile;

private:
    // State bytes as saved: the dot cleared and, when given, the target's name recorded.
    juce::MemoryBlock capturedState (const juce::String& presetName);
    bool readAcceptedState (const juce::File& file, juce::MemoryBlock& bytes);
    void applyStateBytes (const juce::MemoryBlock& bytes);
    void afterSave (const juce::File& target);
    // Writes the state into an existing preset (Save, Ctrl+S, the overwrite strip).
    void overwritePreset (const juce::File& target);
    void overwriteRecordedPreset();
    bool isUsableTarget (const juce::File& f) const;
    void refreshFavourites();
    void relistFavouritesOrFolder (const juce::File& select);
    void setupButton (juce::Button& button, LAFs::ButtonLAF& look);
    void placeButton (juce::Button& button, LAFs::ButtonLAF& look, int x, int width, int y, int height);
    void buildTreeItems();
    void layoutTreeItem (juce::TreeViewItem& item, int depth, int itemHeight, int baseWidth);
    void startChooser (const juce::File& start, const juce::String& pattern,
                       std::function<void (const juce::File&)> onChosen);
    bool isRootFolder (const juce::File& f) const;
    // The listed folder when no row is selected, or an empty File in favourites mode, for
    // the root or for a folder that is gone.
    juce::File listedFolderToActOn() const;
    // The favourites node is what is selected (a real folder named like it lists as one).
    bool favouritesSelected() const;
    bool isFavouritesMode() const noexcept { return listModel.showFavourites; }
    int nameButtonHeight() const { return getHeight() * 40 / gridHeight; }
    juce::Rectangle<float> dotBounds() const;
    juce::File documentsStart() const;

public:
    PresetPaths paths;
    juce::OptionalScopedPointer<juce::PropertiesFile> sharedSettings;
    std::unique_ptr<juce::PropertiesFile> settings;
    std::function<void (const juce::File&)> onFolderSelected;
    LookAndFeel_MTree treeLookAndFeel;
    MTreeView tree;

private:
    MTreeViewItem* rootFolderItem = nullptr;
    FavoritesTreeItem* favouritesItem = nullptr;
    SuperRootItem* superRootItem = nullptr;

public:
    MListBoxModel listModel { paths };
    MListBox list { "File List" };

    LAFs::ButtonLAF presetNameLook { LAFs::ButtonLAF::textKind, 0, false };
    MToggleButton presetNameButton;
    LAFs::ButtonLAF previousLook { previousLookKind, 0, false };
    MToggleButton previousButton;
    LAFs::ButtonLAF nextLook { nextLookKind, 0, false };
    MToggleButton nextButton;
    LAFs::ButtonLAF newFolderLook { LAFs::ButtonLAF::textKind, 0, false };
    MToggleButton newFolderButton;
    LAFs::ButtonLAF saveLook { LAFs::ButtonLAF::textKind, 0, false };
    MToggleButton saveButton;
    LAFs::ButtonLAF saveAsLook { LAFs::ButtonLAF::textKind, 0, false };
    MToggleButton saveAsButton;
    LAFs::ButtonLAF renameLook { LAFs::ButtonLAF::textKind, 0, false };
    MToggleButton renameButton;
    LAFs::ButtonLAF deleteLook { LAFs::ButtonLAF::textKind, 0, false };
    MToggleButton deleteButton;
    LAFs::ButtonLAF closeLook { LAFs::ButtonLAF::textKind, 0, false };
    MToggleButton closeButton;

private:
    PluginProcessor* processor;
    float dimLevel = 0.0f;

public:
    WarningInlinePanel overwriteStrip;
    WarningInlinePanel deleteStrip;
    WarningInlinePanel renameNoticeStrip;
    TreeEditorLAF editorLookAndFeel;
    SaveAsInlinePanel saveAsStrip;
    SaveAsInlinePanel renameStrip;

private:
    std::unique_ptr<juce::FileChooser> chooser;
    // What each strip acts on, recorded when it is shown.
    juce::File overwriteTarget, deleteTarget, renameTarget;
    juce::String cutPath;
    bool cutIsFolder = false;
    bool hasCutItem = false;

    static constexpr int previousLookKind = 27;
    static constexpr int nextLookKind = 28;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPresetManager)
};
