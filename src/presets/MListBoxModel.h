#pragma once

#include "presets/PresetPaths.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MListBox;

// The rows of the preset list: the preset files of one folder (the Default preset first,
// the rest by name) or the favourites, with a star square at the left of each row that
// marks and unmarks a favourite. Favourites are stored as full paths, joined by line
// feeds, under "favoritePresets" of the browser's settings file; only those inside the
// preset root are shown. Message thread only.
class MListBoxModel : public juce::ListBoxModel
{
public:
    explicit MListBoxModel (PresetPaths paths = {});

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe) override;

    // Folder mode: the rows become the folder's preset files. The list is not told.
    void scanFolder (const juce::File& folder);

    // Favourites mode (the list updates its content) or back to the last folder (the
    // list is not told).
    void setShowFavourites (bool on);

    // Ascending display names ignoring case; files of equal names keep the order the
    // exchange sort of the stored format gives them.
    static juce::Array<juce::File> sortRowsByName (juce::Array<juce::File> files);

    int indexOfFile (const juce::File& file) const;
    juce::File getFile (int row) const;
    const juce::Array<juce::File>& getRows() const noexcept { return rows; }

    void loadFavourites();
    // Writes the favourites to the settings file at once; false when that failed.
    bool saveFavourites();
    bool isFavourite (const juce::String& fullPath) const;
    const juce::StringArray& getFavourites() const noexcept { return favourites; }

    // Each change reloads the stored favourites under the settings lock before it is
    // applied and saved, so several editors never erase each other's changes. A change
    // that could not be saved stays in memory and is saved with the next one.
    void addFavourite (const juce::String& fullPath);
    void removeFavourite (const juce::String& fullPath);

    std::function<void (const juce::File&)> onRowDoubleClicked;
    std::function<void (const juce::File&)> onRowClicked;
    juce::File currentFolder;
    std::function<void (const juce::File&)> onFavouritesChanged;
    MListBox* listBox = nullptr;
    bool showFavourites = false;
    juce::PropertiesFile* settings = nullptr;

    static inline const juce::String favouritesKey { "favoritePresets" };

private:
    struct Change
    {
        bool add;
        juce::String path;
    };

    void change (Change);
    void apply (const Change&);

    // The star square of a row of the given height: x and y inset, side long.
    static int starInset (int rowHeight) { return juce::jmax (rowHeight / 8, 2); }
    static int starSide (int rowHeight) { return juce::jmax (rowHeight - 2 * starInset (rowHeight), 14); }

    PresetPaths paths;
    juce::Array<juce::File> rows;
    juce::StringArray favourites;
    juce::Array<Change> unsaved;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBoxModel)
};
