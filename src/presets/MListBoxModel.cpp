/*
 * Fills the list's rows from a folder or from the favourites, paints them and turns mouse clicks
 * into callbacks. Both modes share one row array, so a change of mode replaces the rows and
 * earlier row numbers lose their meaning. A favourite change is queued, the stored list is read
 * again, the queue is replayed on it and the result is saved. The settings and list pointers are
 * borrowed and may be null.
 */
#include "presets/MListBoxModel.h"

#include "presets/BrowserMessages.h"
#include "presets/DragPayloads.h"
#include "presets/MListBox.h"
#include "presets/PresetNames.h"
#include "presets/PresetSettings.h"

#include <algorithm>
#include <string>
#include <vector>

MListBoxModel::MListBoxModel (PresetPaths p) : paths (std::move (p)) {}

int MListBoxModel::getNumRows() { return rows.size(); }

// A row out of range, such as -1 for no selection, gives an empty file.
juce::File MListBoxModel::getFile (int row) const { return juce::isPositiveAndBelow (row, rows.size()) ? rows[row] : juce::File(); }

int MListBoxModel::indexOfFile (const juce::File& file) const
{
    // Paths are compared as text including case, and -1 tells the caller that the file isn't
    // listed.
    const auto path = file.getFullPathName();

    for (int i = 0; i < rows.size(); ++i)
        if (rows.getReference (i).getFullPathName() == path)
            return i;

    return -1;
}

void MListBoxModel::scanFolder (const juce::File& folder)
{
    // Mode and folder are set before the directory check, so a missing folder still becomes the
    // current one and shows an empty list.
    showFavourites = false;
    currentFolder = folder;
    rows.clear();

    if (! folder.isDirectory())
        return;

    juce::Array<juce::File> defaults;

    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
    {
        if (f.getFileName().startsWithChar ('.') || ! PresetNames::isPresetFile (f))
            continue;

        // A link is listed only when it leads to a preset inside the root.
        if (f.isSymbolicLink() && ! (f.existsAsFile() && paths.contains (f)))
            continue;

        (PresetNames::isDefaultPresetName (f) ? defaults : rows).add (f);
    }

    rows = sortRowsByName (rows);

    // Added after the sort, so the Default preset stays on top whatever the other names are.
    for (const auto& f : defaults)
        rows.insert (0, f);
}

// The current folder isn't touched by favourites mode, which is what lets switching it off return
// there.
void MListBoxModel::setShowFavourites (bool on)
{
    showFavourites = on;
    rows.clear();

    if (! on)
    {
        scanFolder (currentFolder);
        return;
    }

    for (const auto& path : favourites)
    {
        // An entry that fails these checks gets no row but stays in the stored favourites, so it
        // shows again once its file is back.
        const auto f = paths.fileForFullPath (path);
        if (f != juce::File() && f.existsAsFile() && PresetNames::isPresetFile (f))
            rows.add (f);
    }

    rows = sortRowsByName (rows);

    if (listBox != nullptr)
        listBox->updateContent();
}

juce::Array<juce::File> MListBoxModel::sortRowsByName (juce::Array<juce::File> files)
{
    // Keys folded to upper case character by character, as compareIgnoreCase compares,
    // so each comparison is a plain one.
    struct Row
    {
        std::u32string key;
        int index;
    };

    const int n = files.size();
    std::vector<Row> named;
    named.reserve ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        const auto name = PresetNames::presetDisplayName (files.getReference (i));
        std::u32string key;
        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            key.push_back ((char32_t) juce::CharacterFunctions::toUpperCase (*p));
        named.push_back ({ std::move (key), i });
    }

    const auto lower = [] (const Row& a, const Row& b) { return a.key < b.key; };
    // The unsorted copy is kept because the exchange sort below must start from the incoming
    // order.
    auto sorted = named;
    std::sort (sorted.begin(), sorted.end(), lower);

    // After sorting, equal keys are neighbours, so one pass over adjacent pairs finds them.
    // Without equal keys there is just one possible order and the fast sort's result stands.
    const bool allDiffer =
        std::adjacent_find (sorted.begin(), sorted.end(), [] (const Row& a, const Row& b) { return a.key == b.key; })
        == sorted.end();

    if (! allDiffer)
    {
        // Equal names: the exchange sort's own order, pass for pass.
        sorted = named;
        // A pair is swapped unless the left key is lower, so equal names change places too. Three
        // files A, B, C of one name become B, C, A after the first pass and C, A, B after the
        // second. A stable sort would list them differently.
        for (int pass = 1; pass < n; ++pass)
            for (size_t j = 1; j < (size_t) n; ++j)
                if (! lower (sorted[j - 1], sorted[j]))
                    std::swap (sorted[j - 1], sorted[j]);
    }

    juce::Array<juce::File> result;
    result.ensureStorageAllocated (n);
    for (const auto& row : sorted)
        result.add (files.getReference (row.index));

    return result;
}

// ---- favourites -----------------------------------------------------------------------

void MListBoxModel::loadFavourites()
{
    favourites.clear();

    if (settings == nullptr)
        return;

    juce::StringArray lines;
    lines.addLines (settings->getValue (favouritesKey, {}));

    // Lines that differ only in case count as one favourite and the first is kept. Trimming only
    // tests for blank lines; the path is stored as read.
    for (const auto& line : lines)
        if (line.trim().isNotEmpty() && ! favourites.contains (line, true))
            favourites.add (line);
}

bool MListBoxModel::saveFavourites()
{
    if (settings == nullptr)
        return true;

    settings->setValue (favouritesKey, favourites.joinIntoString ("\n"));
    return PresetSettings::save (*settings);
}

bool MListBoxModel::isFavourite (const juce::String& fullPath) const { return favourites.contains (fullPath); }

void MListBoxModel::addFavourite (const juce::String& fullPath) { change ({ true, fullPath }); }

void MListBoxModel::removeFavourite (const juce::String& fullPath) { change ({ false, fullPath }); }

void MListBoxModel::apply (const Change& c)
{
    if (! c.add)
        favourites.removeString (c.path, true);
    else if (! isFavourite (c.path))
        favourites.add (c.path);
}

// Changes wait in a queue because reading the stored list replaces the one in memory. If adding X
// couldn't be saved and Y is removed next, the reload drops X, then the replay adds X and removes
// Y in that order.
void MListBoxModel::change (Change c)
{
    unsaved.add (std::move (c));

    if (settings == nullptr)
    {
        for (const auto& u : unsaved)
            apply (u);

        unsaved.clear();
        return;
    }

    const juce::InterProcessLock::ScopedLockType lock (PresetSettings::processLock());

    // Another editor may have changed the stored list since it was read.
    settings->reload();
    loadFavourites();

    for (const auto& u : unsaved)
        apply (u);

    if (saveFavourites())
        unsaved.clear();
    else
        BrowserMessages::warn ("Favorites", "Couldn't save the favorites.");
}

// ---- rows ---------------------------------------------------------------------------------

void MListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (juce::Colours::darkgrey);

    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;

    // A row 32 high gives an inset of 4 and a side of 24, so the name starts at 4 + 24 + 6 = 34.
    const int inset = starInset (height);
    const int side = starSide (height);
    const bool favourite = isFavourite (rows.getReference (row).getFullPathName());

    g.setColour (favourite ? juce::Colours::yellow : juce::Colours::white);
    g.setFont (juce::Font ((float) side * 0.9f));
    g.drawFittedText (juce::String::charToString (favourite ? (juce::juce_wchar) 0x2605 : (juce::juce_wchar) 0x2606),
                      inset, inset, side, side, juce::Justification::centred, 1, 0.0f);

    const int x = inset + side + juce::jmax (height / 6, 6);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ((float) height * 0.8f));
    g.drawText (PresetNames::presetDisplayName (rows.getReference (row)), x, 0, juce::jmax (width - x - 4, 0), height,
                juce::Justification::centredLeft, true);
}

void MListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (! juce::isPositiveAndBelow (row, rows.size()) || listBox == nullptr)
        return;

    const int rowHeight = listBox->getRowHeight();
    const auto area = listBox->getRowPosition (row, true);
    // The event may be relative to a row's component, so it is converted to the list's coordinates
    // before the row's origin is subtracted. The star test uses the same inset and side as the
    // painting, and both must change together.
    const auto position = e.getEventRelativeTo (listBox).getPosition();
    const int lx = position.x - area.getX();
    const int ly = position.y - area.getY();
    const int inset = starInset (rowHeight);
    const int side = starSide (rowHeight);

    // Taken by value because the favourites callback can refill the rows while the file is still
    // needed.
    const auto file = rows[row];

    if (inset <= lx && lx < inset + side && inset <= ly && ly < inset + side)
    {
        const auto path = file.getFullPathName();

        if (isFavourite (path))
            removeFavourite (path);
        else
            addFavourite (path);

        listBox->updateContent();
        listBox->repaint (area.getX(), area.getY(), listBox->getVisibleRowWidth(), rowHeight);

        if (onFavouritesChanged)
            onFavouritesChanged (file);

        return;
    }

    for (auto* c = e.eventComponent; c != nullptr; c = c->getParentComponent())
    {
        if (auto* list = dynamic_cast<MListBox*> (c))
        {
            list->selectRow (row, true, true);
            break;
        }
    }

    if (juce::isPositiveAndBelow (row, rows.size()) && onRowClicked)
        onRowClicked (rows[row]);
}

void MListBoxModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (juce::isPositiveAndBelow (row, rows.size()) && onRowDoubleClicked)
        onRowDoubleClicked (rows[row]);
}

juce::var MListBoxModel::getDragSourceDescription (const juce::SparseSet<int>& rowsToDescribe)
{
    juce::Array<juce::File> files;

    for (int i = 0; i < rowsToDescribe.size(); ++i)
        if (juce::isPositiveAndBelow (rowsToDescribe[i], rows.size()))
            files.add (rows[rowsToDescribe[i]]);

    if (files.isEmpty())
        return {};

    // One file that isn't a preset cancels the whole drag, since JUCE starts none for an empty
    // description.
    for (const auto& f : files)
        if (! PresetNames::isPresetFile (f))
            return {};

    return makeFilesPayload (files);
}
